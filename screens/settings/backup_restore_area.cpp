/*
 * Lists the daily copies and takes one through a restore: check the file, show its counts beside
 * the present ones, ask, restore, then call restored_. Each row stores its copy's path, date and
 * counts, and restore_selected works from those without reading the folder again. A refusal from
 * the check or from the restore itself ends in the same warning. When the database keeps no daily
 * copies, only a note is built and list_ and restore_button_ stay null.
 */
#include "screens/settings/backup_restore_area.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "db/baza.h"
#include "db/backup.h"
#include "db/restore.h"
#include "db/table_stream.h"
#include "ui/message_boxes.h"

namespace orvenna {

namespace {

// A negative number stands for a count that could not be had: -1 is shown as "?", while 0 is shown
// as "0".
QString count_text(qint64 n)
{
    return n < 0 ? QStringLiteral("?") : QString::number(n);
}

}  // namespace

BackupRestoreArea::BackupRestoreArea(const Translations& jl, baza& db, std::function<void()> restored, QWidget* parent)
    : QWidget(parent), jl_(jl), db_(db), restored_(std::move(restored))
{
    setObjectName(QStringLiteral("kopie_sekcja"));
    // One row, so the languages above keep most of the height: the title,
    // the list of copies, the button.
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(12);

    auto* title = new QLabel(t(QStringLiteral("kopie_tytul"), QStringLiteral("Kopie zapasowe")), this);
    title->setObjectName(QStringLiteral("setup_section_title"));
    root->addWidget(title, 0, Qt::AlignTop);

    // Returns before the list, the button and their connections are made. refresh tests list_ for
    // this case; restore_selected needs no such test, being reached only through the button.
    if (!db_.keeps_daily_copies()) {
        auto* note = new QLabel(t(QStringLiteral("kopie_serwer"),
                                  QStringLiteral("Dane są na serwerze PostgreSQL: program nie robi ich kopii. "
                                                 "Kopie zapasowe robi i przywraca sam serwer (na przykład pg_dump "
                                                 "i pg_restore).")),
                                this);
        note->setObjectName(QStringLiteral("kopie_serwer"));
        note->setWordWrap(true);
        root->addWidget(note, 1);
        return;
    }

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("kopie_lista"));
    list_->setAccessibleName(title->text());
    list_->setMaximumHeight(90);
    root->addWidget(list_, 1);
    restore_button_ = new QPushButton(t(QStringLiteral("kopie_przywroc"), QStringLiteral("Przywróć")), this);
    restore_button_->setObjectName(QStringLiteral("kopie_przywroc"));
    restore_button_->setAccessibleName(restore_button_->text());
    root->addWidget(restore_button_, 0, Qt::AlignTop);

    connect(restore_button_, &QPushButton::clicked, this, &BackupRestoreArea::restore_selected);
    // The row is -1 when no item is current, which disables the button.
    connect(list_, &QListWidget::currentRowChanged, this,
            [this](int current) { restore_button_->setEnabled(current >= 0); });
    // Comes after the list and the button are built, since refresh uses both.
    refresh();
}

void BackupRestoreArea::refresh()
{
    if (!list_)
        return;
    list_->clear();
    const QString line = t(QStringLiteral("kopie_wiersz"), QStringLiteral("%1 — klientów: %2, wizyt: %3"));
    for (const DailyCopy& copy : list_daily_copies(daily_copies_folder())) {
        // The three values go in with one arg call, so a "%" inside one of them is not taken for a
        // placeholder, and a translation may put them in another order. Passing list_ to the
        // constructor appends the item.
        auto* item = new QListWidgetItem(
            line.arg(copy.date.toString(Qt::ISODate), count_text(copy.clients), count_text(copy.visits)), list_);
        // restore_selected reads these four roles by the same offsets: path, date, clients,
        // visits. A change here has to be made there too.
        item->setData(Qt::UserRole, copy.path);
        item->setData(Qt::UserRole + 1, copy.date);
        item->setData(Qt::UserRole + 2, copy.clients);
        item->setData(Qt::UserRole + 3, copy.visits);
    }
    if (list_->count() == 0) {
        // This row stores no path, and restore_selected ignores an item without one. Having no
        // flags, it cannot be selected or clicked as a copy.
        auto* none =
            new QListWidgetItem(t(QStringLiteral("kopie_brak"), QStringLiteral("Nie ma jeszcze kopii.")), list_);
        none->setFlags(Qt::NoItemFlags);
    }
    // Nothing is chosen after a reload; the button comes back when a row becomes current.
    restore_button_->setEnabled(false);
}

