#include "db/search_fold.h"
#include "core/search_fold_text.h"
#include "core/stored_text.h"
#include "db/schema.h"
#include "db/search_phrase.h"

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

namespace orvenna {

namespace {

// orvenna_fold(text): the folded form; NULL stays NULL. Text made of ASCII
// characters alone, the bulk of what is searched, is folded on its bytes.
void sql_fold(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* bytes = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    if (!bytes) {
        sqlite3_result_null(context);
        return;
    }
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = bytes[i] < 0x80;
    if (ascii) {
        std::string out(reinterpret_cast<const char*>(bytes), size_t(size));
        for (char& ch : out) {
            if (ch >= 'A' && ch <= 'Z')
                ch = char(ch - 'A' + 'a');
        }
        sqlite3_result_text(context, out.data(), int(out.size()), SQLITE_TRANSIENT);
        return;
    }
    const QByteArray folded = search_fold(text_from_utf8(reinterpret_cast<const char*>(bytes), size)).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// The tables whose columns the searches fold (db/schema.h), each with a
// folded table beside it.
using Shadow = schema::Table;

const QList<const Shadow*>& shadows()
{
    static const QList<const Shadow*> list = schema::searched_tables();
    return list;
}

QStringList searched_columns(const Shadow& s)
{
    return s.folded_columns();
}

QString fold_table_of(const Shadow& s)
{
    return s.qname() + QStringLiteral("_fold");
}

// The column lists of a folded table: each searched column's folded value
// ("_fold") and the stored value it was folded from ("_seen", kept without a
// type, so it holds exactly what the table holds).
struct FoldColumns {
    QString names;  // id, a_fold, ..., a_seen, ...
    QString folded;  // id, orvenna_fold(a), ..., a, ... (read from the table)
    QString folded_new;  // the same of a trigger's new row
};

FoldColumns fold_columns(const Shadow& s)
{
    QStringList names{QStringLiteral("id")};
    QStringList folded{QStringLiteral("id")};
    QStringList folded_new{QStringLiteral("new.id")};
    const QStringList columns = searched_columns(s);
    for (const QString& c : columns) {
        names << c + QStringLiteral("_fold");
        folded << QStringLiteral("orvenna_fold(%1)").arg(c);
        folded_new << QStringLiteral("orvenna_fold(new.%1)").arg(c);
    }
    for (const QString& c : columns) {
        names << c + QStringLiteral("_seen");
        folded << c;
        folded_new << QStringLiteral("new.") + c;
    }
    return {names.join(QStringLiteral(", ")), folded.join(QStringLiteral(", ")), folded_new.join(QStringLiteral(", "))};
}

// The statements that create and fill one folded table and keep it in step
// with this connection's own writes. Inside a trigger a table name takes no
// schema; the temporary one is found first.
QStringList shadow_statements(const Shadow& s)
{
    const QString table = s.qname();
    const QString fold = fold_table_of(s);
    const FoldColumns c = fold_columns(s);
    QStringList declared;
    for (const QString& column : searched_columns(s))
        declared << column + QStringLiteral("_fold TEXT");
    for (const QString& column : searched_columns(s))
        declared << column + QStringLiteral("_seen");
    const QString insert_new =
        QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3);").arg(fold, c.names, c.folded_new);
    return {
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY, %2)")
            .arg(fold, declared.join(QStringLiteral(", "))),
        QStringLiteral("DELETE FROM temp.%1").arg(fold),
        QStringLiteral("INSERT INTO temp.%1 (%2) SELECT %3 FROM main.%4").arg(fold, c.names, c.folded, table),
        QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_ai AFTER INSERT ON main.%2 BEGIN %3 END")
            .arg(fold, table, insert_new),
        QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_au AFTER UPDATE ON main.%2 BEGIN "
                       "DELETE FROM %1 WHERE id = old.id; %3 END")
            .arg(fold, table, insert_new),
        QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_ad AFTER DELETE ON main.%2 BEGIN "
                       "DELETE FROM %1 WHERE id = old.id; END")
            .arg(fold, table),
    };
}

void fail(sqlite3* db, StatementOutcome& out)
{
    out.ok = false;
    out.sqlite_code = sqlite3_extended_errcode(db);
    out.message = QString::fromUtf8(sqlite3_errmsg(db));
}

bool exec(sqlite3* db, const QString& sql, StatementOutcome& out)
{
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    fail(db, out);
    return false;
}

