#pragma once
// A real PostgreSQL server for the tests of one test program: initdb into a
// temporary directory, pg_ctl start on a Unix socket in that directory (no
// TCP port is opened), stopped and removed when the program ends. Run as root
// (as on CI), the server runs as the unprivileged user "postgres" or "nobody",
// since initdb and postgres refuse to run as root.
//
// Tests reach it through ORVENNA_REQUIRE_PG(), which skips with a clear
// message when the server programs are not installed, and fails when they
// are but the server does not start.

#include <QHash>
#include <QString>
#include <QVariantList>

#include <memory>

#include "db/baza.h"
#include "db/store_options.h"

namespace orvenna::test {

class PgServer {
public:
    enum class State { Missing, Failed, Running };

    // The server of this test program, started at the first call.
    static PgServer& instance();

    State state() const { return state_; }
    // Why the server is not running (Missing or Failed).
    const QString& problem() const { return problem_; }

    const QString& socket_dir() const { return socket_dir_; }
    int port() const { return port_; }
    static QString superuser() { return QStringLiteral("orvenna_test"); }
    // A role whose logins must give the password "sekret-Haslo-7" (no trust).
    static QString password_role() { return QStringLiteral("orvenna_pw"); }
    static QString password() { return QStringLiteral("sekret-Haslo-7"); }

    // Options of a new, empty database on the server, for the superuser.
    StoreOptions create_database();
    // The database of a working directory: made at its first use, the same
    // database on later calls, as data/orvenna.db is for that directory.
    StoreOptions database_for(const QString& working_directory);
    // Runs one statement in the named database as the superuser; false with the error.
    bool exec(const QString& database, const QString& sql, QString* error = nullptr);
    // The first column of the first row of a statement run as the superuser.
    QVariant scalar(const QString& database, const QString& sql);

    ~PgServer();

private:
    PgServer();
    void start();
    bool run(const QStringList& command, QString* output);

    State state_ = State::Missing;
    QString problem_;
    QString bin_dir_;
    QString root_;
    QString socket_dir_;
    QString run_as_;
    int port_ = 0;
    int databases_ = 0;
    QHash<QString, StoreOptions> by_directory_;
};

// baza options for a store named in a test's data row: "sqlite" gives base as
// it is, "postgres" the same options on a new database of the test server.
baza::Options options_for_store(const QString& store, baza::Options base = {});

// Adds the column "store" and one row per store to a _data() function.
void add_store_rows();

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
