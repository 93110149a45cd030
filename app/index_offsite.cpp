// The main window's part in the copies kept outside the computer: the day's
// copy at the first start or at closing, and the start's warning when none
// has been made for a week or more.

#include "app/index.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QProgressDialog>

#include <memory>

#include "app/ekran_ladowania.h"
#include "core/offsite_settings.h"
#include "db/offsite_copy.h"
#include "screens/settings/offsite_texts.h"
#include "ui/busy_wait.h"
#include "ui/message_boxes.h"

namespace orvenna {

// Runs the copy kept outside the computer at two moments, the end of start-up and the closing of
// the window, through one shared routine. Both callers first check that a copy is due and its
// folder reachable; the routine then runs the copy, reports a failure, and writes a made copy into
// the configuration file and setup_list. The callers differ only in how they show a slow copy: the
// loading screen at start, a progress box at closing. settings.key must hold a value by the time
// the routine runs.
void index::make_offsite_copy_now(const std::function<void()>& on_slow, const std::function<void()>& on_done)
{
    const OffsiteSettings settings = read_offsite_settings(setup_list);
    // Taken once, so the copy and its record carry the same moment even when the copy runs past
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    OffsiteCopyResult result;
    run_while_waiting(
        [&] {
            result = make_offsite_copy(baza::Options().path, QStringLiteral("data"), settings.folder, *settings.key,
                                       now, settings.keep);
        },
        on_slow);
    // Runs before any message box below, so the closing's progress box is gone when a warning
    // opens. The start passes an empty function, hence the test.
    if (on_done)
        on_done();
    if (result.status == OffsiteCopyResult::Status::Failed) {
        show_message_box(this, QMessageBox::Warning, QStringLiteral("Orvenna 2.0"),
                         copy_failed_text(jezyk_list, result, settings.folder), QMessageBox::Ok, QMessageBox::NoButton,
                         QString(), result.error);
        return;
    }
    // Any other outcome ends quietly and leaves the last recorded copy as it was.
    if (result.status != OffsiteCopyResult::Status::Made)
        return;
    ConfigMap written;
    FileError error;
    const auto record = [&](OffsiteSettings& s) {
        s.last = {now, QFileInfo(result.path).fileName(), result.bytes, settings.folder};
    };
    // setup_list is replaced only after the file was written, so memory never names a copy that
    // the file lacks.
    if (save_offsite_settings(SETUP_PATH, record, &written, &error)) {
        setup_list = std::move(written);
    } else {
        // The copy stands; only its date could not be kept, so the next start
        // makes one again.
        show_message_box(this, QMessageBox::Warning, QStringLiteral("Orvenna 2.0"),
                         t(QStringLiteral("klienci_blad_dodania"), QStringLiteral("Błąd zapisu")) + QStringLiteral(": ")
                             + SETUP_PATH,
                         QMessageBox::Ok, QMessageBox::NoButton, QString(),
                         error.file + QStringLiteral(": ") + error.reason);
    }
}

void index::offsite_copy_at_start()
{
    const QDate today = QDate::currentDate();
    const OffsiteSettings settings = read_offsite_settings(setup_list);
    if (offsite_copy_due(settings, today) && offsite_folder_reachable(settings.folder)) {
        // A copy onto a slow stick shows on the loading screen what the start
        // waits for.
        make_offsite_copy_now(
            [this, folder = settings.folder] {
                // Must come first: it creates widok_loading when there is none yet.
                show_loading_screen();
                widok_loading->set_title(
                    t(QStringLiteral("kopia_pk_trwa"), QStringLiteral("Trwa kopia poza komputerem")));
                widok_loading->set_info(folder);
                widok_loading->set_busy();
            },
            {});
    }
    // Read again because a copy made just above has replaced setup_list; the earlier settings
    // would still count from the copy before it.
    const OffsiteSettings now = read_offsite_settings(setup_list);
    const int days = days_without_offsite_copy(now, today);
    if (days >= OFFSITE_WARNING_DAYS)
        show_message_box(this, QMessageBox::Warning, QStringLiteral("Orvenna 2.0"),
                         overdue_text(jezyk_list, days, now.folder));
}

void index::closeEvent(QCloseEvent* event)
{
    // db is null when start-up failed before opening it; the window then closes without a copy.
    if (db && db->keeps_daily_copies()) {
        const OffsiteSettings settings = read_offsite_settings(setup_list);
        if (offsite_copy_due(settings, QDate::currentDate()) && offsite_folder_reachable(settings.folder)) {
            const QString text = t(QStringLiteral("kopia_pk_trwa"), QStringLiteral("Trwa kopia poza komputerem"))
                + QStringLiteral(": ") + settings.folder;
            // Stays null when the copy ends before on_slow is called; reset() then does nothing.
            std::unique_ptr<QProgressDialog> box;
            make_offsite_copy_now(
                [&] {
                    box = std::make_unique<QProgressDialog>(text, QString(), 0, 0, this);
                    box->setObjectName(QStringLiteral("busy_box"));
                    box->setWindowTitle(QStringLiteral("Orvenna 2.0"));
                    box->setWindowModality(Qt::WindowModal);
                    box->setCancelButton(nullptr);
                    box->setMinimumDuration(0);
                    box->show();
                },
                [&] { box.reset(); });
        }
    }
    // Reached whatever became of the copy, so a failed one does not keep the window open.
    QMainWindow::closeEvent(event);
}

}  // namespace orvenna
