/*
 * Runs SQL on the raw handle behind a Qt connection and carries values between QVariant and
 * SQLite's column types. run() finds a kept statement by its text or prepares one, binds the
 * parameters, collects the rows and resets it for the next use. Errors pass through fail(), which
 * reads the handle's latest error and so must come before any other SQLite call. The kept
 * statements belong to the handle, so clear() has to run while the connection is still open.
 */
#include "db/sqlite_session.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <limits>

#include <sqlite3.h>

#include "core/stored_text.h"

namespace orvenna {

// `index` counts from 1, as SQLite's parameters do.
bool sqlite_bind_value(sqlite3_stmt* statement, int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        rc = sqlite3_bind_null(statement, index);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        rc = sqlite3_bind_int64(statement, index, value.toLongLong());
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        // SQLite integers are signed 64-bit: 9223372036854775807 still fits, while
        // 9223372036854775808 would turn negative and is bound as a rounded double instead.
        rc = n > qulonglong(std::numeric_limits<qint64>::max()) ? sqlite3_bind_double(statement, index, double(n))
                                                                : sqlite3_bind_int64(statement, index, qint64(n));
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        rc = sqlite3_bind_double(statement, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone at the end of this block,
        // before the statement is stepped.
        rc = sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
        rc = sqlite3_bind_text(statement, index, value.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                               SQLITE_TRANSIENT);
        break;
    default: {
        // A null text is an empty text, never NULL.
        const QByteArray utf8 = storable_text(value.toString()).toUtf8();
        // A null pointer would bind NULL, so an empty text passes a pointer to zero bytes.
        rc = sqlite3_bind_text64(statement, index, utf8.isEmpty() ? "" : utf8.constData(), sqlite3_uint64(utf8.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    return rc == SQLITE_OK;
}

QVariant sqlite_column_value(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const void* blob = sqlite3_column_blob(statement, column);
        return QVariant(QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_NULL:
        // A null QString, so isNull() tells it from an empty text; its type is still QString, so
        // binding it again stores an empty text.
        return QVariant(QMetaType::fromType<QString>());
    default: {
        // The text is fetched before its length, since fetching may convert it to UTF-8 and change
        // the byte count.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(text_from_utf8(text, sqlite3_column_bytes(statement, column)));
    }
    }
}

// The first column of the first row; -1 means the statement failed or gave no row, which keeps it
// apart from a count of 0.
qint64 sqlite_count(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    const qint64 n = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return n;
}

sqlite3* sqlite_handle(const QSqlDatabase& db)
{
    // The type name is checked before the cast, so another driver's handle gives nullptr; the
    // connection keeps ownership.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

SqliteSession::~SqliteSession()
{
    clear();
}

void SqliteSession::attach(sqlite3* handle)
{
    // Statements of the previous handle go first, as they cannot run on the new one.
    clear();
    db_ = handle;
    // Full codes tell a full disk written to from one that could not be read.
    if (db_)
        sqlite3_extended_result_codes(db_, 1);
}

void SqliteSession::clear()
{
    for (sqlite3_stmt* statement : std::as_const(statements_))
        sqlite3_finalize(statement);
    // db_ stays set, so a later run() simply prepares its statement again.
    statements_.clear();
}

void SqliteSession::fail(StatementOutcome& out) const
{
    out.ok = false;
    out.sqlite_code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE;
    out.message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("the database is not open");
}

bool SqliteSession::exec(const char* sql, StatementOutcome& out)
{
    if (!db_) {
        fail(out);
        return false;
    }
    // Runs every statement in the text and drops any rows; on success `out` is left as it came.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(out);
        return false;
    }
    return true;
}

void SqliteSession::run(const QString& sql, const QVariantList& params, StatementOutcome& out, std::size_t limit)
{
    if (!db_) {
        fail(out);
        return;
    }
    sqlite3_stmt* statement = statements_.value(sql);
    if (!statement) {
        const QByteArray text = sql.toUtf8();
        // With no tail pointer asked for, only the first statement of a text is run.
        if (sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
            != SQLITE_OK) {
            fail(out);
            sqlite3_finalize(statement);
            return;
        }
        if (!statement) {  // nothing but blanks or a comment
            out.rowcount = 0;
            return;
        }
        // Statement texts are few and fixed, but a text built from input must
        // not grow the kept statements without end.
        if (cached() >= limit)
            clear();
        statements_.insert(sql, statement);
    }

    const int expected = sqlite3_bind_parameter_count(statement);
    // Surplus parameters are ignored, and missing ones are NULL, because each run ends by clearing
    // the bindings.
    for (int i = 0; i < params.size() && i < expected; ++i) {
        if (!sqlite_bind_value(statement, i + 1, params.at(i))) {
            fail(out);
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            return;
        }
    }

    const int n = sqlite3_column_count(statement);
    out.returns_rows = n > 0;
    if (n > 0) {
        QStringList names;
        names.reserve(n);
        for (int i = 0; i < n; ++i)
            names << QString::fromUtf8(sqlite3_column_name(statement, i));
        // Set before stepping, so a query without rows still reports its columns.
        out.columns = std::make_shared<const QStringList>(std::move(names));
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(sqlite_column_value(statement, i));
        out.rows.append(std::move(values));
    }
    if (rc != SQLITE_DONE) {
        // The error is read before the reset below, and rows gathered before it are dropped, so a
        // failed query never passes for a short result.
        fail(out);
        out.rows.clear();
    } else if (n == 0) {
        // Both values belong to the connection: after a statement that inserts nothing, lastrowid
        // still shows an earlier insert.
        out.rowcount = int(sqlite3_changes64(db_));
        out.lastrowid = sqlite3_last_insert_rowid(db_);
    }
    // A statement left unreset would hold its read lock on the file, and
    // other programs could not write.
    sqlite3_reset(statement);
    // A reset keeps the bindings, so they are cleared separately, which also frees the copied
    // texts and blobs.
    sqlite3_clear_bindings(statement);
}

}  // namespace orvenna
