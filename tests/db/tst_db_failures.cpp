// What the database object tells its one error handler when a statement
// fails: the kind of failure, from the store's own error code, with the raw
// text, the table and the statement, and never a value bound to it. Also
// what it finds wrong with a database when it opens: columns missing from
// the schema, catalogue tables missing or empty.

#include <QtTest>

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "common/file_size_limit.h"
#include "common/pg_server.h"
#include "common/db_fixtures.h"
#include "db/baza.h"
#include "db/catalogue.h"
#include "db/client_record.h"
#include "db/sqlite_session.h"

using namespace orvenna;

Q_DECLARE_METATYPE(orvenna::DbFailureKind)

namespace {

// A value that must never reach a failure's text.
const QString SECRET = QStringLiteral("Zażółć-TAJNE-7731");

const QString INSERT_CLIENT = QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, "
                                             "email, plec) VALUES (?, ?, '0000-00-00', ?, '', '', 1)");

baza::Options small_options()
{
    return test::small_catalogue(
        QByteArrayLiteral("[{\"label\": \"Serce\", \"children\": [\"Zastawka\"]}, \"Nerki\"]"));
}

int scalar(baza& db, const QString& sql)
{
    return db.query(sql).fetchone().value_or(Row())[0].toInt();
}

bool on_server()
{
    return test::suite_store() == QLatin1String("postgres");
}

}  // namespace

class TestDbFailures : public QObject {
    Q_OBJECT
private slots:
    void failureKinds_data();
    void failureKinds();
    void missingColumnReportedOnceAtOpening();
    void missingOrEmptyCatalogueFilledAgain_data();
    void missingOrEmptyCatalogueFilledAgain();
};

void TestDbFailures::failureKinds_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<DbFailureKind>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("sqlite_only");
    QTest::newRow("a rule of the schema") << "not null" << DbFailureKind::Constraint << "klienci" << false;
    QTest::newRow("a column the statement names is missing")
        << "no column" << DbFailureKind::Schema << "klienci" << false;
    QTest::newRow("read-only") << "read-only" << DbFailureKind::ReadOnly << "klienci" << false;
    QTest::newRow("locked by another connection") << "locked" << DbFailureKind::Busy << "klienci" << false;
    QTest::newRow("database full") << "full" << DbFailureKind::Full << "wizyty" << true;
    QTest::newRow("disk write fails") << "io" << DbFailureKind::Io << "wizyty" << true;
    QTest::newRow("damaged file") << "corrupt" << DbFailureKind::Corrupt << "klienci" << true;
    QTest::newRow("connection lost") << "lost" << DbFailureKind::ConnectionLost << "klienci" << false;
}

