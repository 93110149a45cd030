#pragma once
// The database object: one connection to the store (the SQLite file or a
// PostgreSQL server) shared by every screen, and the face that the records
// and the screens see. What differs between the two stores lies in the
// engine it chooses once, when it opens (db/store_engine.h).
//
// Fixed names: `baza`, `query`, `conn`, `cursor`, `progress_callback`,
// `_report_progress`, `load_badania_data`, `_load_badania_with_progress`,
// `_insert_tree`, `_walk_tree`, `_save_to_table`, `_ensure_preparaty_seeded`
// are the program's documented contract. The records' own reads (db/*_record.h,
// visit_history.h, ...) say how they ended through their results, so nothing
// above db/ reads the shared cursor.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "db/database_options.h"
#include "db/statement_outcome.h"
#include "db/store_failure.h"

struct sqlite3;

namespace orvenna {

// One row of a result: readable by column name and by position.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QStringList> columns, QVariantList values)
        : columns_(std::move(columns)), values_(std::move(values))
    {
    }

    QVariant operator[](int index) const { return values_.value(index); }
    QVariant operator[](const QString& column) const;
    QVariant operator[](const char* column) const { return (*this)[QString::fromLatin1(column)]; }
    int size() const { return values_.size(); }
    const QVariantList& values() const { return values_; }

private:
    std::shared_ptr<const QStringList> columns_;
    QVariantList values_;
};

// The result of the last statement. Its rows are read in full when the
// statement runs, so no caller can lose rows to the statement that follows.
class Cursor {
public:
    std::optional<Row> fetchone();
    QList<Row> fetchall();

    qint64 lastrowid = 0;
    int rowcount = -1;  // rows changed by an INSERT, UPDATE or DELETE
    bool ok = true;  // false when the statement failed (already reported)
    QString error;

private:
    friend class baza;
    void reset();
    std::shared_ptr<const QStringList> columns_;
    QList<QVariantList> rows_;
    int next_ = 0;
};

// Raised when the database cannot be opened or its schema created: `text` is
// SQLite's (or the system's) own text, `message` when set says what is wrong
// in the interface's language, `kind` which start-up box tells it and
// `failure` what sort of store failure it was.
class DbError : public std::runtime_error {
public:
    // What a start-up box can say in the interface's language.
    enum class Kind { Other, ReadOnlyFile, ReadOnlyFolder, NotADatabase };

    explicit DbError(const QString& raw, const QString& user_message = QString(), Kind kind = Kind::Other)
        : std::runtime_error(raw.toStdString()), text(raw), message(user_message), kind(kind)
    {
    }
    DbError(const QString& raw, const QString& user_message, DbFailureKind failure)
        : std::runtime_error(raw.toStdString()), text(raw), message(user_message), failure(failure)
    {
    }
    QString text;
    QString message;
    Kind kind = Kind::Other;
    DbFailureKind failure = DbFailureKind::Other;
};

using ProgressCallback = std::function<void(int current, int total, const QString& message)>;
// Receives each failed statement, classified (db/store_failure.h).
using ErrorHandler = std::function<void(const DbFailure& failure)>;

class baza;
class StoreEngine;
struct ClientGathering;

// The connection's transaction control. A change opens a transaction that the
// caller ends with commit().
class Connection {
public:
    bool commit();
    void rollback();
    bool in_transaction() const { return in_transaction_; }
    // The connection as Qt opened it; statements run on its handle.
    QSqlDatabase& database() { return db_; }

private:
    friend class baza;
    explicit Connection(baza& owner) : owner_(owner) { }
    baza& owner_;
    QSqlDatabase db_;
    bool in_transaction_ = false;
};

class baza {
public:
    using Options = DatabaseOptions;

