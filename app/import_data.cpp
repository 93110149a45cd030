/*
 * Leads the user through an import in which only the last step writes to the database.
 * choose_source gives a path, read_plan turns it into an ImportPlan compared with the records
 * already present, ImportSummaryDialog shows that plan, and import_plan stores it once accepted.
 * Every step can end the import, and import_data returns true only when records were written.
 * Reading and writing share the Progress class, whose object doubles as the callback that reports
 * progress and passes on a press of Cancel.
 */
#include "app/import_data.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/import_mapping_dialog.h"
#include "app/import_summary_dialog.h"
#include "app/import_texts.h"
#include "core/config.h"
#include "documents/import_all.h"
#include "documents/import_likeness.h"
#include "documents/import_read.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

namespace orvenna {

namespace {

// Shown only when reading or writing has run this long.
int progress_after_ms = 400;

// Message boxes and dialogs of the import share this title, except those that make their own.
QString title_of(const Translations& jl)
{
    return import_text(jl, QStringLiteral("import_danych"));
}

// The first step: what can be imported, and the choice of a file, a folder
// or the template. The chosen path, or empty.
QString choose_source(QWidget* parent, const Translations& jl)
{
    // The dialog lives on the stack and owns the widgets made below through their parent, so they
    // go when this function returns.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("import_start"));
    dialog.setWindowTitle(title_of(jl));
    dialog.setAccessibleName(title_of(jl));
    auto* layout = new QVBoxLayout(&dialog);
    auto* info = new QLabel(import_text(jl, QStringLiteral("import_start_info")), &dialog);
    info->setObjectName(QStringLiteral("import_start_info"));
    info->setWordWrap(true);
    info->setMinimumWidth(460);
    layout->addWidget(info);
    auto* buttons = new QDialogButtonBox(&dialog);
    // Text comes from the translation key and the object name is separate, so the widget can be
    // found by the same name in every language.
    const auto button = [&](const char* key, const char* name, QDialogButtonBox::ButtonRole role) {
        QPushButton* b = buttons->addButton(import_text(jl, QString::fromLatin1(key)), role);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(b->text());
        return b;
    };
    QPushButton* file = button("import_plik", "import_plik", QDialogButtonBox::ActionRole);
    QPushButton* folder = button("import_folder", "import_folder", QDialogButtonBox::ActionRole);
    QPushButton* template_button = button("import_wzor", "import_wzor", QDialogButtonBox::ActionRole);
    QPushButton* cancel =
        buttons->addButton(jl.text(QStringLiteral("cancel"), QStringLiteral("Anuluj")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("import_anuluj"));
    cancel->setAccessibleName(cancel->text());
    layout->addWidget(buttons);
    file->setDefault(true);

    QString chosen;
    // The handlers refer to local variables, which works because exec() does not return while the
    // dialog can still be clicked. Leaving the file chooser without a choice keeps this dialog
    // open, so the user can still take a folder or the template instead.
    QObject::connect(file, &QPushButton::clicked, &dialog, [&] {
        chosen = get_open_file_name(&dialog, import_text(jl, QStringLiteral("import_wybierz_plik")), QDir::homePath(),
                                    import_text(jl, QStringLiteral("import_filtr"))
                                        + QStringLiteral(" (*.csv *.txt *.json);;* (*)"));
        if (!chosen.isEmpty())
            dialog.accept();
    });
    QObject::connect(folder, &QPushButton::clicked, &dialog, [&] {
        chosen =
            get_existing_directory(&dialog, import_text(jl, QStringLiteral("import_folder_tytul")), QDir::homePath());
        if (!chosen.isEmpty())
            dialog.accept();
    });
    // Saving the template does not end the dialog: the user can fill it in and come back to choose
    // it.
    QObject::connect(template_button, &QPushButton::clicked, &dialog, [&] { save_client_template(&dialog, jl); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Accepted ? chosen : QString();
}

// A progress dialog that appears when the work takes more than a moment.
class Progress {
public:
    // The delay is read here, so set_import_progress_delay affects only objects made after it.
    // Counting starts with the setValue(0) at the end, which is why a Progress is made just before
    // its work and not before a dialog the user may linger in.
    Progress(QWidget* parent, const Translations& jl, const QString& text)
        : dialog_(text, jl.text(QStringLiteral("cancel"), QStringLiteral("Anuluj")), 0, 100, parent)
    {
        dialog_.setObjectName(QStringLiteral("import_postep"));
        dialog_.setWindowTitle(title_of(jl));
        dialog_.setAccessibleName(title_of(jl));
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(progress_after_ms);
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }
    ~Progress()
    {
        // Stops the pending timer, so that a dialog for finished work cannot still appear. Hiding
        // is separate because reset() leaves a dialog visible when automatic closing is off.
        dialog_.reset();
        dialog_.hide();
    }
    // Copying is ruled out, so the readers and the writer are handed std::ref(progress) and all
    // calls reach the one dialog on the screen.
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Told the work done and the work in all; false when Cancel was pressed.
    bool operator()(qint64 done, qint64 total)
    {
        // 250 of 1000 gives 25. Work with a total of 0 counts as 100 and is then held at 99, so
        // the bar does not fill up before the work has returned.
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        // A modal progress dialog takes its events (the Cancel button) in setValue.
        dialog_.setValue(qMin(percent, 99));
        QCoreApplication::processEvents();
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
};

void say_file_fault(QWidget* parent, const Translations& jl, const FileFault& fault, const QString& encoding)
{
    // Builds the details as file, line and reason: "klienci.csv", 12 and "bad date" become
    // "klienci.csv:12: bad date". A line of 0 means the fault belongs to no particular line and is
    // left out, as is an empty reason.
    QString details = QDir::toNativeSeparators(fault.file);
    if (fault.line > 0)
        details += QLatin1Char(':') + QString::number(fault.line);
    if (!fault.detail.isEmpty())
        details += QStringLiteral(": ") + fault.detail;
    show_message_box(parent, QMessageBox::Warning, title_of(jl),
                     file_problem_text(jl, fault, encoding) + QLatin1Char(' ')
                         + import_text(jl, QStringLiteral("import_nic")),
                     QMessageBox::Ok, QMessageBox::NoButton, QString(), details);
}

void say_cancelled(QWidget* parent, const Translations& jl)
{
    show_message_box(parent, QMessageBox::Information, title_of(jl),
                     import_text(jl, QStringLiteral("import_przerwany")));
}

// Reads the chosen path into the plan; false (having said why, or that it
// was cancelled) when there is nothing to show.
bool read_plan(QWidget* parent, baza& db, const Translations& jl, const QString& path, ImportPlan& plan)
{
    // The present records are loaded before the file is opened, because the readers compare what
    // they find with them. If the database cannot be read, the user is not asked to map any
    // columns.
    ClientLikeness likeness;
    QList<QVariantList> preparations;
    if (!likeness.read_register(db) || !read_present_preparations(db, preparations))
        return false;  // the database object has said why
    FileFault fault;
    QString folder;
    // Only named in error messages. It stays at UTF-8 for the two export kinds and is replaced by
    // the user's choice for a spreadsheet.
    QString encoding = encoding_label(TextEncoding::Utf8);
    bool read = false;
    switch (kind_of_import(path, &folder)) {
    case ImportKind::Spreadsheet: {
        SpreadsheetLook look;
        // A first look gives the mapping dialog its sample rows and its starting guesses. When it
        // fails there is nothing to map, and the message names the encoding the look had settled
        // on.
        if (!look_at_spreadsheet(path, look, fault)) {
            say_file_fault(parent, jl, fault, encoding_label(look.encoding));
            return false;
        }
        ImportMappingDialog mapping(path, look, jl, parent);
        // Closing the mapping needs no message: the user has just pressed Cancel. The cancelled
        // notice further down is for stopping a reading in progress.
        if (mapping.exec() != QDialog::Accepted)
            return false;
        const SpreadsheetChoice choice = mapping.choice();
        encoding = encoding_label(choice.encoding);
        // Lives until the end of this case, so its dialog is gone before a message box can open
        // below. The same holds for the folder case.
        Progress progress(parent, jl, import_text(jl, QStringLiteral("import_czytanie")));
        read = read_spreadsheet(path, choice, likeness, plan, fault, std::ref(progress));
        break;
    }
    case ImportKind::ExportFolder: {
        Progress progress(parent, jl, import_text(jl, QStringLiteral("import_czytanie")));
        read = read_export_folder(folder, likeness, preparations, plan, fault, std::ref(progress));
        break;
    }
    case ImportKind::ExportJson:
        // Runs without a progress object, so this reading cannot be cancelled.
        read = read_export_json(path, likeness, preparations, plan, fault);
        break;
    }
    if (read)
        return true;
    // A reader that returns false without setting a problem was stopped through its callback,
    // which is how a cancellation is told from a fault.
    if (fault.problem == FileProblem::None)
        say_cancelled(parent, jl);
    else
        say_file_fault(parent, jl, fault, encoding);
    return false;
}

}  // namespace

void set_import_progress_delay(int ms)
{
    progress_after_ms = ms;
}

bool import_data(QWidget* parent, baza& db, const Translations& jl)
{
    const QString path = choose_source(parent, jl);
    if (path.isEmpty())
        return false;
    ImportPlan plan;
    if (!read_plan(parent, db, jl, path, plan))
        return false;
    // Refused rows count as something to show: a plan with nothing to write but a refused_count of
    // 3 still goes to the summary, where the user can see it.
    if (plan.clients.isEmpty() && plan.visits_written(true) == 0 && plan.preparations.isEmpty()
        && plan.refused_count == 0) {
        show_message_box(parent, QMessageBox::Information, title_of(jl),
                         import_text(jl, QStringLiteral("import_nic_do_zapisania")));
        return false;
    }
    ImportSummaryDialog summary(plan, jl, parent);
    if (summary.exec() != QDialog::Accepted)
        return false;

    FileFault fault;
    ImportCounts counts;
    ImportOutcome outcome = ImportOutcome::Cancelled;
    {
        // The inner block ends the progress dialog before the result is announced, so the two are
        // never on the screen together.
        Progress progress(parent, jl, import_text(jl, QStringLiteral("import_zapisywanie")));
        // The user's answer about likely known clients is taken from the summary at this point,
        // which is why that dialog must still exist here. fault and counts are read below only for
        // the outcomes they belong to.
        outcome = import_plan(db, plan, summary.with_likely_known(), std::ref(progress), &fault, &counts);
    }
    switch (outcome) {
    case ImportOutcome::Written:
        show_message_box(parent, QMessageBox::Information, title_of(jl),
                         import_text(jl, QStringLiteral("import_gotowe"))
                             .arg(counts.clients)
                             .arg(counts.visits)
                             .arg(counts.preparations));
        // The only return of true. The caller takes it as the sign that its screens are out of
        // date.
        return true;
    case ImportOutcome::Cancelled:
        say_cancelled(parent, jl);
        break;
    case ImportOutcome::FileFailed:
        say_file_fault(parent, jl, fault, encoding_label(TextEncoding::Utf8));
        break;
    case ImportOutcome::DatabaseFailed:  // the database object has said why
        break;
    }
    return false;
}

}  // namespace orvenna
