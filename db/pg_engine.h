/*
 * Runs statements through a libpq session on the caller's QSqlDatabase connection; after a failure
 * lost_after_failure() probes it and may set reconnect_pending_, which makes prepare_connection()
 * reopen it before the next statement.
 */
#pragma once
// The records on a PostgreSQL server shared by the practice's rooms
// (db/store_engine.h, db/pg_schema.h).

#include "db/pg_session.h"
#include "db/store_engine.h"

namespace orvenna {

class PgEngine : public StoreEngine {
public:
    explicit PgEngine(const DatabaseOptions& options);

    void open(QSqlDatabase& db, const QString& connection_name) override;
    void release() override;

    bool prepare_connection(bool& in_transaction, StatementOutcome& out) override;
    // Ids 10, 11 and 12 returned by an insert become rowcount 3, lastrowid 12 and no rows.
    void run(const QString& sql, const QVariantList& params, StatementOutcome& out, std::size_t limit) override;
    bool exec(const char* sql, StatementOutcome& out) override;
    quint64 round_trips() const override { return session_.round_trips(); }
    std::size_t cached() const override { return session_.cached(); }
    DbFailure failure_of(const StatementOutcome& out) const override;
    // Roll back first: inside a failed transaction the probe fails too, and a live connection
    // would count as lost.
    bool lost_after_failure(const QString& sql) override;

    schema::Store dialect() const override { return schema::Store::Postgres; }
    QString setup_lock_statement() const override;
    QString catalogue_tables_statement() const override;
    QString columns_statement() const override;
    void finish_setup(baza& db, const QStringList& refilled) override;

    bool keeps_daily_copies() const override { return false; }
    const ClientGathering& client_gathering() const override;
    // ids must come in empty, since its final size is compared with count.
    bool new_ids(baza& db, const QString& table, int count, QList<qint64>& ids) const override;

private:
    StoreOptions store_;
    std::function<QString(const QString&)> fold_;  // empty: the program's own
    // Not owned: the object given to open() must outlive its use here.
    QSqlDatabase* db_ = nullptr;  // the connection, opened again when lost
    PgSession session_;
    bool reconnect_pending_ = false;
};

}  // namespace orvenna
