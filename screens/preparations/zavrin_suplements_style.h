#pragma once
// Style-sheet templates of the preparations screen; palette keys as $key.

#include <QString>

namespace orvenna {

// Set on the screen; every rule is scoped below the object zavrin_view.
extern const QString ZAVRIN_STYLE_TEMPLATE;

}  // namespace orvenna
