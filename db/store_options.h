#pragma once
// Where the records live: the SQLite file data/orvenna.db (the default), or a
// PostgreSQL server shared by several rooms, chosen by the optional member
// "baza" of data/setup.json:
//
//   "baza": {"driver": "postgres", "host": "db.local", "port": 5432,
//            "name": "orvenna", "user": "gabinet", "sslmode": "prefer"}
//
// host may be a Unix socket directory; port, user and sslmode are optional
// and then take libpq's defaults. A password is never read from the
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
    QString sslmode;  // empty: libpq's default

    bool is_postgres() const { return driver == Driver::Postgres; }
    // The server as named in messages: "host:port/name" without anything secret.
    QString server_label() const;
    // libpq connection options passed beside host, port, name and user.
    QString connect_options() const;
};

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
    Other,
};
ConnectFailure classify_connect_error(const QString& message);

// A message with the password of the environment (PGPASSWORD) masked, should
// any text ever carry it.
QString without_secrets(QString message);

}  // namespace orvenna
