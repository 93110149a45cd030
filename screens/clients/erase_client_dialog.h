#pragma once
// The question before a client is erased: it names the client and the number
// of their visits, says how long copies keep them, and is confirmed only by
// typing the client's surname (its letters, in any case). Enter on an empty
// field, Escape or Cancel answer No; the erase button is enabled only while
// the typed text is the surname.

#include <QDialog>

#include "core/config.h"
#include "core/palette.h"

class QLineEdit;
class QPushButton;

namespace orvenna {

class EraseClientDialog : public QDialog {
    Q_OBJECT
public:
    EraseClientDialog(const Translations& jl, const Palette& palette, const QString& question, const QString& surname,
                      QWidget* parent = nullptr);

private:
    void on_return();
    bool matches(const QString& typed) const;

    QString surname_;
    QLineEdit* surname_input_;
    QPushButton* erase_button_;
};

}  // namespace orvenna
