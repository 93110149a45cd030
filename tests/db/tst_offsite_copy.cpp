// Copies kept outside the computer, made into a real folder standing in for
// the stick and brought back into a real SQLite file: a copy holds the
// records as they were, the newest ones are kept, a fault while writing
// leaves no copy that looks whole and nothing on the computer, and a copy
// that is refused changes nothing.

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sodium.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "common/filling_device.h"
#include "common/db_fixtures.h"
#include <sqlite3.h>

#include "core/offsite_crypto.h"
#include "core/secret_bytes.h"
#include "db/baza.h"
#include "db/offsite_copy.h"
#include "db/restore.h"

using namespace orvenna;

namespace {

// The smallest cost libsodium's crypto_pwhash accepts. Keys are derived in nearly every test here,
// so a larger cost would only make the suite slower.
const KdfLimits FAST{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
const QString DB = QStringLiteral("data/orvenna.db");
// The time given to each copy, never the real clock, so names and order can be written out as
// constants. The file name comes from it: 4 March 2026, 18:30:12 becomes
// orvenna-kopia-2026-03-04-183012.orvk. Tests that need several copies shift it with addDays.
const QDateTime NOW(QDate(2026, 3, 4), QTime(18, 30, 12));

// Lets a test write a passphrase as a plain literal and still hand over SecretBytes. The member's
// initialiser runs before the constructor body, so the buffer exists when the text is appended.
struct Passphrase {
    explicit Passphrase(const QByteArray& text) { bytes.append(text.constData(), std::size_t(text.size())); }
    SecretBytes bytes{OFFSITE_MAX_PASSPHRASE_BYTES};
};

// Stops the whole run when no key can be made: QVERIFY only returns from a void test function, and
// a test that went on with an unset key would fail later for a misleading reason.
OffsiteKey key_of(const Passphrase& p)
{
    OffsiteKey key;
    if (!make_offsite_key(p.bytes, FAST, &key))
        qFatal("no key");
    return key;
}

// Many clients at once, in one statement.
void add_clients(baza& db, int n)
{
    // The recursive query counts from 1 to n inside SQLite, so n = 3 gives Nowak 1, Nowak 2 and
    // Nowak 3. The first row is produced before the limit is looked at, so n = 0 would still add
    // one client.
    const bool added =
        db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "SELECT 'Anna', 'Nowak ' || i, '1980-05-17', '', '', '', 1 FROM n")
                     .arg(n))
            .ok;
    // The commit matters because make_offsite_copy is given the path of the file and not this
    // connection: rows still in an open transaction are not part of what it should find. A failed
    // insert is not committed.
    if (!added || !db.conn.commit())
        qFatal("the clients could not be added");
}

// The table name is joined into the statement because SQL cannot bind an identifier. The count
// goes through the caller's open connection, so after a restore it also shows that this connection
// sees the restored records.
qint64 count(baza& db, const QString& table)
{
    return db.query(QStringLiteral("SELECT count(*) FROM ") + table).fetchone().value_or(Row())[0].toLongLong();
}

// What the program left in data/ besides its own files: temporary files.
QStringList temporary_files()
{
    // The path is relative to the current directory, as DB is. A missing data folder gives an
    // empty list too.
    return QDir(QStringLiteral("data")).entryList({QStringLiteral("offsite-*")}, QDir::Files | QDir::Hidden);
}

