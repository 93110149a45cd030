/*
 * Runs the whole export as one blocking conversation: choose a folder, confirm overwriting, write,
 * report. The writing itself is done by export_all, which calls back with its progress and learns
 * from the answer whether to go on. Leaving either of the first two questions ends the function
 * before anything is written.
 */
#include "app/export_everything.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

#include "core/config.h"
#include "documents/export_all.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

namespace orvenna {

namespace {

// Shown only when the export has run this long (a register of a few hundred
// clients is written before anyone would notice a dialog).
constexpr int PROGRESS_AFTER_MS = 400;

}  // namespace

void export_everything(QWidget* parent, baza& db, const Translations& jl)
{
    const QString title = jl.text(QStringLiteral("eksport_wszystko"), QStringLiteral("Eksportuj wszystkie dane"));
    const QString folder = get_existing_directory(
        parent, jl.text(QStringLiteral("eksport_wszystko_folder"), QStringLiteral("Wybierz folder na eksport danych")),
        QDir::homePath());
    if (folder.isEmpty())
        return;

    // Collects the names already taken in the folder, so that one question covers them all.
    QStringList existing;
    for (const QString& name : export_file_names()) {
        if (QFileInfo::exists(QDir(folder).filePath(name)))
            existing << name;
    }
    // No is the default button, and anything but Yes leaves the files alone. Folder and names go
    // in by a single arg() call, so a folder with "%2" in its name is shown unchanged.
    if (!existing.isEmpty()
        && show_message_box(parent, QMessageBox::Question, title,
                            jl.text(QStringLiteral("eksport_wszystko_zastap"),
                                    QStringLiteral("W folderze %1 są już pliki %2. Czy zastąpić je nowymi?"))
                                .arg(QDir::toNativeSeparators(folder), existing.join(QStringLiteral(", "))),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;

    QProgressDialog dialog(jl.text(QStringLiteral("eksport_wszystko_postep"), QStringLiteral("Trwa eksport danych...")),
                           jl.text(QStringLiteral("eksport_wszystko_anuluj"), QStringLiteral("Anuluj")), 0, 100,
                           parent);
    dialog.setObjectName(QStringLiteral("eksport_postep"));
    dialog.setWindowTitle(title);
    dialog.setAccessibleName(title);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(PROGRESS_AFTER_MS);
    // With automatic closing and resetting off, the dialog stays until this function puts it away.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // The first setValue starts the clock that the minimum duration is measured by.
    dialog.setValue(0);

    FileError error;
    const ExportOutcome outcome = export_all(
        db, folder,
        [&dialog](qint64 done, qint64 total) {
            // Multiplied before dividing, in 64 bits: 1 of 3 gives 33, where dividing first would
            // give 0. A total of 0 counts as complete and avoids a division by zero. The cap of 99
            // keeps the bar from looking finished while export_all is still at work.
            const int percent = total > 0 ? int(done * 100 / total) : 100;
            // A modal progress dialog takes its events (the Cancel button) in setValue.
            dialog.setValue(qMin(percent, 99));
            QCoreApplication::processEvents();
            return !dialog.wasCanceled();
        },
        &error);
    // reset() stops the timer that could still bring up the dialog after a short export. It does
    // not hide a visible dialog while automatic closing is off, hence the separate hide().
    dialog.reset();
    dialog.hide();

    // A cancelled export ends without a message, since the user asked for it.
    switch (outcome) {
    case ExportOutcome::Written:
        show_message_box(parent, QMessageBox::Information, title,
                         jl.text(QStringLiteral("eksport_wszystko_gotowe"),
                                 QStringLiteral("Zapisano wszystkie dane (%1) w folderze %2."))
                             .arg(export_file_names().join(QStringLiteral(", ")), QDir::toNativeSeparators(folder)));
        break;
    case ExportOutcome::FileFailed:
        show_message_box(parent, QMessageBox::Warning, title,
                         jl.text(QStringLiteral("eksport_wszystko_blad"),
                                 QStringLiteral("Nie udało się zapisać eksportu w folderze %1. Żaden plik nie "
                                                "został zapisany, baza danych jest bez zmian."))
                             .arg(QDir::toNativeSeparators(folder)),
                         QMessageBox::Ok, QMessageBox::NoButton, QString(),
                         QDir::toNativeSeparators(error.file) + QStringLiteral(": ") + error.reason);
        break;
    case ExportOutcome::Cancelled:
    case ExportOutcome::DatabaseFailed:  // the database object has said why
        break;
    }
}

}  // namespace orvenna
