#pragma once
// The base style sheet of the main window and the menu bar's template.

#include <QString>
#include <QStringList>

namespace orvenna {

// Fixed colours: they do not follow the colour scheme.
extern const QString ORVENNA_CSS;

// Menu bar and its drop-down menu; palette keys as $key.
extern const QString MENU_STYLE_TEMPLATE;

// How a button that cannot be pressed looks, on every screen and dialog: grey,
// whatever the colour scheme, so that it never looks like one that can. It
// goes after a style sheet's own button rules; `object_names` are the buttons
// that have rules of their own (an object name outweighs the state).
QString disabled_buttons_rule(const QStringList& object_names = {});

}  // namespace orvenna
