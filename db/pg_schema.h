#pragma once
// The same records on a PostgreSQL server: the schema in PostgreSQL's types
// (made from db/schema.h), and the few places where a statement written for
// SQLite reads differently.
//
// - Ids are identity columns that never give an id twice, like AUTOINCREMENT.
// - Every text column sorts and compares by its bytes (COLLATE "C"), as
//   SQLite's BINARY does, whatever the server's locale.
// - Dates stay text (YYYY-MM-DD; "0000-00-00" for an unknown birth date, which
//   a PostgreSQL date would refuse).
// - LIKE is ASCII case-insensitive without an escape character, as in SQLite;
//   x COLLATE NOCASE orders by x with A-Z folded to a-z, as in SQLite.
// - An INSERT returns the new row's id.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "db/store_options.h"

namespace orvenna {

// Taken inside the setup transaction: two rooms starting at once for the
// first time wait for each other, and the second finds the work done.
QString pg_setup_lock_statement();

// A statement written for SQLite as PostgreSQL runs it.
QString pg_statement(const QString& sql);

// False for statements the server cannot prepare (CREATE, ALTER, DROP, ...).
bool pg_preparable(const QString& sql);

// True for an INSERT that pg_statement() gave a RETURNING id.
bool pg_returns_id(const QString& sql);

// Settings of each new or reopened connection.
void pg_prepare_session(QSqlDatabase& db);

// Adds and opens a QPSQL connection. On failure the connection is removed
// again and `error` holds libpq's reason (which never contains a password).
bool open_postgres(QSqlDatabase& db, const StoreOptions& store, const QString& connection_name, QString* error);

}  // namespace orvenna
