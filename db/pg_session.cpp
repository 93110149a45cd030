/*
 * Runs SQL text on a borrowed libpq handle and turns the reply into a StatementOutcome. The
 * original statement text is the key to a server-side prepared name; on a miss the text is
 * translated, its marks are numbered and it is prepared, then it is executed with its values in
 * text form, or binary for byte arrays. Rows come back through one conversion by column type, and
 * failures of run() and exec() end in one helper that fills the outcome. A handle must be attached
 * before anything can run, and attached again when the connection changes, since prepared names
 * live in one server session. The handle is never closed here.
 */
#include "db/pg_session.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <libpq-fe.h>

#include <memory>
#include <vector>

#include "core/stored_text.h"

namespace orvenna {

namespace {

// Type oids of the server's built-in types (pg_type.h).
constexpr Oid BOOL = 16;
constexpr Oid BYTEA = 17;
constexpr Oid INT8 = 20;
constexpr Oid INT2 = 21;
constexpr Oid INT4 = 23;
constexpr Oid OID = 26;
constexpr Oid FLOAT4 = 700;
constexpr Oid FLOAT8 = 701;
constexpr Oid NUMERIC = 1700;

// libpq allocates each PGresult and only PQclear() frees it; holding it in a Result covers the
// early returns after a failure as well.
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// A value in the server's text form; a null array stands for NULL.
QByteArray parameter_text(const QVariant& value, bool* binary)
{
    *binary = false;
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QByteArray();
    case QMetaType::Bool:
        // The server reads 1 and 0 as input for boolean and integer columns alike, so the type it
        // infers for the parameter may be either.
        return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toString().toLatin1();
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits are enough for any double to be read back as the same
        // value: 0.1 travels as 0.10000000000000001.
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        *binary = true;
        // An empty but non-null array is needed here, because run() sends a null array as SQL
        // NULL.
        return value.toByteArray().isNull() ? QByteArray("") : value.toByteArray();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    default: {
        // A null text is an empty text, never NULL.
        const QByteArray utf8 = storable_text(value.toString()).toUtf8();
        return utf8.isNull() ? QByteArray("") : utf8;
    }
    }
}

QVariant column_value(const PGresult* result, int row, int column)
{
    const Oid type = PQftype(result, column);
    // PQgetvalue() gives an empty string for NULL as well, so NULL has to be told apart first. The
    // null QVariant still carries a type: integer, bool, or text for the rest, floating-point and
    // bytea columns included.
    if (PQgetisnull(result, row, column)) {
        switch (type) {
        case INT2:
        case INT4:
        case INT8:
        case OID:
            return QVariant(QMetaType::fromType<qlonglong>());
        case BOOL:
            return QVariant(QMetaType::fromType<bool>());
        default:
            return QVariant(QMetaType::fromType<QString>());
        }
    }
    const char* text = PQgetvalue(result, row, column);
    const int size = PQgetlength(result, row, column);
    switch (type) {
    case INT2:
    case INT4:
    case INT8:
    case OID:
        // fromRawData() copies nothing and points into the result, which is fine because the
        // number is parsed before the result is freed.
        return QVariant(QByteArray::fromRawData(text, size).toLongLong());
    case BOOL:
        return QVariant(size > 0 && text[0] == 't');
    case FLOAT4:
    case FLOAT8:
        return QVariant(QByteArray::fromRawData(text, size).toDouble());
    case NUMERIC: {
        const QByteArray digits = QByteArray::fromRawData(text, size);
        bool whole = false;
        const qlonglong n = digits.toLongLong(&whole);
        // A numeric without a fraction stays an exact integer: "42" gives 42, while "42.50", or a
        // whole number beyond 64 bits, becomes a double.
        return whole ? QVariant(n) : QVariant(digits.toDouble());
    }
    case BYTEA: {
        size_t length = 0;
        // The server sends bytea escaped as text. PQunescapeBytea() allocates the decoded bytes,
        // so they are copied into the QByteArray and then released with PQfreemem().
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default:
        return QVariant(text_from_utf8(text, size));
    }
}

}  // namespace

pg_conn* pg_handle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The QVariant stores the pointer itself, so constData() is the address of a PGconn* and is
    // dereferenced once. The type name is checked first because the cast is unchecked.
    return *static_cast<PGconn* const*>(handle.constData());
}

