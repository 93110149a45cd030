// The records on a PostgreSQL server: the test server itself, the schema and
// first start, matching and ordering as on SQLite, failures, and two rooms on
// one server.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <thread>

#include "common/pg_server.h"
#include "common/db_fixtures.h"
#include "db/baza.h"
#include "db/client_record.h"
#include "db/pg_fold.h"
#include "db/pg_schema.h"
#include "db/store_options.h"
#include "db/visit_record.h"
#include "db/visit_stamp.h"

using namespace orvenna;

using test::column;
using test::scalar;

namespace {

// Both counts matter to the tests below: the tree gives four rows in lista_badan_polski (A, its
// children A1 and A2, and B), and the two names give two rows in preparaty. A change here has to
// be carried into each check for 4 and 2.
baza::Options small_options()
{
    return test::small_catalogue(QByteArrayLiteral(R"([{"label": "A", "children": ["A1", "A2"]}, "B"])"),
                                 {QStringLiteral("P1"), QStringLiteral("P2")});
}

}  // namespace

// Qt Test runs each slot once, or once per row where a slot of the same name ending in _data
// exists. The slots that need the server begin with ORVENNA_REQUIRE_PG or take their options
// through ORVENNA_STORE_OPTIONS; the ones that only read settings or rewrite statement text run
// without it.
class TestPgStore : public QObject {
    Q_OBJECT
private slots:
    void serverRunsForTheSuite();
    void opensWithoutLocalFile();
    void schemaOnServer();
    void twoRoomsStartingAtOnceSeedOnce();
    void storeOptions_data();
    void storeOptions();
    void sslChoiceOverHostsAndSettings_data();
    void sslChoiceOverHostsAndSettings();
    void progressAndFailedFirstStart();
    void matchingAndOrderAsOnSqlite_data();
    void matchingAndOrderAsOnSqlite();
    void failedStatementRollsBackAndReports();
    void connectionLostReconnects();
    void twoRoomsShareVisits();
    void visitChangedSinceOpened_data();
    void visitChangedSinceOpened();
    void statementsAsTheServerRunsThem_data();
    void statementsAsTheServerRunsThem();
};

void TestPgStore::serverRunsForTheSuite()
{
    ORVENNA_REQUIRE_PG();
    auto& server = test::PgServer::instance();
    // PostgreSQL names its socket file after the port, so port 5432 would give .s.PGSQL.5432. The
    // port takes part in the name even though no TCP connection is made.
    QVERIFY(QFileInfo::exists(server.socket_dir() + QStringLiteral("/.s.PGSQL.%1").arg(server.port())));
    QCOMPARE(server.scalar(QStringLiteral("postgres"), QStringLiteral("SELECT 40 + 2")).toInt(), 42);
    // No TCP port is open.
    QCOMPARE(server.scalar(QStringLiteral("postgres"), QStringLiteral("SHOW listen_addresses")).toString(), QString());
}

void TestPgStore::opensWithoutLocalFile()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    const baza::Options o = test::options_for_store(QStringLiteral("postgres"), small_options());
    baza db({}, o);
    QVERIFY(test::on_server(db));
    // The path is relative, so it is looked for in the directory the test runs in at that moment.
    QVERIFY(!QFileInfo::exists(QStringLiteral("data")));
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski"), 4);
    QCOMPARE(scalar(db, "SELECT count(*) FROM preparaty"), 2);
}

