/*
 * Carries an unfinished visit from one run of the program to the next through a draft file. A
 * visit_changed from the screen either drops the file, when the visit is empty, or restarts the
 * timer, whose timeout calls write_now; the screen's closing and the program's end call it too
 * while the timer is still running. offer_restore goes the other way: it reads the file, asks,
 * hands the draft to the screen and ends a restore with write_now, so that file and screen agree
 * again.
 */
#include "screens/examination/draft_keeper.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMessageBox>

#include "db/visit_draft.h"
#include "screens/examination/ekran_glowny.h"
#include "ui/message_box_style.h"
#include "ui/message_boxes.h"

namespace orvenna {

// The screen is the QObject parent, so the keeper is deleted with it at the latest; the timer in
// turn belongs to the keeper.
DraftKeeper::DraftKeeper(ekran_glowny& screen, const Translations& jezyk_list, QString path, QString store,
                         bool* warned)
    : QObject(&screen)
    , screen_(screen)
    , jl_(jezyk_list)
    , path_(std::move(path))
    , store_(std::move(store))
    , warned_(warned)
    , timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("draft_keeper"));
    timer_->setSingleShot(true);
    timer_->setInterval(DELAY_MS);
    connect(timer_, &QTimer::timeout, this, &DraftKeeper::write_now);
    connect(&screen_, &ekran_glowny::visit_changed, this, &DraftKeeper::on_visit_changed);
    // A change still waiting is kept when the screen goes, and when a
    // desktop that logs out ends the program without closing its window.
    const auto write_waiting = [this] {
        // An active timer means a change not yet written. write_now stops it, so when closing is
        // followed by aboutToQuit the second call finds nothing to do.
        if (timer_->isActive())
            write_now();
    };
    connect(&screen_, &ekran_glowny::closing, this, write_waiting);
    connect(qApp, &QCoreApplication::aboutToQuit, this, write_waiting);
}

void DraftKeeper::on_visit_changed()
{
    // An empty screen has nothing to lose: a save or "Wyczyść" takes the
    // draft away at once, not a second later.
    if (screen_.visit_is_empty()) {
        timer_->stop();
        if (QFile::exists(path_))
            QFile::remove(path_);
        return;
    }
    // Starting a running timer begins its interval again: changes at 0, 400 and 900 ms lead to one
    // write at about 1900 ms.
    timer_->start();
}

bool DraftKeeper::write_now()
{
    // A direct call, such as the one that ends offer_restore, also cancels the waiting timeout,
    // which would write the same visit again.
    timer_->stop();
    if (screen_.visit_is_empty()) {
        QFile::remove(path_);
        return true;
    }
    VisitDraft draft = screen_.visit_draft();
    // The store name and the time are added here to what the screen hands over: offer_restore
    // compares the name with the current store and shows the time in its question, turned from UTC
    // into local time.
    draft.store = store_;
    draft.written = QDateTime::currentDateTimeUtc();
    FileError error;
    if (save_draft(path_, draft, &error))
        return true;
    warn_once(error.reason);
    return false;
}

void DraftKeeper::warn_once(const QString& reason)
{
    if (warned_ && *warned_)
        return;
    // Set before the box opens: show_message_box waits for an answer, and another write that fails
    // in the meantime must not open a second box.
    if (warned_)
        *warned_ = true;
    show_note({t(QStringLiteral("szkic_blad_zapisu"),
                 QString::fromUtf8("Nie można zapisać szkicu wizyty w pliku %1. Wizyta na ekranie jest cała, "
                                   "ale do chwili zapisania jej przyciskiem \"Zapisz\" awaria może ją utracić."))
                   .arg(path_)},
              reason);
}

void DraftKeeper::show_note(const QStringList& lines, const QString& details)
{
    MessageBoxContent box;
    box.icon = QMessageBox::Warning;
    box.title = t(QStringLiteral("szkic_tytul"), QString::fromUtf8("Niezapisana wizyta"));
    box.text = lines.join(QLatin1Char('\n'));
    box.text_format = Qt::PlainText;
    box.details = details;
    box.style_sheet = fill_template(MESSAGE_BOX_STYLE_TEMPLATE, screen_.colors());
    show_message_box(&screen_, box);
}

