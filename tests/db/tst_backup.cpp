// Daily database copies: made once a day from a consistent snapshot, checked
// before older copies go, and never at the expense of the database itself.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "common/db_fixtures.h"
#include "db/backup.h"

#include <sqlite3.h>

using namespace orvenna;

namespace {

// Runs make_daily_backup on real files in a temporary working directory, then checks the returned
// status, the backup folder and the bytes of the source. Both paths here are relative, so a
// test::WorkDir has to exist before they are used. Where a database is needed, a baza in an inner
// block creates it and is closed before the copy starts. The day is passed in as an argument, so
// no result depends on the clock.
const QString DB = QStringLiteral("data/orvenna.db");
const QString BACKUPS = QStringLiteral("data/backup");

// Number of clients in a database file, read through a connection of its own.
int client_count(const QString& path)
{
    // Stays -1 when the file cannot be opened or queried, which keeps a failure apart from an
    // empty table's 0.
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(path);
        // Read-only, so that counting neither creates a missing file nor changes the copy under
        // test.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM klienci"), db);
            if (q.next())
                n = q.value(0).toInt();
        }
    }
    // Must come after the inner block: Qt warns about removing a connection while a QSqlDatabase
    // or query still uses it. It also frees the name for the next call.
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return n;
}

}  // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void copyHoldsTheSameRows();
    void onceADay();
    void keepsTheNewestFourteen();
    void failedCopyKeepsOlderCopies_data();
    void failedCopyKeepsOlderCopies();
    void nothingToCopyOnFirstStart();
    void damagedCopyOfTodayMadeAgain_data();
    void damagedCopyOfTodayMadeAgain();
    void failedCopyLeavesNoFolder_data();
    void failedCopyLeavesNoFolder();
};

void TestBackup::copyHoldsTheSameRows()
{
    test::WorkDir dir;
    {
        baza db({}, test::small_catalogue());
        test::insert_client(db, "Anna", "Nowak");
        test::insert_client(db, "Łukasz", "Król");
    }
    // Taken after the block has closed the database, so later differences could come only from the
    // backup.
    const QByteArray before = dir.read(DB);
    const QDate day(2026, 12, 15);
    const BackupResult r = make_daily_backup(DB, BACKUPS, day);
    QCOMPARE(r.status, BackupResult::Status::Made);
    QCOMPARE(r.path, QDir(BACKUPS).filePath("orvenna-2026-12-15.db"));
    QCOMPARE(client_count(r.path), 2);
    QCOMPARE(daily_backups(BACKUPS), QStringList{"orvenna-2026-12-15.db"});
    QCOMPARE(dir.read(DB), before);  // the original is untouched

    // The copy is a database the program itself opens.
    QDir::setCurrent(dir.file(BACKUPS));
    // Works on bare file names because the backup folder is now the current directory.
    QFile::rename("orvenna-2026-12-15.db", "orvenna.db");
    {
        baza::Options o = test::small_catalogue();
        o.path = QStringLiteral("orvenna.db");
        baza copy({}, o);
        Cursor& c = copy.query("SELECT imie FROM klienci ORDER BY id");
        const QList<Row> rows = c.fetchall();
        QCOMPARE(rows.size(), 2);
        // The second client has letters outside ASCII, so this also shows that text survives the
        // copy unchanged.
        QCOMPARE(rows.at(1)[0].toString(), QString("Łukasz"));
    }
}

void TestBackup::onceADay()
{
    test::WorkDir dir;
    {
        baza db({}, test::small_catalogue());
    }
    const QDate day(2026, 3, 1);
    QCOMPARE(make_daily_backup(DB, BACKUPS, day).status, BackupResult::Status::Made);
    {
        baza db({}, test::small_catalogue());
        test::insert_client(db, "Anna", "Nowak");
    }
    // Anna was added after the first copy. A second call that wrote a new copy would therefore
    // give a count of 1 below instead of 0.
    const BackupResult again = make_daily_backup(DB, BACKUPS, day);
    QCOMPARE(again.status, BackupResult::Status::AlreadyMade);
    QCOMPARE(client_count(again.path), 0);  // the morning's copy stays as it was
    QCOMPARE(make_daily_backup(DB, BACKUPS, day.addDays(1)).status, BackupResult::Status::Made);
    QCOMPARE(daily_backups(BACKUPS).size(), 2);
}

void TestBackup::keepsTheNewestFourteen()
{
    test::WorkDir dir;
    {
        baza db({}, test::small_catalogue());
    }
    // Not a copy of ours: never counted, never removed.
    QDir().mkpath(BACKUPS);
    dir.write("data/backup/notes.txt", "x");
    const QDate first(2026, 12, 25);  // across a year's end
    // Covers 25 December to 7 January, which fills the quota exactly, so nothing may be removed
    // yet.
    for (int i = 0; i < 14; ++i)
        QCOMPARE(make_daily_backup(DB, BACKUPS, first.addDays(i)).status, BackupResult::Status::Made);
    QCOMPARE(daily_backups(BACKUPS).size(), 14);
    QCOMPARE(daily_backups(BACKUPS).first(), QString("orvenna-2026-12-25.db"));

    // The fifteenth copy, for 8 January, pushes out the oldest one, 25 December. Names with year,
    // month and day in that order sort by date even across the new year.
    QCOMPARE(make_daily_backup(DB, BACKUPS, first.addDays(14)).status, BackupResult::Status::Made);
    const QStringList copies = daily_backups(BACKUPS);
    QCOMPARE(copies.size(), 14);
    QCOMPARE(copies.first(), QString("orvenna-2026-12-26.db"));
    QCOMPARE(copies.last(), QString("orvenna-2027-01-08.db"));
    QVERIFY(QFile::exists("data/backup/notes.txt"));
}

