#pragma once
// The PostgreSQL server of one test program (tools/pg_server): the test run's
// one server when ORVENNA_TEST_PG_SERVER names the file it was saved to
// (tests/common/pg_test_server.cpp, a CTest fixture), else one started at the
// first use, stopped and removed when the program ends.
//
// Tests reach it through ORVENNA_REQUIRE_PG(), which skips with a clear
// message when the server programs are not installed, and fails when they
// are but the server does not start.

#include <QHash>
#include <QString>

#include "db/baza.h"
#include "db/store_options.h"
#include "tools/pg_server/local_pg_server.h"

namespace orvenna::test {

class WorkDir;

class PgServer : public LocalPgServer {
public:
    // The server of this test program, started at the first call.
    static PgServer& instance();

    // The database of a working directory: made at its first use, the same
    // database on later calls, as data/orvenna.db is for that directory.
    StoreOptions database_for(const QString& working_directory);

private:
    PgServer() = default;
    explicit PgServer(const Attached& attached) : LocalPgServer(attached) { }
    QHash<QString, StoreOptions> by_directory_;
};

// baza options for a store named in a test's data row: "sqlite" gives base as
// it is, "postgres" the same options on a new database of the test server.
baza::Options options_for_store(const QString& store, baza::Options base = {});

// Adds the column "store" and one row per store to a _data() function.
void add_store_rows();

// Names the server database target in the "baza" member of dir's
// data/setup.json, as a practice moving to the server would.
void point_setup_at(const WorkDir& dir, const StoreOptions& target);

}  // namespace orvenna::test

// Skips the running test (or data row) when the server programs are missing;
// fails it when they are installed but the server did not start.
#define ORVENNA_REQUIRE_PG()                                                                                           \
    do {                                                                                                               \
        auto& pg_server_ = orvenna::test::PgServer::instance();                                                        \
        if (pg_server_.state() == orvenna::test::PgServer::State::Missing)                                             \
            QSKIP(qPrintable(pg_server_.problem()));                                                                   \
        if (pg_server_.state() == orvenna::test::PgServer::State::Failed)                                              \
            QFAIL(qPrintable(pg_server_.problem()));                                                                   \
    } while (false)

// Options for the data row's store; skips like ORVENNA_REQUIRE_PG() for postgres.
#define ORVENNA_STORE_OPTIONS(var, store, base)                                                                        \
    baza::Options var = (base);                                                                                        \
    if ((store) == QLatin1String("postgres")) {                                                                        \
        ORVENNA_REQUIRE_PG();                                                                                          \
        var = orvenna::test::options_for_store((store), var);                                                          \
    }
