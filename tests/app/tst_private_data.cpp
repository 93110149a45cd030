// Client records are readable by their owner alone: every folder the program
// makes is 0700 and every file it writes 0600 under any umask; a data folder
// left open to others is tightened at start, and what belongs to another
// account is left alone and named.

#include <QtTest>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sqlite3.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/index.h"
#include "common/testutil.h"
#include "core/config.h"
#include "core/data_folder.h"
#include "core/images.h"
#include "core/language_download.h"
#include "core/private_files.h"
#include "db/backup.h"
#include "documents/visit_report.h"

using namespace orvenna;
using MainWindow = orvenna::index;

namespace {

// The permission bits of path itself (a link is not followed); -1 when missing.
int mode_of(const QString& path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QString octal(int mode)
{
    return mode < 0 ? QStringLiteral("missing") : QStringLiteral("0%1").arg(mode, 3, 8, QLatin1Char('0'));
}

// The process umask for the lifetime of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) { }
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

// Everything under folder (and folder itself) that others may read, write or
// enter, as `find folder -perm /077` prints it.
QStringList open_to_others(const QString& folder)
{
    QStringList open;
    if (mode_of(folder) & 077)
        open << folder;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!QFileInfo(path).isSymLink() && (mode_of(path) & 077))
            open << path + QLatin1Char(' ') + octal(mode_of(path));
    }
    return open;
}

#define EXPECT_MODE(path, expected)                                                                                    \
    QVERIFY2(mode_of(path) == (expected),                                                                              \
             qPrintable(QStringLiteral("%1 is %2, not %3").arg(QString(path), octal(mode_of(path)), octal(expected))))

}  // namespace

class TestPrivateData : public QObject {
    Q_OBJECT
private slots:
    void everythingWrittenIsPrivate_data();
    void everythingWrittenIsPrivate();
    void sqliteFilesTakeTheDatabaseMode_data();
    void sqliteFilesTakeTheDatabaseMode();
    void rewriteKeepsOrTightensTheMode_data();
    void rewriteKeepsOrTightensTheMode();
    void looseDataTightenedAtStart();
    void anotherAccountsFileLeftAloneAndNamed();
};

void TestPrivateData::everythingWrittenIsPrivate_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 000") << 000;
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 077") << 077;
}

void TestPrivateData::everythingWrittenIsPrivate()
{
    QFETCH(int, mask);
    test::WorkDir dir(false);
    Umask umask_now(mode_t(mask & 0777));

    // The data folder made from the shipped files, as a first start in the
    // user's data directory makes it.
    QVERIFY(prepare_data_folder(test::shipped(QString()), dir.path()));
    EXPECT_MODE("data", 0700);
    EXPECT_MODE("data/setup.json", 0600);
    EXPECT_MODE("data/language", 0700);
    EXPECT_MODE("data/language/polski", 0700);
    EXPECT_MODE("data/language/polski/language.json", 0600);

    {
        // A first start: the database, the pictures' cache.
        test::BoxAnswers boxes;
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 0);
        EXPECT_MODE("data/orvenna.db", 0600);
        // A change in progress has its rollback journal beside the file.
        QVERIFY(w.database()->query("INSERT INTO preparaty (nazwa) VALUES (?)", {"P"}).ok);
        QVERIFY(QFileInfo::exists("data/orvenna.db-journal"));
        EXPECT_MODE("data/orvenna.db-journal", 0600);
        QVERIFY(w.database()->conn.commit());
        QCOMPARE(boxes.count(), 0);
    }
    // A picture of a size the program does not carry is kept in data/cache.
    QVERIFY(!faded_background_overlay(QSize(640, 480), BACKGROUND_OPACITY).isNull());
    EXPECT_MODE("data/cache", 0700);
    const QStringList cached = QDir("data/cache").entryList(QDir::Files);
    QVERIFY(!cached.isEmpty());
    for (const QString& name : cached)
        EXPECT_MODE("data/cache/" + name, 0600);

    // The next start makes the day's copy.
    QVERIFY(QDir("data/backup").removeRecursively());
    {
        test::BoxAnswers boxes;
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 0);
        QCOMPARE(boxes.count(), 0);
    }
    EXPECT_MODE("data/backup", 0700);
    EXPECT_MODE("data/backup/" + daily_backup_name(QDate::currentDate()), 0600);

    // A settings save, a downloaded language, a report the user saves.
    ConfigMap setup = ConfigMap::parse(dir.read("data/setup.json").toStdString());
    QCOMPARE(rewrite_config(setup, QStringLiteral("english"), QString(), SETUP_PATH), RewriteResult::Written);
    EXPECT_MODE("data/setup.json", 0600);
    QVERIFY(install_language_file(QStringLiteral("deutsch"), R"({"ok": "OK"})").ok());
    EXPECT_MODE("data/language/deutsch", 0700);
    EXPECT_MODE("data/language/deutsch/language.json", 0600);
    QVERIFY(QDir().mkpath("reports"));
    VisitReportRow row;
    row.imie = QStringLiteral("Anna");
    row.nazwisko = QStringLiteral("Nowak");
    row.data = QStringLiteral("2024-05-01");
    FileError error;
    QVERIFY2(save_visit_report("reports/raport.doc", row, {QStringLiteral("F")}, VisitReportTexts{}, &error),
             qPrintable(error.reason));
    EXPECT_MODE("reports/raport.doc", 0600);

    // As `find data -perm /077` would: nothing.
    QCOMPARE(open_to_others("data"), QStringList());
}

