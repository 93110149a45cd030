/*
 * Builds and runs the SQL behind a searchable, paged list of `preparaty` and its edits. Both reads
 * take their condition and parameters from folded_like, so a count and a page asked with the same
 * phrase select by the same rule. A write's commit follows only a statement that succeeded.
 */
#include "db/preparations.h"

#include "db/baza.h"
#include "db/committed_insert.h"
#include "db/search_fold.h"

namespace orvenna {

namespace {

// The rows whose folded name holds the folded phrase (see search_fold.h); the
// folded names are read first and only the matching rows looked up.
const QString MATCHING_FROM = QStringLiteral("FROM temp.preparaty_fold f CROSS JOIN preparaty p ON p.id = f.id WHERE ");

}  // namespace

ReadResult<int> count_preparations(baza& db, const QString& phrase)
{
    const FoldedLike like = folded_like(QStringLiteral("f.nazwa_fold"), QStringLiteral("p.nazwa"), phrase);
    // The unfiltered statement names no folded table, so an empty phrase gives
    // FoldTables::prepare_for nothing to build or bring up to date.
    Cursor& c = phrase.isEmpty() ? db.query(QStringLiteral("SELECT COUNT(*) FROM preparaty"))
                                 : db.query(QStringLiteral("SELECT COUNT(*) ") + MATCHING_FROM + like.sql, like.params);
    if (!c.ok)
        return ReadResult<int>::failed();
    const std::optional<Row> row = c.fetchone();
    return ReadResult<int>::found(row ? (*row)[0].toInt() : 0);
}

ReadResult<QList<Preparation>> read_preparations_page(baza& db, const QString& phrase, int limit, int offset)
{
    // An underscore in the phrase yields two placeholders: `a_b` gives `(f.nazwa_fold LIKE ? OR
    // p.nazwa LIKE ?)` with two parameters, making limit and offset the third and fourth. Hence
    // they are appended after like.params, in the order of the marks.
    const FoldedLike like = folded_like(QStringLiteral("f.nazwa_fold"), QStringLiteral("p.nazwa"), phrase);
    Cursor& c = phrase.isEmpty()
        ? db.query(QStringLiteral("SELECT id, nazwa, opis FROM preparaty "
                                  "ORDER BY nazwa COLLATE NOCASE ASC LIMIT ? OFFSET ?"),
                   {limit, offset})
        : db.query(QStringLiteral("SELECT p.id, p.nazwa, p.opis ") + MATCHING_FROM + like.sql
                       + QStringLiteral(" ORDER BY p.nazwa COLLATE NOCASE ASC LIMIT ? OFFSET ?"),
                   like.params + QVariantList{limit, offset});
    if (!c.ok)
        return ReadResult<QList<Preparation>>::failed();
    QList<Preparation> out;
    // An offset past the last match gives a found result with an empty list, not a missing one.
    const QList<Row> rows = c.fetchall();
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.append(Preparation{r[0].toLongLong(), r[1].toString(), r[2].isNull() ? QString() : r[2].toString()});
    return ReadResult<QList<Preparation>>::found(out);
}

std::optional<qint64> insert_preparation(baza& db, const QString& nazwa, const QString& opis)
{
    // An empty description is stored as an empty text, never as NULL.
    return insert_and_commit(db, QStringLiteral("INSERT INTO preparaty (nazwa, opis) VALUES (?, ?)"),
                             {nazwa, opis.isNull() ? QStringLiteral("") : opis});
}

bool update_preparation(baza& db, qint64 id, const QString& nazwa, const QString& opis)
{
    const Cursor& c = db.query(QStringLiteral("UPDATE preparaty SET nazwa = ?, opis = ? WHERE id = ?"),
                               {nazwa, opis.isNull() ? QStringLiteral("") : opis, id});
    // A failed statement skips the commit. An id that no row has is no SQL error, so it does not
    // by itself make the result false.
    return c.ok && db.conn.commit();
}

bool delete_preparation(baza& db, qint64 id)
{
    const Cursor& c = db.query(QStringLiteral("DELETE FROM preparaty WHERE id = ?"), {id});
    // As with an update, an absent id alone is not a failure.
    return c.ok && db.conn.commit();
}

}  // namespace orvenna
