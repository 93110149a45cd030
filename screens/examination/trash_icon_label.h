#pragma once
// A 16 x 16 clickable waste bin, drawn in one colour; a left press runs the
// callback given at construction.

#include <QLabel>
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

private:
    std::function<void()> callback_;
    QString color_;
};

}  // namespace orvenna