void DraftKeeper::offer_restore()
{
    VisitDraft draft;
    FileError error;
    const DraftRead read = read_draft(path_, draft, &error);
    if (read == DraftRead::None)
        return;
    if (read == DraftRead::NotADraft) {
        // Put aside, so that the next start does not ask again.
        set_draft_aside(path_);
        show_note({t(QStringLiteral("szkic_nie_szkic"),
                     QString::fromUtf8("Plik %1 nie jest szkicem wizyty, więc nie można go przywrócić. "
                                       "Zachowano go jako %1.bad."))
                       .arg(path_)},
                  error.reason);
        return;
    }
    if (draft.empty()) {
        QFile::remove(path_);
        return;
    }

    const QString client = draft.client_id && !draft.client_name.trimmed().isEmpty()
        ? draft.client_name
        : t(QStringLiteral("szkic_bez_klienta"), QStringLiteral("bez klienta"));
    const QString when = draft.written.isValid()
        ? QLocale().toString(draft.written.toLocalTime(), QStringLiteral("dd.MM.yyyy HH:mm"))
        : QStringLiteral("?");
    MessageBoxContent box;
    box.icon = QMessageBox::Question;
    box.title = t(QStringLiteral("szkic_tytul"), QString::fromUtf8("Niezapisana wizyta"));
    // arg(client, when) fills both places in one pass, so a client name that itself contains "%2"
    // is shown unchanged; two chained calls would put the time into it.
    box.text = t(QStringLiteral("szkic_pytanie"), QString::fromUtf8("Przywrócić niezapisaną wizytę?"))
        + QLatin1Char('\n')
        + t(QStringLiteral("szkic_klient_czas"), QString::fromUtf8("Klient: %1. Ostatnia zmiana: %2."))
              .arg(client, when);
    // The names come from the file: shown as they are, never as markup.
    box.text_format = Qt::PlainText;
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    box.default_button = QMessageBox::Yes;
    box.escape_button = QMessageBox::No;
    box.style_sheet = fill_template(MESSAGE_BOX_STYLE_TEMPLATE, screen_.colors());
    if (show_message_box(&screen_, box) != QMessageBox::Yes) {
        // A write still waiting would bring back the file that is removed next.
        timer_->stop();
        QFile::remove(path_);
        return;
    }

    // The second argument tells whether the draft comes from this store, since client and visit
    // ids mean something only in the database that gave them out. What could not be brought back
    // is returned in losses and turned into notes.
    const ekran_glowny::DraftLosses losses = screen_.restore_visit_draft(draft, draft.store == store_);
    QStringList notes;
    if (read == DraftRead::Partial)
        notes << t(QStringLiteral("szkic_uszkodzony"),
                   QString::fromUtf8("Część szkicu była uszkodzona; przywrócono to, co dało się odczytać."));
    if (losses.other_store)
        notes << t(QStringLiteral("szkic_inna_baza"),
                   QString::fromUtf8("Szkic powstał przy innej bazie danych: przywrócono wyniki i zalecenia, "
                                     "bez klienta i bez edytowanej wizyty."));
    if (losses.client_gone)
        notes << t(QStringLiteral("szkic_brak_klienta"),
                   QString::fromUtf8("Klienta %1 nie ma już w bazie danych: przywrócono wyniki i zalecenia, "
                                     "bez klienta."))
                     .arg(losses.client_name);
    else if (losses.visit_gone)
        notes << t(QStringLiteral("szkic_brak_wizyty"),
                   QString::fromUtf8("Edytowanej wizyty nie ma już w bazie danych: zostanie zapisana jako nowa "
                                     "wizyta."));
    if (!notes.isEmpty())
        show_note(notes);
    // What the screen now holds is the draft from here on.
    write_now();
}

}  // namespace orvenna
