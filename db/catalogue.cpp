#include "db/catalogue.h"
#include "db/schema.h"

#include <QHash>
#include <QSet>

#include "db/baza.h"
#include "db/search_fold.h"

namespace orvenna {

QString catalogue_table_for(const QString& code)
{
    if (code == QLatin1String("polski"))
        return QStringLiteral("lista_badan_polski");
    return QStringLiteral("lista_badan_english");
}

Catalogue::Catalogue(baza& db, const QString& table_name) : db_(db), table_name_(table_name)
{
    Q_ASSERT(schema::is_catalogue_table(table_name_));
    // Children are found by one indexed look-up per row inside the statement,
    // so a whole level, however large, is read in one go. Equal labels keep
    // the order in which they were stored.
    sql_level_ = QStringLiteral("SELECT p.id, p.nazwa, p.nadrzedny, "
                                "EXISTS (SELECT 1 FROM %1 c WHERE c.nadrzedny = p.id) AS has_children "
                                "FROM %1 p WHERE p.nadrzedny = ? ORDER BY p.nazwa, p.id")
                     .arg(table_name_);
    // The hits are chosen first; only they are looked up for children. The
    // label is matched through its folded form (search_fold.h); the condition
    // goes between the two halves. The folded labels are read first (CROSS
    // JOIN keeps that order on SQLite): walking the label index instead costs
    // a look-up per row, several times slower for a phrase with few hits, and
    // reads most of the catalogue for one whose hits stand late in the
    // alphabet ("ząb"). The hits are sorted by an expression of the label, so
    // that a server, free to choose its order of reading, has no index to
    // walk either.
    sql_search_ = QStringLiteral("SELECT h.id, h.nazwa, h.nadrzedny, "
                                 "EXISTS (SELECT 1 FROM %1 c WHERE c.nadrzedny = h.id) AS has_children "
                                 "FROM (SELECT p.id, p.nazwa, p.nadrzedny FROM temp.%1_fold f "
                                 "CROSS JOIN %1 p ON p.id = f.id WHERE ")
                      .arg(table_name_);
    sql_search_end_ =
        QStringLiteral(" ORDER BY p.nazwa || '', p.id LIMIT %1) h ORDER BY h.nazwa, h.id").arg(SEARCH_LIMIT);
    sql_row_ = QStringLiteral("SELECT id, nazwa, nadrzedny FROM %1 WHERE id = ?").arg(table_name_);
    // A row's ancestors in one statement: each step up joins the parent of
    // the rows found so far. UNION drops a row met again, so a catalogue that
    // leads in a circle ends too; the order is rebuilt from the parents.
    sql_ancestors_ = QStringLiteral("WITH RECURSIVE up(id, nazwa, nadrzedny) AS ("
                                    "SELECT id, nazwa, nadrzedny FROM %1 WHERE id = ? "
                                    "UNION SELECT p.id, p.nazwa, p.nadrzedny FROM up JOIN %1 p ON p.id = up.nadrzedny "
                                    "WHERE up.nadrzedny <> 0) SELECT id, nazwa, nadrzedny FROM up")
                         .arg(table_name_);
}

namespace {

CatalogueItem item_of(const Row& r)
{
    CatalogueItem item;
    item.id = r[0].toLongLong();
    item.nazwa = r[1].toString();
    item.nadrzedny = r[2].toLongLong();
    item.has_children = r.size() > 3 && r[3].toBool();
    return item;
}

QList<CatalogueItem> items_of(const QList<Row>& rows)
{
    QList<CatalogueItem> items;
    items.reserve(rows.size());
    for (const Row& r : rows)
        items.append(item_of(r));
    return items;
}

}  // namespace

QList<CatalogueItem> Catalogue::level(qint64 parent_id)
{
    return items_of(db_.query(sql_level_, {parent_id}).fetchall());
}

QList<CatalogueItem> Catalogue::search(const QString& phrase)
{
    const FoldedLike like = folded_like(QStringLiteral("f.nazwa_fold"), QStringLiteral("p.nazwa"), phrase);
    return items_of(db_.query(sql_search_ + like.sql + sql_search_end_, like.params).fetchall());
}

std::optional<CatalogueItem> Catalogue::row(qint64 id)
{
    const std::optional<Row> r = db_.query(sql_row_, {id}).fetchone();
    if (!r)
        return std::nullopt;
    return item_of(*r);
}

QStringList Catalogue::path_of(const CatalogueItem& item)
{
    QStringList names;
    QHash<qint64, CatalogueItem> ancestors;
    if (item.nadrzedny != 0) {
        for (const Row& r : db_.query(sql_ancestors_, {item.nadrzedny}).fetchall()) {
            const CatalogueItem up = item_of(r);
            ancestors.insert(up.id, up);
        }
    }
    QSet<qint64> seen;
    qint64 parent = item.nadrzedny;
    while (parent != 0 && !seen.contains(parent)) {
        seen.insert(parent);
        const auto up = ancestors.constFind(parent);
        if (up == ancestors.cend())
            break;
        names.prepend(up->nazwa);
        parent = up->nadrzedny;
    }
    names.append(item.nazwa);
    return names;
}

}  // namespace orvenna
