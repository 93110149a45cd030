/*
 * Runs the program's statements on one SQLite connection. open() readies the file and its folder,
 * opens the Qt connection and hands its raw handle to session_; finish_opening() works on that
 * handle, so it has to come after. Statements run through session_, and fold_tables_ readies the
 * folded tables they read; release() must free both before the connection closes.
 */
#pragma once
// The records in the SQLite file data/orvenna.db (db/store_engine.h).

#include "db/search_fold.h"
#include "db/sqlite_session.h"
#include "db/store_engine.h"

namespace orvenna {

class SqliteEngine : public StoreEngine {
public:
    explicit SqliteEngine(const DatabaseOptions& options);

    void open(QSqlDatabase& db, const QString& connection_name) override;
    void finish_opening() override;
    void explain_failed_opening(DbError& error, int code) const override;
    void remove_what_opening_made() override;
    void release() override;

    bool prepare_statement(const QString& sql, bool in_transaction, StatementOutcome& out) override;
    void run(const QString& sql, const QVariantList& params, StatementOutcome& out, std::size_t limit) override;
    bool exec(const char* sql, StatementOutcome& out) override;
    std::size_t cached() const override { return session_.cached(); }
    // Counts calls of run() and exec(), failed ones included, but not the work of
    // prepare_statement().
    quint64 round_trips() const override { return statements_sent_; }
    DbFailure failure_of(const StatementOutcome& out) const override;
    void rolled_back() override { fold_tables_.forget(); }

    schema::Store dialect() const override { return schema::Store::Sqlite; }
    QString catalogue_tables_statement() const override;
    QString columns_statement() const override;

    bool keeps_daily_copies() const override { return true; }
    sqlite3* file_handle() const override { return session_.handle(); }
    bool overwrites_freed_space(baza& db) const override;
    const ClientGathering& client_gathering() const override;
    // With the counter at 40 and a count of 3, `ids` gets 41, 42 and 43.
    bool new_ids(baza& db, const QString& table, int count, QList<qint64>& ids) const override;

private:
    void check_writable() const;
    bool copy_template() const;

    QString path_;
    QString template_path_;
    // Negative values count as 0; finish_opening() replaces this wait with 5000.
    int opening_lock_wait_ms_;
    bool created_ = false;  // the file was missing or empty: a first start
    bool made_folder_ = false;
    quint64 statements_sent_ = 0;
    SqliteSession session_;
    FoldTables fold_tables_;
};

}  // namespace orvenna