void TestPgStore::schemaOnServer()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    const baza::Options o = test::options_for_store(QStringLiteral("postgres"), small_options());
    baza db({}, o);
    // The list is compared whole, so a table added to the schema has to be added here in its
    // alphabetical place. The folded search tables sit in the schema temp and are not counted.
    QCOMPARE(column(db,
                    "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                    "ORDER BY table_name"),
             (QStringList{"klienci", "lista_badan_english", "lista_badan_polski", "preparaty", "wizyty"}));
    // The idx prefix leaves out the indexes PostgreSQL makes by itself for primary keys, which end
    // in _pkey.
    QCOMPARE(
        column(db,
               "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() "
               "AND indexname LIKE 'idx%' ORDER BY indexname"),
        (QStringList{"idx_klienci_nazwisko_imie", "idx_lista_badan_english_nadrzedny", "idx_lista_badan_english_nazwa",
                     "idx_lista_badan_polski_nadrzedny", "idx_lista_badan_polski_nazwa", "idx_wizyty_klient"}));
    // Every id is an identity column, every text column sorts by bytes.
    QCOMPARE(scalar(db,
                    "SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                    "AND column_name = 'id' AND is_identity = 'YES'"),
             5);
    // This counts the columns that break the rule, so zero is the good result. IS DISTINCT FROM
    // also counts a column whose collation_name is NULL, which is how the server shows the default
    // collation; a plain <> would pass over it.
    QCOMPARE(scalar(db,
                    "SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                    "AND data_type = 'text' AND collation_name IS DISTINCT FROM 'C'"),
             0);
}

// Three threads open the same empty database together, and a fourth opening then counts the rows.
// A list seeded twice would show 8 rows instead of 4, so the exact counts prove that one room did
// the seeding and the others waited for it or found it done.
void TestPgStore::twoRoomsStartingAtOnceSeedOnce()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    const baza::Options o = test::options_for_store(QStringLiteral("postgres"), small_options());
    QStringList errors;
    std::mutex m;
    auto room = [&] {
        // An exception that leaves a thread's function ends the whole process, so a failed start
        // is caught here and kept as text. The lock is needed because all three threads append to
        // the same list.
        try {
            baza db({}, o);
        } catch (const DbError& e) {
            std::lock_guard<std::mutex> lock(m);
            errors << e.text;
        }
    };
    // All three are joined before the first check. QVERIFY2 returns from the function when it
    // fails, and destroying a thread that is not joined would end the process; the joins also make
    // it right to read errors without the lock.
    std::thread a(room), b(room), c(room);
    a.join();
    b.join();
    c.join();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    baza db({}, o);
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski"), 4);
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_english"), 1);
    QCOMPARE(scalar(db, "SELECT count(*) FROM preparaty"), 2);
}

// The last column has two uses: for a good postgres row it is the exact server label, for a
// refused row a word the error must contain, and for the sqlite rows it is not looked at.
void TestPgStore::storeOptions_data()
{
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QString>("label");  // server label, or a word of the error
    QTest::newRow("no member") << QByteArray("{}") << true << false << QString();
    QTest::newRow("sqlite") << QByteArray(R"({"baza": {"driver": "sqlite"}})") << true << false << QString();
    QTest::newRow("full") << QByteArray(R"({"baza": {"driver": "postgres", "host": "db.local", "port": 5433,
        "name": "gabinet", "user": "recepcja", "sslmode": "verify-full"}})")
                          << true << true << "db.local:5433/gabinet";
    // Without a host the label says localhost, and without a port it has no colon part, so the
    // label shows only a port that was configured.
    QTest::newRow("defaults") << QByteArray(R"({"baza": {"driver": "postgres", "name": "gabinet"}})") << true << true
                              << "localhost/gabinet";
    QTest::newRow("socket dir") << QByteArray(R"({"baza": {"driver": "postgres", "host": "/run/postgresql",
        "name": "g"}})") << true << true
                                << "/run/postgresql/g";
    QTest::newRow("unknown driver") << QByteArray(R"({"baza": {"driver": "mysql", "name": "g"}})") << false << false
                                    << "driver";
    QTest::newRow("no name") << QByteArray(R"({"baza": {"driver": "postgres"}})") << false << false << "name";
    // The port must be a JSON number: the text "5432" is refused although its value would be in
    // range. The next row is a number but lies above 65535, the highest port there is.
    QTest::newRow("port text") << QByteArray(R"({"baza": {"driver": "postgres", "name": "g", "port": "5432"}})")
                               << false << false << "port";
    QTest::newRow("port range") << QByteArray(R"({"baza": {"driver": "postgres", "name": "g", "port": 70000}})")
                                << false << false << "port";
    QTest::newRow("sslmode") << QByteArray(R"({"baza": {"driver": "postgres", "name": "g", "sslmode": "maybe"}})")
                             << false << false << "sslmode";
    QTest::newRow("password") << QByteArray(R"({"baza": {"driver": "postgres", "name": "g", "password": "x"}})")
                              << false << false << "password";
    QTest::newRow("not an object") << QByteArray(R"({"baza": "postgres"})") << false << false << "object";
}

