#include "db/search_fold.h"
#include "db/search_phrase.h"

#include <QChar>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace orvenna {

namespace {

// The folded form of one UTF-16 code unit: at most two code units.
struct Folded {
    char16_t text[2] = {0, 0};
    quint8 size = 0;
};

// Latin letters whose marks are part of the letter (no canonical
// decomposition), after case folding.
struct Plain {
    char16_t letter;
    const char* plain;
};
constexpr Plain kPlainLetters[] = {
    {u'ł', "l"}, {u'đ', "d"}, {u'ð', "d"}, {u'ø', "o"},  {u'ß', "ss"}, {u'æ', "ae"}, {u'œ', "oe"}, {u'ı', "i"},
    {u'ħ', "h"}, {u'ŧ', "t"}, {u'ŀ', "l"}, {u'þ', "th"}, {u'ĳ', "ij"}, {u'ƀ', "b"},  {u'ǥ', "g"},  {u'ɨ', "i"},
    {u'ƶ', "z"}, {u'ȥ', "z"}, {u'ɇ', "e"}, {u'ɉ', "j"},  {u'ɍ', "r"},  {u'ɏ', "y"},  {u'ȼ', "c"},  {u'ȿ', "s"},
    {u'ɀ', "z"}, {u'ʉ', "u"}, {u'ꝁ', "k"}, {u'ƚ', "l"},  {u'ȴ', "l"},  {u'ɫ', "l"},  {u'ɬ', "l"},  {u'ɭ', "l"},
    {u'ƈ', "c"}, {u'ɗ', "d"}, {u'ƒ', "f"}, {u'ɠ', "g"},  {u'ƙ', "k"},  {u'ƥ', "p"},  {u'ƭ', "t"},  {u'ʈ', "t"},
    {u'ƴ', "y"}, {u'ȡ', "d"}, {u'ȶ', "t"}, {u'ɖ', "d"},
};

bool is_dropped_mark(QChar c)
{
    const QChar::Category cat = c.category();
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing;
}

// Canonical decomposition of one character, applied until nothing changes;
// Hangul syllables stay whole.
QString decompose(char16_t c)
{
    if (c >= 0xAC00 && c <= 0xD7A3)
        return QString(QChar(c));
    const QChar ch(c);
    if (ch.decompositionTag() != QChar::Canonical)
        return QString(ch);
    QString out;
    for (const QChar part : ch.decomposition())
        out += decompose(part.unicode());
    return out;
}

Folded fold_one(char16_t c)
{
    Folded f;
    if (QChar::isSurrogate(c)) {  // pairs are folded whole by the caller
        f.text[0] = c;
        f.size = 1;
        return f;
    }
    const QString parts = decompose(QChar::toCaseFolded(c));
    for (const QChar part : parts) {
        if (is_dropped_mark(part))
            continue;
        // A decomposed capital (İ → I) is folded once more.
        const char16_t letter = QChar::toCaseFolded(part.unicode());
        const char* plain = nullptr;
        for (const Plain& p : kPlainLetters) {
            if (p.letter == letter)
                plain = p.plain;
        }
        if (plain) {
            for (const char* s = plain; *s && f.size < 2; ++s)
                f.text[f.size++] = char16_t(*s);
        } else if (f.size < 2) {
            f.text[f.size++] = letter;
        }
    }
    return f;
}

// Every code unit's folded form, worked out for a block of 256 code units at
// the block's first use: a search touches few blocks, and working out all of
// them took longer than the rest of a start.
class FoldTable {
public:
    const Folded& operator[](char16_t c)
    {
        const int at = c >> 8;
        std::call_once(made_[at], [this, at] {
            blocks_[at] = std::make_unique<Block>();
            for (int i = 0; i < 256; ++i)
                (*blocks_[at])[i] = fold_one(char16_t(at << 8 | i));
        });
        return (*blocks_[at])[c & 0xFF];
    }

private:
    using Block = std::array<Folded, 256>;
    std::array<std::once_flag, 256> made_;
    std::array<std::unique_ptr<Block>, 256> blocks_;
};

FoldTable& fold_table()
{
    static FoldTable table;
    return table;
}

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

QString search_fold(const QString& text)
{
    const qsizetype n = text.size();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.utf16());
    qsizetype i = 0;
    // Already folded ASCII is returned as it is, without a copy.
    while (i < n && in[i] < 0x80 && !(in[i] >= u'A' && in[i] <= u'Z'))
        ++i;
    if (i == n)
        return text;

    FoldTable& table = fold_table();
    QString out(n * 2, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    std::memcpy(o, in, size_t(i) * sizeof(char16_t));
    char16_t* d = o + i;
    for (; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            *d++ = (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, in[i + 1]));
            *d++ = QChar::highSurrogate(folded);
            *d++ = QChar::lowSurrogate(folded);
            ++i;
        } else {
            const Folded& f = table[c];
            for (int k = 0; k < f.size; ++k)
                *d++ = f.text[k];
        }
    }
    out.truncate(d - o);
    return out;
}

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
    if (ready_ == all)
        return true;
    QStringList statements;
    unsigned adding = 0;
    for (unsigned i = 0; i < std::size(kShadows); ++i) {
        const unsigned bit = 1u << i;
        if (ready_ & bit)
            continue;
        // Every statement that reads a folded table names it with its schema.
        const QString name = QStringLiteral("temp.%1_fold").arg(QLatin1String(kShadows[i].table));
        if (!sql.contains(name))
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
