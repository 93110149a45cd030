#pragma once
// What went wrong with a statement, told as a kind that the user can act on:
// the database object classifies the store's own error codes (SQLite's
// extended result codes, PostgreSQL's SQLSTATE) and the main window turns the
// kind into a sentence in the interface's language. The raw text, the table
// and the statement go into the details; none of them ever carries a value
// that was bound to the statement.

#include <QString>

namespace orvenna {

enum class DbFailureKind {
    Full,  // no space left on the disk (or the server's)
    Busy,  // another program holds the database locked beyond the wait
    ReadOnly,  // the database, its folder or the session cannot be written
    Corrupt,  // the file or the server's data is damaged
    Io,  // the disk failed to read or write
    Constraint,  // the change breaks a rule of the schema
    Schema,  // a table or column the program needs is missing
    ConnectionLost,  // the server connection broke
    Other,
};

struct DbFailure {
    DbFailureKind kind = DbFailureKind::Other;
    QString raw;  // the store's own message, without any value
    QString table;  // the table the statement works on, when one is named
    QString statement;  // the statement's fixed text, with ? in place of values
    bool server = false;  // true on a PostgreSQL server
};

// SQLite's extended (or primary) result code.
DbFailureKind classify_sqlite_error(int code, const QString& message);

// PostgreSQL's five-character SQLSTATE; lost is true when the connection is gone.
DbFailureKind classify_pg_error(const QString& sqlstate, bool lost);

// The table a statement reads or changes first ("INSERT INTO klienci ..." gives
// "klienci"), or empty.
QString statement_table(const QString& sql);

// A server message cut to its first line, with the value quoted at the end of
// a data error ("invalid input syntax for type bigint: \"...\"") left out.
QString without_values(const QString& message);

// One missing column of the schema, found when the database opens.
struct SchemaGap {
    QString table;
    QString column;
};

}  // namespace orvenna
