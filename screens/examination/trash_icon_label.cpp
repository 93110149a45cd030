#include "screens/examination/trash_icon_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSvgRenderer>

namespace orvenna {

TrashIconLabel::TrashIconLabel(std::function<void()> callback, const QString& color, QWidget* parent)
    : QLabel(parent), callback_(std::move(callback)), color_(color)
{
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignRight | Qt::AlignTop);
    setPixmap(icon_pixmap(color_));
}

QByteArray TrashIconLabel::icon_svg(const QString& color)
{
    // Lid with round ends; the handle as a 1-unit outline on the lid; the bin
    // with 1-unit walls and bottom; three round-ended bars inside.
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
                     "<g fill=\"@\" fill-rule=\"evenodd\" stroke=\"none\">"
                     "<rect x=\"1.5\" y=\"2\" width=\"13\" height=\"2\" rx=\"1\" ry=\"1\"/>"
                     "<path d=\"M5 2 V1 A1 1 0 0 1 6 0 H10 A1 1 0 0 1 11 1 V2 Z M6 2 H10 V1 H6 Z\"/>"
                     "<path d=\"M3 4 H13 V13 A2 2 0 0 1 11 15 H5 A2 2 0 0 1 3 13 Z "
                     "M4 4 V13 A1 1 0 0 0 5 14 H11 A1 1 0 0 0 12 13 V4 Z\"/>"
                     "<rect x=\"5\" y=\"5.5\" width=\"1\" height=\"7\" rx=\"0.5\" ry=\"0.5\"/>"
                     "<rect x=\"7.5\" y=\"5.5\" width=\"1\" height=\"7\" rx=\"0.5\" ry=\"0.5\"/>"
                     "<rect x=\"10\" y=\"5.5\" width=\"1\" height=\"7\" rx=\"0.5\" ry=\"0.5\"/>"
                     "</g></svg>";
    svg.replace('@', color.toUtf8());
    return svg;
}

QPixmap TrashIconLabel::icon_pixmap(const QString& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(icon_svg(color));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

void TrashIconLabel::mousePressEvent(QMouseEvent* event)
{
    // The callback may remove this label's row; its widgets go by deferred
    // deletion, but the label is checked before it is used again.
    QPointer<TrashIconLabel> self(this);
    if (event->button() == Qt::LeftButton && callback_)
        callback_();
    if (self)
        QLabel::mousePressEvent(event);
}

}  // namespace orvenna
