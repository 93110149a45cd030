#pragma once
// The add-client form of the examination screen: names, contact, gender and
// address of a new client; the screen stores it.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include "core/config.h"
#include "core/palette.h"

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace orvenna {

class SetupDropdown;

class AddClientDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddClientDialog(const Translations& jezyk_list, const ConfigMap& setup_list = ConfigMap::object(),
                             QWidget* parent = nullptr);

    static constexpr int WIDTH = 460;

    // The dialog's style; palette keys as $key.
    static const QString STYLE_TEMPLATE;

    // imie, nazwisko, email, telefon and adres trimmed at both ends, and plec:
    // the value of the gender label on show, 1 when none matches.
    QVariantMap get_payload() const;

    const Palette& colors() const { return colors_; }
    // (label, value): man 1, woman 2, in this order.
    const QList<QPair<QString, int>>& gender_options() const { return gender_options_; }

private:
    Translations jl;
    Palette colors_;
    QList<QPair<QString, int>> gender_options_;

    // Found by these object names: first_name, last_name, email, phone,
    // address, ok_button, cancel_button; the gender dropdown is the form's
    // one SetupDropdown.
    QLineEdit* first_name;
    QLineEdit* last_name;
    QLineEdit* email;
    QLineEdit* phone;
    SetupDropdown* gender;
    QTextEdit* address;
    QPushButton* ok_button;
    QPushButton* cancel_button;
};

}  // namespace orvenna
