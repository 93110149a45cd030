#pragma once
// The add form of the clients screen: the client's fields, the clear, add and
// save-changes buttons, and the two status notes under them.

#include <QList>
#include <QPair>
#include <QWidget>

#include <optional>

#include "db/client_record.h"
#include "core/config.h"
#include "core/palette.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace orvenna {

class BirthDateEdit;
class SetupDropdown;

class ClientForm : public QWidget {
    Q_OBJECT
public:
    ClientForm(const Translations& jl, const Palette& palette, QWidget* parent = nullptr);

    // The gender choices in order: (label, stored value).
    const QList<QPair<QString, int>>& gender_options() const { return gender_options_; }

    // Empties the fields, first gender label, today's date, both notes hidden.
    void _clear_form();
    // Puts a stored client into the fields; the notes stay as they are. A
    // client without a date of birth shows none rather than a date.
    void fill_from(const Client& client);
    // The client the fields describe, or empty when the first name or the
    // surname has fewer than 2 characters.
    std::optional<Client> client_from_fields() const;
    // The copied client corrected by what the user changed in the fields:
    // a field left as fill_from() showed it keeps the stored value exactly
    // (untrimmed, a gender or date the form cannot show), so a correction
    // never writes a value nobody typed. Empty as client_from_fields() is.
    std::optional<Client> corrected_client() const;

    // The client that Edit copied into the fields, as read then; "Zapisz
    // zmiany" is enabled exactly while there is one. Cleared by _clear_form.
    const std::optional<Client>& copied() const { return copied_; }
    void set_copied(const std::optional<Client>& client);

    void hide_notes();
    // The success note, with its own text or the given one.
    void show_ok(const QString& text = QString());
    void show_error();

    QPushButton* add_button() const { return add_button_; }
    QPushButton* save_button() const { return save_button_; }

private:
    // The fields as they stand, untrimmed.
    Client fields_as_shown() const;
    void update_date_clear();

    QList<QPair<QString, int>> gender_options_;
    QLineEdit* first_name_;
    QLineEdit* last_name_;
    QLineEdit* email_;
    QLineEdit* phone_;
    SetupDropdown* gender_;
    BirthDateEdit* dob_;
    QPushButton* dob_clear_;
    QTextEdit* address_;
    QPushButton* clear_button_;
    QPushButton* add_button_;
    QPushButton* save_button_;
    QString ok_text_;
    std::optional<Client> copied_;
    Client shown_;  // the fields as fill_from() left them
    QLabel* status_ok_;
    QLabel* status_error_;
};

}  // namespace orvenna
