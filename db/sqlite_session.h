#pragma once
// Statements on a SQLite connection through SQLite's own C API.
//
// Texts travel as UTF-8 both ways (core/stored_text.h), so every character
// comes back as it went in: Qt's SQLite driver hands texts over as UTF-16,
// where SQLite takes a leading U+FEFF or U+FFFE for a byte-order mark, and
// reads them back through a conversion that turns U+FFFE, U+FFFF and
// surrogates into U+FFFD. The connection itself is still opened and closed
// by Qt's driver; this works on its handle.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "db/statement_outcome.h"

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

namespace orvenna {

// Binds one value: NULL for an invalid QVariant, numbers as numbers, bytes
// as a blob, anything else as its text made storable. False when SQLite refused.
bool sqlite_bind_value(sqlite3_stmt* statement, int index, const QVariant& value);

// One column of the current row: a whole number as qlonglong, a real as
// double, a text as QString (every character kept), a blob as QByteArray,
// NULL as a null QString variant.
QVariant sqlite_column_value(sqlite3_stmt* statement, int column);

// The whole number in the first column of the statement's first row (a
// count), or -1 when the statement fails or gives no row.
qint64 sqlite_count(sqlite3* db, const char* sql);

// The SQLite handle of an open Qt connection, or nullptr.
sqlite3* sqlite_handle(const QSqlDatabase& db);

class SqliteSession {
public:
    SqliteSession() = default;
    ~SqliteSession();
    SqliteSession(const SqliteSession&) = delete;
    SqliteSession& operator=(const SqliteSession&) = delete;

    void attach(sqlite3* handle);
    sqlite3* handle() const { return db_; }

    // Runs one statement with positional ? values, reading every row. The
    // statement prepared for a text is kept for the next run of the same
    // text, at most `limit` of them (past it the kept ones start anew).
    void run(const QString& sql, const QVariantList& params, StatementOutcome& out, std::size_t limit);

    // A statement without values or rows (BEGIN, COMMIT, ROLLBACK).
    bool exec(const char* sql, StatementOutcome& out);

    // Finalizes every kept statement (before the connection closes).
    void clear();
    std::size_t cached() const { return static_cast<std::size_t>(statements_.size()); }

private:
    void fail(StatementOutcome& out) const;

    sqlite3* db_ = nullptr;
    QHash<QString, sqlite3_stmt*> statements_;
};

}  // namespace orvenna