void TestPgStore::storeOptions()
{
    QFETCH(QByteArray, setup);
    QFETCH(bool, ok);
    QFETCH(bool, postgres);
    QFETCH(QString, label);
    StoreOptions o;
    o.driver = StoreOptions::Driver::Postgres;  // must be reset
    QString error;
    QCOMPARE(read_store_options(nlohmann::ordered_json::parse(setup.toStdString()), o, &error), ok);
    // This is checked for refused setups too. Because the options start out as Postgres, a row
    // expecting false shows that the reader put the driver back even when it returned an error.
    QCOMPARE(o.is_postgres(), postgres);
    if (!ok)
        QVERIFY2(error.contains(label), qPrintable(error));
    else if (postgres)
        QCOMPARE(o.server_label(), label);
}

// Each row is one combination of host, configured sslmode and place of the root certificate. Two
// questions decide the result: whether the connection crosses a network, and whether the
// configuration names an sslmode. The certificate matters only when it crosses one and no sslmode
// is named.
void TestPgStore::sslChoiceOverHostsAndSettings_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("sslmode");
    QTest::addColumn<QString>("rootcert");  // "none", "member" ("sslrootcert"), "env" (PGSSLROOTCERT), "default"
    QTest::addColumn<QString>("expected");  // sslmode asked of libpq; empty: libpq's default
    QTest::addColumn<bool>("clear");
    const QString none = QStringLiteral("none");
    const QString member = QStringLiteral("member");
    const QString env = QStringLiteral("env");
    const QString def = QStringLiteral("default");
    const QString absent;
    // Nothing crosses a network: libpq's defaults, and what is asked is used.
    QTest::newRow("socket") << "/run/postgresql" << absent << def << QString() << false;
    QTest::newRow("socket disable") << "/run/postgresql"
                                    << "disable" << none << "disable" << false;
    QTest::newRow("libpq's default host") << QString() << absent << def << QString() << false;
    QTest::newRow("localhost") << "localhost" << absent << member << QString() << false;
    // The host is written in mixed case because host names are compared without regard to case.
    QTest::newRow("localhost prefer") << "LocalHost"
                                      << "prefer" << none << "prefer" << false;
    QTest::newRow("127.0.0.2") << "127.0.0.2" << absent << def << QString() << false;
    QTest::newRow("::1") << "::1" << absent << def << QString() << false;
    QTest::newRow("::1 disable") << "::1"
                                 << "disable" << none << "disable" << false;
    // Across a network, without an sslmode: verified when a root
    // certificate is there, else encrypted all the same.
    QTest::newRow("name, no root certificate") << "db.gabinet" << absent << none << "require" << false;
    QTest::newRow("name, sslrootcert") << "db.gabinet" << absent << member << "verify-full" << false;
    QTest::newRow("name, PGSSLROOTCERT") << "db.gabinet" << absent << env << "verify-full" << false;
    QTest::newRow("name, ~/.postgresql/root.crt") << "db.gabinet" << absent << def << "verify-full" << false;
    QTest::newRow("address, no root certificate") << "192.168.1.20" << absent << none << "require" << false;
    QTest::newRow("address, root certificate") << "192.168.1.20" << absent << def << "verify-full" << false;
    QTest::newRow("IPv6 address") << "2001:db8::5" << absent << none << "require" << false;
    QTest::newRow("127.1.0.1 beside a name") << "127.1.0.1,db.gabinet" << absent << none << "require" << false;
    QTest::newRow("128.0.0.1") << "128.0.0.1" << absent << none << "require" << false;
    // Across a network, what the configuration asks is used; the three that
    // may go unencrypted are said.
    QTest::newRow("name disable") << "db.gabinet"
                                  << "disable" << def << "disable" << true;
    QTest::newRow("name allow") << "db.gabinet"
                                << "allow" << none << "allow" << true;
    // A root certificate does not raise an sslmode that was asked for: prefer stays prefer and is
    // reported as possibly unencrypted.
    QTest::newRow("name prefer") << "db.gabinet"
                                 << "prefer" << member << "prefer" << true;
    QTest::newRow("address prefer") << "10.0.0.7"
                                    << "prefer" << none << "prefer" << true;
    QTest::newRow("name require") << "db.gabinet"
                                  << "require" << def << "require" << false;
    QTest::newRow("name verify-ca") << "db.gabinet"
                                    << "verify-ca" << member << "verify-ca" << false;
    QTest::newRow("name verify-full") << "db.gabinet"
                                      << "verify-full" << none << "verify-full" << false;
}

