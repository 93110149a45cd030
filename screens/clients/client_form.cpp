/*
 * Lays out the fields for a client's data and turns them into a Client, either as a new record or
 * as a correction of a copied one. To correct a client, fill_from puts the record into the fields
 * and remembers in shown_ how they read, while set_copied keeps the record itself and enables the
 * save button. Both must be given the same client, because corrected_client compares the fields
 * with shown_ and applies just the differences to copied_. Clearing the form drops the copied
 * record, after which corrected_client returns simply what was typed.
 */
#include "screens/clients/client_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "screens/clients/birth_date_edit.h"
#include "ui/setup_dropdown.h"

namespace orvenna {

namespace {

// Returns the widget with its own type, so creating, naming and storing it fit in one expression.
// The accessible name is what a screen reader announces, which matters most for the date button,
// whose text is only a × sign.
template <typename W> W* named(W* widget, const QString& object_name, const QString& accessible_name)
{
    widget->setObjectName(object_name);
    widget->setAccessibleName(accessible_name);
    return widget;
}

}  // namespace

ClientForm::ClientForm(const Translations& jl, const Palette& palette, QWidget* parent) : QWidget(parent)
{
    // Keys are plain ASCII, but the default texts hold Polish letters, so those must be decoded as
    // UTF-8.
    auto t = [&jl](const char* key, const char* fallback) {
        return jl.text(QString::fromLatin1(key), QString::fromUtf8(fallback));
    };
    // Pairs of shown label and stored value. The first pair is the default in the constructor, in
    // _clear_form and for a value that fill_from doesn't recognise, so changing the order changes
    // that default.
    gender_options_ = {{t("klienci_men", "mężczyzna"), MAN}, {t("klienci_women", "kobieta"), WOMAN}};

    setObjectName(QStringLiteral("clients_right_panel"));
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    int row = 0;
    // Captures row by reference, so calls fill the grid from the top down. The date block below
    // can't use it, as it adds a layout instead of a widget, and has to advance row itself.
    auto add_row = [&](const QString& label_text, QWidget* field) {
        auto* label = new QLabel(label_text, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };

    const QString first = t("klienci_imie", "Imie");
    const QString last = t("klienci_nazwisko", "Nazwisko");
    const QString mail = t("klienci_email", "Email");
    const QString tel = t("klienci_telefon", "Telefon");
    const QString sex = t("klienci_plec", "Płeć");
    const QString birth = t("klienci_dob", "Data urodzenia");
    const QString addr = t("klienci_adres", "Adres");
    // Qt's default tab order follows the order in which widgets are created, so creating these in
    // another order changes how the Tab key moves through the form.
    first_name_ = named(new QLineEdit(this), QStringLiteral("first_name"), first);
    last_name_ = named(new QLineEdit(this), QStringLiteral("last_name"), last);
    email_ = named(new QLineEdit(this), QStringLiteral("email"), mail);
    phone_ = named(new QLineEdit(this), QStringLiteral("phone"), tel);
    gender_ = new SetupDropdown(this);
    gender_->setAccessibleName(sex);
    gender_->set_theme(palette);
    gender_->set_items({gender_options_[0].first, gender_options_[1].first});
    gender_->set_current_value(gender_options_[0].first, false);
    dob_ = named(new BirthDateEdit(t("klienci_dob_brak", "brak"), this), QStringLiteral("dob"), birth);
    dob_->setDate(QDate::currentDate());
    const QString remove_date = t("klienci_dob_usun", "Usuń datę urodzenia");
    dob_clear_ = named(new QPushButton(QStringLiteral("×"), this), QStringLiteral("dob_clear"), remove_date);
    dob_clear_->setToolTip(remove_date);
    // Clearing the date fires dateChanged, which disables this very button. Focus is therefore put
    // on the date field by hand, where the user can go on typing.
    connect(dob_clear_, &QPushButton::clicked, this, [this] {
        dob_->clear_date();
        dob_->setFocus();
    });
    connect(dob_, &QDateEdit::dateChanged, this, &ClientForm::update_date_clear);
    // The date was set before the signal was connected, so the button's first state has to be
    // worked out here.
    update_date_clear();
    address_ = named(new QTextEdit(this), QStringLiteral("address"), addr);
    // Pasted text loses its formatting on the way in, which matches the address being read back as
    // plain text.
    address_->setAcceptRichText(false);
    address_->setFixedHeight(90);
    add_row(first, first_name_);
    add_row(last, last_name_);
    add_row(mail, email_);
    add_row(tel, phone_);
    add_row(sex, gender_);
    {
        // The date and, beside it, the button that takes a date away again.
        auto* label = new QLabel(birth, this);
        label->setBuddy(dob_);
        auto* date_row = new QHBoxLayout();
        date_row->setContentsMargins(0, 0, 0, 0);
        date_row->setSpacing(6);
        date_row->addWidget(dob_, 1);
        date_row->addWidget(dob_clear_);
        grid->addWidget(label, row, 0);
        grid->addLayout(date_row, row, 1);
        ++row;
    }
    add_row(addr, address_);
    column->addLayout(grid);

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    buttons->addStretch();
    const QString clear_text = t("clear_form", "clear form");
    const QString add_text = t("klienci_dodaj", "Dodaj klienta");
    clear_button_ = named(new QPushButton(clear_text, this), QStringLiteral("clear_button"), clear_text);
    add_button_ = named(new QPushButton(add_text, this), QStringLiteral("add_button"), add_text);
    const QString save_text = t("klienci_zapisz_zmiany", "Zapisz zmiany");
    save_button_ = named(new QPushButton(save_text, this), QStringLiteral("save_changes_button"), save_text);
    // Stays disabled until set_copied gets a client, since there is no record to correct before
    // that.
    save_button_->setEnabled(false);
    buttons->addWidget(clear_button_);
    buttons->addWidget(add_button_);
    column->addLayout(buttons);
    // Right under "Dodaj klienta": the column is too narrow for three buttons
    // in one row at the window's usual width.
    auto* correction = new QHBoxLayout();
    correction->setContentsMargins(0, 0, 0, 0);
    correction->addStretch();
    correction->addWidget(save_button_);
    column->addLayout(correction);
    connect(clear_button_, &QPushButton::clicked, this, &ClientForm::_clear_form);

    // Kept apart from the label because show_ok can replace the label's text and later needs the
    // default again.
    ok_text_ = t("klienci_dodano", "Dodano klienta");
    status_ok_ = new QLabel(ok_text_, this);
    status_ok_->setObjectName(QStringLiteral("clients_status_ok"));
    status_ok_->hide();
    status_error_ = new QLabel(t("klienci_blad_dodania", "Błąd dodania klienta"), this);
    status_error_->setObjectName(QStringLiteral("clients_status_error"));
    status_error_->hide();
    column->addWidget(status_ok_);
    column->addWidget(status_error_);
    column->addStretch();
}

void ClientForm::_clear_form()
{
    // Returns the fields to the constructor's defaults, with today as the date of birth. shown_
    // keeps its old content, which does no harm: corrected_client doesn't read it while copied_ is
    // empty.
    first_name_->clear();
    last_name_->clear();
    email_->clear();
    phone_->clear();
    address_->clear();
    gender_->set_current_value(gender_options_[0].first, false);
    dob_->setDate(QDate::currentDate());
    set_copied(std::nullopt);
    hide_notes();
}

void ClientForm::set_copied(const std::optional<Client>& client)
{
    // Leaves the fields and shown_ alone; filling them is the work of fill_from.
    copied_ = client;
    save_button_->setEnabled(copied_.has_value());
}

void ClientForm::fill_from(const Client& client)
{
    first_name_->setText(client.imie);
    last_name_->setText(client.nazwisko);
    email_->setText(client.email);
    phone_->setText(client.telefon);
    address_->setPlainText(client.adres);
    // A stored value that matches neither option shows as the first label. It isn't lost: as long
    // as the user leaves the field alone, corrected_client keeps what was stored.
    QString label = gender_options_[0].first;
    for (const auto& [text, value] : gender_options_)
        if (value == client.plec) {
            label = text;
            break;
        }
    gender_->set_current_value(label, false);
    dob_->set_stored_text(client.data_urodzenia);
    // Read back from the widgets, not copied from client, because they may show a value
    // differently: an invalid stored date reads as NO_BIRTH_DATE, and CR LF in an address comes
    // back as a single line feed. Comparing with the record itself would take these for edits.
    // This must stay the last step, after each field is set.
    shown_ = fields_as_shown();
}

Client ClientForm::fields_as_shown() const
{
    // Texts are taken untrimmed, exactly as they stand in the fields, so that two readings differ
    // only if a field has changed. The gender is found by its label, with MAN as the value when no
    // label matches.
    Client client;
    client.imie = first_name_->text();
    client.nazwisko = last_name_->text();
    client.plec = MAN;
    for (const auto& [text, value] : gender_options_)
        if (text == gender_->current_value()) {
            client.plec = value;
            break;
        }
    client.data_urodzenia = dob_->stored_text();
    client.adres = address_->toPlainText();
    client.telefon = phone_->text();
    client.email = email_->text();
    return client;
}

void ClientForm::update_date_clear()
{
    dob_clear_->setEnabled(dob_->has_date());
}

std::optional<Client> ClientForm::client_from_fields() const
{
    Client client = fields_as_shown();
    // Names are trimmed before they are measured, so " A " counts as one character and gives no
    // client. The other fields may be empty.
    client.imie = client.imie.trimmed();
    client.nazwisko = client.nazwisko.trimmed();
    if (client.imie.size() < 2 || client.nazwisko.size() < 2)
        return std::nullopt;
    client.adres = client.adres.trimmed();
    client.telefon = client.telefon.trimmed();
    client.email = client.email.trimmed();
    return client;
}

std::optional<Client> ClientForm::corrected_client() const
{
    std::optional<Client> typed = client_from_fields();
    // Names that are too short stop a correction just as they stop a new client. With nothing
    // copied, the typed client is returned as it is.
    if (!typed || !copied_)
        return typed;
    const Client now = fields_as_shown();
    // Starting from the stored record keeps what the user didn't touch, along with any member that
    // has no field in this form.
    Client out = *copied_;
    // Compares untrimmed readings but stores the trimmed value. A stored address "Lipowa 1 " that
    // nobody edits keeps its trailing space, since current equals shown. If a space is typed after
    // the name "Anna", the readings differ, and the trimmed "Anna" is stored.
    const auto take = [](auto& stored, const auto& shown, const auto& current, const auto& value) {
        if (current != shown)
            stored = value;
    };
    take(out.imie, shown_.imie, now.imie, typed->imie);
    take(out.nazwisko, shown_.nazwisko, now.nazwisko, typed->nazwisko);
    take(out.plec, shown_.plec, now.plec, typed->plec);
    take(out.data_urodzenia, shown_.data_urodzenia, now.data_urodzenia, typed->data_urodzenia);
    take(out.adres, shown_.adres, now.adres, typed->adres);
    take(out.telefon, shown_.telefon, now.telefon, typed->telefon);
    take(out.email, shown_.email, now.email, typed->email);
    return out;
}

void ClientForm::hide_notes()
{
    status_ok_->hide();
    status_error_->hide();
}

void ClientForm::show_ok(const QString& text)
{
    // An empty text brings back the default, since an earlier call may have left another message
    // in the label. The error note isn't hidden here, so hide_notes has to run first if only one
    // note is to be seen.
    status_ok_->setText(text.isEmpty() ? ok_text_ : text);
    status_ok_->show();
}

void ClientForm::show_error()
{
    status_error_->show();
}

}  // namespace orvenna
