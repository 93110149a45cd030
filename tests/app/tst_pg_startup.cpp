// Start-up with the records on a PostgreSQL server named in data/setup.json:
// a working server, and the boxes when it cannot be reached or refuses us.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QStackedWidget>

#include "app/index.h"
#include "common/pg_server.h"
#include "common/testutil.h"
#include "common/window_parts.h"
#include "screens/examination/ekran_glowny.h"
#include "core/config.h"

using namespace orvenna;
namespace win = orvenna::test::win;
using MainWindow = orvenna::index;

namespace {

// Writes the shipped configuration with the given "baza" member and
// interface language.
void write_setup(const test::WorkDir& dir, const nlohmann::ordered_json& baza_member,
                 const std::string& language = "polski")
{
    // Starts from the file already in the work folder, so members this helper does not touch keep
    // their values. "baza" is replaced whole, while in "jezyk" only "value" changes.
    ConfigMap setup = ConfigMap::parse(dir.read("data/setup.json").toStdString());
    setup["baza"] = baza_member;
    setup["jezyk"]["value"] = language;
    dir.write("data/setup.json", QByteArray::fromStdString(setup.dump()));
}

// Turns the options of a test database into the "baza" member. No password goes in: the program
// refuses one there, so tests hand it over through libpq's environment.
nlohmann::ordered_json member_for(const StoreOptions& o)
{
    nlohmann::ordered_json m = {
        {"driver", "postgres"}, {"host", o.host.toStdString()}, {"port", o.port}, {"name", o.name.toStdString()}};
    // An empty user leaves the key out altogether instead of writing an empty string.
    if (!o.user.isEmpty())
        m["user"] = o.user.toStdString();
    return m;
}

// Sets or clears an environment variable for the lifetime of the object.
class EnvVar {
public:
    // A null value unsets the variable, while an empty but non-null one sets it to an empty
    // string. The old state is read in the initialiser list, before the change. Only the pointer
    // to the name is kept, so it must outlive the object; a string literal does.
    EnvVar(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Runs also when a failed QCOMPARE or QVERIFY returns early from the test, so one failure does
    // not leak its environment into the next test.
    ~EnvVar()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    // Tells a variable that was unset from one set to an empty string, which old_ would not make
    // obvious.
    bool had_;
};

// Shows that a start did not fall back to local records. The paths are relative, so the answer
// depends on the current directory.
bool nothing_local()
{
    return !QFileInfo::exists("data/orvenna.db") && !QFileInfo::exists("data/backup");
}

}  // namespace

class TestPgStartup : public QObject {
    Q_OBJECT
private slots:
    void startsOnServer();
    void unreachableServer_data();
    void unreachableServer();
    void refusedOrMissing_data();
    void refusedOrMissing();
    void passwordInConfigurationRefused();
    void explicitSqlite();
    void rewriteKeepsStoreMember();
};

// The environment and setup.json must be ready before MainWindow is constructed, because the
// start-up result is read straight after construction.
void TestPgStartup::startsOnServer()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir;
    StoreOptions o = test::PgServer::instance().create_database();
    // The password comes from libpq's password file, as for every PostgreSQL tool.
    o.user = test::PgServer::password_role();
    // The fields are host, port, database, user and password. The three asterisks match any
    // server, port and database, so only the role has to fit.
    dir.write("pgpass", QStringLiteral("*:*:*:%1:%2\n").arg(o.user, test::PgServer::password()).toUtf8());
    // On Unix, libpq ignores a password file that group or others can access.
    QFile::setPermissions(dir.file("pgpass"), QFile::ReadOwner | QFile::WriteOwner);
    EnvVar passfile("PGPASSFILE", dir.file("pgpass").toUtf8());
    // PGPASSWORD takes precedence over the password file, so a value inherited from the shell
    // would bypass what is tested here.
    EnvVar password("PGPASSWORD", QByteArray());
    write_setup(dir, member_for(o));
    // Taken after write_setup, for the byte-for-byte comparison at the end: a normal start must
    // not rewrite the configuration.
    const QByteArray setup = dir.read("data/setup.json");

    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(test::on_server(*w.database()));
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.examination_view()));
    QVERIFY(nothing_local());
    // Asks the server by database name, not through the window. The exact count also catches a
    // list that was only partly loaded.
    QCOMPARE(test::PgServer::instance().scalar(o.name, "SELECT count(*) FROM lista_badan_polski").toInt(), 10988);
    QCOMPARE(dir.read("data/setup.json"), setup);
}

// The same failure in both languages: the box must follow "jezyk" even though the records could
// not be opened.
void TestPgStartup::unreachableServer_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("polski") << "polski"
                            << "serwer nie odpowiada";
    QTest::newRow("english") << "english"
                             << "the server does not answer";
}