void TestPgStore::sslChoiceOverHostsAndSettings()
{
    QFETCH(QString, host);
    QFETCH(QString, sslmode);
    QFETCH(QString, rootcert);
    QFETCH(QString, expected);
    QFETCH(bool, clear);
    test::WorkDir dir(false);
    dir.write(QStringLiteral("home/.postgresql/root.crt"), "certificate");
    // The certificate file is written for every row, but only the "default" rows get its path. The
    // others get a path where the test writes nothing, so a verify-full among them must come from
    // sslrootcert or PGSSLROOTCERT.
    const QString default_file =
        dir.file(rootcert == QLatin1String("default") ? "home/.postgresql/root.crt" : "elsewhere/root.crt");
    // A variable that is not set comes back as a null QByteArray, one set to nothing as an empty
    // one. The restoring below relies on that difference.
    const QByteArray saved_host = qgetenv("PGHOST");
    const QByteArray saved_cert = qgetenv("PGSSLROOTCERT");
    // libpq falls back on PGHOST when no host is given, so a value from the shell that started the
    // tests could otherwise change what the row with the empty host means.
    qunsetenv("PGHOST");
    if (rootcert == QLatin1String("env"))
        qputenv("PGSSLROOTCERT", "/etc/orvenna/root.crt");
    else
        qunsetenv("PGSSLROOTCERT");

    StoreOptions o;
    o.driver = StoreOptions::Driver::Postgres;
    o.name = QStringLiteral("g");
    o.host = host;
    o.sslmode = sslmode;
    // The apostrophe in the path is there to show that the value comes back exactly as configured,
    // with no quoting added at this stage.
    if (rootcert == QLatin1String("member"))
        o.sslrootcert = QStringLiteral("/etc/orvenna/root's.crt");
    const SslChoice choice = ssl_choice(o, default_file);
    // The environment is put back before the first QCOMPARE, since a failing one returns at once
    // and would leave the changed variables to the rows after it. Writing a null value would leave
    // the variable set but empty, so those that were not set before are removed again.
    qputenv("PGHOST", saved_host);
    qputenv("PGSSLROOTCERT", saved_cert);
    if (saved_host.isNull())
        qunsetenv("PGHOST");
    if (saved_cert.isNull())
        qunsetenv("PGSSLROOTCERT");

    QCOMPARE(choice.sslmode, expected);
    QCOMPARE(choice.in_the_clear, clear);
    // The default root certificate that decided verify-full is named to
    // libpq outright; a configured one is passed on as it is.
    if (expected == QLatin1String("verify-full") && rootcert == QLatin1String("default"))
        QCOMPARE(choice.sslrootcert, default_file);
    else
        QCOMPARE(choice.sslrootcert, o.sslrootcert);
}

