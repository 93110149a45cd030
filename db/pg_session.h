#pragma once
// Statements on a PostgreSQL connection through libpq, on the handle of the
// connection that Qt's driver opened.
//
// Values travel as real parameters ($1, $2, ...) in UTF-8 and texts come
// back through core/stored_text.h, so every character comes back as it went
// in (Qt's driver reads texts with QString::fromUtf8, which drops a leading
// U+FEFF as if it were a byte-order mark).

#include <QHash>
#include <QString>
#include <QVariantList>

#include "db/statement_outcome.h"

class QSqlDatabase;
struct pg_conn;

namespace orvenna {

// The libpq connection of an open Qt connection, or nullptr.
pg_conn* pg_handle(const QSqlDatabase& db);

// A statement with positional ? marks as the server takes it: $1, $2, ...
// (marks inside quotes or identifiers are left alone).
QString pg_numbered_parameters(const QString& sql);

class PgSession {
public:
    PgSession() = default;
    ~PgSession() = default;
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    void attach(pg_conn* handle);
    pg_conn* handle() const { return conn_; }

    // Runs one statement written for SQLite, with positional ? values, in
    // the server's own form (`to_server`, made once per kept statement). A
    // prepared statement is kept per text, at most `limit` of them; a
    // statement the server cannot prepare (CREATE, ...) runs as it is and
    // takes no values.
    void run(const QString& sql, QString (*to_server)(const QString&), const QVariantList& params, bool prepare,
             StatementOutcome& out, std::size_t limit);

    // A statement without values or rows (BEGIN, COMMIT, ROLLBACK, SET).
    bool exec(const char* sql, StatementOutcome& out);

    // Exchanges with the server so far, over every connection attached.
    quint64 round_trips() const { return round_trips_; }

    // False when the connection to the server is gone.
    bool connected() const;

    // Forgets the kept statements; on a live connection the server frees them too.
    void clear();
    // Forgets one kept statement (after it failed, so it is prepared afresh).
    void forget(const QString& sql);
    std::size_t cached() const { return static_cast<std::size_t>(names_.size()); }

private:
    pg_conn* conn_ = nullptr;
    QHash<QString, QByteArray> names_;  // statement text to its server-side name
    quint64 next_name_ = 0;
    quint64 round_trips_ = 0;
};

}  // namespace orvenna
