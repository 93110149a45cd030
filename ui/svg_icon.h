#pragma once
// Monochrome vector icons, recoloured by text substitution before rendering.

#include <QIcon>
#include <QString>

namespace orvenna {

// Three drawings of 16 x 16 units in the single fill colour #333333.
extern const QString EDIT_ICON_SVG;  // a slanted pencil, tip at the lower left
extern const QString EYE_ICON_SVG;  // an almond outline with a ring for the pupil
extern const QString TRASH_ICON_SVG;  // a trash can with lid and three vertical lines

// Every "#333333" in the document becomes `color`; the document is rendered
// onto a transparent size x size pixmap, scaled to fill it.
QIcon svg_icon(const QString& svg, const QString& color, int size = 18);

// svg_icon, rendered once per drawing, colour and size and then reused.
QIcon cached_svg_icon(const QString& svg, const QString& color, int size = 18);

}  // namespace orvenna