// Runs in a fixed order: check, question, restore, callback. Each step returns on failure or on
// "No", so the database is handed to the restore only after a "Yes".
void BackupRestoreArea::restore_selected()
{
    const QListWidgetItem* item = list_->currentItem();
    if (!item || item->data(Qt::UserRole).toString().isEmpty())
        return;
    const QString path = item->data(Qt::UserRole).toString();
    const QString date = item->data(Qt::UserRole + 1).toDate().toString(Qt::ISODate);
    const QString title = t(QStringLiteral("kopie_tytul"), QStringLiteral("Kopie zapasowe"));

    // Captures by reference, which holds because it is called only while this function runs. It
    // turns the refusal into a translated reason and puts it in the warning with the copy's date.
    const auto refuse = [&](const RestoreOutcome& outcome) {
        QString why;
        switch (outcome.refusal) {
        case RestoreRefusal::NotADatabase:
            why = t(QStringLiteral("kopie_nie_baza"), QStringLiteral("plik nie jest bazą danych"));
            break;
        case RestoreRefusal::Damaged:
            why = t(QStringLiteral("kopie_uszkodzona"), QStringLiteral("kopia jest uszkodzona albo niepełna"));
            break;
        case RestoreRefusal::MissingTables:
            why = t(QStringLiteral("kopie_brak_tabel"), QStringLiteral("w kopii brakuje tabel programu"));
            break;
        case RestoreRefusal::NewerSchema:
            why = t(QStringLiteral("kopie_nowsza"), QStringLiteral("kopię zapisała nowsza wersja programu"));
            break;
        case RestoreRefusal::Locked:
            why = t(QStringLiteral("kopie_zablokowana"), QStringLiteral("inny program blokuje plik"));
            break;
        case RestoreRefusal::Failed:
        // None shares the text of Failed, so `why` is filled for each listed value even if an
        // outcome that is not ok names no reason.
        case RestoreRefusal::None:
            why = t(QStringLiteral("kopie_blad"), QStringLiteral("nie udało się jej zapisać"));
            break;
        }
        show_message_box(this, QMessageBox::Warning, title,
                         t(QStringLiteral("kopie_odmowa"),
                           QStringLiteral("Nie można przywrócić kopii z dnia %1: %2. Nic nie zostało zmienione."))
                             .arg(date, why),
                         QMessageBox::Ok, QMessageBox::NoButton, QString(), outcome.detail);
    };

    // Checked before the question, so the user is not asked to confirm a copy that is already
    // known to be unusable.
    const RestoreOutcome check = check_daily_copy(path);
    if (!check.ok()) {
        refuse(check);
        return;
    }
    // If the count fails, value_or gives -1 and the question shows "?" for it; the restore can
    // still go on.
    const QString now_clients = count_text(count_record_rows(db_, RecordTable::Klienci).value_or(-1));
    const QString now_visits = count_text(count_record_rows(db_, RecordTable::Wizyty).value_or(-1));
    const QString question =
        t(QStringLiteral("kopie_pytanie"),
          QStringLiteral("Przywrócić kopię z dnia %1 (klientów: %2, wizyt: %3)? Obecne dane (klientów: %4, wizyt: "
                         "%5) zostaną nią zastąpione: wszystko, co zapisano po %1, zniknie z programu. Obecna baza "
                         "zostanie zachowana w folderze data/backup."))
            .arg(date, count_text(item->data(Qt::UserRole + 2).toLongLong()),
                 count_text(item->data(Qt::UserRole + 3).toLongLong()), now_clients, now_visits);
    // "No" is the default button, so pressing Enter at once does not replace the data.
    if (show_message_box(this, QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No)
        != QMessageBox::Yes)
        return;

    // The restore can still be refused after a good check, so its outcome is tested separately.
    const RestoreOutcome outcome = restore_daily_copy(db_, path, daily_copies_folder(), QDateTime::currentDateTime());
    if (!outcome.ok()) {
        refuse(outcome);
        return;
    }
    show_message_box(this, QMessageBox::Information, title,
                     t(QStringLiteral("kopie_przywrocono"),
                       QStringLiteral("Przywrócono kopię z dnia %1. Dane sprzed przywrócenia są w pliku %2."))
                         .arg(date, outcome.kept_path));
    // Comes last, after the message has been closed: the callback rebuilds the screens, and
    // nothing of this object is used after it returns. An empty std::function would throw if
    // called, hence the test.
    if (restored_)
        restored_();
}

}  // namespace orvenna
