// Encrypted connections to a PostgreSQL server across a network: a server of
// the suite's own on 127.0.0.1 with ssl = on and a certificate for the name
// "orvenna-pg.test" issued by a test CA made with openssl. The name reaches
// 127.0.0.1 through PGHOSTADDR, so it counts as a host across a network.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <memory>

#include "app/index.h"
#include "common/testutil.h"
#include "core/config.h"
#include "db/pg_schema.h"
#include "db/pg_session.h"
#include "db/store_options.h"
#include "tools/pg_server/local_pg_server.h"

using namespace orvenna;
using MainWindow = orvenna::index;

namespace {

// The server is created under this name and the rows that should connect use it, so certificate
// and connection agree. A row with another host reaches the same server but fails the name check.
const QString SERVER_NAME = QStringLiteral("orvenna-pg.test");

// Sets or clears an environment variable for the lifetime of the object.
class EnvVar {
public:
    // The initializer list reads the old value before the body changes the variable. had_ is kept
    // apart from old_ so that a variable once set to an empty value is restored as empty, not
    // unset.
    EnvVar(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        // A null QByteArray, as from QByteArray(), unsets the variable; an empty but non-null one
        // would set it to an empty string.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Two objects for the same variable have to end in reverse order of creation, or the later
    // one's saved value would win.
    ~EnvVar()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    // A copy would restore the variable a second time, at the end of its own life.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    QByteArray old_;
    bool had_;
};

std::unique_ptr<LocalPgServer> g_server;

// Runs as a post routine while the QCoreApplication is being destroyed, so the server is gone
// before static objects are torn down after main().
void stop_server()
{
    g_server.reset();
}

// Starts the server on the first call and hands the same one to all later calls. An object that
// failed to start is kept too, so there is no second attempt and REQUIRE_SSL_SERVER() reports its
// problem in each test.
LocalPgServer& server()
{
    if (!g_server) {
        g_server = std::make_unique<LocalPgServer>(SERVER_NAME);
        qAddPostRoutine(stop_server);
    }
    return *g_server;
}

// A macro, not a function, because QSKIP and QFAIL return from the function they stand in and
// would leave only a helper. The programs are looked for first, so server() is not called when
// there is nothing to start.
#define REQUIRE_SSL_SERVER()                                                                                           \
    do {                                                                                                               \
        if (LocalPgServer::programs_dir().isEmpty())                                                                   \
            QSKIP("PostgreSQL server programs (initdb, pg_ctl) not found: install the Debian package \"postgresql\""); \
        if (server().state() != LocalPgServer::State::Running)                                                         \
            QFAIL(qPrintable(server().problem()));                                                                     \
    } while (false)

// A connection the program would make to the test server, by name.
StoreOptions options_for(const QString& host, const QString& sslmode, const QString& rootcert)
{
    StoreOptions o;
    o.driver = StoreOptions::Driver::Postgres;
    o.host = host;
    // Asks server() for the port, which starts the server if nothing has done so yet; call this
    // after REQUIRE_SSL_SERVER().
    o.port = server().port();
    o.name = QStringLiteral("postgres");
    o.user = LocalPgServer::superuser();
    o.sslmode = sslmode;
    o.sslrootcert = rootcert;
    return o;
}

// The environment of one connection: the server's name reaches 127.0.0.1,
// and the home (where libpq's default root certificate lies) is the test's.
struct ConnectEnvironment {
    // With PGHOSTADDR libpq connects to that address but still checks the certificate against the
    // host name. The two SSL variables are cleared so that settings from the shell running the
    // tests cannot change which mode is used.
    explicit ConnectEnvironment(const QString& home)
        : hostaddr("PGHOSTADDR", "127.0.0.1")
        , home_var("HOME", home.toUtf8())
        , rootcert("PGSSLROOTCERT", QByteArray())
        , sslmode("PGSSLMODE", QByteArray())
    {
    }
    EnvVar hostaddr;
    EnvVar home_var;
    EnvVar rootcert;
    EnvVar sslmode;
};

// The defaults describe a refused connection: the last three fields are filled in only when ok is
// true, and error tells the reason otherwise.
struct Connected {
    bool ok = false;
    QString error;
    QString libpq_sslmode;  // the sslmode libpq used
    bool ssl_in_use = false;  // PQsslInUse
    bool server_sees_ssl = false;  // pg_stat_ssl of the connection's server process
};

// Opens the connection through the program's own open_postgres(), then asks both ends whether it
// is encrypted: libpq for the client's view, pg_stat_ssl for the server's.
Connected connect_as_the_program(const StoreOptions& o)
{
    Connected result;
    const QString name = QStringLiteral("secure-server-test");
    {
        // The inner block ends the life of the database handle and the query before
        // removeDatabase(), which would otherwise find the connection still in use.
        QSqlDatabase db;
        result.ok = open_postgres(db, o, name, &result.error);
        if (result.ok) {
            pg_conn* handle = pg_handle(db);
            result.ssl_in_use = PQsslInUse(handle) == 1;
            // libpq allocates this array and ends it with an entry whose keyword is null. A null
            // result skips the loop, and the value is copied into a QString before the array is
            // freed.
            PQconninfoOption* options = PQconninfo(handle);
            for (PQconninfoOption* option = options; option && option->keyword; ++option) {
                if (qstrcmp(option->keyword, "sslmode") == 0 && option->val)
                    result.libpq_sslmode = QString::fromUtf8(option->val);
            }
            PQconninfoFree(options);
            QSqlQuery q(db);
            // pg_stat_ssl has a row for each server process, so the pid picks out this
            // connection's. A failed query or a missing row counts as not encrypted.
            result.server_sees_ssl = q.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"))
                && q.next() && q.value(0).toBool();
            db.close();
        }
    }
    // Done after a refused connection as well, so the fixed name is free for the next call.
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Turns the server's SSL back on when the test that turned it off ends.
struct SslBackOn {
    // A failed QVERIFY returns from the test at once, and the destructor still runs then. Without
    // it the shared server would stay without SSL for the tests that follow.
    ~SslBackOn()
    {
        if (QString error; !server().set_ssl(true, &error))
            qWarning("SSL could not be turned on again: %s", qPrintable(error));
    }
};

}  // namespace

class TestSecureServer : public QObject {
    Q_OBJECT
private slots:
    void connectsOnlyAsTheRuleSays_data();
    void connectsOnlyAsTheRuleSays();
    void refusedWhenTheServerOffersNoSsl();
    void startWarnsOfAConnectionInTheClear();
    void startRefusesACertificateThatDoesNotVerify();
};

void TestSecureServer::connectsOnlyAsTheRuleSays_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("sslmode");
    QTest::addColumn<QString>("ca");  // "test" (signed the server's), "other" (signed nothing), "none"
    QTest::addColumn<bool>("inHome");  // the CA as ~/.postgresql/root.crt instead of "sslrootcert"
    QTest::addColumn<QString>("libpqMode");  // the sslmode libpq used; empty: refused
    // A null string stands for a connection whose options name no sslmode. The rows using it
    // expect verify-full when a root certificate is given or lies in the home, and require when
    // there is none.
    const QString absent;
    QTest::newRow("no sslmode, sslrootcert the CA") << SERVER_NAME << absent << "test" << false << "verify-full";
    QTest::newRow("no sslmode, ~/.postgresql/root.crt the CA")
        << SERVER_NAME << absent << "test" << true << "verify-full";
    QTest::newRow("verify-full with the CA") << SERVER_NAME << "verify-full"
                                             << "test" << false << "verify-full";
    QTest::newRow("no sslmode, no root certificate") << SERVER_NAME << absent << "none" << false << "require";
    // The weaker mode is kept as asked, not raised. The server offers SSL here, so the connection
    // is encrypted all the same and passes the same checks as the stricter rows.
    QTest::newRow("prefer, said at start") << SERVER_NAME << "prefer"
                                           << "none" << false << "prefer";
    QTest::newRow("verify-full with a wrong CA") << SERVER_NAME << "verify-full"
                                                 << "other" << false << QString();
    QTest::newRow("no sslmode, sslrootcert a wrong CA") << SERVER_NAME << absent << "other" << false << QString();
    QTest::newRow("no sslmode, ~/.postgresql/root.crt a wrong CA")
        << SERVER_NAME << absent << "other" << true << QString();
    // The certificate names orvenna-pg.test, not this name.
    QTest::newRow("verify-full, another name") << "another-name.test"
                                               << "verify-full"
                                               << "test" << false << QString();
    // Asked for explicitly, verify-full must be refused without a root certificate, where the row
    // without an sslmode falls back to require.
    QTest::newRow("verify-full, no root certificate") << SERVER_NAME << "verify-full"
                                                      << "none" << false << QString();
}

void TestSecureServer::connectsOnlyAsTheRuleSays()
{
    QFETCH(QString, host);
    QFETCH(QString, sslmode);
    QFETCH(QString, ca);
    QFETCH(bool, inHome);
    QFETCH(QString, libpqMode);
    REQUIRE_SSL_SERVER();
    test::WorkDir dir(false);
    QVERIFY(QDir().mkpath(dir.file("home/.postgresql")));
    QString rootcert;
    if (ca != QLatin1String("none")) {
        const QString file = ca == QLatin1String("test") ? server().ca_file() : server().other_ca_file();
        // In the home case rootcert stays empty, so the certificate can be found only through
        // HOME, which ConnectEnvironment points at this directory.
        if (inHome)
            QVERIFY(QFile::copy(file, dir.file("home/.postgresql/root.crt")));
        else
            rootcert = file;
    }
    // Comes after REQUIRE_SSL_SERVER(), because PGHOSTADDR would also redirect the probes the
    // server makes while starting.
    ConnectEnvironment env(dir.file("home"));

    const Connected c = connect_as_the_program(options_for(host, sslmode, rootcert));
    if (libpqMode.isEmpty()) {
        QVERIFY2(!c.ok, "connected although the server's certificate does not verify");
        // Said plainly: the connection would not be safe.
        QCOMPARE(classify_connect_error(c.error), ConnectFailure::Insecure);
        return;
    }
    QVERIFY2(c.ok, qPrintable(c.error));
    QCOMPARE(c.libpq_sslmode, libpqMode);
    QVERIFY(c.ssl_in_use);
    QVERIFY(c.server_sees_ssl);
}

void TestSecureServer::refusedWhenTheServerOffersNoSsl()
{
    REQUIRE_SSL_SERVER();
    test::WorkDir dir(false);
    QVERIFY(QDir().mkpath(dir.file("home")));
    // Turned back on after the environment below is gone: the server's own
    // probes go through its socket, which PGHOSTADDR would override.
    SslBackOn back_on;
    QString error;
    QVERIFY2(server().set_ssl(false, &error), qPrintable(error));
    ConnectEnvironment env(dir.file("home"));
    // "prefer" is left out, since libpq then goes on without encryption when the server offers
    // none. The right CA is given throughout, so the missing SSL is the one cause of refusal.
    for (const QString& mode : {QString(), QStringLiteral("require"), QStringLiteral("verify-full")}) {
        const Connected c = connect_as_the_program(options_for(SERVER_NAME, mode, server().ca_file()));
        QVERIFY2(!c.ok, qPrintable(mode));
        QVERIFY2(c.error.contains(QLatin1String("SSL")), qPrintable(c.error));
        QCOMPARE(classify_connect_error(c.error), ConnectFailure::Insecure);
    }
}

namespace {

// Replaces just the "baza" section of the existing setup and keeps the rest. It has to run before
// the main window is constructed, since the window starts up from there.
void write_setup(const test::WorkDir& dir, const StoreOptions& o)
{
    ConfigMap setup = ConfigMap::parse(dir.read("data/setup.json").toStdString());
    setup["baza"] = {{"driver", "postgres"},
                     {"host", o.host.toStdString()},
                     {"port", o.port},
                     {"name", o.name.toStdString()},
                     {"user", o.user.toStdString()}};
    // Empty values are left out of the file, so the program meets a setup in which the key does
    // not occur.
    if (!o.sslmode.isEmpty())
        setup["baza"]["sslmode"] = o.sslmode.toStdString();
    if (!o.sslrootcert.isEmpty())
        setup["baza"]["sslrootcert"] = o.sslrootcert.toStdString();
    dir.write("data/setup.json", QByteArray::fromStdString(setup.dump()));
}

}  // namespace

void TestSecureServer::startWarnsOfAConnectionInTheClear()
{
    REQUIRE_SSL_SERVER();
    test::WorkDir dir;
    // Created before PGHOSTADDR is set, as the server's own statements go through its socket. The
    // name is in lower case because PostgreSQL folds unquoted names, and it must equal o.name
    // below.
    QVERIFY(server().exec(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE in_the_clear")));
    StoreOptions o = options_for(SERVER_NAME, QStringLiteral("prefer"), QString());
    o.name = QStringLiteral("in_the_clear");
    write_setup(dir, o);
    ConnectEnvironment env(dir.file("home"));

    // Must exist before the window, whose startup already shows the box that is counted below.
    test::BoxAnswers boxes;
    MainWindow w;
    // It starts, and says once what is wrong and what to write instead.
    QCOMPARE(w.startup_exit_code(), 0);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    QVERIFY2(boxes.last().text.contains(QStringLiteral("nie jest chronione")), qPrintable(boxes.last().text));
    QVERIFY(boxes.last().text.contains(o.server_label()));
    QVERIFY(boxes.last().text.contains(QStringLiteral("\"sslmode\": \"prefer\"")));
    QVERIFY(boxes.last().text.contains(QStringLiteral("\"verify-full\"")));
}

void TestSecureServer::startRefusesACertificateThatDoesNotVerify()
{
    REQUIRE_SSL_SERVER();
    test::WorkDir dir;
    // No sslmode is written, so the refusal comes from the rule that a given root certificate
    // means full verification.
    write_setup(dir, options_for(SERVER_NAME, QString(), server().other_ca_file()));
    ConnectEnvironment env(dir.file("home"));

    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 1);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QVERIFY2(boxes.last().text.contains(QStringLiteral("nie byłoby bezpieczne")), qPrintable(boxes.last().text));
    QVERIFY2(boxes.last().details.contains(QStringLiteral("certificate")), qPrintable(boxes.last().details));
    // A refused server must not lead to a local database file being created in its place.
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/orvenna.db")));
}

// Q_OBJECT is used in a .cpp file, so the generated moc code has to be included below the class.
QTEST_MAIN(TestSecureServer)
#include "tst_secure_server.moc"