// A statement prepared for one use, finalized when it goes.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Whether two statements' columns from `first` on hold the same values.
bool same_values(sqlite3_stmt* a, sqlite3_stmt* b, int first, int count)
{
    for (int i = first; i < first + count; ++i) {
        const int type = sqlite3_column_type(a, i);
        if (type != sqlite3_column_type(b, i))
            return false;
        switch (type) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            if (sqlite3_column_int64(a, i) != sqlite3_column_int64(b, i))
                return false;
            break;
        case SQLITE_FLOAT:
            if (sqlite3_column_double(a, i) != sqlite3_column_double(b, i))
                return false;
            break;
        default: {
            const void* x = sqlite3_column_blob(a, i);
            const int n = sqlite3_column_bytes(a, i);
            const void* y = sqlite3_column_blob(b, i);
            if (n != sqlite3_column_bytes(b, i) || (n > 0 && std::memcmp(x, y, size_t(n)) != 0))
                return false;
        }
        }
    }
    return true;
}

// More changed rows than this and the table is folded anew as a whole.
constexpr std::size_t ROW_BY_ROW_LIMIT = 2000;

// Brings one folded table up to date with its table after other connections
// wrote to it: the two are walked side by side in id order and only the rows
// that are new, changed or gone are touched.
bool sync_shadow(sqlite3* db, const Shadow& s, StatementOutcome& out)
{
    const QString table = s.qname();
    const QString fold = fold_table_of(s);
    const QStringList columns = searched_columns(s);
    QStringList seen;
    for (const QString& c : columns)
        seen << c + QStringLiteral("_seen");
    const int n = int(columns.size());

    std::vector<qint64> changed;
    std::vector<qint64> gone;
    {
        Statement stored(
            db,
            QStringLiteral("SELECT id, %1 FROM main.%2 ORDER BY id").arg(columns.join(QStringLiteral(", ")), table));
        Statement folded(
            db, QStringLiteral("SELECT id, %1 FROM temp.%2 ORDER BY id").arg(seen.join(QStringLiteral(", ")), fold));
        if (!stored || !folded) {
            fail(db, out);
            return false;
        }
        int a = sqlite3_step(stored.get());
        int b = sqlite3_step(folded.get());
        while (a == SQLITE_ROW || b == SQLITE_ROW) {
            const qint64 ida = a == SQLITE_ROW ? sqlite3_column_int64(stored.get(), 0) : 0;
            const qint64 idb = b == SQLITE_ROW ? sqlite3_column_int64(folded.get(), 0) : 0;
            if (a == SQLITE_ROW && (b != SQLITE_ROW || ida < idb)) {
                changed.push_back(ida);
                a = sqlite3_step(stored.get());
            } else if (b == SQLITE_ROW && (a != SQLITE_ROW || idb < ida)) {
                gone.push_back(idb);
                b = sqlite3_step(folded.get());
            } else {
                if (!same_values(stored.get(), folded.get(), 1, n))
                    changed.push_back(ida);
                a = sqlite3_step(stored.get());
                b = sqlite3_step(folded.get());
            }
            if (changed.size() + gone.size() > ROW_BY_ROW_LIMIT)
                break;
        }
        if ((a != SQLITE_ROW && a != SQLITE_DONE) || (b != SQLITE_ROW && b != SQLITE_DONE)) {
            fail(db, out);
            return false;
        }
    }
    if (changed.empty() && gone.empty())
        return true;

    const FoldColumns c = fold_columns(s);
    if (changed.size() + gone.size() > ROW_BY_ROW_LIMIT) {
        return exec(db, QStringLiteral("DELETE FROM temp.%1").arg(fold), out)
            && exec(db,
                    QStringLiteral("INSERT INTO temp.%1 (%2) SELECT %3 FROM main.%4")
                        .arg(fold, c.names, c.folded, table),
                    out);
    }
    Statement remove(db, QStringLiteral("DELETE FROM temp.%1 WHERE id = ?").arg(fold));
    Statement refold(db,
                     QStringLiteral("INSERT OR REPLACE INTO temp.%1 (%2) SELECT %3 FROM main.%4 WHERE id = ?")
                         .arg(fold, c.names, c.folded, table));
    if (!remove || !refold) {
        fail(db, out);
        return false;
    }
    for (const auto& [statement, ids] : {std::pair{remove.get(), &gone}, std::pair{refold.get(), &changed}}) {
        for (const qint64 id : *ids) {
            sqlite3_bind_int64(statement, 1, id);
            const int rc = sqlite3_step(statement);
            sqlite3_reset(statement);
            if (rc != SQLITE_DONE) {
                fail(db, out);
                return false;
            }
        }
    }
    return true;
}

