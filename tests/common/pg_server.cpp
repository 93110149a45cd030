/*
 * Decides which store a suite runs on and hands out databases of the one PostgreSQL server the
 * program uses. instance() attaches to or starts that server on first use, and the application
 * object's end deletes it. database_for() and options_for_store() both create databases on it, but
 * only the first remembers them.
 */
#include "common/pg_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

#include "common/db_fixtures.h"
#include "core/config.h"

namespace orvenna::test {

namespace {

PgServer* g_server = nullptr;

void stop_server_at_exit()
{
    delete g_server;
    g_server = nullptr;
}

// A suite run on PostgreSQL without the server programs is skipped as a
// whole (exit code 77, which CMake registers as a skip), before any test runs.
const bool g_checked_at_start = [] {
    if (qgetenv("ORVENNA_TEST_STORE") == "postgres" && LocalPgServer::programs_dir().isEmpty()) {
        std::fprintf(stderr,
                     "SKIP: PostgreSQL server programs (initdb, pg_ctl) not found: install the Debian "
                     "package \"postgresql\" to run this suite against PostgreSQL\n");
        // This runs during static initialisation, before main(); _Exit() leaves at once, without
        // destructors or exit handlers.
        std::_Exit(77);
    }
    return true;
}();

}  // namespace

QString suite_store()
{
    return qgetenv("ORVENNA_TEST_STORE") == "postgres" ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

PgServer& PgServer::instance()
{
    if (!g_server) {
        const QString saved = qEnvironmentVariable("ORVENNA_TEST_PG_SERVER");
        // A variable that names a file not there counts as unset, and the program starts a server
        // of its own.
        g_server = !saved.isEmpty() && QFile::exists(saved) ? new PgServer(Attached{saved}) : new PgServer();
        // Stopped while the application object still exists, so QProcess works.
        qAddPostRoutine(stop_server_at_exit);
    }
    return *g_server;
}

StoreOptions PgServer::database_for(const QString& working_directory)
{
    // The key is the path's text, so two spellings of one directory would get two databases.
    auto it = by_directory_.find(working_directory);
    if (it == by_directory_.end())
        it = by_directory_.insert(working_directory, create_database());
    return *it;
}

baza::Options options_for_store(const QString& store, baza::Options base)
{
    // Two calls with "postgres" give two separate databases; any other name returns base
    // unchanged.
    if (store == QLatin1String("postgres"))
        base.store = PgServer::instance().create_database();
    return base;
}

void add_store_rows()
{
    QTest::addColumn<QString>("store");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

void point_setup_at(const WorkDir& dir, const StoreOptions& target)
{
    // Parsed and written back so that the file's other members survive; "baza" is replaced as a
    // whole.
    ConfigMap setup = ConfigMap::parse(dir.read("data/setup.json").toStdString());
    setup["baza"] = {{"driver", "postgres"},
                     {"host", target.host.toStdString()},
                     {"port", target.port},
                     {"name", target.name.toStdString()},
                     {"user", target.user.toStdString()}};
    dir.write("data/setup.json", QByteArray::fromStdString(setup.dump()));
}

}  // namespace orvenna::test