// Each cause made real on the suite's store; the failure reaches the handler
// once, classified, without the value it was given.
void TestDbFailures::failureKinds()
{
    QFETCH(QString, cause);
    QFETCH(DbFailureKind, kind);
    QFETCH(QString, table);
    QFETCH(bool, sqlite_only);
    if (sqlite_only && on_server())
        QSKIP("a cause that only a SQLite file has");
    if (cause == QLatin1String("lost") && !on_server())
        QSKIP("a SQLite file has no connection to lose");
    test::WorkDir dir(false);
    const baza::Options options = small_options();
    baza db({}, options);
    QList<DbFailure> reported;
    db.set_error_handler([&](const DbFailure& failure) { reported << failure; });
    std::unique_ptr<baza> other;
    sqlite3* handle = db.file_handle();

    QString sql = INSERT_CLIENT;
    QVariantList params{QStringLiteral("Jan"), QStringLiteral("Nowak"), SECRET};
    std::unique_ptr<test::FileSizeLimit> limit;
    if (cause == QLatin1String("not null")) {
        params[1] = QVariant();
    } else if (cause == QLatin1String("no column")) {
        sql = QStringLiteral("SELECT id FROM klienci WHERE nie_ma_takiej = ?");
        params = {SECRET};
    } else if (cause == QLatin1String("read-only")) {
        QVERIFY(db.query(on_server() ? QStringLiteral("SET default_transaction_read_only = on")
                                     : QStringLiteral("PRAGMA query_only = ON"))
                    .ok);
    } else if (cause == QLatin1String("locked")) {
        // Another program's change, not yet committed, holds the lock.
        other = std::make_unique<baza>(ProgressCallback{}, options);
        QVERIFY(other
                    ->query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, "
                                           "email, plec) VALUES ('Ola', 'Inna', '0000-00-00', '', '', '', 2)"))
                    .ok);
        QVERIFY(other->conn.in_transaction());
        if (on_server()) {
            QVERIFY(other->query(QStringLiteral("LOCK TABLE klienci IN EXCLUSIVE MODE")).ok);
            QVERIFY(db.query(QStringLiteral("SET lock_timeout = '200ms'")).ok);
        } else {
            sqlite3_busy_timeout(handle, 200);
        }
    } else if (cause == QLatin1String("full")) {
        // As full as SQLite lets a database grow.
        QVERIFY(db.query(QStringLiteral("PRAGMA max_page_count = %1").arg(scalar(db, "PRAGMA page_count"))).ok);
        sql = QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (1, '2024-01-01', ?, '')");
        params = {SECRET.repeated(2000)};
    } else if (cause == QLatin1String("io")) {
        // The file may not grow: the disk refuses the write.
        limit = std::make_unique<test::FileSizeLimit>(QFileInfo(options.path).size());
        QVERIFY(limit->ok());
        sql = QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (1, '2024-01-01', ?, '')");
        params = {SECRET.repeated(2000)};
    } else if (cause == QLatin1String("corrupt")) {
        // The clients' pages overwritten by another program.
        for (int i = 0; i < 30; ++i)
            test::insert_client(db, QStringLiteral("Jan%1").arg(i), QStringLiteral("Nowak").repeated(40));
        const int root = scalar(db, "SELECT rootpage FROM sqlite_master WHERE name = 'klienci'");
        const int page_size = scalar(db, "PRAGMA page_size");
        QFile file(options.path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(qint64(root - 1) * page_size));
        file.write(QByteArray(page_size, '\x5a'));
        QVERIFY(file.seek(24));  // the file change counter: this connection reads the file anew
        file.write(QByteArray("\x7f\x7f\x7f\x7f", 4));
        file.close();
        sql = QStringLiteral("SELECT imie FROM klienci WHERE adres = ?");
        params = {SECRET};
    } else if (cause == QLatin1String("lost")) {
        const QString kill = QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                            "WHERE datname = '%1' AND application_name = 'orvenna'")
                                 .arg(options.store.name);
        QVERIFY(test::PgServer::instance().exec(options.store.name, kill));
    }

    // A change that fails only when it is written out fails at its commit,
    // which names the table the transaction changed.
    const bool stored = db.query(sql, params).ok && db.conn.commit();
    limit.reset();
    QVERIFY(!stored);
    QCOMPARE(reported.size(), 1);
    const DbFailure& f = reported.first();
    QVERIFY2(f.kind == kind, qPrintable(QStringLiteral("kind %1: %2").arg(int(f.kind)).arg(f.raw)));
    QCOMPARE(f.table, table);
    QCOMPARE(f.statement, cause == QLatin1String("io") ? QStringLiteral("COMMIT") : sql);
    QCOMPARE(f.server, on_server());
    QVERIFY(!f.raw.isEmpty());
    QVERIFY2(!f.raw.contains(QStringLiteral("TAJNE")), qPrintable(f.raw));
    QVERIFY(!db.conn.in_transaction());
    if (other)
        other->conn.rollback();
}

