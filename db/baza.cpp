/*
 * Runs SQL through an engine picked from the options, on one connection with one shared cursor.
 * query() calls run(), which opens a transaction before the first change, has the engine execute
 * the statement and puts its rows or counts in the cursor. A failure goes to fail(), which rolls
 * back, then throws during setup and otherwise tells the error handler, unless the table's missing
 * columns are already known. Changes last only once commit() succeeds, and each run() empties the
 * cursor, so rows must be fetched before the next statement.
 */
#include "db/baza.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

#include "db/schema.h"
#include "db/store_engine.h"

namespace orvenna {

QVariant Row::operator[](const QString& column) const
{
    if (!columns_)
        return {};
    const int i = columns_->indexOf(column);
    return i < 0 ? QVariant() : values_.value(i);
}

std::optional<Row> Cursor::fetchone()
{
    if (next_ >= rows_.size())
        return std::nullopt;
    return Row(columns_, rows_.at(next_++));
}

// Continues where fetchone() stopped: after one fetchone() on three rows it returns two, and a
// second call returns an empty list.
QList<Row> Cursor::fetchall()
{
    QList<Row> out;
    out.reserve(rows_.size() - next_);
    for (; next_ < rows_.size(); ++next_)
        out.append(Row(columns_, rows_.at(next_)));
    return out;
}

void Cursor::reset()
{
    columns_.reset();
    rows_.clear();
    next_ = 0;
    lastrowid = 0;
    rowcount = -1;
    ok = true;
    error.clear();
}

bool Connection::commit()
{
    if (!in_transaction_)
        return true;
    // in_transaction_ is still true when fail() runs, so its rollback() really sends ROLLBACK and
    // clears the flag.
    if (StatementOutcome out; !owner_.engine_->exec("COMMIT", out)) {
        owner_.fail(out, QStringLiteral("COMMIT"));
        return false;
    }
    in_transaction_ = false;
    return true;
}

void Connection::rollback()
{
    if (in_transaction_) {
        // The outcome goes unread and the flag is cleared either way, so fail() can call this
        // without failing again.
        StatementOutcome out;
        owner_.engine_->exec("ROLLBACK", out);
        in_transaction_ = false;
        owner_.engine_->rolled_back();
    }
}

namespace {

bool is_change(const QString& sql)
{
    // Seven characters are enough for REPLACE, the longest of the four words; "  insert into t"
    // gives "INSERT " and matches, "SELECT" does not.
    const QString head = sql.trimmed().left(7).toUpper();
    return head.startsWith(QLatin1String("INSERT")) || head.startsWith(QLatin1String("UPDATE"))
        || head.startsWith(QLatin1String("DELETE")) || head.startsWith(QLatin1String("REPLACE"));
}

}  // namespace

baza::baza(ProgressCallback progress_callback) : baza(std::move(progress_callback), Options{})
{
}

baza::baza(ProgressCallback callback, Options options)
    : conn(*this), progress_callback(std::move(callback)), options_(std::move(options))
{
    connection_name_ = QStringLiteral("orvenna-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    engine_ = make_engine(options_);
    engine_->open(conn.db_, connection_name_);
    // The destructor does not run for an object whose constructor throws, so the connection is
    // closed by hand here.
    try {
        setup();
        engine_->finish_opening();
    } catch (DbError& e) {
        close_after_failed_open();
        engine_->explain_failed_opening(e, setup_error_code_);
        throw;
    } catch (...) {
        close_after_failed_open();
        throw;
    }
}

void baza::close_after_failed_open()
{
    conn.rollback();
    engine_->release();
    conn.db_.close();
    // Qt expects no QSqlDatabase to hold the connection when removeDatabase() is called, so the
    // member is emptied first.
    conn.db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_name_);
    engine_->remove_what_opening_made();
}

baza::~baza()
{
    if (conn.db_.isOpen())
        conn.rollback();
    // What was prepared on the connection goes before the connection.
    engine_->release();
    if (conn.db_.isOpen())
        conn.db_.close();
    conn.db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_name_);
}

void baza::_report_progress(int current, int total, const QString& message)
{
    if (progress_callback)
        progress_callback(current, total, message);
}

std::size_t baza::cached_statement_count() const
{
    return engine_->cached();
}

bool baza::keeps_daily_copies() const
{
    return engine_->keeps_daily_copies();
}

sqlite3* baza::file_handle() const
{
    return engine_->file_handle();
}

bool baza::overwrites_freed_space()
{
    return engine_->overwrites_freed_space(*this);
}

const ClientGathering& baza::client_gathering() const
{
    return engine_->client_gathering();
}

bool baza::new_ids(const QString& table, int count, QList<qint64>& ids)
{
    ids.clear();
    return count <= 0 || engine_->new_ids(*this, table, count, ids);
}