QString pg_numbered_parameters(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;  // the quote we are inside, or none
    int n = 0;
    for (const QChar c : sql) {
        // A doubled quote needs no special case: in 'it''s ?' the first of the pair closes the
        // text and the second opens it again, so the mark stays inside. For a = ? AND b = '?' AND
        // c = ? the result has $1 and $2 around an untouched '?'.
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

void PgSession::attach(pg_conn* handle)
{
    conn_ = handle;
    names_.clear();
}

bool PgSession::connected() const
{
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

void PgSession::clear()
{
    // DEALLOCATE is sent only outside a transaction, as a failed transaction would refuse it.
    // Otherwise just the local names are dropped.
    if (!names_.isEmpty() && connected() && PQtransactionStatus(conn_) == PQTRANS_IDLE) {
        ++round_trips_;
        Result(PQexec(conn_, "DEALLOCATE ALL"));
    }
    names_.clear();
}

void PgSession::forget(const QString& sql)
{
    const auto it = names_.constFind(sql);
    if (it == names_.cend())
        return;
    if (connected() && PQtransactionStatus(conn_) == PQTRANS_IDLE) {
        ++round_trips_;
        Result(PQexec(conn_, ("DEALLOCATE " + it.value()).constData()));
    }
    names_.erase(it);
}

namespace {

void fail(PGconn* conn, const PGresult* result, StatementOutcome& out)
{
    out.ok = false;
    out.rows.clear();
    // Read from the connection after the call, so an ordinary SQL error is told apart from a
    // broken link.
    out.connection_lost = !conn || PQstatus(conn) != CONNECTION_OK;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    out.sqlstate = state ? QString::fromLatin1(state) : QString();
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // Only the primary message: the server's DETAIL may quote the values of a row.
    out.message = primary ? QString::fromUtf8(primary)
                          : QString::fromUtf8(conn ? PQerrorMessage(conn) : "no connection to the server").trimmed();
}

// A null result, which libpq returns when it could not even send the command or ran out of memory,
// counts as a failure.
bool succeeded(const PGresult* result)
{
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace

bool PgSession::exec(const char* sql, StatementOutcome& out)
{
    if (!conn_) {
        fail(conn_, nullptr, out);
        return false;
    }
    ++round_trips_;
    const Result result(PQexec(conn_, sql));
    if (!succeeded(result.get())) {
        fail(conn_, result.get(), out);
        return false;
    }
    return true;
}

void PgSession::run(const QString& sql, QString (*to_server)(const QString&), const QVariantList& params, bool prepare,
                    StatementOutcome& out, std::size_t limit)
{
    if (!conn_) {
        fail(conn_, nullptr, out);
        return;
    }
    Result result;
    if (!prepare) {
        ++round_trips_;
        result.reset(PQexec(conn_, to_server(sql).toUtf8().constData()));
    } else {
        // Keyed by the text before translation, so a hit skips both to_server() and the numbering.
        auto it = names_.constFind(sql);
        if (it == names_.cend()) {
            // A full cache is emptied as a whole, not by age: with a limit of 100, the 101st
            // distinct text drops the 100 kept and starts again with one.
            if (cached() >= limit)
                clear();
            // The counter is never reset, not even by clear() or attach(), so a name still held by
            // the server cannot clash with a new one.
            const QByteArray name = "orvenna_" + QByteArray::number(++next_name_);
            ++round_trips_;
            // No parameter types are given, so the server infers each from its place in the
            // statement.
            const Result prepared(PQprepare(conn_, name.constData(),
                                            pg_numbered_parameters(to_server(sql)).toUtf8().constData(), 0, nullptr));
            if (!succeeded(prepared.get())) {
                fail(conn_, prepared.get(), out);
                return;
            }
            it = names_.insert(sql, name);
        }
        std::vector<QByteArray> texts;
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        texts.reserve(size_t(params.size()));
        for (const QVariant& v : params) {
            bool binary = false;
            texts.push_back(parameter_text(v, &binary));
            values.push_back(texts.back().isNull() ? nullptr : texts.back().constData());
            // libpq needs the length for binary values, which may hold zero bytes; for text it
            // ignores it and reads up to the terminator.
            lengths.push_back(int(texts.back().size()));
            formats.push_back(binary ? 1 : 0);
        }
        ++round_trips_;
        result.reset(PQexecPrepared(conn_, it.value().constData(), int(values.size()), values.data(), lengths.data(),
                                    formats.data(), 0));
    }
    if (!succeeded(result.get())) {
        fail(conn_, result.get(), out);
        return;
    }
    const PGresult* r = result.get();
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
        out.returns_rows = true;
        const int n = PQnfields(r);
        QStringList names;
        names.reserve(n);
        for (int i = 0; i < n; ++i)
            names << QString::fromUtf8(PQfname(r, i));
        // One shared, immutable list of names serves the whole result.
        out.columns = std::make_shared<const QStringList>(std::move(names));
        const int rows = PQntuples(r);
        out.rows.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            QVariantList values;
            values.reserve(n);
            for (int i = 0; i < n; ++i)
                values.append(column_value(r, row, i));
            out.rows.append(std::move(values));
        }
    } else {
        const char* changed = PQcmdTuples(const_cast<PGresult*>(r));
        // PQcmdTuples() gives an empty string for commands that count no rows, such as CREATE;
        // these report -1, distinct from an UPDATE that matched 0 rows.
        out.rowcount = changed && *changed ? QByteArray(changed).toInt() : -1;
    }
}

}  // namespace orvenna
