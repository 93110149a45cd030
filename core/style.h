#pragma once
// The base style sheet of the main window and the menu bar's template.

#include <QString>

namespace orvenna {

// Fixed colours: they do not follow the colour scheme.
extern const QString ORVENNA_CSS;

// Menu bar and its drop-down menu; palette keys as $key.
extern const QString MENU_STYLE_TEMPLATE;

}  // namespace orvenna