void baza::begin_if_needed(const QString& sql)
{
    if (!conn.in_transaction_ && is_change(sql)) {
        if (StatementOutcome out; engine_->exec("BEGIN", out)) {
            conn.in_transaction_ = true;
            // Set by the change that opens the transaction; a later change to another table leaves
            // it as it is.
            transaction_table_ = statement_table(sql);
        }
    }
}

void baza::fail(const StatementOutcome& out, const QString& sql)
{
    DbFailure failure = engine_->failure_of(out);
    failure.statement = sql;
    // A commit that fails names the table its transaction changed.
    failure.table = sql == QLatin1String("COMMIT") ? transaction_table_ : statement_table(sql);
    conn.rollback();
    // Overrides the kind, so a lost connection is not held back by the check for known schema gaps
    // below.
    if (engine_->lost_after_failure(sql))
        failure.kind = DbFailureKind::ConnectionLost;
    // query() returns the cursor whether or not the statement ran, so its caller learns of a
    // failure from these two fields.
    cursor.ok = false;
    cursor.error = failure.raw;
    if (in_setup_) {
        setup_error_code_ = out.sqlite_code;
        throw DbError(failure.raw, QString(), failure.kind);
    }
    // A table whose columns the opening found missing fails every statement
    // that needs them: the user heard of it then, once.
    if (failure.kind == DbFailureKind::Schema
        && std::any_of(schema_gaps_.cbegin(), schema_gaps_.cend(),
                       [&failure](const SchemaGap& gap) { return gap.table == failure.table; }))
        return;
    if (error_handler_)
        error_handler_(failure);
}

bool baza::run(const QString& sql, const QVariantList& params)
{
    cursor.reset();
    StatementOutcome out;
    if (!engine_->prepare_connection(conn.in_transaction_, out)) {
        fail(out, sql);
        return false;
    }
    begin_if_needed(sql);
    if (!engine_->prepare_statement(sql, conn.in_transaction_, out)) {
        fail(out, sql);
        return false;
    }
    engine_->run(sql, params, out, MAX_CACHED_STATEMENTS);
    if (!out.ok) {
        fail(out, sql);
        return false;
    }
    if (out.returns_rows) {
        cursor.columns_ = std::move(out.columns);
        cursor.rows_ = std::move(out.rows);
    } else {
        cursor.rowcount = out.rowcount;
        cursor.lastrowid = out.lastrowid;
    }
    return true;
}

Cursor& baza::query(const QString& sql, const QVariantList& params)
{
    run(sql, params);
    return cursor;
}

quint64 baza::round_trips() const
{
    return engine_->round_trips();
}

void baza::begin_setup_transaction()
{
    if (conn.in_transaction_)
        return;
    // fail() throws during setup, so the flag below is set only after a BEGIN that worked.
    if (StatementOutcome out; !engine_->exec("BEGIN", out))
        fail(out, QStringLiteral("BEGIN"));
    conn.in_transaction_ = true;
}

void baza::setup()
{
    in_setup_ = true;
    _report_progress(5, 100, progress_messages::checking);

    if (const QString lock = engine_->setup_lock_statement(); !lock.isEmpty()) {
        begin_setup_transaction();
        query(lock);
    }
    // Counted before the create statements run, since afterwards a new database would no longer
    // show zero tables.
    const bool first_start = query(engine_->catalogue_tables_statement()).fetchone().value_or(Row())[0].toInt() == 0;

    _report_progress(15, 100, progress_messages::structure);

    // Does nothing when the lock above has already opened the transaction. Without it the create
    // statements would run outside one, as is_change() does not count them.
    begin_setup_transaction();
    for (const QString& statement : schema::create_statements(engine_->dialect()))
        query(statement);
    check_schema();
    if (first_start)
        _load_badania_with_progress();
    else
        refill_empty_catalogues();
    _ensure_preparaty_seeded();
    engine_->finish_setup(*this, refilled_);
    if (!conn.commit())
        throw DbError(cursor.error);
    // From here on a failed statement reaches the error handler instead of throwing.
    in_setup_ = false;

    _report_progress(100, 100, progress_messages::ready);
}

void baza::check_schema()
{
    // A column missing from a table (the file changed by another program, or
    // damaged) is found once, here, rather than by every statement that needs it.
    const QString sql = engine_->columns_statement();
    for (const schema::Table& table : schema::tables()) {
        QSet<QString> present;
        for (const Row& row : query(sql, {table.qname()}).fetchall())
            present.insert(row[0].toString());
        for (const QString& column : table.column_names()) {
            // A gap does not stop the opening; it is kept so that fail() can recognise later
            // schema failures on the same table.
            if (!present.contains(column))
                schema_gaps_.append({table.qname(), column});
        }
    }
}

}  // namespace orvenna