// Needs no running server. The host is an absolute path, which libpq takes as a socket directory,
// and nothing creates "nowhere" in the work folder.
void TestPgStartup::unreachableServer()
{
    QFETCH(QString, language);
    QFETCH(QString, expected);
    test::WorkDir dir;
    // A socket directory where no server listens.
    write_setup(dir, {{"driver", "postgres"}, {"host", dir.file("nowhere").toStdString()}, {"name", "orvenna"}},
                language.toStdString());
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 1);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QVERIFY2(boxes.last().text.contains(dir.file("nowhere")), qPrintable(boxes.last().text));
    QVERIFY2(boxes.last().text.contains(expected), qPrintable(boxes.last().text));
    QVERIFY(!boxes.last().details.isEmpty());  // libpq's own words
    QVERIFY(nothing_local());
}

void TestPgStartup::refusedOrMissing_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("missingDatabase");
    QTest::addColumn<QString>("expected");
    // This role has to give a password, so both a wrong and an absent one are refused. The last
    // row logs in as the superuser, leaving the database name as the only thing wrong.
    const QString pw = test::PgServer::password_role();
    QTest::newRow("wrong password") << pw << QByteArray("Zle-Haslo-123") << false << "odmówił dostępu";
    QTest::newRow("no password") << pw << QByteArray() << false << "odmówił dostępu";
    QTest::newRow("unknown user") << "nikt_taki" << QByteArray() << false << "odmówił dostępu";
    QTest::newRow("missing database") << test::PgServer::superuser() << QByteArray() << true << "nie ma bazy danych";
}

void TestPgStartup::refusedOrMissing()
{
    QFETCH(QString, user);
    QFETCH(QByteArray, password);
    QFETCH(bool, missingDatabase);
    QFETCH(QString, expected);
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir;
    StoreOptions o = test::PgServer::instance().create_database();
    o.user = user;
    // Host and port still belong to the running server, so it answers and the failure comes from
    // the name alone.
    if (missingDatabase)
        o.name = QStringLiteral("nie_ma_takiej");
    EnvVar env("PGPASSWORD", password);
    // Names a file that is not created, which keeps libpq from finding a password in the user's
    // default password file.
    EnvVar passfile("PGPASSFILE", dir.file("no-pgpass").toUtf8());
    write_setup(dir, member_for(o));
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 1);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QVERIFY2(boxes.last().text.contains(expected), qPrintable(boxes.last().text));
    QVERIFY(boxes.last().text.contains(o.server_label()));
    // Every string contains the empty string, so without this guard the rows with no password
    // would fail.
    if (!password.isEmpty()) {
        QVERIFY(!boxes.last().text.contains(QString::fromUtf8(password)));
        QVERIFY(!boxes.last().details.contains(QString::fromUtf8(password)));
    }
    QVERIFY(nothing_local());
}

// The box has to name the offending member without repeating its value, in the text or in the
// details.
void TestPgStartup::passwordInConfigurationRefused()
{
    test::WorkDir dir;
    write_setup(dir, {{"driver", "postgres"}, {"host", "localhost"}, {"name", "orvenna"}, {"password", "tajne-77"}});
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 1);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QVERIFY(boxes.last().text.contains("password"));
    QVERIFY(!boxes.last().text.contains("tajne-77"));
    QVERIFY(!boxes.last().details.contains("tajne-77"));
    QVERIFY(nothing_local());
}

// The counterpart of nothing_local(): with this driver the local database file must appear.
void TestPgStartup::explicitSqlite()
{
    test::WorkDir dir;
    write_setup(dir, {{"driver", "sqlite"}});
    test::BoxAnswers boxes;
    MainWindow w;
    QCOMPARE(w.startup_exit_code(), 0);
    QVERIFY(!test::on_server(*w.database()));
    QVERIFY(QFileInfo::exists("data/orvenna.db"));
}

// Calls rewrite_config directly, with no window or server, then reads the result back as store
// options.
void TestPgStartup::rewriteKeepsStoreMember()
{
    test::WorkDir dir;
    const nlohmann::ordered_json member = {{"driver", "postgres"}, {"host", "/run/postgresql"}, {"port", 5433},
                                           {"name", "gabinet"},    {"user", "recepcja"},        {"sslmode", "require"}};
    write_setup(dir, member);
    ConfigMap setup = ConfigMap::parse(dir.read("data/setup.json").toStdString());
    QCOMPARE(rewrite_config(setup, QStringLiteral("english"), QStringLiteral("orvenna"), SETUP_PATH),
             RewriteResult::Written);
    const ConfigMap written = ConfigMap::parse(dir.read("data/setup.json").toStdString());
    QCOMPARE(QString::fromStdString(written["jezyk"]["value"].get<std::string>()), QString("english"));
    // Compares the whole member, so a dropped key fails, and so would a port turned from 5433 into
    // "5433".
    QVERIFY(written["baza"] == member);
    StoreOptions o;
    QVERIFY(read_store_options(written, o, nullptr));
    QVERIFY(o.is_postgres());
    // Host, port and name make up the label; the user is not part of it and is checked separately.
    QCOMPARE(o.server_label(), QString("/run/postgresql:5433/gabinet"));
    QCOMPARE(o.user, QString("recepcja"));
    QVERIFY(o.connect_options().contains("sslmode=require"));
}

QTEST_MAIN(TestPgStartup)
#include "tst_pg_startup.moc"
