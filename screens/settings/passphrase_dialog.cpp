/*
 * Builds a dialog with one or two passphrase fields and lets it close only when the entry can be
 * taken. The mode is used up in the constructor: it picks the explanation and decides whether
 * second_ exists, and accept() later tells the modes apart by that pointer alone. A refused entry
 * fills the problem label, which disappears again as soon as a field reports a change. After
 * acceptance the caller reads passphrase(), and has to do so while the dialog still exists, since
 * the bytes belong to its first field.
 */
#include "screens/settings/passphrase_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/offsite_crypto.h"
#include "core/style.h"
#include "ui/passphrase_field.h"

namespace orvenna {

namespace {

// The $ names are palette keys that fill_template replaces in the constructor. The rule for the
// error label matches by object name, so the name set on problem_ has to stay the same as here.
const QString STYLE = QStringLiteral(
    "QDialog { background: #d3d3d3; color: #333333; }"
    "QLabel { color: #333333; }"
    "QLabel#kopia_pk_haslo_blad { color: #842029; background: #f8d7da; border-radius: 6px; padding: 6px; }"
    "QPushButton { color: $button_text; background: $second; border: 1px solid $second; border-radius: 6px;"
    " padding: 4px 12px; min-width: 72px; }"
    "QPushButton:hover { background: $soft_hover; color: #333333; }");

}  // namespace

// Keys are plain ASCII, but the fallbacks hold Polish letters and have to be decoded as UTF-8;
// read as Latin-1, each such letter would come out as two wrong characters.
QString PassphraseDialog::t(const char* key, const char* fallback) const
{
    return jl_.text(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

PassphraseDialog::PassphraseDialog(const Translations& jl, const Palette& palette, Mode mode,
                                   const QString& fingerprint, QWidget* parent)
    : QDialog(parent), jl_(jl)
{
    setObjectName(QStringLiteral("kopia_pk_haslo_okno"));
    setWindowTitle(t("kopia_pk_haslo_tytul", "Hasło kopii poza komputerem"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setStyleSheet(fill_template(STYLE, palette));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    QString about;
    // Only this mode uses the fingerprint, to tell the user which key the copy was encrypted with.
    if (mode == Mode::Enter) {
        about = t("kopia_pk_haslo_wpisz", "Wpisz hasło, którym zaszyfrowano tę kopię (klucz %1).").arg(fingerprint);
    } else {
        about = t("kopia_pk_haslo_info",
                  "Hasło otwiera kopie poza komputerem. Program go nie zapamiętuje, więc nie pyta o nie przy "
                  "kopiowaniu. Zapisz je w bezpiecznym miejscu: zgubionego hasła nikt nie odzyska, a bez niego "
                  "kopii nie da się odczytać.");
        // Change shows the whole text of Choose and adds that older copies keep their old
        // passphrase.
        if (mode == Mode::Change)
            about += QLatin1Char(' ')
                + t("kopia_pk_haslo_zmiana", "Kopie zrobione wcześniej nadal otwiera tylko poprzednie hasło.");
    }
    auto* text = new QLabel(about, this);
    text->setObjectName(QStringLiteral("kopia_pk_haslo_opis"));
    // Without this, QLabel guesses the format and could take text that looks like markup for rich
    // text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);

    // Entering asks for no minimum length, as the copy's passphrase was settled earlier; accept()
    // does not test it in that mode either. The wording borrowed here ends in a space, which
    // trimmed() removes for the label.
    const QString first_label = mode == Mode::Enter
        ? t("kopia_pk_cli_haslo", "Hasło kopii: ").trimmed()
        : t("kopia_pk_haslo", "Hasło (co najmniej %1 znaków)").arg(OFFSITE_MIN_PASSPHRASE_CHARACTERS);
    auto* label1 = new QLabel(first_label, this);
    layout->addWidget(label1);
    first_ = new PassphraseField(this);
    first_->setObjectName(QStringLiteral("kopia_pk_haslo1"));
    first_->setAccessibleName(first_label);
    label1->setBuddy(first_);
    layout->addWidget(first_);
    // In Enter mode second_ stays null, and accept() relies on that to skip the length and
    // equality checks.
    if (mode != Mode::Enter) {
        auto* label2 = new QLabel(t("kopia_pk_haslo_powtorz", "Powtórz hasło"), this);
        layout->addWidget(label2);
        second_ = new PassphraseField(this);
        second_->setObjectName(QStringLiteral("kopia_pk_haslo2"));
        second_->setAccessibleName(label2->text());
        label2->setBuddy(second_);
        layout->addWidget(second_);
    }

    // Hidden until an entry is refused. A hidden widget takes no room in the layout, which is why
    // accept() has to enlarge the dialog when the label appears.
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("kopia_pk_haslo_blad"));
    problem_->setWordWrap(true);
    problem_->hide();
    layout->addWidget(problem_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = new QPushButton(t("ok", "OK"), this);
    ok->setObjectName(QStringLiteral("kopia_pk_haslo_ok"));
    ok->setAccessibleName(ok->text());
    ok->setDefault(true);
    auto* cancel = new QPushButton(t("cancel", "Anuluj"), this);
    cancel->setObjectName(QStringLiteral("kopia_pk_haslo_anuluj"));
    cancel->setAccessibleName(cancel->text());
    // Buttons in a QDialog are auto-default unless told otherwise. Switched off here, so Cancel
    // does not become the default button on gaining the focus and the Enter key keeps meaning OK.
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &PassphraseDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The message goes away at the first change in either field, so it never describes an entry
    // that has since been edited. In Enter mode the second pointer is null and is skipped.
    for (PassphraseField* field : {first_, second_}) {
        if (field)
            connect(field, &PassphraseField::changed, problem_, &QWidget::hide);
    }

    setMinimumWidth(480);
    first_->setFocus();
}

// The first field is enough: when two were shown, accept() has already required them to be equal.
const SecretBytes& PassphraseDialog::passphrase() const
{
    return first_->passphrase();
}

// Length is tested before equality, so two short entries that also differ are reported as too
// short. Only the first field is measured, because equality then covers the second.
void PassphraseDialog::accept()
{
    QString problem;
    if (!second_) {
        // OK on an empty field does nothing and shows no message; the dialog just stays open.
        if (first_->characters() == 0)
            return;
    } else if (first_->characters() < OFFSITE_MIN_PASSPHRASE_CHARACTERS) {
        problem = t("kopia_pk_haslo_za_krotkie", "Hasło musi mieć co najmniej %1 znaków; to ma %2.")
                      .arg(OFFSITE_MIN_PASSPHRASE_CHARACTERS)
                      .arg(first_->characters());
    } else if (!first_->passphrase().equals(second_->passphrase())) {
        problem = t("kopia_pk_haslo_rozne", "Oba wpisane hasła muszą być takie same.");
    }
    if (!problem.isEmpty()) {
        problem_->setText(problem);
        problem_->show();
        // Grown to hold the reason too: a dialog on show keeps its size, and
        // its wrapped explanation would be squeezed instead.
        layout()->activate();
        // The width is kept because the height of wrapped labels depends on it. qMax only lets the
        // dialog grow, so one that the user has made taller keeps its height.
        resize(width(), qMax(height(), layout()->totalHeightForWidth(width())));
        return;
    }
    // Reached only with no problem found. The qualified call closes the dialog with the accepted
    // result; an unqualified one would call this override again.
    QDialog::accept();
}

}  // namespace orvenna
