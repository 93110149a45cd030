#pragma once
// Style-sheet templates of the examination screen; palette keys as $key.

#include <QString>

namespace orvenna {

// Set on the screen; every rule is scoped below the object ekran_glowny.
extern const QString EKRAN_GLOWNY_STYLE_TEMPLATE;

// The "Clear" button's own look; it wins over the screen's button rules.
extern const QString CLEAR_BUTTON_STYLE;

// The manual input while the active-field switch is OFF.
extern const QString MANUAL_INPUT_LOCKED_STYLE;

// The text of a findings row.
extern const QString RESULT_LABEL_STYLE;

}  // namespace orvenna
