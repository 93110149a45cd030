#pragma once
// Qt's own texts (the standard buttons "Yes", "No", "Cancel" of message boxes
// and dialog button boxes) in the interface language. Qt ships them as
// qtbase_<locale>.qm files (Debian: qt6-translations-l10n).

#include <QString>

namespace orvenna {

// The Qt locale of an interface language code: "polski" gives "pl",
// "english" and every other code "en".
QString qt_translation_locale(const QString& language_code);

// Replaces the Qt translation installed by an earlier call with the one of
// this language code, read from dir (Qt's translations directory unless
// given). False when no file could be loaded: Qt's texts then stay English.
bool install_qt_translations(const QString& language_code, const QString& dir = QString());

}  // namespace orvenna
