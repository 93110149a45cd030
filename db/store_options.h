#pragma once
// Where the records live: the SQLite file data/orvenna.db (the default), or a
// PostgreSQL server shared by several rooms, chosen by the optional member
// "baza" of data/setup.json:
//
//   "baza": {"driver": "postgres", "host": "db.local", "port": 5432,
//            "name": "orvenna", "user": "gabinet", "sslmode": "verify-full",
//            "sslrootcert": "/etc/orvenna/root.crt"}
//
// host may be a Unix socket directory; port, user, sslmode and sslrootcert
// are optional. Client records never cross a network in the clear unless the
// configuration says so: see ssl_choice() below. A password is never read from the
// configuration: libpq's own password file and environment (PGPASSFILE,
// PGPASSWORD, PGSERVICE) supply it, as for every PostgreSQL tool.

#include <QString>

#include <nlohmann/json.hpp>

namespace orvenna {

struct StoreOptions {
    enum class Driver { Sqlite, Postgres };
    Driver driver = Driver::Sqlite;
    QString host;  // empty: libpq's default
    int port = 0;  // 0: libpq's default
    QString name;
    QString user;  // empty: libpq's default
    QString sslmode;  // empty: chosen by ssl_choice()
    QString sslrootcert;  // the root certificate that signs the server's; empty: libpq's default

    bool is_postgres() const { return driver == Driver::Postgres; }
    // The server as named in messages: "host:port/name" without anything secret.
    QString server_label() const;
    // libpq connection options passed beside host, port, name and user,
    // with the sslmode and root certificate ssl_choice() gives.
    QString connect_options() const;
};

// True for a host that is no network hop away: empty (libpq's default, the
// Unix socket, unless PGHOST names a host), a Unix socket directory, or a
// loopback address (localhost, 127.0.0.0/8, ::1). A list of hosts is local
// only when each of them is.
bool is_local_host(const QString& host);

// libpq's default root certificate, ~/.postgresql/root.crt.
QString default_root_cert();

// The encryption asked of libpq for a connection.
struct SslChoice {
    QString sslmode;  // empty: libpq's default
    QString sslrootcert;  // empty: libpq's default
    // The configuration asks for disable, allow or prefer to a host across a
    // network: the program starts, and says once that the records are not
    // protected on their way.
    bool in_the_clear = false;
};

// Over a network with no sslmode given: verify-full when a root certificate
// is configured ("sslrootcert", PGSSLROOTCERT, or a file at root_cert_file,
// libpq's default), otherwise require. A given sslmode is used as it is. A
// local host (is_local_host) keeps libpq's defaults.
SslChoice ssl_choice(const StoreOptions& options, const QString& root_cert_file = default_root_cert());

// Reads the member "baza" of the configuration. Without it, or with driver
// "sqlite", the SQLite file. False with a reason in `error` when the member is
// malformed: an unknown driver, a missing database name, a port outside
// 1..65535, an sslmode libpq does not know, or a password in the file.
bool read_store_options(const nlohmann::ordered_json& setup_list, StoreOptions& out, QString* error);

// Why a connection to the server could not be made, as far as libpq's message tells.
enum class ConnectFailure {
    Unreachable,  // no server answers at that address
    Access,  // wrong password, unknown user, or access refused by the server
    MissingDatabase,  // the server has no database of that name
    Insecure,  // no encrypted connection that the sslmode accepts: no SSL, or a certificate that does not verify
    Other,
};
ConnectFailure classify_connect_error(const QString& message);

// A message with the password of the environment (PGPASSWORD) masked, should
// any text ever carry it.
QString without_secrets(QString message);

}  // namespace orvenna