void TestPgStore::progressAndFailedFirstStart()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    baza::Options broken = test::options_for_store(QStringLiteral("postgres"), small_options());
    // The copy is taken before the loader is replaced, so both options name the same database. The
    // good start therefore works on exactly what the failed one left behind.
    baza::Options good = broken;
    // The English entry fails half-way: a label the NOT NULL column refuses.
    broken.seed_loader = [] {
        // The Polish list is valid and X comes before the bad label, so the start can have made
        // tables and rows by the time it fails. A failure at the very first row would prove less
        // about undoing the work.
        SeedDocument d = SeedDocument::parse(R"({"lista_badan_polski": [{"file_name": "pl.json", "tree": ["A"]}],
            "lista_badan_english": [{"file_name": "en.json", "tree": ["X", {"label": null}]}]})");
        return d;
    };
    QVERIFY_THROWS_EXCEPTION(DbError, baza({}, broken));
    // The question goes through the test server's own connection, as opening a baza would create
    // the tables. Zero tables means that the schema is undone together with the seeded rows.
    QCOMPARE(test::PgServer::instance()
                 .scalar(good.store.name, "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")
                 .toInt(),
             0);

    QList<int> reports;
    auto record = [&](int current, int, const QString&) { reports << current; };
    {
        baza db(record, good);
        // The whole sequence is compared, with its repeated 25 and the step back from 60 to 20.
        // The next start shows which step belongs to what: with only preparaty emptied, 20 is
        // reported again while 25 and 60 are not.
        QCOMPARE(reports, (QList<int>{5, 15, 25, 25, 60, 20, 100}));
        db.query("DELETE FROM preparaty");
        // Without the commit the deletion would not outlast this connection, and the next start
        // would find preparaty still filled.
        QVERIFY(db.conn.commit());
    }
    reports.clear();
    {
        baza db(record, good);
        QCOMPARE(reports, (QList<int>{5, 15, 20, 100}));
        QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski"), 4);
    }
    reports.clear();
    baza db(record, good);
    // With every table filled nothing is seeded, so only the steps common to all three starts
    // remain.
    QCOMPARE(reports, (QList<int>{5, 15, 100}));
}

void TestPgStore::matchingAndOrderAsOnSqlite_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QStringList>("expected");
    struct Case {
        const char* name;
        const char* sql;
        const char* param;
        QStringList expected;
    };
    const QString labels = QStringLiteral("SELECT nazwa FROM lista_badan_polski WHERE nazwa LIKE ? ORDER BY nazwa, id");
    // A null sql stands for the common label query, a null param for a statement with nothing to
    // bind. The backslash case tells the two readings of a pattern apart: as an escape, \_% would
    // find "_x"; as a plain character it asks for a label beginning with a backslash, and there is
    // none.
    const Case cases[] = {
        // Labels sort by their bytes: capitals before small letters, letters
        // with marks after both.
        {"byte order",
         "SELECT nazwa FROM lista_badan_polski ORDER BY nazwa, id",
         nullptr,
         {"ABC", "Zebra", "_x", "abc", "zebra", "ÓSMY", "Łąka", "łąka", "ŻUK"}},
        {"nocase order",
         "SELECT nazwa FROM lista_badan_polski ORDER BY nazwa COLLATE NOCASE, id",
         nullptr,
         {"_x", "abc", "ABC", "zebra", "Zebra", "ÓSMY", "Łąka", "łąka", "ŻUK"}},
        {"like folds ascii", nullptr, "%ab%", {"ABC", "abc"}},
        {"like keeps other letters", nullptr, "ł%", {"łąka"}},
        {"like underscore is any", nullptr, "_x", {"_x"}},
        {"like backslash is plain", nullptr, "\\_%", {}},
        {"like percent", nullptr, "%e%", {"Zebra", "zebra"}},
    };
    // Both stores get the same expected lists, so a difference between them fails under the name
    // of the store, for example "postgres: nocase order".
    for (const char* store : {"sqlite", "postgres"}) {
        for (const Case& c : cases) {
            QTest::addRow("%s: %s", store, c.name)
                << QString::fromLatin1(store) << (c.sql ? QString::fromUtf8(c.sql) : labels)
                << (c.param ? QString::fromUtf8(c.param) : QString()) << c.expected;
        }
    }
}