// A file that cannot be opened and an empty one both give an empty array.
QByteArray read_file(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content. A short write counts as a failure, so a test never goes on with a
// half-written file.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Sorted by name, so it can be compared with a literal list. Hidden files are included so that a
// leftover under a dot name would show; subfolders are not listed. A folder that no longer exists
// gives an empty list, which is what the pulled-out cases end with.
QStringList folder_entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A folder that takes no new file, for root too (whom modes do not stop).
bool set_read_only(const QString& folder, bool on)
{
    // For an ordinary account, taking the write bit off the folder is enough to stop new files in
    // it. The execute bit stays, since without it the folder could not be entered.
    if (::geteuid() != 0)
        return QFile::setPermissions(folder,
                                     on ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Root passes over permission bits, so the folder gets the immutable flag instead, set by
    // ioctl on an open descriptor of the folder itself.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // The flags read before are kept and only the immutable bit changes. If reading them failed,
    // this value is built from 0, but it is never written because ok is already false.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    // False where the file system has no such flags or the account may not change them; the caller
    // then skips its case.
    return ok;
}

// Passes `budget` bytes on, then takes the folder away as a stick pulled
// out does, and fails.
class PulledOut : public QIODevice {
public:
    // The target is borrowed and must outlive this object. The device opens itself because
    // QIODevice refuses a write on a device that is not open, before writeData is reached.
    PulledOut(QIODevice* target, qint64 budget, QString folder)
        : target_(target), budget_(budget), folder_(std::move(folder))
    {
        open(WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        // The fault comes one call after the budget runs out. With a budget of 100, a write of 150
        // passes 100 bytes on and returns 100, a short write and not an error; the next call finds
        // 0 left, removes the folder and returns -1.
        if (budget_ <= 0) {
            QDir(folder_).removeRecursively();
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 n = qMin(len, budget_);
        budget_ -= n;
        return target_->write(data, n);
    }

private:
    QIODevice* target_;
    qint64 budget_;
    QString folder_;
};

}  // namespace

// Every test builds its own WorkDir with its own database and its own stick folder, so the tests
// do not depend on each other's order.
class TestOffsiteCopy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip in initTestCase makes Qt Test leave out all the tests of the class, so none of
        // them has to ask for the store itself.
        if (test::suite_store() == QLatin1String("postgres"))
            QSKIP("a copy of the SQLite file: a server keeps its own backups");
    }

    // The copy holds the records as they were when it was made; brought back
    // with the passphrase, through the daily copies' check and restore, the
    // records are those again. Nothing temporary stays behind.
    void restoresWhatTheCopyHeld()
    {
        // Declared before the database so that it is destroyed after it: the connection closes
        // first, then the folder goes.
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        // With Anna added below this makes 300 clients, the number the copy must hold.
        add_clients(db, 299);
        test::insert_client(db, QStringLiteral("Anna"), QStringLiteral("Przed kopią"));
        test::insert_visit(db, 1, QStringLiteral("2026-03-01"), QStringLiteral("Serce"), QStringLiteral("woda"));
        const Passphrase passphrase("pendrive w szufladzie");
        const QString stick = dir.file(QStringLiteral("pendrive"));
        QVERIFY(QDir().mkpath(stick));

        const OffsiteCopyResult made =
            make_offsite_copy(DB, QStringLiteral("data"), stick, key_of(passphrase), NOW, 30, 4096);
        QCOMPARE(made.status, OffsiteCopyResult::Status::Made);
        QCOMPARE(made.path, stick + QStringLiteral("/orvenna-kopia-2026-03-04-183012.orvk"));
        QCOMPARE(folder_entries(stick), QStringList{"orvenna-kopia-2026-03-04-183012.orvk"});
        QCOMPARE(QFileInfo(made.path).size(), made.bytes);
        QCOMPARE(temporary_files(), QStringList());
        // Nothing of the records is readable in it.
        QVERIFY(!read_file(made.path).contains(QStringLiteral("Przed kopią").toUtf8()));

        // Written after the copy, so it must be gone once the copy is restored: the count goes
        // from 301 back to 300.
        test::insert_client(db, QStringLiteral("Ewa"), QStringLiteral("Po kopii"));
        QCOMPARE(count(db, QStringLiteral("klienci")), 301);

        QString decrypted;
        {
            // The header is read before decrypting. The block ends the life of this object, which
            // takes the decrypted file with it; the path is kept in a variable outside so that its
            // absence can be checked afterwards.
            OffsiteRestore copy(made.path);
            QCOMPARE(copy.read_header(nullptr), CopyFault::None);
            QCOMPARE(copy.decrypt(passphrase.bytes, QStringLiteral("data"), nullptr), CopyFault::None);
            decrypted = copy.decrypted_path();
            QVERIFY(check_daily_copy(decrypted).ok());
            const RecordCounts counts = count_records(decrypted);
            QCOMPARE(counts.clients, 300);
            QCOMPARE(counts.visits, 1);
            // The restore works on the connection that is still open, and the counts below are
            // read through the same one.
            const RestoreOutcome outcome = restore_daily_copy(db, decrypted, QStringLiteral("data/backup"), NOW);
            QVERIFY2(outcome.ok(), qPrintable(outcome.detail));
            QVERIFY(QFileInfo::exists(outcome.kept_path));
        }
        QCOMPARE(count(db, QStringLiteral("klienci")), 300);
        QCOMPARE(count(db, QStringLiteral("wizyty")), 1);
        // The decrypted database goes with the restore.
        QVERIFY(!QFileInfo::exists(decrypted));
        QCOMPARE(temporary_files(), QStringList());
    }

    // A database that another program switched to WAL mode keeps its last
    // commits beside the file: the copy holds them all the same, and the
    // private snapshot made for it does not stay.
    void walDatabaseCopiedWithItsLastCommit()
    {
        test::WorkDir dir;
        {
            // The block closes the program's own connection, so the one opened below is the only
            // one when the journal mode changes.
            baza db({}, test::small_catalogue());
            add_clients(db, 20);
        }
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(DB).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        // With automatic checkpoints off, SQLite does not move the new row from the WAL into the
        // main file by itself. The INSERT stands outside a transaction, so it is committed at
        // once.
        QCOMPARE(sqlite3_exec(other, "PRAGMA wal_autocheckpoint = 0; INSERT INTO klienci (imie, nazwisko, "
                                     "data_urodzenia, adres, telefon, email, plec) VALUES ('Ewa', 'W dzienniku', "
                                     "'0000-00-00', '', '', '', 2)",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QVERIFY(QFileInfo(DB + QStringLiteral("-wal")).size() > 0);  // the commit is in the WAL, not the file

        const Passphrase passphrase("pendrive w szufladzie");
        const QString stick = dir.file(QStringLiteral("pendrive"));
        QVERIFY(QDir().mkpath(stick));
        const OffsiteCopyResult made =
            make_offsite_copy(DB, QStringLiteral("data"), stick, key_of(passphrase), NOW, 30, 4096);
        // Closed only after the copy is made: closing the last connection checkpoints the WAL into
        // the file, and the case tested here would be gone. It comes before the comparisons
        // because a failed one returns and would leave the connection open.
        sqlite3_close(other);
        QCOMPARE(made.status, OffsiteCopyResult::Status::Made);
        QCOMPARE(temporary_files(), QStringList());
        OffsiteRestore copy(made.path);
        QCOMPARE(copy.read_header(nullptr), CopyFault::None);
        QCOMPARE(copy.decrypt(passphrase.bytes, QStringLiteral("data"), nullptr), CopyFault::None);
        QVERIFY(check_daily_copy(copy.decrypted_path()).ok());
        // 20 clients from the main file and one from the WAL; a copy of the main file alone would
        // give 20.
        QCOMPARE(count_records(copy.decrypted_path()).clients, 21);
    }

    // The newest `keep` copies stay; other files of the folder, and a
    // copy's temporary name younger than a day, are left alone.
    void keepsTheNewestCopies()
    {
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        test::insert_client(db, QStringLiteral("Anna"), QStringLiteral("Nowak"));
        const OffsiteKey key = key_of(Passphrase("pendrive w szufladzie"));
        const QString stick = dir.file(QStringLiteral("pendrive"));
        QVERIFY(QDir().mkpath(stick));
        dir.write(QStringLiteral("pendrive/notatki.txt"), "moje");
        dir.write(QStringLiteral("pendrive/orvenna-kopia-2026-03-01-120000.orvk.part"), "stara");
        dir.write(QStringLiteral("pendrive/orvenna-kopia-2026-03-04-170000.orvk.part"), "czyjaś");
        // setFileTime works only on an open file. ReadWrite opens it without emptying it.
        QFile stale(stick + QStringLiteral("/orvenna-kopia-2026-03-01-120000.orvk.part"));
        QVERIFY(stale.open(QIODevice::ReadWrite));
        // Three days before the last copy against one hour for the other: the two fall on either
        // side of the one-day limit.
        QVERIFY(stale.setFileTime(NOW.addDays(-3), QFileDevice::FileModificationTime));
        QFile fresh(stick + QStringLiteral("/orvenna-kopia-2026-03-04-170000.orvk.part"));
        QVERIFY(fresh.open(QIODevice::ReadWrite));
        QVERIFY(fresh.setFileTime(NOW.addSecs(-3600), QFileDevice::FileModificationTime));
        stale.close();
        fresh.close();

        // i - 4 runs from -4 to 0, so the copies are dated 28 February and 1, 2, 3 and 4 March.
        // With 3 to keep, those of 2, 3 and 4 March remain.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(make_offsite_copy(DB, QStringLiteral("data"), stick, key, NOW.addDays(i - 4), 3).status,
                     OffsiteCopyResult::Status::Made);
        QCOMPARE(
            folder_entries(stick),
            (QStringList{"notatki.txt", "orvenna-kopia-2026-03-02-183012.orvk", "orvenna-kopia-2026-03-03-183012.orvk",
                         "orvenna-kopia-2026-03-04-170000.orvk.part", "orvenna-kopia-2026-03-04-183012.orvk"}));
    }

    // A stick that is not inserted is no failure: nothing happens.
    void folderThatIsNotThereIsNoError()
    {
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        const OffsiteCopyResult result = make_offsite_copy(DB, QStringLiteral("data"), dir.file("pendrive"),
                                                           key_of(Passphrase("pendrive w szufladzie")), NOW, 30);
        QCOMPARE(result.status, OffsiteCopyResult::Status::FolderMissing);
        // The folder must not be created on the way: a copy put where the stick is normally
        // mounted would land on the computer's own disk.
        QVERIFY(!QFileInfo::exists(dir.file("pendrive")));
        QCOMPARE(temporary_files(), QStringList());
    }

    // The word before the colon picks the fault and the number after it is how many bytes may be
    // written first. 400 clients make the database large enough for the write to reach the largest
    // of these budgets.
    void faultWhileWritingLeavesNoWholeCopy_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<OffsiteCopyResult::Failure>("failure");
        QTest::newRow("stick pulled out in the header") << "pulled:100" << OffsiteCopyResult::Failure::FolderGone;
        QTest::newRow("stick pulled out in a chunk") << "pulled:20000" << OffsiteCopyResult::Failure::FolderGone;
        QTest::newRow("full stick") << "full:30000" << OffsiteCopyResult::Failure::NoSpace;
        QTest::newRow("read-only folder") << "read-only" << OffsiteCopyResult::Failure::NotWritable;
    }

    void faultWhileWritingLeavesNoWholeCopy()
    {
        QFETCH(QString, fault);
        QFETCH(OffsiteCopyResult::Failure, failure);
        test::WorkDir dir;
        {
            // The connection is closed before the file's bytes are read, so the comparison at the
            // end is with a file that no one else is writing.
            baza db({}, test::small_catalogue());
            add_clients(db, 400);
        }
        const QByteArray before = dir.read(DB);
        const QString stick = dir.file(QStringLiteral("pendrive"));
        QVERIFY(QDir().mkpath(stick));
        // The read-only row has no number: the section is empty and the budget becomes 0, which
        // that branch does not use.
        const qint64 budget = fault.section(QLatin1Char(':'), 1).toLongLong();
        // The last condition of this chain does its work as it is tested: the folder is made
        // read-only only when neither of the wrapper cases applies.
        if (fault.startsWith(QLatin1String("pulled")))
            set_offsite_device_wrapper([&](QIODevice* file) -> std::unique_ptr<QIODevice> {
                return std::make_unique<PulledOut>(file, budget, stick);
            });
        else if (fault.startsWith(QLatin1String("full")))
            set_offsite_device_wrapper([&](QIODevice* file) -> std::unique_ptr<QIODevice> {
                return std::make_unique<test::FillingDevice>(file, budget);
            });
        else if (!set_read_only(stick, true))
            QSKIP("this file system cannot make a folder read-only for this account");

        const OffsiteCopyResult result = make_offsite_copy(DB, QStringLiteral("data"), stick,
                                                           key_of(Passphrase("pendrive w szufladzie")), NOW, 30, 4096);
        // Both faults are undone before the first comparison, since a failed one returns at once.
        // The wrapper would otherwise stay set for later tests with references to variables that
        // are gone, and an immutable folder could not be deleted with the WorkDir.
        set_offsite_device_wrapper({});
        set_read_only(stick, false);
        QCOMPARE(result.status, OffsiteCopyResult::Status::Failed);
        QCOMPARE(result.failure, failure);
        QVERIFY(!result.error.isEmpty());
        // Nothing that looks like a copy, and no temporary name either while
        // the folder could still be reached.
        QCOMPARE(folder_entries(stick), QStringList());
        QCOMPARE(temporary_files(), QStringList());
        QCOMPARE(dir.read(DB), before);
    }

    // Each copy names the key it needs; after a new passphrase the list
    // tells the copies made before from the current ones.
    void listsTheKeyEachCopyNeeds()
    {
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        const OffsiteKey old_key = key_of(Passphrase("stare hasło do kopii"));
        const OffsiteKey new_key = key_of(Passphrase("nowe hasło do kopii!"));
        const QString stick = dir.file(QStringLiteral("pendrive"));
        QVERIFY(QDir().mkpath(stick));
        QCOMPARE(make_offsite_copy(DB, "data", stick, old_key, NOW.addDays(-1), 30).status,
                 OffsiteCopyResult::Status::Made);
        QCOMPARE(make_offsite_copy(DB, "data", stick, new_key, NOW, 30).status, OffsiteCopyResult::Status::Made);
        // The name fits the pattern but the content is no copy. It stays in the list, with its
        // time and an empty fingerprint.
        dir.write(QStringLiteral("pendrive/orvenna-kopia-2026-03-05-080000.orvk"), "nie kopia");

        const QList<OffsiteCopyInfo> copies = list_offsite_copies(stick, new_key.public_key);
        QCOMPARE(copies.size(), 3);
        // The list runs from the newest to the oldest, and for this file the time can only come
        // from the name: 080000 is 08:00.
        QCOMPARE(copies.at(0).when, QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
        QCOMPARE(copies.at(0).fingerprint, QString());
        QCOMPARE(copies.at(1).when, NOW);
        QCOMPARE(copies.at(1).fingerprint, key_fingerprint(new_key.public_key));
        // Current means made for the public key handed to the list, not the most recent: the file
        // of 5 March is newer.
        QVERIFY(copies.at(1).current);
        QCOMPARE(copies.at(2).fingerprint, key_fingerprint(old_key.public_key));
        QVERIFY(!copies.at(2).current);
        QVERIFY(copies.at(1).fingerprint != copies.at(2).fingerprint);
    }

    // A copy refused at any step leaves no decrypted file behind.
    void refusedCopyLeavesNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<CopyFault>("fault");
        QTest::newRow("wrong passphrase") << "passphrase" << CopyFault::WrongPassphrase;
        QTest::newRow("a chunk changed") << "chunk" << CopyFault::Damaged;
        QTest::newRow("the final tag changed") << "tag" << CopyFault::Damaged;
    }

    void refusedCopyLeavesNothing()
    {
        QFETCH(QString, damage);
        QFETCH(CopyFault, fault);
        test::WorkDir dir;
        baza db({}, test::small_catalogue());
        add_clients(db, 100);
        const Passphrase right("pendrive w szufladzie");
        const QString stick = dir.file(QStringLiteral("pendrive"));
        QVERIFY(QDir().mkpath(stick));
        const OffsiteCopyResult made = make_offsite_copy(DB, "data", stick, key_of(right), NOW, 30, 4096);
        QCOMPARE(made.status, OffsiteCopyResult::Status::Made);
        QByteArray bytes = read_file(made.path);
        // Flipping one bit changes the byte whatever its value was. Both damaged places lie behind
        // the header, which must still be read without a fault below. For the passphrase row the
        // bytes are written back unchanged.
        if (damage == "chunk")
            bytes[300] = char(bytes[300] ^ 0x04);
        else if (damage == "tag")
            bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x04);
        write_file(made.path, bytes);

        // Differs from the right one by the final full stop alone.
        const Passphrase wrong("pendrive w szufladzie.");
        OffsiteRestore copy(made.path);
        QCOMPARE(copy.read_header(nullptr), CopyFault::None);
        QString detail;
        QCOMPARE(copy.decrypt(damage == "passphrase" ? wrong.bytes : right.bytes, "data", &detail), fault);
        QVERIFY(!detail.isEmpty());
        // The object is still alive here, so the decrypted file must have been removed by the
        // refusal itself and not by the destructor.
        QCOMPARE(copy.decrypted_path(), QString());
        QCOMPARE(temporary_files(), QStringList());
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestOffsiteCopy)
#include "tst_offsite_copy.moc"
