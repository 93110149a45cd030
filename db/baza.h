#pragma once
// The database object: one SQLite connection shared by every screen.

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

#include <nlohmann/json.hpp>

#include "db/pg_session.h"
#include "db/search_fold.h"
#include "db/sqlite_session.h"
#include "db/store_failure.h"
#include "db/store_options.h"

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

// The seed catalogue document: table name to a list of entries.
using SeedDocument = nlohmann::ordered_json;

class baza;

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
    struct Options {
        QString path = QStringLiteral("data/orvenna.db");
        // The PostgreSQL server when store.is_postgres(); otherwise the file at path.
        StoreOptions store;
        // On the server: the search fold whose folded values it keeps.
        std::function<QString(const QString&)> search_fold;
        // Seed catalogue; the built-in data when not given.
        std::function<SeedDocument()> seed_loader;
        // Default preparation names; the built-in list when not given.
        std::optional<QStringList> preparaty;
        // A database already seeded (the program carries one the build made
        // with the built-in seed): a first start on the file copies it and
        // seeds nothing. Empty, or when it cannot be read, the seeding runs.
        QString template_path;
        // How long the opening waits for another program's lock on the file;
        // statements afterwards wait 5 seconds. A start that has already
        // waited once for the same lock (the daily copy) waits no more.
        int opening_lock_wait_ms = 5000;
    };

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

    // Prepared statements kept for reuse at most; past it the cache starts anew.
    static constexpr std::size_t kMaxCachedStatements = 64;
    std::size_t cached_statement_count() const { return is_postgres() ? pg_.cached() : sqlite_.cached(); }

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

    static bool is_catalogue_table(const QString& name);

    // The five tables and their columns, as the program reads and writes them.
    static QList<std::pair<QString, QStringList>> schema_tables();

    // True when the records live on a PostgreSQL server.
    bool is_postgres() const { return options_.store.is_postgres(); }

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
    void check_schema();
    void refill_empty_catalogues();
    void check_writable() const;
    void remove_created_files(bool dir_created) const;
    bool copy_template() const;
    void close_after_failed_open(bool created, bool dir_created);
    bool run(const QString& sql, const QVariantList& params);
    bool exec_plain(const char* sql, StatementOutcome& out);
    void begin_if_needed(const QString& sql);
    void fail(const StatementOutcome& out, const QString& sql);
    void open_connection();
    bool attach_handle();
    bool reconnect_if_lost();
    void check_connection();

    bool reconnect_pending_ = false;
    FoldTables fold_tables_;
    SqliteSession sqlite_;
    PgSession pg_;

    Options options_;
    QString connection_name_;
    ErrorHandler error_handler_;
    bool in_setup_ = false;
    int setup_error_code_ = 0;  // SQLite's code of the statement that ended setup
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