void TestPgStore::matchingAndOrderAsOnSqlite()
{
    QFETCH(QString, store);
    QFETCH(QString, sql);
    QFETCH(QString, param);
    QFETCH(QStringList, expected);
    test::WorkDir dir(false);
    // The order of the labels sets their ids, which break ties. "abc" stands before "ABC", so it
    // also comes first when case is ignored. "łąka" stands before "Łąka" yet is expected after it,
    // which shows that NOCASE folds ASCII letters only and these two are no tie.
    ORVENNA_STORE_OPTIONS(
        o, store, test::small_catalogue(R"(["zebra", "Zebra", "abc", "ABC", "łąka", "Łąka", "ŻUK", "ÓSMY", "_x"])"));
    baza db({}, o);
    QCOMPARE(column(db, sql, param.isNull() ? QVariantList{} : QVariantList{param}), expected);
}

void TestPgStore::failedStatementRollsBackAndReports()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    baza db({}, test::options_for_store(QStringLiteral("postgres"), small_options()));
    QStringList reported;
    db.set_error_handler([&](const DbFailure& failure) { reported << failure.raw; });
    // This insert is left uncommitted on purpose. The failure that follows must take it along, so
    // the count of 'kept out' is 0 although the statement itself succeeded.
    db.query("INSERT INTO preparaty (nazwa) VALUES (?)", {"kept out"});
    QVERIFY(db.cursor.ok);
    QVERIFY(!db.query("INSERT INTO preparaty (nazwa) VALUES (?)", {QVariant()}).ok);
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported.first().contains("not-null"), qPrintable(reported.first()));
    // PostgreSQL refuses further statements in a failed transaction until it is rolled back. Were
    // it still open here, the later insert of 'after' would fail as well.
    QVERIFY(!db.conn.in_transaction());
    QCOMPARE(scalar(db, "SELECT count(*) FROM preparaty WHERE nazwa = 'kept out'"), 0);
    db.query("SELECT nope FROM preparaty");
    QCOMPARE(reported.size(), 2);
    db.query("INSERT INTO preparaty (nazwa) VALUES (?)", {"after"});
    QVERIFY(db.conn.commit());
    QCOMPARE(scalar(db, "SELECT count(*) FROM preparaty WHERE nazwa = 'after'"), 1);
    QCOMPARE(reported.size(), 2);
}

void TestPgStore::connectionLostReconnects()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    const baza::Options o = test::options_for_store(QStringLiteral("postgres"), small_options());
    baza db({}, o);
    QStringList reported;
    db.set_error_handler([&](const DbFailure& failure) { reported << failure.raw; });
    QCOMPARE(column(db, "SELECT current_setting('plan_cache_mode')"), QStringList{"force_custom_plan"});
    // The filter on application_name ends the program's own connections to this database and
    // spares the one that sends the statement.
    const QString kill = QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                        "WHERE datname = '%1' AND application_name = 'orvenna'")
                             .arg(o.store.name);

    // A change under way when the server drops the connection is lost and
    // reported; the statement after it runs on a new connection.
    const qint64 kept = test::insert_client(db, "Anna", "Stała");
    QVERIFY(kept > 0);
    // Unlike the client before it, this row has no commit yet when the connection is ended, so it
    // is the one that must be gone afterwards.
    db.query("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
             "VALUES ('Jan', 'Utracony', '0000-00-00', '', '', '', 1)");
    QVERIFY(db.cursor.ok);
    QVERIFY(test::PgServer::instance().exec(o.store.name, kill));
    QVERIFY(!db.conn.commit());
    QCOMPARE(reported.size(), 1);
    QVERIFY(!db.conn.in_transaction());
    QCOMPARE(column(db, "SELECT nazwisko FROM klienci ORDER BY id"), QStringList{"Stała"});
    // The count stays at 1: the commit already reported the loss, and the statement that opens the
    // new connection reports nothing more.
    QCOMPARE(reported.size(), 1);

    // Lost between two statements: the first one after fails, the next works.
    QVERIFY(test::PgServer::instance().exec(o.store.name, kill));
    // No transaction is open this time, so the loss is first noticed by this statement. It fails
    // and is reported rather than being repeated unseen on a new connection.
    QVERIFY(!db.query("SELECT count(*) FROM klienci").ok);
    QCOMPARE(reported.size(), 2);
    QCOMPARE(scalar(db, "SELECT count(*) FROM klienci"), 1);
    QVERIFY(test::insert_client(db, "Ewa", "Nowa") > kept);
    QCOMPARE(reported.size(), 2);
    // The new connection, like the first, plans each search for the phrase at hand.
    QCOMPARE(column(db, "SELECT current_setting('plan_cache_mode')"), QStringList{"force_custom_plan"});
}

