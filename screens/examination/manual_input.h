#pragma once
// The manual input of the examination screen: the lines gathered from the
// catalogue before they become one finding. It keeps the rules on its lines
// (what counts as a line, when a line is appended, which line goes on
// remove-last) and its height, which follows its content.

#include <QStringList>
#include <QTextEdit>

namespace orvenna {

class ManualInput : public QTextEdit {
    Q_OBJECT
public:
    explicit ManualInput(QWidget* parent = nullptr);

    // The non-blank lines, each trimmed, in order.
    QStringList lines() const;
    // Appends the trimmed text as a new last line; a blank text, or one equal
    // to the current last line, changes nothing.
    void append_line(const QString& text);
    // Removes the last non-blank line and any blank lines after it.
    void remove_last_line();
    // Takes lines (true) or is locked, read-only and shown in red (false).
    void set_active(bool active);
    // Height: one empty line is 44 px, each further line adds its own
    // height, up to 180 px.
    void fit_height();

private:
    void move_caret_to_end();
};

}  // namespace orvenna