void TestBackup::failedCopyKeepsOlderCopies_data()
{
    QTest::addColumn<QString>("obstacle");
    // The day's temporary copy cannot be written.
    QTest::newRow("target blocked") << "data/backup/orvenna-2026-12-15.db.part/x";
    // The backup folder cannot be made.
    QTest::newRow("folder is a file") << "";
}

void TestBackup::failedCopyKeepsOlderCopies()
{
    QFETCH(QString, obstacle);
    test::WorkDir dir;
    {
        baza db({}, test::small_catalogue());
    }
    const QByteArray before = dir.read(DB);
    QString backups = BACKUPS;
    // An empty obstacle selects the second case: a plain file sits where a parent folder is
    // needed, so the path below it cannot be made.
    if (obstacle.isEmpty()) {
        dir.write("data/backup-file", "not a folder");
        backups = QStringLiteral("data/backup-file/inner");
    } else {
        // A full set of fourteen: removing an old copy before the new one has succeeded would show
        // up as a difference from the list taken below.
        for (int i = 1; i <= 14; ++i)
            QCOMPARE(make_daily_backup(DB, BACKUPS, QDate(2026, 12, i)).status, BackupResult::Status::Made);
        // Makes a folder under the name of the temporary file, so that name cannot be opened for
        // writing. The x inside keeps the folder from being removed as an empty one.
        QVERIFY(QDir().mkpath(obstacle));
    }
    const QStringList older = daily_backups(backups);

    const BackupResult r = make_daily_backup(DB, backups, QDate(2026, 12, 15));
    QCOMPARE(r.status, BackupResult::Status::Failed);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(!QFile::exists(r.path));
    QCOMPARE(daily_backups(backups), older);
    QCOMPARE(dir.read(DB), before);
}

void TestBackup::nothingToCopyOnFirstStart()
{
    test::WorkDir dir;
    const BackupResult r = make_daily_backup(DB, BACKUPS, QDate(2026, 12, 15));
    QCOMPARE(r.status, BackupResult::Status::NothingToCopy);
    // With no database there is no reason to make even the folder.
    QVERIFY(!QDir(BACKUPS).exists());
}

void TestBackup::damagedCopyOfTodayMadeAgain_data()
{
    QTest::addColumn<QByteArray>("damage");  // empty: the copy is cut short
    QTest::newRow("random bytes") << QByteArray(8192, '\x5a');
    // A null array, unlike the empty but non-null one in the next row; the test tells them apart
    // with isNull().
    QTest::newRow("cut short") << QByteArray();
    QTest::newRow("empty file") << QByteArray("");
}

// A file under today's name is checked before it is trusted; a damaged one
// is made again from the database, which stays as it was.
void TestBackup::damagedCopyOfTodayMadeAgain()
{
    QFETCH(QByteArray, damage);
    test::WorkDir dir;
    {
        baza db({}, test::small_catalogue());
        test::insert_client(db, "Anna", "Nowak");
    }
    const QDate today(2026, 12, 15);
    BackupResult r = make_daily_backup(DB, BACKUPS, today);
    QCOMPARE(r.status, BackupResult::Status::Made);
    // A sound copy is trusted the next time.
    QCOMPARE(make_daily_backup(DB, BACKUPS, today).status, BackupResult::Status::AlreadyMade);

    const QByteArray sound = dir.read(r.path);
    // Null damage keeps the first half of the sound copy, so 8192 bytes would become 4096. Other
    // values replace the whole content, the empty one leaving a file of zero bytes.
    dir.write(r.path, damage.isNull() ? sound.left(sound.size() / 2) : damage);
    const QByteArray before = dir.read(DB);
    r = make_daily_backup(DB, BACKUPS, today);
    QCOMPARE(r.status, BackupResult::Status::Made);
    // The damaged file could not give this count, so the row must have come from the database
    // again.
    QCOMPARE(client_count(r.path), 1);
    QCOMPARE(daily_backups(BACKUPS), QStringList{"orvenna-2026-12-15.db"});
    QVERIFY(!QFile::exists(r.path + ".part"));
    QCOMPARE(dir.read(DB), before);
}

void TestBackup::failedCopyLeavesNoFolder_data()
{
    QTest::addColumn<QString>("database");
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("locked by another program") << "locked";
}

// A copy that cannot be made takes back the folder it made for itself, and
// says when another program's lock was in the way.
void TestBackup::failedCopyLeavesNoFolder()
{
    QFETCH(QString, database);
    test::WorkDir dir;
    // Stays null in the garbage case, which tells the cleanup below that there is no lock to
    // release.
    sqlite3* holder = nullptr;
    if (database == QLatin1String("garbage")) {
        dir.write(DB, QByteArray(8192, '\x5a'));
    } else {
        {
            baza db({}, test::small_catalogue());
        }
        QCOMPARE(sqlite3_open(DB.toUtf8().constData(), &holder), SQLITE_OK);
        // EXCLUSIVE takes the lock at once instead of waiting for the first write, so it is
        // already held when the backup begins.
        QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const BackupResult r = make_daily_backup(DB, BACKUPS, QDate(2026, 12, 15));
    // Released before the checks, because a failing QCOMPARE returns from the function and would
    // leave the handle open.
    if (holder) {
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }
    QCOMPARE(r.status, BackupResult::Status::Failed);
    // Garbage fails as well but must not be blamed on a lock.
    QCOMPARE(r.locked, database == QLatin1String("locked"));
    // The flag has to agree with the disk: once the folder is taken back, it no longer counts as
    // made.
    QVERIFY(!r.made_folder);
    QVERIFY(!QFileInfo::exists(BACKUPS));
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
