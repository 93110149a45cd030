#pragma once
// Style-sheet templates of the clients screen; palette keys as $key.

#include <QString>

namespace orvenna {

// The screen itself, its list, form, details box and visit cards.
extern const QString CLIENTS_STYLE_TEMPLATE;

}  // namespace orvenna