    // Opens or creates the database and returns when it is ready.
    // Throws DbError when it cannot be opened or its schema created; nothing
    // of a failed first start is left behind.
    explicit baza(ProgressCallback progress_callback = {});
    baza(ProgressCallback progress_callback, Options options);
    ~baza();
    baza(const baza&) = delete;
    baza& operator=(const baza&) = delete;

    // Runs one statement with positional ? parameters. A statement that fails
    // rolls back the open transaction, is reported once through the error
    // handler, and leaves the cursor with ok false and no rows.
    Cursor& query(const QString& sql, const QVariantList& params = {});

    // Statements sent to the store since it was opened: on a server, the
    // round trips.
    quint64 round_trips() const;

    // Prepared statements kept for reuse at most; past it the cache starts anew.
    static constexpr std::size_t MAX_CACHED_STATEMENTS = 64;
    std::size_t cached_statement_count() const;

    // Receives every failed statement after start-up, classified, except
    // those that meet the columns the opening found missing (schema_gaps):
    // the user is told of those once, at start.
    void set_error_handler(ErrorHandler handler) { error_handler_ = std::move(handler); }

    // Columns of the schema that the opening did not find, in table order.
    const QList<SchemaGap>& schema_gaps() const { return schema_gaps_; }

    // Catalogue tables that the opening found missing or empty and filled
    // again from the built-in seed; nothing else was changed.
    const QStringList& refilled_catalogues() const { return refilled_; }

    void _report_progress(int current, int total, const QString& message);

    // What the store does, as the records and the screens may ask it.
    // Daily copies of the database file are made and can be restored (the
    // SQLite file); a server's backups are the server's own.
    bool keeps_daily_copies() const;
    // The file's SQLite handle for SQLite's backup API; nullptr on a server.
    sqlite3* file_handle() const;
    // The connection overwrites what a delete frees (SQLite's secure_delete).
    bool overwrites_freed_space();
    // How the clients a filter matches are gathered (client_record.cpp).
    const ClientGathering& client_gathering() const;
    // Ids for `count` new rows of a record table, ascending, that no other
    // row will be given (StoreEngine::new_ids).
    bool new_ids(const QString& table, int count, QList<qint64>& ids);

    Connection conn;
    Cursor cursor;
    ProgressCallback progress_callback;

    // Seeding, inside the transaction of setup (nothing here commits).
    SeedDocument load_badania_data() const;
    void _load_badania_with_progress();
    void _insert_tree(const QString& table_name, const SeedDocument& tree);
    void _walk_tree(const QString& table_name, const SeedDocument& item, qint64 parent_id = 0);
    qint64 _save_to_table(const QString& table_name, const QVariant& value, qint64 parent_id = 0);
    void _ensure_preparaty_seeded();

private:
    friend class Connection;
    void setup();
    void begin_setup_transaction();
    void check_schema();
    void refill_empty_catalogues();
    void close_after_failed_open();
    bool run(const QString& sql, const QVariantList& params);
    void begin_if_needed(const QString& sql);
    void fail(const StatementOutcome& out, const QString& sql);

    Options options_;
    std::unique_ptr<StoreEngine> engine_;
    QString connection_name_;
    ErrorHandler error_handler_;
    bool in_setup_ = false;
    int setup_error_code_ = 0;  // the store's code of the statement that ended setup
    QList<SchemaGap> schema_gaps_;
    QStringList refilled_;
    QString transaction_table_;  // the table the open transaction first changed
};

// Progress messages reported while the database gets ready.
namespace progress_messages {
inline const QString checking = QStringLiteral("Sprawdzanie bazy danych...");
inline const QString structure = QStringLiteral("Tworzenie struktury bazy danych...");
inline const QString creating = QStringLiteral("Trwa tworzenie bazy danych...");
inline const QString import_prefix = QStringLiteral("Import danych: ");
inline const QString preparations = QStringLiteral("Import preparatów...");
inline const QString ready = QStringLiteral("Baza danych gotowa.");
}  // namespace progress_messages

}  // namespace orvenna