void TestPgStore::twoRoomsShareVisits()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    const baza::Options o = test::options_for_store(QStringLiteral("postgres"), small_options());
    baza room1({}, o);
    baza room2({}, o);
    const qint64 client = test::insert_client(room1, "Anna", "Kowalska");
    const VisitWriteResult saved =
        write_visit(room1, client, {"A", "B"}, "pić wodę", std::nullopt, QDate(2026, 12, 15));
    QCOMPARE(saved.outcome, VisitWrite::Inserted);

    // The visit is read over another connection with no commit called here, so write_visit must
    // have committed it itself.
    const ReadResult<StoredVisit> seen = read_visit(room2, saved.visit_id);
    QVERIFY(seen);
    QCOMPARE(seen->client_id, client);
    QCOMPARE(seen->findings, (QStringList{"A", "B"}));
    QCOMPARE(seen->recommendations, QString("pić wodę"));

    // Deleted in one room while open in the other: the other's save writes nothing.
    room1.query("DELETE FROM wizyty WHERE id = ?", {saved.visit_id});
    QVERIFY(room1.conn.commit());
    QCOMPARE(write_visit(room2, client, {"C"}, "", saved.visit_id, QDate(2026, 12, 15)).outcome, VisitWrite::Missing);
    // Ids taken in one room are never given again in the other.
    QVERIFY(write_visit(room2, client, {"C"}, "", std::nullopt, QDate(2026, 12, 15)).visit_id > saved.visit_id);
}

void TestPgStore::visitChangedSinceOpened_data()
{
    // These rows supply the "store" column that the test fetches, so it runs for each store listed
    // there.
    test::add_store_rows();
}

void TestPgStore::visitChangedSinceOpened()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, small_options());
    baza room1({}, o);
    baza room2({}, o);
    const qint64 client = test::insert_client(room1, "Anna", "Nowak");
    const qint64 id = write_visit(room1, client, {"A"}, "r", std::nullopt, QDate(2026, 1, 2)).visit_id;
    // Both reads are checked first because the line below uses the result of read_visit through ->
    // without a check.
    QVERIFY(read_visit(room1, id) && read_visit(room2, id));
    const VisitStamp opened2 = read_visit(room2, id)->stamp;
    // The stamp taken by room 2 is kept unchanged through the next steps, as a form left open
    // would keep it. Each call compares it with what is stored at that moment.
    QCOMPARE(visit_since_opened(room2, id, opened2), VisitSince::Unchanged);

    // Room 1 saves first; room 2, saving later, learns of it, and its save wins.
    QCOMPARE(write_visit(room1, client, {"A", "B"}, "r", id, QDate(2026, 1, 2)).outcome, VisitWrite::Updated);
    QCOMPARE(visit_since_opened(room2, id, opened2), VisitSince::Changed);
    // write_visit does not compare stamps: it replaces the findings, and the "B" saved by room 1
    // is lost. A caller that wants to warn the user has to ask visit_since_opened before saving.
    QCOMPARE(write_visit(room2, client, {"C"}, "r2", id, QDate(2026, 1, 2)).outcome, VisitWrite::Updated);
    QCOMPARE(read_visit(room1, id)->findings, QStringList{"C"});
    // A save with the recommendations alone changed counts too.
    const VisitStamp reopened = read_visit(room1, id)->stamp;
    // Findings and date are the same as in the save before; only "r2" becomes "r3".
    write_visit(room2, client, {"C"}, "r3", id, QDate(2026, 1, 2));
    QCOMPARE(visit_since_opened(room1, id, reopened), VisitSince::Changed);

    room2.query("DELETE FROM wizyty WHERE id = ?", {id});
    QVERIFY(room2.conn.commit());
    QCOMPARE(visit_since_opened(room1, id, reopened), VisitSince::Missing);
}

