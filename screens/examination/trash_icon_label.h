#pragma once
// A 16 x 16 clickable waste bin, drawn in one colour; a left press runs the
// callback given at construction. It is a button for the keyboard too: Tab
// reaches it, Space or Enter runs the callback, and a screen reader meets it
// as a push button under its accessible name.

#include <QLabel>
#include <QPixmap>
#include <QString>

#include <functional>

namespace orvenna {

class TrashIconLabel : public QLabel {
    Q_OBJECT
public:
    explicit TrashIconLabel(std::function<void()> callback, const QString& color = QStringLiteral("#993d7a"),
                            QWidget* parent = nullptr);

    // The icon's vector form in the given fill colour.
    static QByteArray icon_svg(const QString& color);
    // The icon drawn into a transparent 16 x 16 pixmap.
    static QPixmap icon_pixmap(const QString& color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TrashIconAccessible;
    // Runs the callback as a click does.
    void activate();

    std::function<void()> callback_;
    QString color_;
    // The bin drawn while the label has the focus.
    QPixmap focus_pixmap_;
};

}  // namespace orvenna
