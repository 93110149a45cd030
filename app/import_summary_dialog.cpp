/*
 * Builds the dialog from a finished ImportPlan and leaves the caller one answer to read,
 * with_likely_known. The constructor adds the sections for likely known clients and refused rows
 * only when the plan has some, so their widget pointers stay null otherwise, and it ends with
 * update_counts, which fills the labels that depend on the choice. Toggling the choice runs
 * update_counts again. The plan is held by reference and read again on a toggle or a save, so it
 * must outlive the dialog. refused_text feeds both the list on screen and the file written by
 * save_refused.
 */
#include "app/import_summary_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/import_texts.h"
#include "core/config.h"
#include "core/save_file.h"
#include "core/write_all.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

namespace orvenna {

namespace {

// Plain text format keeps Qt from guessing that a translated text or a number is rich text and
// reading markup in it.
QLabel* count_label(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

ImportSummaryDialog::ImportSummaryDialog(const ImportPlan& plan, const Translations& jl, QWidget* parent)
    : QDialog(parent), plan_(plan), jl_(jl)
{
    setObjectName(QStringLiteral("import_podsumowanie"));
    setWindowTitle(import_text(jl_, QStringLiteral("import_podsumowanie")));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);

    clients_ = count_label(this, "import_liczba_klientow");
    layout->addWidget(clients_);
    // Created for a spreadsheet too and only hidden, because update_counts sets its text without
    // checking the source.
    visits_ = count_label(this, "import_liczba_wizyt");
    visits_->setVisible(plan_.source != ImportSource::Spreadsheet);
    layout->addWidget(visits_);
    if (plan_.source != ImportSource::Spreadsheet) {
        QLabel* preparations = count_label(this, "import_liczba_preparatow");
        // The chained arg calls fill %1 and then %2: 12 preparations with 3 present read as
        // "Preparaty: 12 (już zapisane: 3)".
        preparations->setText(import_text(jl_, QStringLiteral("import_liczba_preparatow"))
                                  .arg(plan_.preparations.size())
                                  .arg(plan_.preparations_present));
        layout->addWidget(preparations);
    }
    if (plan_.defaulted_genders > 0) {
        QLabel* genders = count_label(this, "import_plec_nie_podana");
        genders->setText(import_text(jl_, QStringLiteral("import_plec_nie_podana")).arg(plan_.defaulted_genders));
        layout->addWidget(genders);
    }

    const qint64 known = plan_.likely_known();
    if (known > 0) {
        QLabel* known_label = count_label(this, "import_podobni");
        known_label->setText(import_text(jl_, QStringLiteral("import_podobni")).arg(known));
        layout->addWidget(known_label);
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("import_lista_podobnych"));
        list->setAccessibleName(known_label->text());
        for (const ImportClient& c : plan_.clients) {
            // The likeness is dereferenced below, so a client without one has to be passed over
            // first.
            if (!c.likeness)
                continue;
            // One arg call with four strings fills the placeholders in a single pass, so a name
            // that happens to contain "%3" is shown as typed and takes no later value.
            list->addItem(import_text(jl_, QStringLiteral("import_podobny"))
                              .arg(QString::number(c.line), c.client.nazwisko + QLatin1Char(' ') + c.client.imie,
                                   likeness_text(jl_, *c.likeness), c.like_whom));
        }
        list->setMaximumHeight(140);
        layout->addWidget(list);
        skip_known_ = new QRadioButton(import_text(jl_, QStringLiteral("import_podobni_pomin")), this);
        skip_known_->setObjectName(QStringLiteral("import_podobni_pomin"));
        skip_known_->setAccessibleName(skip_known_->text());
        // Skipping is the starting choice, so accepting the dialog untouched leaves the likely
        // known clients out.
        skip_known_->setChecked(true);
        add_known_ = new QRadioButton(import_text(jl_, QStringLiteral("import_podobni_dodaj")), this);
        add_known_->setObjectName(QStringLiteral("import_podobni_dodaj"));
        add_known_->setAccessibleName(add_known_->text());
        layout->addWidget(skip_known_);
        layout->addWidget(add_known_);
        // The two radio buttons share a parent and so exclude each other; add_known_ changes state
        // whichever one is clicked, and one connection covers both directions.
        connect(add_known_, &QRadioButton::toggled, this, &ImportSummaryDialog::update_counts);
    }

