#pragma once
// The passphrase of the copies kept outside the computer, typed in a dialog.
// Choosing one (Choose), it is typed twice and taken only when it has at
// least OFFSITE_MIN_PASSPHRASE_CHARACTERS characters and both are the same;
// otherwise the dialog says why and stays open. Restoring (Enter), it is
// typed once. The typed characters live in the fields' guarded memory
// (ui/passphrase_field.h) and are wiped when the dialog goes.

#include <QDialog>

#include "core/config.h"
#include "core/palette.h"

class QLabel;
class QPushButton;

namespace orvenna {

class PassphraseField;
class SecretBytes;

class PassphraseDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Choose, Change, Enter };

    // fingerprint: for Enter, the key the copy needs.
    PassphraseDialog(const Translations& jl, const Palette& palette, Mode mode, const QString& fingerprint = {},
                     QWidget* parent = nullptr);

    const SecretBytes& passphrase() const;

    // Takes the passphrase when it may be taken; otherwise shows why.
    void accept() override;

private:
    QString t(const char* key, const char* fallback) const;

    Translations jl_;
    PassphraseField* first_ = nullptr;
    PassphraseField* second_ = nullptr;
    QLabel* problem_ = nullptr;
};

}  // namespace orvenna
