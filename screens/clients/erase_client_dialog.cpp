/*
 * Asks for the client's surname before an erasure is confirmed. Each change of the text goes
 * through matches, which switches the erase button, and Enter goes through on_return, which
 * applies the same test. The dialog erases nothing itself: it ends accepted or rejected, and the
 * caller acts on that result.
 */
#include "screens/clients/erase_client_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/style.h"
#include "ui/message_box_style.h"

namespace orvenna {

namespace {

const QString STYLE = QStringLiteral(
    "QDialog { background: #d3d3d3; color: #333333; }"
    "QLabel { color: #333333; }"
    "QLineEdit { color: #333333; background: #ffffff; border: 1px solid $border; border-radius: 8px;"
    " padding: 6px; }"
    "QPushButton { color: $button_text; background: $second; border: 1px solid $second; border-radius: 6px;"
    " padding: 4px 12px; min-width: 72px; }"
    "QPushButton:hover { background: $soft_hover; color: #333333; }");

}  // namespace

EraseClientDialog::EraseClientDialog(const Translations& jl, const Palette& palette, const QString& question,
                                     const QString& surname, QWidget* parent)
    : QDialog(parent), surname_(surname)
{
    // The fallbacks hold Polish letters and are read as UTF-8; the keys are plain ASCII.
    const auto t = [&jl](const char* key, const char* fallback) {
        return jl.text(QString::fromLatin1(key), QString::fromUtf8(fallback));
    };
    setObjectName(QStringLiteral("erase_client_dialog"));
    setWindowTitle(t("klienci_usun", "Usuń klienta"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setStyleSheet(fill_template(STYLE, palette) + disabled_buttons_rule());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    auto* text = new QLabel(question, this);
    text->setObjectName(QStringLiteral("erase_client_question"));
    // The question may carry a client's name, which must not be read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);

    const QString prompt = t("klienci_usun_wpisz", "Aby potwierdzić, wpisz nazwisko klienta:");
    auto* prompt_label = new QLabel(prompt, this);
    layout->addWidget(prompt_label);
    surname_input_ = new QLineEdit(this);
    surname_input_->setObjectName(QStringLiteral("erase_client_surname"));
    surname_input_->setAccessibleName(prompt);
    prompt_label->setBuddy(surname_input_);
    layout->addWidget(surname_input_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    erase_button_ = new QPushButton(t("klienci_usun", "Usuń klienta"), this);
    erase_button_->setObjectName(QStringLiteral("erase_client_confirm"));
    erase_button_->setAccessibleName(erase_button_->text());
    // Starts disabled because textChanged is not emitted for the empty field the dialog opens
    // with.
    erase_button_->setEnabled(false);
    // With auto-default on, Enter in the field would also reach the dialog and press a button.
    // Turned off on both buttons, it leaves the answer to on_return.
    erase_button_->setAutoDefault(false);
    auto* cancel = new QPushButton(t("cancel", "Anuluj"), this);
    cancel->setObjectName(QStringLiteral("erase_client_cancel"));
    cancel->setAccessibleName(cancel->text());
    cancel->setAutoDefault(false);
    buttons->addWidget(erase_button_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Checked at each change, so removing a letter from a matching surname disables the button
    // again.
    connect(surname_input_, &QLineEdit::textChanged, this,
            [this](const QString& typed) { erase_button_->setEnabled(matches(typed)); });
    connect(surname_input_, &QLineEdit::returnPressed, this, &EraseClientDialog::on_return);
    connect(erase_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumWidth(460);
    surname_input_->setFocus();
}

void EraseClientDialog::on_return()
{
    // Enter erases only after the surname was typed; on an empty field it
    // answers No, and on a wrong one it waits for a correction.
    const QString typed = surname_input_->text().trimmed();
    // The text is already trimmed, so a field holding only spaces counts as empty and rejects too.
    if (typed.isEmpty())
        reject();
    else if (matches(typed))
        accept();
}

// Spaces around the typed text are dropped, those inside it are not. " żak " matches "Żak", but
// "zak" does not, since ignoring case does not ignore diacritics.
bool EraseClientDialog::matches(const QString& typed) const
{
    // The letters must be the surname's; their case need not.
    return typed.trimmed().compare(surname_, Qt::CaseInsensitive) == 0;
}

}  // namespace orvenna
