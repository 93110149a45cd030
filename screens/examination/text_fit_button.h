#pragma once
// A push button that never gets less width than its text needs. A button
// that shares a row with a stretch factor is given only its minimum width
// when the row is short; the style's minimum is its padding alone, which
// cuts a long translation. This button keeps its minimum at the width of
// its text with the style's padding and border, and sets it again whenever
// the style or the font is applied anew, since a style sheet resets it then.

#include <QPushButton>

namespace orvenna {

class TextFitButton : public QPushButton {
    Q_OBJECT
public:
    explicit TextFitButton(const QString& text, QWidget* parent = nullptr);

    // The width of the text with the style's padding and border.
    int text_width_needed() const;

protected:
    bool event(QEvent* event) override;

private:
    void fit_text();
};

}  // namespace orvenna
