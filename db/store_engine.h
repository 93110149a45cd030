#pragma once
// The store under the database object: what a SQLite file and a PostgreSQL
// server each do their own way. The database object (`baza`, db/baza.h) is
// the face the records and the screens see; it chooses one engine when it
// opens the store and keeps it for its life. Everything both stores share
// (the shared cursor, transactions, reporting a failed statement once, the
// order of the start's steps, the seeding) stays in the database object;
// the engines hold only what differs: how the connection is opened and
// kept, how a statement runs and how its failure is told, the schema's
// dialect and a few statements that the two planners want written apart.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

#include "db/database_options.h"
#include "db/schema.h"
#include "db/statement_outcome.h"
#include "db/store_failure.h"

struct sqlite3;

namespace orvenna {

class baza;
class DbError;
struct ClientGathering;

class StoreEngine {
public:
    virtual ~StoreEngine() = default;
    StoreEngine(const StoreEngine&) = delete;
    StoreEngine& operator=(const StoreEngine&) = delete;

    // Opening ---------------------------------------------------------------

    // Opens the connection into `db` under `connection_name`. Throws
    // DbError when the store cannot be opened; then nothing it made is left.
    virtual void open(QSqlDatabase& db, const QString& connection_name) = 0;
    // Once the schema is ready: what the connection needs for the rest of
    // its life. Throws DbError.
    virtual void finish_opening() { }
    // Words for an opening that failed while the schema was being made
    // (`code`: the store's code of the statement that ended it).
    virtual void explain_failed_opening(DbError& error, int code) const;
    // After a failed opening, with the connection closed: what a failed
    // first start made goes, so the next start is a first start again.
    virtual void remove_what_opening_made() { }
    // Frees what was prepared on the connection, before it closes.
    virtual void release() = 0;

    // Statements -------------------------------------------------------------

    // Before a statement, outside any transaction the database object opens
    // for it: the server's connection, lost at an earlier statement, is
    // opened again (which ends any transaction: `in_transaction` is cleared).
    // False with the reason in `out`.
    virtual bool prepare_connection(bool& in_transaction, StatementOutcome& out);
    // Before the statement itself, inside its transaction: what it reads
    // beyond the tables (the folded tables of the searches on SQLite) made
    // ready. False with the store's account in `out`.
    virtual bool prepare_statement(const QString& sql, bool in_transaction, StatementOutcome& out);
    // Runs one statement with positional ? values, every row read; an
    // INSERT of one row gives its id in `out.lastrowid`.
    virtual void run(const QString& sql, const QVariantList& params, StatementOutcome& out, std::size_t limit) = 0;
    // A statement without values or rows (BEGIN, COMMIT, ROLLBACK).
    virtual bool exec(const char* sql, StatementOutcome& out) = 0;
    // Statements sent to the store since it was opened. On a server each
    // exchange counts once: a round trip.
    virtual quint64 round_trips() const = 0;
    virtual std::size_t cached() const = 0;
    // The failure of a statement as the user is told it: its kind and the
    // store's own text, without values.
    virtual DbFailure failure_of(const StatementOutcome& out) const = 0;
    // After a failed statement was rolled back: true when the connection
    // itself is gone (the next statement opens it again). The statement is
    // prepared afresh next time.
    virtual bool lost_after_failure(const QString& sql);
    // A rollback may have undone what prepare_statement() made.
    virtual void rolled_back() { }

    // The schema -------------------------------------------------------------

    // The dialect of the schema's statements.
    virtual schema::Store dialect() const = 0;
    // Taken first, in the setup transaction, before the start looks at the
    // tables: two rooms starting at once for the first time wait for each
    // other (the server's). Empty when the store needs none.
    virtual QString setup_lock_statement() const { return {}; }
    // Counts the catalogue tables that exist (0: a first start).
    virtual QString catalogue_tables_statement() const = 0;
    // The column names of one table (its name bound).
    virtual QString columns_statement() const = 0;
    // Inside the setup transaction, after the seeding: the server's folded
    // search tables (`refilled`: catalogues made anew in this transaction).
    virtual void finish_setup(baza& db, const QStringList& refilled);

    // What the records and the screens may ask ------------------------------

    // Daily copies of the database file are made and restored (SQLite); a
    // server's backups are the server's own.
    virtual bool keeps_daily_copies() const = 0;
    // The SQLite handle of the file, for SQLite's backup API; nullptr on a server.
    virtual sqlite3* file_handle() const { return nullptr; }
    // The connection overwrites what it frees (SQLite's secure_delete).
    virtual bool overwrites_freed_space(baza& db) const;
    // How the clients screen and the pick dialog gather the clients a
    // filter matches (client_record.cpp); the planners want it written apart.
    virtual const ClientGathering& client_gathering() const = 0;
    // Ids for `count` new rows of a record table (a name of the schema, never
    // input), in ascending order: never given before, and never given to
    // another room's rows, so the rows can be written with them and rows
    // that refer to them written in the same transaction. False when a
    // statement failed (reported by the database object).
    virtual bool new_ids(baza& db, const QString& table, int count, QList<qint64>& ids) const = 0;

protected:
    StoreEngine() = default;
};

// The engine of the store the options name, not yet opened: the one place
// that tells a SQLite file from a server.
std::unique_ptr<StoreEngine> make_engine(const DatabaseOptions& options);

}  // namespace orvenna
