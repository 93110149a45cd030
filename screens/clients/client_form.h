#pragma once
// The add form of the clients screen: the client's fields, the clear and add
// buttons, and the two status notes under them.

#include <QList>
#include <QPair>
#include <QWidget>

#include <optional>

#include "db/client_record.h"
#include "core/config.h"
#include "core/palette.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace orvenna {

class SetupDropdown;

class ClientForm : public QWidget {
    Q_OBJECT
public:
    ClientForm(const Translations& jl, const Palette& palette, QWidget* parent = nullptr);

    // The gender choices in order: (label, stored value).
    const QList<QPair<QString, int>>& gender_options() const { return gender_options_; }

    // Empties the fields, first gender label, today's date, both notes hidden.
    void _clear_form();
    // Puts a stored client into the fields; the notes stay as they are.
    void fill_from(const Client& client);
    // The client the fields describe, or empty when the first name or the
    // surname has fewer than 2 characters.
    std::optional<Client> client_from_fields() const;

    void hide_notes();
    void show_ok();
    void show_error();

    QPushButton* add_button() const { return add_button_; }

private:
    QList<QPair<QString, int>> gender_options_;
    QLineEdit* first_name_;
    QLineEdit* last_name_;
    QLineEdit* email_;
    QLineEdit* phone_;
    SetupDropdown* gender_;
    QDateEdit* dob_;
    QTextEdit* address_;
    QPushButton* clear_button_;
    QPushButton* add_button_;
    QLabel* status_ok_;
    QLabel* status_error_;
};

}  // namespace orvenna
