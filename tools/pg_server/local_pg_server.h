#pragma once
// A PostgreSQL server of this program's own, for the tests and the benchmark:
// initdb into a temporary directory, pg_ctl start on a Unix socket in that
// directory (no TCP port is opened), stopped and removed when the object goes.
// With a host name it also listens on 127.0.0.1 with ssl = on, its
// certificate issued for that name by a test CA made with openssl; only
// encrypted TCP connections are let in (hostssl).
// Run as root (as on CI), the server runs as the unprivileged user "postgres"
// or "nobody", since initdb and postgres refuse to run as root.
//
// The programs are Debian's newest /usr/lib/postgresql/<n>/bin, else those on
// the PATH; ORVENNA_PG_BINDIR names others (or, pointing nowhere, none).
//
// A server can also outlive the program that started it (Lasting: the test
// run's one server, started before the suites and stopped after them), and
// other programs then use it through the file it was saved to (Attached):
// they make their databases from its template and drop them when they end.

#include <QString>
#include <QVariant>

#include "db/store_options.h"

namespace orvenna {

class LocalPgServer {
public:
    enum class State { Missing, Failed, Running };

    // Starts the server; state() tells whether it runs. Needs the application object.
    LocalPgServer();
    // The same, also listening on 127.0.0.1:port() with SSL for ssl_host_name.
    explicit LocalPgServer(const QString& ssl_host_name);

    // Started, and left running when this object goes: until stop_saved()
    // on state_file or, should that never come, until the process
    // watched_pid ends. save() tells other programs where it is.
    struct Lasting {
        QString state_file;
        qint64 watched_pid = 0;
    };
    explicit LocalPgServer(const Lasting& lasting);
    // A server that a Lasting one saved to state_file; state() Failed with
    // the reason when it is not there.
    struct Attached {
        QString state_file;
    };
    explicit LocalPgServer(const Attached& attached);
    ~LocalPgServer();
    LocalPgServer(const LocalPgServer&) = delete;
    LocalPgServer& operator=(const LocalPgServer&) = delete;

    // The directory of initdb and pg_ctl; empty when they are not installed.
    static QString programs_dir();

    State state() const { return state_; }
    // Why the server is not running (Missing or Failed).
    const QString& problem() const { return problem_; }

    const QString& socket_dir() const { return socket_dir_; }
    int port() const { return port_; }
    // The server's own log (auto_explain writes its plans there).
    QString log_file() const;
    static QString superuser() { return QStringLiteral("orvenna_test"); }
    // A role whose logins must give the password "sekret-Haslo-7" (no trust).
    static QString password_role() { return QStringLiteral("orvenna_pw"); }
    static QString password() { return QStringLiteral("sekret-Haslo-7"); }

    // The test CA that signed the server's certificate, and one that signed nothing.
    QString ca_file() const;
    QString other_ca_file() const;
    // Turns the server's SSL off or on again (ALTER SYSTEM, reload) and
    // returns once new connections see it.
    bool set_ssl(bool on, QString* error = nullptr);

    // Options of a new, empty database on the server, for the superuser: made
    // from the template when one is set. An attached server's databases are
    // named for this process and dropped when the object goes.
    StoreOptions create_database();
    // New databases are made from `name` (a database no one is connected to).
    void set_template(const QString& name) { template_ = name; }
    // Writes where a Lasting server is (and its template) for Attached ones.
    bool save(QString* error) const;
    // Stops the server saved to state_file and removes its directory.
    static bool stop_saved(const QString& state_file, QString* error);
    // Runs one statement in the named database as the superuser; false with the error.
    bool exec(const QString& database, const QString& sql, QString* error = nullptr);
    // The first column of the first row of a statement run as the superuser.
    QVariant scalar(const QString& database, const QString& sql);

private:
    void start(qint64 watched_pid);
    bool run(const QStringList& command, QString* output);
    bool make_certificates(QString* output);

    State state_ = State::Missing;
    QString problem_;
    QString bin_dir_;
    QString root_;
    QString socket_dir_;
    QString run_as_;
    int port_ = 0;
    QString ssl_host_;
    int databases_ = 0;
    int file_copy_ = -1;  // whether CREATE DATABASE takes STRATEGY FILE_COPY; -1 not asked yet
    QString template_;
    QString state_file_;  // set for a Lasting server
    bool attached_ = false;  // someone else's server: left running
    QStringList made_;  // an attached server's databases of this process
};

}  // namespace orvenna