bool set_error(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

}  // namespace

FoldedLike folded_like(const QString& folded, const QString& plain, const QString& typed)
{
    // What reaches a statement is capped like every search phrase.
    const QString phrase = cap_search_phrase(typed);
    const QString percent = QStringLiteral("%");
    FoldedLike like;
    like.params << percent + search_fold(phrase) + percent;
    // "_" stands for one stored character, which may fold to none or two
    // (a combining mark, ß); the stored value keeps what it matched before.
    if (phrase.contains(QLatin1Char('_'))) {
        like.sql = QStringLiteral("(%1 LIKE ? OR %2 LIKE ?)").arg(folded, plain);
        like.params << percent + phrase + percent;
    } else {
        like.sql = QStringLiteral("(%1 LIKE ?)").arg(folded);
    }
    return like;
}

bool install_search_fold(sqlite3* connection, QString* error)
{
    if (!connection)
        return set_error(error, QStringLiteral("The database connection is not an open SQLite connection."));
    const int rc =
        sqlite3_create_function_v2(connection, "orvenna_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, sql_fold, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return set_error(error, QString::fromUtf8(sqlite3_errmsg(connection)));
    // The folded tables live in memory, never in a file beside the database.
    if (sqlite3_exec(connection, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr) != SQLITE_OK)
        return set_error(error, QString::fromUtf8(sqlite3_errmsg(connection)));
    return true;
}

void FoldTables::release()
{
    sqlite3_finalize(version_);
    version_ = nullptr;
    version_seen_ = false;
    ready_ = 0;
    stale_ = 0;
}

// Whether another connection changed the file since the last look: its data
// version (every other connection's commit) or its schema cookie (raised by a
// copy written over it through the backup API, even on this connection).
bool FoldTables::changed_elsewhere(sqlite3* db, bool* changed)
{
    *changed = false;
    if (!version_
        && sqlite3_prepare_v3(db,
                              "SELECT (SELECT data_version FROM pragma_data_version), "
                              "(SELECT schema_version FROM pragma_schema_version)",
                              -1, SQLITE_PREPARE_PERSISTENT, &version_, nullptr)
            != SQLITE_OK)
        return false;
    const int rc = sqlite3_step(version_);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(version_);
        return false;
    }
    const qint64 data = sqlite3_column_int64(version_, 0);
    const qint64 schema = sqlite3_column_int64(version_, 1);
    sqlite3_reset(version_);
    *changed = version_seen_ && (data != data_version_ || schema != schema_version_);
    version_seen_ = true;
    data_version_ = data;
    schema_version_ = schema;
    return true;
}

bool FoldTables::prepare_for(sqlite3* db, const QString& sql, bool in_transaction, StatementOutcome& out)
{
    // Every statement runs through here (the seeding's thousands of inserts
    // too), so most leave at the first look.
    if (!sql.contains(QLatin1String("_fold")))
        return true;
    // Every statement that reads a folded table names it with its schema.
    static const QStringList names = [] {
        QStringList out;
        for (const Shadow* shadow : shadows())
            out << QStringLiteral("temp.") + fold_table_of(*shadow);
        return out;
    }();
    unsigned reads = 0;
    for (unsigned i = 0; i < unsigned(shadows().size()); ++i) {
        if (sql.contains(names.at(int(i))))
            reads |= 1u << i;
    }
    if (!reads)
        return true;

    // Looked at before anything is folded: a write that lands in between is
    // found at the next look.
    bool changed = false;
    if (!changed_elsewhere(db, &changed)) {
        fail(db, out);
        return false;
    }
    if (changed)
        stale_ |= ready_;
    const unsigned adding = reads & ~ready_;
    const unsigned syncing = reads & ready_ & stale_;
    if (!adding && !syncing)
        return true;

    if (!in_transaction && !exec(db, QStringLiteral("BEGIN"), out))
        return false;
    bool ok = true;
    for (unsigned i = 0; ok && i < unsigned(shadows().size()); ++i) {
        const unsigned bit = 1u << i;
        if (adding & bit) {
            for (const QString& statement : shadow_statements(*shadows().at(i))) {
                if (!(ok = exec(db, statement, out)))
                    break;
            }
        } else if (syncing & bit) {
            ok = sync_shadow(db, *shadows().at(i), out);
        }
    }
    if (ok && !in_transaction && !exec(db, QStringLiteral("COMMIT"), out))
        ok = false;
    if (!ok) {
        if (!in_transaction)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    ready_ |= adding;
    stale_ &= ~(adding | syncing);
    return true;
}

}  // namespace orvenna