// A column missing from a table is found when the database opens and named
// there, table and column; the statements that meet it later are not
// reported again, one by one.
void TestDbFailures::missingColumnReportedOnceAtOpening()
{
    test::WorkDir dir(false);
    {
        baza db({}, small_options());
        QVERIFY(db.query(QStringLiteral("ALTER TABLE klienci DROP COLUMN email")).ok);
        QVERIFY(db.conn.commit());
        QVERIFY(db.schema_gaps().isEmpty());
    }
    baza db({}, small_options());
    QCOMPARE(db.schema_gaps().size(), 1);
    QCOMPARE(db.schema_gaps().first().table, QStringLiteral("klienci"));
    QCOMPARE(db.schema_gaps().first().column, QStringLiteral("email"));
    QList<DbFailure> reported;
    db.set_error_handler([&](const DbFailure& failure) { reported << failure; });

    Client c;
    c.imie = QStringLiteral("Jan");
    c.nazwisko = QStringLiteral("Nowak");
    QCOMPARE(write_client(db, c).outcome, ClientWrite::Failed);
    QVERIFY(!read_client(db, 1));
    QCOMPARE(write_client(db, c).outcome, ClientWrite::Failed);
    QVERIFY(reported.isEmpty());

    // Failures of any other kind, and of other tables, are still reported.
    db.query(QStringLiteral("INSERT INTO preparaty (nazwa) VALUES (?)"), {QVariant()});
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.first().kind, DbFailureKind::Constraint);
    db.query(QStringLiteral("SELECT brak FROM wizyty"));
    QCOMPARE(reported.size(), 2);
    QCOMPARE(reported.last().kind, DbFailureKind::Schema);
    QCOMPARE(reported.last().table, QStringLiteral("wizyty"));
    // The rest of the database works.
    QCOMPARE(Catalogue(db, QStringLiteral("lista_badan_polski")).search(QStringLiteral("ser")).size(), 1);
}

void TestDbFailures::missingOrEmptyCatalogueFilledAgain_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("table dropped") << "DROP TABLE lista_badan_polski";
    QTest::newRow("rows deleted") << "DELETE FROM lista_badan_polski";
}

// A catalogue table missing from an existing database, or emptied, is
// filled again from the seed at the next opening, once, with the clients,
// visits and preparations as they were and the other catalogue untouched.
void TestDbFailures::missingOrEmptyCatalogueFilledAgain()
{
    QFETCH(QString, damage);
    test::WorkDir dir(false);
    qint64 client = 0;
    {
        baza db({}, small_options());
        client = test::insert_client(db, QStringLiteral("Ewa"), QStringLiteral("Zielna"));
        test::insert_visit(db, client, QStringLiteral("2024-01-01"), QStringLiteral("Serce"), QStringLiteral("woda"));
        QVERIFY(db.query(QStringLiteral("UPDATE lista_badan_english SET nazwa = 'Changed'")).ok);
        QVERIFY(db.conn.commit());
        // A search before the damage: the folded values of the old rows exist.
        QCOMPARE(Catalogue(db, QStringLiteral("lista_badan_polski")).search(QStringLiteral("zast")).size(), 1);
        QVERIFY(db.query(damage).ok);
        QVERIFY(db.conn.commit());
    }
    QStringList progress;
    baza db([&](int, int, const QString& message) { progress << message; }, small_options());
    QCOMPARE(db.refilled_catalogues(), QStringList{"lista_badan_polski"});
    QVERIFY(progress.contains(QStringLiteral("Import danych: pl.json")));
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski"), 3);
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski WHERE nadrzedny = 0"), 2);
    Catalogue catalogue(db, QStringLiteral("lista_badan_polski"));
    QCOMPARE(catalogue.search(QStringLiteral("zast")).size(), 1);
    QCOMPARE(catalogue.path_of(catalogue.search(QStringLiteral("zast")).first()), (QStringList{"Serce", "Zastawka"}));
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_english WHERE nazwa = 'Changed'"), 1);
    QCOMPARE(read_client(db, client)->nazwisko, QStringLiteral("Zielna"));
    QCOMPARE(scalar(db, "SELECT count(*) FROM wizyty"), 1);
    QCOMPARE(scalar(db, "SELECT count(*) FROM preparaty"), 1);

    // Once: the next opening finds the catalogue whole.
    baza again({}, small_options());
    QVERIFY(again.refilled_catalogues().isEmpty());
    QCOMPARE(scalar(again, "SELECT count(*) FROM lista_badan_polski"), 3);
}

QTEST_GUILESS_MAIN(TestDbFailures)
#include "tst_db_failures.moc"