void TestPrivateData::sqliteFilesTakeTheDatabaseMode_data()
{
    QTest::addColumn<QString>("journalMode");
    QTest::addColumn<QStringList>("suffixes");
    QTest::newRow("rollback journal") << "DELETE" << QStringList{"-journal"};
    QTest::newRow("WAL") << "WAL" << QStringList{"-wal", "-shm"};
}

// SQLite makes a new database 0644 whatever the umask; its journal, WAL and
// shared-memory files take the mode of the database file. A database file
// made private first keeps all of them private.
void TestPrivateData::sqliteFilesTakeTheDatabaseMode()
{
    QFETCH(QString, journalMode);
    QFETCH(QStringList, suffixes);
    test::WorkDir dir(false);
    Umask umask_now(0);
    QVERIFY(create_private_file("records.db"));
    EXPECT_MODE("records.db", 0600);
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2("records.db", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray setup = QStringLiteral("PRAGMA journal_mode=%1; CREATE TABLE t (x); BEGIN; INSERT INTO t "
                                            "VALUES (1);")
                                 .arg(journalMode)
                                 .toUtf8();
    QCOMPARE(sqlite3_exec(db, setup.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    for (const QString& suffix : suffixes) {
        QVERIFY2(QFileInfo::exists("records.db" + suffix), qPrintable(suffix));
        EXPECT_MODE("records.db" + suffix, 0600);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_MODE("records.db", 0600);
}

void TestPrivateData::rewriteKeepsOrTightensTheMode_data()
{
    QTest::addColumn<int>("before");
    QTest::newRow("0600 stays 0600") << 0600;
    QTest::newRow("0644 becomes 0600") << 0644;
    QTest::newRow("0666 becomes 0600") << 0666;
}

// QSaveFile gives a rewrite the old file's mode; the save path makes it 0600.
void TestPrivateData::rewriteKeepsOrTightensTheMode()
{
    QFETCH(int, before);
    test::WorkDir dir;
    Umask umask_now(0);
    QVERIFY(::chmod("data/setup.json", mode_t(before)) == 0);
    ConfigMap setup = ConfigMap::parse(dir.read("data/setup.json").toStdString());
    QCOMPARE(rewrite_config(setup, QStringLiteral("english"), QStringLiteral("orvenna"), SETUP_PATH),
             RewriteResult::Written);
    EXPECT_MODE("data/setup.json", 0600);
    QVERIFY(dir.read("data/setup.json").contains("english"));
}

void TestPrivateData::looseDataTightenedAtStart()
{
    test::WorkDir dir;
    Umask umask_now(0);
    dir.write("data/notes/own-read-only.txt", "x");
    QFile outside(dir.file("outside.txt"));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.close();
    const QList<std::pair<QString, int>> loose = {
        {"data", 0755},          {"data/setup.json", 0644},
        {"data/language", 0777}, {"data/language/polski/language.json", 0666},
        {"data/notes", 0750},    {"data/notes/own-read-only.txt", 0444},
        {"outside.txt", 0644},
    };
    for (const auto& [path, mode] : loose)
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
    // A link in data/ is not followed: what it points at is not the program's.
    QVERIFY(QFile::link(dir.file("outside.txt"), "data/link.txt"));

    {
        test::BoxAnswers boxes;
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 0);
        // Without a question.
        QCOMPARE(boxes.count(), 0);
    }
    EXPECT_MODE("data", 0700);
    EXPECT_MODE("data/setup.json", 0600);
    EXPECT_MODE("data/language", 0700);
    EXPECT_MODE("data/language/polski/language.json", 0600);
    EXPECT_MODE("data/notes", 0700);
    // Only others' bits are taken: a file its owner made read-only stays so.
    EXPECT_MODE("data/notes/own-read-only.txt", 0400);
    EXPECT_MODE("outside.txt", 0644);
    QCOMPARE(open_to_others("data"), QStringList());
    // Once: the next start finds nothing to tighten.
    QVERIFY(tighten_private_folder("data").tightened.isEmpty());
}

void TestPrivateData::anotherAccountsFileLeftAloneAndNamed()
{
    if (::geteuid() != 0)
        QSKIP("needs root to give a file to another account (chown to nobody); run the suite as root to try it");
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        QSKIP("this system has no account \"nobody\" to give the file to");
    test::WorkDir dir;
    const QString theirs = QStringLiteral("data/language/english/language.json");
    QVERIFY(::chmod(QFile::encodeName(theirs).constData(), 0644) == 0);
    QVERIFY(::chown(QFile::encodeName(theirs).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
    QVERIFY(::chmod("data/setup.json", 0644) == 0);

    {
        test::BoxAnswers boxes;
        MainWindow w;
        QCOMPARE(w.startup_exit_code(), 0);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QVERIFY2(boxes.last().text.contains(QStringLiteral("nie może zabezpieczyć")), qPrintable(boxes.last().text));
        QVERIFY(boxes.last().text.contains(theirs));
        QVERIFY(!boxes.last().text.contains(QStringLiteral("setup.json")));
        QVERIFY(boxes.last().details.contains(QStringLiteral("nobody")));
    }
    // Left as it was; the program's own file beside it is tightened.
    EXPECT_MODE(theirs, 0644);
    QCOMPARE(QFileInfo(theirs).ownerId(), uint(nobody->pw_uid));
    EXPECT_MODE("data/setup.json", 0600);
}

QTEST_MAIN(TestPrivateData)
#include "tst_private_data.moc"
