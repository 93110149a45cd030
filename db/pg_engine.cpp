#include "db/pg_engine.h"

#include <QSqlError>

#include "db/baza.h"
#include "db/client_gathering.h"
#include "db/pg_fold.h"
#include "db/pg_schema.h"

namespace orvenna {

PgEngine::PgEngine(const DatabaseOptions& options) : store_(options.store), fold_(options.search_fold)
{
}

void PgEngine::open(QSqlDatabase& db, const QString& connection_name)
{
    // Nothing is created locally: the records live on the server.
    QString error;
    if (!open_postgres(db, store_, connection_name, &error))
        throw DbError(error, QString(), DbFailureKind::ConnectionLost);
    session_.attach(pg_handle(db));
    if (!session_.handle()) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_name);
        throw DbError(QStringLiteral("The PostgreSQL driver of Qt gives no libpq connection."));
    }
    db_ = &db;
}

void PgEngine::release()
{
    session_.attach(nullptr);
}

// A server connection that broke (server restarted, network gone) is opened
// anew before the next statement; the statement that met the break has
// already failed and been reported.
bool PgEngine::prepare_connection(bool& in_transaction, StatementOutcome& out)
{
    if (!reconnect_pending_)
        return true;
    session_.attach(nullptr);
    in_transaction = false;
    db_->close();
    if (!db_->open()) {
        out.ok = false;
        out.connection_lost = true;
        out.message = db_->lastError().text();
        return false;
    }
    pg_prepare_session(*db_);
    session_.attach(pg_handle(*db_));
    reconnect_pending_ = false;
    return true;
}

void PgEngine::run(const QString& sql, const QVariantList& params, StatementOutcome& out, std::size_t limit)
{
    session_.run(sql, &pg_statement, params, pg_preparable(sql), out, limit);
    if (out.ok && pg_returns_id(sql)) {
        // The rows inserted are the rows whose ids came back.
        out.rowcount = int(out.rows.size());
        out.lastrowid = out.rows.isEmpty() ? 0 : out.rows.last().value(0).toLongLong();
        out.returns_rows = false;
        out.rows.clear();
    }
}

bool PgEngine::exec(const char* sql, StatementOutcome& out)
{
    return session_.exec(sql, out);
}

DbFailure PgEngine::failure_of(const StatementOutcome& out) const
{
    DbFailure failure;
    failure.server = true;
    failure.kind = classify_pg_error(out.sqlstate, out.connection_lost);
    failure.raw = without_values(out.message);
    return failure;
}

bool PgEngine::lost_after_failure(const QString& sql)
{
    // A failed statement leaves a server transaction unusable; once it is
    // rolled back a trivial statement tells whether the connection itself
    // is gone.
    if (!reconnect_pending_) {
        if (StatementOutcome probe; !session_.exec("SELECT 1", probe))
            reconnect_pending_ = true;
    }
    // Prepared afresh next time (after the rollback: the server frees it
    // only outside a failed transaction).
    session_.forget(sql);
    return reconnect_pending_;
}

QString PgEngine::setup_lock_statement() const
{
    // The server's transaction covers the check too: a second room
    // starting at the same moment waits at the lock and then finds the
    // tables of the first.
    return pg_setup_lock_statement();
}

QString PgEngine::catalogue_tables_statement() const
{
    QStringList names;
    for (const schema::Table& t : schema::tables()) {
        if (t.catalogue)
            names << QLatin1Char('\'') + t.qname() + QLatin1Char('\'');
    }
    return QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema() "
                          "AND tablename IN (%1)")
        .arg(names.join(QStringLiteral(", ")));
}

QString PgEngine::columns_statement() const
{
    // From the system catalogue itself: information_schema's view of it costs
    // milliseconds a table, at every opening.
    return QStringLiteral("SELECT a.attname FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON "
                          "c.oid = a.attrelid WHERE c.relnamespace = current_schema()::regnamespace AND "
                          "c.relname = ? AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped");
}

void PgEngine::finish_setup(baza& db, const QStringList& refilled)
{
    pg_install_fold(db, fold_ ? pg_fold_function(fold_) : pg_search_fold_function(), refilled);
}

const ClientGathering& PgEngine::client_gathering() const
{
    return SERVER_CLIENT_GATHERING;
}

bool PgEngine::new_ids(baza& db, const QString& table, int count, QList<qint64>& ids) const
{
    // Taken from the identity column's sequence, which never gives a value
    // twice, whichever room asks and whether or not the transaction commits.
    Cursor& taken = db.query(QStringLiteral("SELECT nextval(pg_get_serial_sequence('%1', 'id')) FROM "
                                            "generate_series(1, CAST(? AS integer)) ORDER BY 1")
                                 .arg(table),
                             {count});
    if (!taken.ok)
        return false;
    ids.reserve(count);
    for (const Row& row : taken.fetchall())
        ids << row[0].toLongLong();
    return ids.size() == count;
}

}  // namespace orvenna
