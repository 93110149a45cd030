// The settings screen's daily copies: the list, a copy brought back into the
// open database with every screen rebuilt, and each copy that is refused.

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <sqlite3.h>

#include "app/index.h"
#include "common/pg_server.h"
#include "common/testutil.h"
#include "db/backup.h"
#include "db/client_record.h"
#include "db/restore.h"
#include "screens/settings/setup_view.h"

using namespace orvenna;

namespace {

// Checks the daily copies section of the settings screen by selecting a copy, pressing the restore
// button and then looking at the boxes, the database and the files. The helpers find the widgets
// by object name and read the data back. One test goes through the whole application window, so
// that rebuilt screens can be seen; the others build a bare SetupView. Paths are relative to the
// working directory, so each test creates its WorkDir before it opens a database.
QListWidget* copies_list(QWidget* view)
{
    return view->findChild<QListWidget*>(QStringLiteral("kopie_lista"));
}

QPushButton* restore_button(QWidget* view)
{
    // A null result means that the view has no such button, which the server test relies on.
    return view->findChild<QPushButton*>(QStringLiteral("kopie_przywroc"));
}

QStringList item_texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

qint64 count(baza& db, const QString& table)
{
    // A table name cannot be bound as a parameter, so it is joined into the SQL; callers pass
    // fixed names.
    return db.query(QStringLiteral("SELECT count(*) FROM ") + table).fetchone().value_or(Row())[0].toLongLong();
}

QStringList found(baza& db, const QString& phrase)
{
    QStringList out;
    // The phrase goes through the program's own search functions rather than plain SQL, so a stale
    // folded search table would show up as a wrong result.
    for (const ClientName& c : client_page(db, client_search_filter(phrase), 0, 50))
        out << c.nazwisko;
    return out;
}

// Runs SQL on a copy through its own connection.
bool on_copy(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // The outcome is returned for the caller to check, as QVERIFY can only be used in a function
    // returning void. The connection is closed either way, so it leaves no lock on the copy.
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QStringList kept_copies()
{
    return QDir(QStringLiteral("data/backup")).entryList({QStringLiteral("orvenna-before-restore-*.db")});
}

}  // namespace

// Where no restore may happen on a local database, the view gets a callback that fails the test if
// it is called.
class TestBackupRestore : public QObject {
    Q_OBJECT
private slots:
    // As a user would: yesterday's copy brought back, the screens rebuilt,
    // the search finds what the copy holds, the database as it was kept.
    void restoresYesterdaysCopy()
    {
        test::WorkDir dir;
        const QDate today = QDate::currentDate();
        orvenna::index w;
        // This reference is used again after the restore, which therefore has to bring the copy
        // into the same open baza object and not replace it.
        baza& db = *w.database();
        test::insert_client(db, QStringLiteral("Anna"), QStringLiteral("Wczorajsza"));
        // Only the date passed in is yesterday's; the copy is made now. It holds Anna alone
        // because Ewa is inserted after it.
        QCOMPARE(
            make_daily_backup(QStringLiteral("data/orvenna.db"), QStringLiteral("data/backup"), today.addDays(-1), 0)
                .status,
            BackupResult::Status::Made);
        const qint64 ewa = test::insert_client(db, QStringLiteral("Ewa"), QStringLiteral("Dzisiejsza"));
        test::insert_visit(db, ewa, QStringLiteral("2024-01-01"), QStringLiteral("Serce"), QString());
        // The folded search table is made now, and must notice the restore.
        QCOMPARE(found(db, QStringLiteral("dzisiejsza")), QStringList{"Dzisiejsza"});
        w.przeladuj_ustawienia();

        QListWidget* list = copies_list(w.setup_view());
        QVERIFY(list);
        // A copy dated two days back (made now, holding both clients) comes
        // below yesterday's: newest date first.
        QCOMPARE(
            make_daily_backup(QStringLiteral("data/orvenna.db"), QStringLiteral("data/backup"), today.addDays(-2), 0)
                .status,
            BackupResult::Status::Made);
        w.przeladuj_ustawienia();
        // The widget is looked up again, since the reload may have replaced the view that the old
        // pointer belonged to.
        list = copies_list(w.setup_view());
        // The counts are those of each copy, not of the open database: the first was made before
        // Ewa and her visit, the second after.
        QCOMPARE(item_texts(list),
                 (QStringList{today.addDays(-1).toString(Qt::ISODate) + QStringLiteral(" — klientów: 1, wizyt: 0"),
                              today.addDays(-2).toString(Qt::ISODate) + QStringLiteral(" — klientów: 2, wizyt: 1")}));
        // Without a selected row there is nothing to restore, so the button starts disabled.
        QVERIFY(!restore_button(w.setup_view())->isEnabled());
        list->setCurrentRow(0);
        QVERIFY(restore_button(w.setup_view())->isEnabled());

        test::BoxAnswers boxes;
        boxes.push(QMessageBox::Yes);
        QPointer<SetupView> before = w.setup_view();
        restore_button(w.setup_view())->click();
        // Two boxes in order: the question, answered with the queued Yes, and then the message
        // that the restore is done.
        QCOMPARE(boxes.count(), 2);
        const ShownBox& question = boxes.shown().at(0);
        QCOMPARE(question.icon, QMessageBox::Question);
        QCOMPARE(question.default_button, QMessageBox::No);
        // The question names the date of the copy but the counts of the open database, 2 clients
        // and 1 visit, which is what the user is about to replace.
        QVERIFY2(question.text.contains(today.addDays(-1).toString(Qt::ISODate))
                     && question.text.contains(QStringLiteral("klientów: 2, wizyt: 1")),
                 qPrintable(question.text));
        QCOMPARE(boxes.last().icon, QMessageBox::Information);

        QCOMPARE(count(db, QStringLiteral("klienci")), 1);
        QCOMPARE(count(db, QStringLiteral("wizyty")), 0);
        QCOMPARE(found(db, QStringLiteral("dzisiejsza")), QStringList());
        QCOMPARE(found(db, QStringLiteral("wczoraj")), QStringList{"Wczorajsza"});
        // Every screen was built anew; the new settings screen lists the kept copy nowhere.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(before.isNull());
        QCOMPARE(copies_list(w.setup_view())->count(), 2);

        // The database as it was is kept, whole, and the pruning of the daily copies leaves it.
        QCOMPARE(kept_copies().size(), 1);
        const QString kept = QStringLiteral("data/backup/") + kept_copies().constFirst();
        // The kept file holds client data, so neither the group nor others may read it.
        QCOMPARE(QFile::permissions(kept) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        // With a limit of 1, one of the two daily copies goes, while the file kept by the restore
        // is not counted among them.
        remove_old_backups(QStringLiteral("data/backup"), 1);
        QCOMPARE(daily_backups(QStringLiteral("data/backup")).size(), 1);
        QVERIFY(QFileInfo::exists(kept));
        {
            // Opened as a database of its own to show that the kept file is complete: it still has
            // Ewa and her visit. The block closes it before the test goes on.
            baza old({}, [&] {
                baza::Options o;
                o.path = kept;
                return o;
            }());
            QCOMPARE(count(old, QStringLiteral("klienci")), 2);
            QCOMPARE(count(old, QStringLiteral("wizyty")), 1);
        }
        // A new client gets an id after those of the copy.
        QVERIFY(test::insert_client(db, QStringLiteral("Ola"), QStringLiteral("Nowa")) > 1);
    }

    // A copy that fails its check is refused with the reason, before any
    // question, and nothing changes.
    void refusesABadCopy_data()
    {
        // The damage is either one of the words "truncate", "text" and "lock", which the test
        // handles itself, or SQL that is run on the copy.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated") << "truncate"
                                   << "kopia jest uszkodzona albo niepełna";
        QTest::newRow("not a database") << "text"
                                        << "plik nie jest bazą danych";
        QTest::newRow("newer schema version") << "PRAGMA user_version = 3"
                                              << "kopię zapisała nowsza wersja programu";
        QTest::newRow("unknown column") << "ALTER TABLE klienci ADD COLUMN pesel TEXT"
                                        << "kopię zapisała nowsza wersja programu";
        QTest::newRow("missing table") << "DROP TABLE wizyty"
                                       << "w kopii brakuje tabel programu";
        QTest::newRow("locked") << "lock"
                                << "inny program blokuje plik";
    }
    void refusesABadCopy()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        // These 60 clients and the one added after the copy make the 61 counted at the end; a
        // restore would bring the count down to 60.
        for (int i = 0; i < 60; ++i)
            test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Kowalski %1").arg(i));
        const QDate day(2026, 3, 4);
        QCOMPARE(make_daily_backup(QStringLiteral("data/orvenna.db"), QStringLiteral("data/backup"), day, 0).status,
                 BackupResult::Status::Made);
        test::insert_client(db, QStringLiteral("Ewa"), QStringLiteral("Po kopii"));
        const QString copy = QStringLiteral("data/backup/") + daily_backup_name(day);

        sqlite3* holder = nullptr;
        if (damage == QLatin1String("truncate")) {
            QFile f(copy);
            QVERIFY(f.resize(f.size() / 2));
        } else if (damage == QLatin1String("text")) {
            dir.write(copy, "imie,nazwisko\nJan,Kowalski\n" + QByteArray(5000, 'x'));
        } else if (damage == QLatin1String("lock")) {
            sqlite3_open(QFile::encodeName(copy).constData(), &holder);
            // The exclusive transaction stays open during the click, so the copy cannot be read.
            // Closing the holder afterwards ends it.
            QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            QVERIFY(on_copy(copy, damage.toUtf8().constData()));
        }
        // Read after the last insert, so a later difference in the bytes could come only from the
        // attempted restore.
        const QByteArray before = dir.read(QStringLiteral("data/orvenna.db"));

        // QFAIL leaves only the lambda, but it still marks the test as failed.
        SetupView view(Translations(), ConfigMap::object(), db, [] { QFAIL("nothing was restored"); });
        QListWidget* list = copies_list(&view);
        // A damaged copy is still listed and can be selected; the check comes when the button is
        // pressed.
        QCOMPARE(list->count(), 1);
        list->setCurrentRow(0);
        test::BoxAnswers boxes;
        // Yes is queued although no question is expected: if one were asked, the restore would go
        // ahead and the checks below would notice.
        boxes.push(QMessageBox::Yes);
        restore_button(&view)->click();
        if (holder)
            sqlite3_close(holder);

        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Nie można przywrócić kopii z dnia 2026-03-04: %1. Nic nie zostało "
                                "zmienione.")
                     .arg(reason));
        QVERIFY(!boxes.last().details.isEmpty());
        QCOMPARE(count(db, QStringLiteral("klienci")), 61);
        QCOMPARE(dir.read(QStringLiteral("data/orvenna.db")), before);
        // The refusal comes before the open database is set aside, so no kept file appears.
        QCOMPARE(kept_copies(), QStringList());
    }

    // No at the question: nothing changes, nothing is kept.
    void noKeepsEverything()
    {
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        const QDate day(2026, 3, 4);
        QCOMPARE(make_daily_backup(QStringLiteral("data/orvenna.db"), QStringLiteral("data/backup"), day, 0).status,
                 BackupResult::Status::Made);
        test::insert_client(db, QStringLiteral("Ewa"), QStringLiteral("Po kopii"));
        SetupView view(Translations(), ConfigMap::object(), db, [] { QFAIL("nothing was restored"); });
        copies_list(&view)->setCurrentRow(0);
        test::BoxAnswers boxes;
        // No answer was pushed, so the test counts on the question ending in No, its default
        // button.
        restore_button(&view)->click();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Question);
        // Ewa was added after the copy, so a count of 1 shows that the empty copy was not brought
        // in.
        QCOMPARE(count(db, QStringLiteral("klienci")), 1);
        QCOMPARE(kept_copies(), QStringList());
    }

    // On a server the section says that the server keeps the backups.
    void serverKeepsItsOwnBackups()
    {
        ORVENNA_REQUIRE_PG();
        test::WorkDir dir;
        baza db({}, test::options_for_store(QStringLiteral("postgres"), test::small_catalogue()));
        SetupView view(Translations(), ConfigMap::object(), db, {});
        // The widgets are absent altogether, not merely disabled or hidden.
        QVERIFY(!copies_list(&view));
        QVERIFY(!restore_button(&view));
        auto* note = view.findChild<QLabel*>(QStringLiteral("kopie_serwer"));
        QVERIFY(note);
        QVERIFY(note->text().contains(QStringLiteral("pg_dump")));
        // The restore function is also called directly, because the missing button alone would not
        // show that it refuses.
        QCOMPARE(restore_daily_copy(db, QStringLiteral("data/backup/x.db"), QStringLiteral("data/backup"),
                                    QDateTime::currentDateTime())
                     .refusal,
                 RestoreRefusal::Failed);
    }
};

QTEST_MAIN(TestBackupRestore)
#include "tst_backup_restore.moc"
