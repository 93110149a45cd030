#include "ui/svg_icon.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace orvenna {

const QString EDIT_ICON_SVG =
    QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
                   "<path fill=\"#333333\" fill-rule=\"evenodd\" d=\""
                   // body of the pencil, slanted from the upper right down to the tip
                   "M11.3 1.6 L14.4 4.7 L5.6 13.5 L2.5 10.4 Z "
                   "M11.3 3.3 L12.7 4.7 L5.6 11.8 L4.2 10.4 Z\"/>"
                   // the eraser cap
                   "<path fill=\"#333333\" d=\"M12.1 0.8 L13.0 0.2 Q13.6 -0.1 14.1 0.4 L15.6 1.9 Q16.1 2.4 15.8 3.0 "
                   "L15.2 3.9 Z\"/>"
                   // the tip at the lower left
                   "<path fill=\"#333333\" d=\"M1.9 11.2 L4.8 14.1 L0.6 15.4 Z\"/>"
                   "</svg>");

const QString EYE_ICON_SVG =
    QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
                   // almond outline: an outer and an inner lens, filled even-odd
                   "<path fill=\"#333333\" fill-rule=\"evenodd\" d=\""
                   "M0.5 8 Q8 -0.5 15.5 8 Q8 16.5 0.5 8 Z "
                   "M2.4 8 Q8 14.3 13.6 8 Q8 1.7 2.4 8 Z\"/>"
                   // the pupil: a ring
                   "<path fill=\"#333333\" fill-rule=\"evenodd\" d=\""
                   "M8 4.9 A3.1 3.1 0 1 1 7.99 4.9 Z M8 6.4 A1.6 1.6 0 1 0 8.01 6.4 Z\"/>"
                   "</svg>");

const QString TRASH_ICON_SVG =
    QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
                   // handle and lid
                   "<path fill=\"#333333\" fill-rule=\"evenodd\" d=\"M5.5 0.8 H10.5 V2.6 H9.2 V2.0 H6.8 V2.6 H5.5 Z\"/>"
                   "<rect fill=\"#333333\" x=\"1.5\" y=\"2.6\" width=\"13\" height=\"1.6\" rx=\"0.5\"/>"
                   // the can, open inside, narrowing to the bottom
                   "<path fill=\"#333333\" fill-rule=\"evenodd\" d=\""
                   "M2.8 5.0 H13.2 L12.2 15.2 H3.8 Z M4.3 6.4 L5.0 13.8 H11.0 L11.7 6.4 Z\"/>"
                   // three vertical lines
                   "<rect fill=\"#333333\" x=\"5.9\" y=\"7.3\" width=\"0.9\" height=\"5.6\"/>"
                   "<rect fill=\"#333333\" x=\"7.55\" y=\"7.3\" width=\"0.9\" height=\"5.6\"/>"
                   "<rect fill=\"#333333\" x=\"9.2\" y=\"7.3\" width=\"0.9\" height=\"5.6\"/>"
                   "</svg>");

QIcon svg_icon(const QString& svg, const QString& color, int size)
{
    QString recoloured = svg;
    recoloured.replace(QStringLiteral("#333333"), color);
    QSvgRenderer renderer(recoloured.toUtf8());
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return QIcon(pixmap);
}

QIcon cached_svg_icon(const QString& svg, const QString& color, int size)
{
    // Keyed by the drawing's text itself: few drawings, few colours.
    static QHash<QString, QIcon> cache;
    const QString key = color + QLatin1Char('|') + QString::number(size) + QLatin1Char('|') + svg;
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, svg_icon(svg, color, size));
    return it.value();
}

}  // namespace orvenna