    if (plan_.refused_count > 0) {
        QLabel* refused_label = count_label(this, "import_liczba_odrzuconych");
        refused_label->setText(import_text(jl_, QStringLiteral("import_liczba_odrzuconych")).arg(plan_.refused_count));
        layout->addWidget(refused_label);
        refused_ = new QPlainTextEdit(this);
        refused_->setObjectName(QStringLiteral("import_odrzucone"));
        refused_->setAccessibleName(refused_label->text());
        refused_->setReadOnly(true);
        // Without wrapping, each refused row keeps one visual line and long ones scroll sideways.
        refused_->setLineWrapMode(QPlainTextEdit::NoWrap);
        refused_->setPlainText(refused_text());
        refused_->setMaximumHeight(160);
        layout->addWidget(refused_);
        auto* save = new QPushButton(import_text(jl_, QStringLiteral("import_zapisz_liste")), this);
        save->setObjectName(QStringLiteral("import_zapisz_liste"));
        save->setAccessibleName(save->text());
        connect(save, &QPushButton::clicked, this, &ImportSummaryDialog::save_refused);
        layout->addWidget(save, 0, Qt::AlignLeft);
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* write =
        buttons->addButton(import_text(jl_, QStringLiteral("import_zapisz")), QDialogButtonBox::AcceptRole);
    write->setObjectName(QStringLiteral("import_zapisz"));
    write->setAccessibleName(write->text());
    write->setDefault(true);
    // This key is not in the Polish table behind import_text, which would fall back to showing the
    // bare key, so the fallback text is given here.
    QPushButton* cancel =
        buttons->addButton(jl_.text(QStringLiteral("cancel"), QStringLiteral("Anuluj")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("import_anuluj"));
    cancel->setAccessibleName(cancel->text());
    // Accepting only closes the dialog with its result; the import itself is not written here.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Must come after the radio buttons are set up, since the counts depend on add_known_.
    update_counts();
    setMinimumWidth(520);
}

bool ImportSummaryDialog::with_likely_known() const
{
    // A null add_known_ means the plan had no likely known clients to ask about, and the answer is
    // then false.
    return add_known_ && add_known_->isChecked();
}

void ImportSummaryDialog::update_counts()
{
    const bool with_known = with_likely_known();
    // plan_.clients includes the likely known ones, so they are taken off unless chosen: with 50
    // clients of whom 4 look known, the label shows 46, or 50 when they are added.
    const qint64 clients = plan_.clients.size() - (with_known ? 0 : plan_.likely_known());
    clients_->setText(import_text(jl_, QStringLiteral("import_nowi_klienci")).arg(clients));
    visits_->setText(import_text(jl_, QStringLiteral("import_liczba_wizyt")).arg(plan_.visits_written(with_known)));
}

QString ImportSummaryDialog::refused_text() const
{
    QStringList lines;
    for (const RefusedRow& row : plan_.refused) {
        lines << import_text(jl_, QStringLiteral("import_wiersz"))
                     .arg(row.file, QString::number(row.line), row_problem_text(jl_, row.problem, row.detail));
    }
    // refused_count can exceed the number of rows kept in the list; the closing ellipsis tells the
    // reader that more were refused than are shown.
    if (plan_.refused_count > plan_.refused.size())
        lines << QStringLiteral("…");
    return lines.join(QLatin1Char('\n'));
}

void ImportSummaryDialog::save_refused()
{
    const QString title = import_text(jl_, QStringLiteral("import_zapisz_liste"));
    const QString path = get_save_file_name(this, import_text(jl_, QStringLiteral("import_zapisz_liste_tytul")),
                                            QDir::home().filePath(QStringLiteral("import-odrzucone.txt")),
                                            QStringLiteral("TXT (*.txt)"));
    // An empty path means no file was chosen, so nothing is saved and no message appears.
    if (path.isEmpty())
        return;
    // A text file any editor opens: UTF-8, lines ended by CR LF.
    QString text = refused_text() + QLatin1Char('\n');
    // The replacement also covers the newline just added, so "a\nb" is saved as "a\r\nb\r\n" and
    // the last line is ended too.
    const QByteArray bytes = text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8();
    FileError error;
    // Success is silent; on failure the error supplies the file and reason shown as the details of
    // the message.
    if (!save_file(
            path, [&bytes](QIODevice* out) { return write_all(out, bytes); }, &error)) {
        show_message_box(
            this, QMessageBox::Warning, title,
            jl_.text(QStringLiteral("dokument_blad_zapisu"), QString::fromUtf8("Nie udało się zapisać dokumentu.")),
            QMessageBox::Ok, QMessageBox::NoButton, QString(),
            QDir::toNativeSeparators(error.file) + QStringLiteral(": ") + error.reason);
    }
}

}  // namespace orvenna
