#pragma once
// The look of the screens' question and message boxes; palette keys as $key,
// filled through fill_template.

#include <QString>

namespace orvenna {

// A grey box with the palette's buttons.
extern const QString MESSAGE_BOX_STYLE_TEMPLATE;

}  // namespace orvenna
