// A first start from the seeded database the program carries: the same rows
// as the seeding writes, never over a database that is already there, and the
// seeding itself when the copy cannot be made.

#include <QtTest>

#include <QSqlQuery>

#include <QDir>
#include <QSqlRecord>

#include "common/db_fixtures.h"
#include "db/baza.h"

using namespace orvenna;

namespace {

// Runs first starts of baza in working directories of their own, with and without a template path
// in the options, and judges them mainly by the SQLite file they leave. dump() flattens such a
// file to text over a connection of its own, so two databases compare as string lists, and
// messages_of_a_start() collects what a start reports. The tests cover a copy that works, a
// database already in place and a template that is missing.
const QString TEMPLATE = QStringLiteral(":/first_start/orvenna.db");

// Every table's rows in id order and the schema, as text, read from the
// file itself.
QStringList dump(const QString& path)
{
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dump"));
        db.setDatabaseName(path);
        if (!db.open())
            return {QStringLiteral("cannot open ") + path};
        QSqlQuery q(db);
        QStringList tables;
        q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY type, name"));
        while (q.next()) {
            out << q.value(1).toString();
            if (!q.value(1).toString().startsWith(QLatin1String("CREATE INDEX")))
                tables << q.value(0).toString();
        }
        for (const QString& table : tables) {
            q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(table));
            while (q.next()) {
                QStringList row{table};
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString();
                out << row.join(QLatin1Char('|'));
            }
        }
        q.finish();
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed, hence the
    // block above, which destroys both first.
    QSqlDatabase::removeDatabase(QStringLiteral("dump"));
    return out;
}

QStringList messages_of_a_start(const baza::Options& options)
{
    // Declared before db because the callback holds a reference to it: the list must outlive the
    // object that calls back.
    QStringList said;
    baza db([&said](int, int, const QString& message) { said << message; }, options);
    return said;
}

}  // namespace

class TestSeedTemplate : public QObject {
    Q_OBJECT

private slots:
    void init();
    void holdsWhatTheSeedingWrites();
    void neverReplacesADatabase();
    void seedsWhenTheCopyCannotBeMade();
};

void TestSeedTemplate::init()
{
    // A skip in init() skips the test about to run, so this one check serves every test here.
    if (test::suite_store() == QLatin1String("postgres"))
        QSKIP("the seeded database is an SQLite file: a server is seeded by its first start");
}

void TestSeedTemplate::holdsWhatTheSeedingWrites()
{
    QVERIFY(QFile::exists(TEMPLATE));
    test::WorkDir seeded(false);
    const QStringList seeding = messages_of_a_start({});
    // Proves that a seeding start does report imports; without this, the count of zero for the
    // copied start would mean nothing.
    QVERIFY(!seeding.filter(progress_messages::import_prefix).isEmpty());
    const QStringList expected = dump(seeded.file(QStringLiteral("data/orvenna.db")));
    // Two failed dumps could also be equal, and a file that cannot be opened gives a single entry,
    // so the size is checked before comparing.
    QVERIFY(expected.size() > 20000);

    test::WorkDir copied(false);
    baza::Options options;
    options.template_path = TEMPLATE;
    const QStringList said = messages_of_a_start(options);
    // Nothing is imported; the start reports as any later start does.
    QCOMPARE(said.filter(progress_messages::import_prefix).size(), 0);
    QCOMPARE(said.last(), progress_messages::ready);
    QCOMPARE(dump(copied.file(QStringLiteral("data/orvenna.db"))), expected);

    // The copy is an ordinary, writable database with its ids going on.
    baza db({}, options);
    const qint64 client = test::insert_client(db, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    // The first client gets id 1, so the template brings no clients along.
    QCOMPARE(client, 1);
    db.query(QStringLiteral("INSERT INTO preparaty (nazwa) VALUES ('Nowy')"));
    QVERIFY(db.conn.commit());
    QVERIFY(db.cursor.ok);
    db.query(QStringLiteral("SELECT max(id) FROM preparaty"));
    QVERIFY(db.cursor.fetchone().value_or(Row())[0].toLongLong() > 60);
}

void TestSeedTemplate::neverReplacesADatabase()
{
    test::WorkDir dir(false);
    {
        baza db({}, test::small_catalogue());
        // A row the template lacks: had the second start put the template in place of this file,
        // the dumps would differ.
        test::insert_client(db, QStringLiteral("Łucja"), QStringLiteral("Król"));
    }
    const QStringList before = dump(dir.file(QStringLiteral("data/orvenna.db")));
    // The same catalogue again, so the template path is the only option that changes between the
    // two starts.
    baza::Options options = test::small_catalogue();
    options.template_path = TEMPLATE;
    {
        baza db({}, options);
    }
    QCOMPARE(dump(dir.file(QStringLiteral("data/orvenna.db"))), before);
}

void TestSeedTemplate::seedsWhenTheCopyCannotBeMade()
{
    test::WorkDir dir(false);
    // A catalogue of one entry, so reading "Jedyny" back shows that the rows came from these
    // options.
    baza::Options options = test::small_catalogue(QByteArrayLiteral("[\"Jedyny\"]"));
    options.template_path = QStringLiteral(":/first_start/missing.db");
    baza db({}, options);
    db.query(QStringLiteral("SELECT nazwa FROM lista_badan_polski"));
    QCOMPARE(db.cursor.fetchone().value_or(Row())[0].toString(), QStringLiteral("Jedyny"));
    QVERIFY(!QFile::exists(QStringLiteral("data/orvenna.db.tmp")));
    // Checked while db is still open: the database must be the only file listed, with no partial
    // copy beside it.
    QCOMPARE(QDir(QStringLiteral("data")).entryList(QDir::Files), QStringList{QStringLiteral("orvenna.db")});
}

QTEST_GUILESS_MAIN(TestSeedTemplate)
#include "tst_seed_template.moc"
