#include "db/search_fold.h"
#include "core/search_fold_text.h"
#include "db/search_phrase.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <string>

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
    const QByteArray folded = search_fold(QString::fromUtf8(reinterpret_cast<const char*>(bytes), size)).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

struct Shadow {
    const char* table;
    const char* columns;  // the searched columns, comma separated
};
constexpr Shadow kShadows[] = {
    {"lista_badan_polski", "nazwa"},
    {"lista_badan_english", "nazwa"},
    {"klienci", "imie, nazwisko"},
    {"preparaty", "nazwa"},
};

// The statements that create, fill and keep in step one folded table. Inside
// a trigger a table name takes no schema; the temporary one is found first.
QStringList shadow_statements(const Shadow& s)
{
    const QString table = QString::fromLatin1(s.table);
    const QString fold = table + QStringLiteral("_fold");
    const QStringList columns = QString::fromLatin1(s.columns).split(QStringLiteral(", "));
    QStringList names;  // each searched column's name with "_fold"
    QStringList folded_old;
    QStringList folded_new;
    for (const QString& c : columns) {
        names << c + QStringLiteral("_fold");
        folded_old << QStringLiteral("orvenna_fold(%1)").arg(c);
        folded_new << QStringLiteral("orvenna_fold(new.%1)").arg(c);
    }
    const QString insert_new = QStringLiteral("INSERT OR REPLACE INTO %1 (id, %2) VALUES (new.id, %3);")
                                   .arg(fold, names.join(QStringLiteral(", ")), folded_new.join(QStringLiteral(", ")));
    return {
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY, %2)")
            .arg(fold, names.join(QStringLiteral(" TEXT, ")) + QStringLiteral(" TEXT")),
        QStringLiteral("DELETE FROM temp.%1").arg(fold),
        QStringLiteral("INSERT INTO temp.%1 (id, %2) SELECT id, %3 FROM main.%4")
            .arg(fold, names.join(QStringLiteral(", ")), folded_old.join(QStringLiteral(", ")), table),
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

bool install_search_fold(QSqlDatabase& db, QString* error)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return set_error(error, QStringLiteral("The database connection is not an SQLite connection."));
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (!connection)
        return set_error(error, QStringLiteral("The database connection is not open."));

    const int rc =
        sqlite3_create_function_v2(connection, "orvenna_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, sql_fold, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return set_error(error, QString::fromUtf8(sqlite3_errmsg(connection)));

    QSqlQuery q(db);
    // The folded tables live in memory, never in a file beside the database.
    if (!q.exec(QStringLiteral("PRAGMA temp_store = MEMORY")))
        return set_error(error, q.lastError().text());
    return true;
}

bool FoldTables::prepare_for(QSqlDatabase& db, const QString& sql, bool in_transaction, QString* error)
{
    constexpr unsigned all = (1u << std::size(kShadows)) - 1;
    // Every statement runs through here (the seeding's thousands of inserts
    // too), so most leave at the first look.
    if (ready_ == all || !sql.contains(QLatin1String("_fold")))
        return true;
    // Every statement that reads a folded table names it with its schema.
    static const QStringList names = [] {
        QStringList out;
        for (const Shadow& shadow : kShadows)
            out << QStringLiteral("temp.%1_fold").arg(QLatin1String(shadow.table));
        return out;
    }();
    QStringList statements;
    unsigned adding = 0;
    for (unsigned i = 0; i < std::size(kShadows); ++i) {
        const unsigned bit = 1u << i;
        if ((ready_ & bit) || !sql.contains(names.at(int(i))))
            continue;
        statements << shadow_statements(kShadows[i]);
        adding |= bit;
    }
    if (!adding)
        return true;

    if (!in_transaction && !db.transaction())
        return set_error(error, db.lastError().text());
    QSqlQuery q(db);
    for (const QString& statement : std::as_const(statements)) {
        if (!q.exec(statement)) {
            const QString message = q.lastError().text();
            q.finish();
            if (!in_transaction)
                db.rollback();
            return set_error(error, message);
        }
    }
    q.finish();
    if (!in_transaction && !db.commit()) {
        const QString message = db.lastError().text();
        db.rollback();
        return set_error(error, message);
    }
    ready_ |= adding;
    return true;
}

}  // namespace orvenna
