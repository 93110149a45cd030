/*
 * Builds a form with a name field, a multi-line description, three buttons and two status notes,
 * and switches it between adding and editing. The code here connects no button and saves nothing;
 * its methods only change what the form shows. The mode and the notes are independent of each
 * other, so a caller that changes the mode also has to call hide_notes if an old note should go.
 */
#include "screens/preparations/preparation_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/config.h"

namespace orvenna {

// Members are initialised in the order of their declaration, so add_text_ has to be declared
// before save_button_, which takes its first text from it.
PreparationForm::PreparationForm(const Translations& jl, QWidget* parent)
    : QWidget(parent)
    , add_text_(jl.text(QStringLiteral("preparat_dodaj"), QStringLiteral("Dodaj preparat")))
    , edit_text_(jl.text(QStringLiteral("zapisz_zmiany"), QStringLiteral("zapisz zmiany")))
    , name_input_(new QLineEdit(this))
    , description_input_(new QPlainTextEdit(this))
    , clear_button_(new QPushButton(jl.text(QStringLiteral("clear_form"), QStringLiteral("clear form")), this))
    , delete_button_(new QPushButton(jl.text(QStringLiteral("usun_preparat"), QStringLiteral("usun preparat")), this))
    , save_button_(new QPushButton(add_text_, this))
    , status_ok_(new QLabel(jl.text(QStringLiteral("klienci_dodano"), QStringLiteral("Dodano")), this))
    , status_error_(new QLabel(jl.text(QStringLiteral("klienci_blad_dodania"), QString::fromUtf8("Błąd zapisu")), this))
{
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    const QString name_text = jl.text(QStringLiteral("preparat_nazwa"), QStringLiteral("nazwa preparatu"));
    const QString description_text = jl.text(QStringLiteral("preparat_opis"), QStringLiteral("opis preparatu"));

    // The placeholder disappears once something is typed, so the same text also stands in a label
    // and in the accessible name.
    auto* name_label = new QLabel(name_text, this);
    name_input_->setObjectName(QStringLiteral("name_input"));
    name_input_->setPlaceholderText(name_text);
    name_input_->setAccessibleName(name_text);
    name_label->setBuddy(name_input_);

    auto* description_label = new QLabel(description_text, this);
    description_input_->setObjectName(QStringLiteral("description_input"));
    description_input_->setPlaceholderText(description_text);
    description_input_->setAccessibleName(description_text);
    description_input_->setFixedHeight(200);
    description_label->setBuddy(description_input_);

    clear_button_->setObjectName(QStringLiteral("clear_button"));
    clear_button_->setAccessibleName(clear_button_->text());
    delete_button_->setObjectName(QStringLiteral("delete_button"));
    delete_button_->setAccessibleName(delete_button_->text());
    save_button_->setObjectName(QStringLiteral("save_button"));

    status_ok_->setObjectName(QStringLiteral("zavrin_status_ok"));
    // Hidden explicitly, a note stays hidden when the form itself is shown, until show_success or
    // show_error brings it up.
    status_ok_->hide();
    status_error_->setObjectName(QStringLiteral("zavrin_status_error"));
    status_error_->hide();

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    // The stretch in front takes the spare width and keeps the buttons at the right edge.
    buttons->addStretch(1);
    buttons->addWidget(clear_button_);
    buttons->addWidget(delete_button_);
    buttons->addWidget(save_button_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(name_label);
    layout->addWidget(name_input_);
    layout->addWidget(description_label);
    layout->addWidget(description_input_);
    layout->addLayout(buttons);
    layout->addWidget(status_ok_);
    layout->addWidget(status_error_);
    // Takes the spare height, so the fields stay at the top. Hidden notes take no room in the
    // layout.
    layout->addStretch(1);

    // Starts in add mode. The call also gives the save button its accessible name and turns off
    // the delete button, neither of which is done above.
    set_edit_mode(false);
}

// The mode shows only in the save button's text and in whether delete can be pressed; the typed
// name and description are left as they are.
void PreparationForm::set_edit_mode(bool edit)
{
    save_button_->setText(edit ? edit_text_ : add_text_);
    // An accessible name set by hand does not follow the button's text, so it is renewed here;
    // otherwise a screen reader would go on saying the text of the previous mode.
    save_button_->setAccessibleName(save_button_->text());
    delete_button_->setEnabled(edit);
}

void PreparationForm::hide_notes()
{
    status_ok_->hide();
    status_error_->hide();
}

void PreparationForm::show_success()
{
    // The other note is hidden first, so the two are never up together: a success after a failed
    // save replaces the error note. No timer runs here, so the note stays until another of these
    // methods is called.
    status_error_->hide();
    status_ok_->show();
}

void PreparationForm::show_error()
{
    status_ok_->hide();
    status_error_->show();
}

}  // namespace orvenna