void TestPgStore::statementsAsTheServerRunsThem_data()
{
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("server");
    QTest::newRow("like") << "SELECT id FROM t WHERE a LIKE ? OR b NOT LIKE ?"
                          << "SELECT id FROM t WHERE a ILIKE ? ESCAPE '' OR b NOT ILIKE ? ESCAPE ''";
    // A pattern that brings its own ESCAPE keeps it, and no second one is added.
    QTest::newRow("like with escape") << "SELECT id FROM t WHERE a LIKE ? ESCAPE '!'"
                                      << "SELECT id FROM t WHERE a ILIKE ? ESCAPE '!'";
    // The name to the left of LIKE decides. A column ending in _fold, or a joined expression of
    // such columns, already holds folded text and keeps LIKE; nazwa becomes ILIKE, and so does
    // folder, which merely begins with the same letters. A pattern written into the statement,
    // like 'a%', is left as it is.
    QTest::newRow("like on folded values")
        << "SELECT id FROM t WHERE (f.nazwa_fold LIKE ? OR nazwa LIKE ?) AND (a_fold || ' ' || b_fold) LIKE ? "
           "AND folder LIKE ? AND x_fold LIKE 'a%'"
        << "SELECT id FROM t WHERE (f.nazwa_fold LIKE ? ESCAPE '' OR nazwa ILIKE ? ESCAPE '') AND "
           "(a_fold || ' ' || b_fold) LIKE ? ESCAPE '' AND folder ILIKE ? ESCAPE '' AND x_fold LIKE 'a%'";
    // The collation goes inside lower(), where "C" lowers ASCII letters only, as NOCASE does. The
    // table alias and the sort direction keep their places around it.
    QTest::newRow("nocase") << "SELECT id FROM t ORDER BY p.nazwa COLLATE NOCASE ASC, imie COLLATE NOCASE"
                            << "SELECT id FROM t ORDER BY lower(p.nazwa COLLATE \"C\") ASC, lower(imie COLLATE \"C\")";
    // SQLite accepts a condition after CROSS JOIN and uses the word to fix the join order.
    // PostgreSQL allows no USING or ON there, so the word is dropped and the condition kept.
    QTest::newRow("cross join using") << "SELECT id FROM temp.k_fold CROSS JOIN klienci USING (id)"
                                      << "SELECT id FROM temp.k_fold JOIN klienci USING (id)";
    QTest::newRow("cross join on") << "SELECT p.id FROM temp.t_fold f CROSS JOIN t p ON p.id = f.id"
                                   << "SELECT p.id FROM temp.t_fold f JOIN t p ON p.id = f.id";
    // RETURNING id hands back the id of the new row. An INSERT that takes its rows from a SELECT
    // may add many or none, so the next row expects it unchanged.
    QTest::newRow("insert") << "INSERT INTO t (a) VALUES (?)"
                            << "INSERT INTO t (a) VALUES (?) RETURNING id";
    QTest::newRow("insert select") << "INSERT INTO t (a) SELECT a FROM u"
                                   << "INSERT INTO t (a) SELECT a FROM u";
}

void TestPgStore::statementsAsTheServerRunsThem()
{
    QFETCH(QString, sqlite);
    QFETCH(QString, server);
    QCOMPARE(pg_statement(sqlite), server);
}

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPgStore)
#include "tst_pg_store.moc"
