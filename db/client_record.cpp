#include "db/client_record.h"

#include <QRegularExpression>

#include <algorithm>

#include "db/baza.h"
#include "db/client_gathering.h"
#include "db/committed_insert.h"
#include "db/search_phrase.h"
#include "db/search_fold.h"

namespace orvenna {

namespace {

// The rows of `klienci` beside their folded names (imie_fold, nazwisko_fold);
// the stored columns keep their names. The folded names are read first and
// only the matching rows looked up.
const QString FOLDED_CLIENTS = QStringLiteral(" FROM temp.klienci_fold CROSS JOIN klienci USING (id)");

// "The text is contained in the first or in the last name", through the
// folded names (search_fold.h).
FoldedLike in_a_name(const QString& text)
{
    const FoldedLike imie = folded_like(QStringLiteral("imie_fold"), QStringLiteral("imie"), text);
    const FoldedLike nazwisko = folded_like(QStringLiteral("nazwisko_fold"), QStringLiteral("nazwisko"), text);
    return {QStringLiteral("%1 OR %2").arg(imie.sql, nazwisko.sql), imie.params + nazwisko.params};
}

// The same for the two names joined by a blank, in either order.
FoldedLike in_joined_names(const QString& text)
{
    const FoldedLike last_first = folded_like(QStringLiteral("(nazwisko_fold || ' ' || imie_fold)"),
                                              QStringLiteral("(nazwisko || ' ' || imie)"), text);
    const FoldedLike first_last = folded_like(QStringLiteral("(imie_fold || ' ' || nazwisko_fold)"),
                                              QStringLiteral("(imie || ' ' || nazwisko)"), text);
    return {QStringLiteral("%1 OR %2").arg(last_first.sql, first_last.sql), last_first.params + first_last.params};
}

QStringList words_of(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

QList<ClientName> names_of(const QList<Row>& rows)
{
    QList<ClientName> names;
    names.reserve(rows.size());
    for (const Row& row : rows)
        names.append({row[0].toLongLong(), row[1].toString(), row[2].toString()});
    return names;
}

// The rows a filter reads, with its condition.
QString from_where(const ClientFilter& filter)
{
    return filter.condition.isEmpty() ? QStringLiteral(" FROM klienci")
                                      : FOLDED_CLIENTS + QStringLiteral(" WHERE ") + filter.condition;
}

// From this many matching clients on, a page is read by walking the clients
// in name order (the index on nazwisko, imie) and testing each one's folded
// names, which stops once the page is full: with a tenth of the register
// matching or more, a page of 50 walks a few hundred rows. Below it the
// matching rows are found first and sorted, so a phrase whose clients all
// stand late in the order ("nowa") never walks the names before them.
constexpr int WALK_FROM = 10000;

// The matching clients in name order, read by the walk (equal names in the
// index's order, the order they were stored); the condition may name the
// folded and the stored names. The test is a subquery of one row, which
// neither store turns into a join or a set built from the whole table.
QString walked_page(const QString& condition)
{
    return QStringLiteral("SELECT id, imie, nazwisko FROM klienci k WHERE "
                          "(SELECT %1 FROM temp.klienci_fold f WHERE f.id = k.id) "
                          "ORDER BY nazwisko, imie LIMIT ?")
        .arg(condition);
}

// The same, the matching rows found first and then sorted: the sort keys are
// expressions, so that neither store walks the name index instead.
QString sorted_page(const QString& condition)
{
    return QStringLiteral("SELECT id, imie, nazwisko") + FOLDED_CLIENTS + QStringLiteral(" WHERE ") + condition
        + QStringLiteral(" ORDER BY nazwisko || '', imie || '', id LIMIT ?");
}

// SQLite reads the matches in one pass over the folded names. The first
// WALK_FROM of them (in id order) are gathered, which for a phrase that many
// clients match stops early; fewer are sorted into the page by the same
// statement, which also gives their number as a row of its own (id NULL).
// As many means the page is to be walked instead, and the statement sorts
// nothing; with `exact` it then counts the rest after the last one gathered,
// so the whole number still costs a single pass. The condition may name the
// stored names when `reads_stored`.
QString sqlite_gathering(const QString& condition, bool reads_stored, bool exact)
{
    const QString cap = QString::number(WALK_FROM);
    const QString from = reads_stored ? FOLDED_CLIENTS : QStringLiteral(" FROM temp.klienci_fold");
    const QString rest = exact ? QStringLiteral("(SELECT COUNT(*)") + from + QStringLiteral(" WHERE id > g.last AND (")
            + condition + QStringLiteral("))")
                               : QStringLiteral("0");
    return QStringLiteral("WITH m AS MATERIALIZED (SELECT id") + from + QStringLiteral(" WHERE ") + condition
        + QStringLiteral(" ORDER BY id LIMIT ") + cap
        + QStringLiteral("), g AS MATERIALIZED (SELECT COUNT(*) AS n, MAX(id) AS last FROM m) "
                         "SELECT NULL, NULL, NULL, g.n + CASE WHEN g.n < ")
        + cap + QStringLiteral(" THEN 0 ELSE ") + rest
        + QStringLiteral(" END FROM g UNION ALL "
                         "SELECT * FROM (SELECT k.id, k.imie, k.nazwisko, NULL FROM m CROSS JOIN klienci k "
                         "ON k.id = m.id WHERE (SELECT n FROM g) < ")
        + cap + QStringLiteral(" ORDER BY k.nazwisko || '', k.imie || '', k.id LIMIT ? OFFSET ?)");
}

// The server keeps the stored names beside the folded ones (pg_fold.h), so a
// single pass over them gathers the first SERVER_GATHERS matches in the
// order they are met, counts them (a row of its own, id NULL) and, when they
// are fewer, sorts them into the page, without looking up a client. Only a
// phrase that many clients match needs the exact count and the walk on top.
// Gathering costs far less per row on the server than the walk past names
// that do not match, so it gathers more than the walk's threshold (a
// two-letter phrase matching an eighth of the register whose first matches
// stand after thousands of names); from a quarter of the register on, the
// walk finds its page at once. The condition names only the folded names.
constexpr int SERVER_GATHERS = 25000;
static_assert(SERVER_GATHERS >= WALK_FROM, "what the server does not gather is walked");

QString server_gathering(const QString& condition, bool, bool)
{
    const QString cap = QString::number(SERVER_GATHERS);
    return QStringLiteral("WITH m AS MATERIALIZED (SELECT id, imie_seen, nazwisko_seen FROM "
                          "temp.klienci_fold WHERE ")
        + condition + QStringLiteral(" LIMIT ") + cap
        + QStringLiteral("), g AS MATERIALIZED (SELECT count(*) AS n FROM m) "
                         "SELECT NULL, NULL, NULL, n FROM g UNION ALL "
                         "SELECT * FROM (SELECT id, imie_seen, nazwisko_seen, CAST(NULL AS bigint) FROM m WHERE "
                         "(SELECT n FROM g) < ")
        + cap + QStringLiteral(" ORDER BY nazwisko_seen, imie_seen, id LIMIT ? OFFSET ?) p");
}

struct GatheredPage {
    bool ok = false;
    bool many = false;
    int matching = 0;  // exact unless `many` without `exact`
    QList<ClientName> names;
};

// The matches of a filter as the store at hand gathers them; with `exact`,
// their number is exact even when there are many.
GatheredPage gather_matches(baza& db, const ClientFilter& filter, bool exact, int limit, qint64 offset)
{
    const ClientGathering& gathering = db.client_gathering();
    QVariantList params = filter.params;
    if (exact && gathering.counts_beyond_cap)
        params << filter.params;
    params << limit << offset;
    GatheredPage page;
    Cursor& rows = db.query(gathering.statement(filter.condition, filter.reads_stored, exact), params);
    if (!rows.ok)
        return page;
    page.ok = true;
    for (const Row& row : rows.fetchall()) {
        if (row[0].isNull())
            page.matching = row[3].toInt();
        else
            page.names.append({row[0].toLongLong(), row[1].toString(), row[2].toString()});
    }
    page.many = page.matching >= gathering.cap;
    if (page.many && exact && !gathering.counts_beyond_cap)
        page.matching = count_clients(db, filter);
    return page;
}

}  // namespace

const ClientGathering SQLITE_CLIENT_GATHERING{WALK_FROM, true, true, &sqlite_gathering};
const ClientGathering SERVER_CLIENT_GATHERING{SERVER_GATHERS, false, false, &server_gathering};

ClientWriteResult write_client(baza& db, const Client& client)
{
    ClientWriteResult result;
    const std::optional<qint64> id = insert_and_commit(
        db,
        QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, "
                       "email, plec) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {client.imie, client.nazwisko, client.data_urodzenia, client.adres, client.telefon, client.email, client.plec});
    if (!id)
        return result;
    result.outcome = ClientWrite::Inserted;
    result.client_id = *id;
    return result;
}

ClientWriteResult update_client(baza& db, const Client& values, const std::optional<Client>& copied)
{
    ClientWriteResult result;
    QString sql = QStringLiteral("UPDATE klienci SET imie = ?, nazwisko = ?, data_urodzenia = ?, adres = ?, "
                                 "telefon = ?, email = ?, plec = ? WHERE id = ?");
    QVariantList params{values.imie,    values.nazwisko, values.data_urodzenia, values.adres,
                        values.telefon, values.email,    values.plec,           values.id};
    if (copied) {
        sql += QStringLiteral(" AND imie = ? AND nazwisko = ? AND data_urodzenia = ? AND adres = ? AND telefon = ? "
                              "AND email = ? AND plec = ?");
        params << copied->imie << copied->nazwisko << copied->data_urodzenia << copied->adres << copied->telefon
               << copied->email << copied->plec;
    }
    Cursor& cursor = db.query(sql, params);
    if (!cursor.ok)
        return result;
    const int changed = cursor.rowcount;
    if (!db.conn.commit())
        return result;
    if (changed > 0) {
        result.outcome = ClientWrite::Updated;
        result.client_id = values.id;
        return result;
    }
    // Nothing matched: the row is gone, or holds other values than were copied.
    const ReadResult<Client> now = read_client(db, values.id);
    if (now.is_failed())
        return result;
    result.outcome = now ? ClientWrite::Changed : ClientWrite::Missing;
    return result;
}

ReadResult<Client> read_client(baza& db, qint64 client_id)
{
    Cursor& read = db.query(QStringLiteral("SELECT id, imie, nazwisko, data_urodzenia, adres, "
                                           "telefon, email, plec FROM klienci WHERE id = ?"),
                            {client_id});
    if (!read.ok)
        return ReadResult<Client>::failed();
    const std::optional<Row> row = read.fetchone();
    if (!row)
        return ReadResult<Client>::not_found();
    Client client;
    client.id = (*row)["id"].toLongLong();
    client.imie = (*row)["imie"].toString();
    client.nazwisko = (*row)["nazwisko"].toString();
    client.data_urodzenia = (*row)["data_urodzenia"].toString();
    client.adres = (*row)["adres"].toString();
    client.telefon = (*row)["telefon"].toString();
    client.email = (*row)["email"].toString();
    client.plec = (*row)["plec"].toInt();
    return ReadResult<Client>::found(client);
}

// A client is listed when every word of the filter is contained in its first
// or its last name, and the whole filter in its first name, its last name, or
// the two joined by a blank in either order. The statement says the same more
// cheaply, since the dialog scans the whole table on every keystroke:
// - the words come first: they are cheap and narrow the rows most, so the
//   costly phrase is tested on few rows;
// - a name is part of both joined forms, so whatever contains the phrase in
//   a single name also contains it in a joined form; the two joined forms
//   suffice;
// - a filter of one word is its own phrase, and every client that holds the
//   word in a name holds it in the joined forms too; the words suffice.
namespace {

// The pick dialog's condition on a trimmed, capped filter that is not empty.
FoldedLike pick_condition(const QString& text)
{
    const QStringList words = words_of(text);
    QStringList conditions;
    QVariantList params;
    for (const QString& word : words) {
        const FoldedLike in_name = in_a_name(word);
        conditions << QLatin1Char('(') + in_name.sql + QLatin1Char(')');
        params << in_name.params;
    }
    if (words.size() > 1) {
        const FoldedLike joined = in_joined_names(text);
        conditions << QLatin1Char('(') + joined.sql + QLatin1Char(')');
        params << joined.params;
    }
    return {conditions.join(QStringLiteral(" AND ")), params};
}

}  // namespace

ClientQuery pick_client_query(const QString& filter)
{
    static const QString columns = QStringLiteral("SELECT id, imie, nazwisko");
    static const QString order = QStringLiteral(" ORDER BY nazwisko, imie LIMIT %1").arg(PICK_CLIENT_LIMIT);

    const QString text = cap_search_phrase(filter.trimmed());
    if (text.isEmpty())
        return {columns + QStringLiteral(" FROM klienci") + order, {}};
    const FoldedLike condition = pick_condition(text);
    return {columns + FOLDED_CLIENTS + QStringLiteral(" WHERE ") + condition.sql + order, condition.params};
}

QList<ClientName> pick_clients(baza& db, const QString& filter)
{
    const QString text = cap_search_phrase(filter.trimmed());
    // Either store would otherwise sort every match to show the first few (a
    // single letter matches most of the register), or walk the name index
    // for any phrase, which for a phrase whose clients stand late in the
    // order reads most of the register. The page is walked only when many
    // clients match: SQLite gathers up to WALK_FROM of them and sorts fewer
    // at once; the server does the same up to SERVER_GATHERS.
    if (text.isEmpty() || text.contains(QLatin1Char('_'))) {
        const ClientQuery q = pick_client_query(filter);
        return names_of(db.query(q.sql, q.params).fetchall());
    }
    const FoldedLike condition = pick_condition(text);
    const GatheredPage gathered = gather_matches(db, {condition.sql, condition.params}, false, PICK_CLIENT_LIMIT, 0);
    if (!gathered.ok)
        return {};
    if (!gathered.many)
        return gathered.names;
    QVariantList params = condition.params;
    params << PICK_CLIENT_LIMIT;
    return names_of(db.query(walked_page(condition.sql), params).fetchall());
}

ClientFilter client_search_filter(const QString& phrase)
{
    const QString text = cap_search_phrase(phrase.trimmed());
    if (text.isEmpty())
        return {};
    const QStringList words = words_of(text);
    if (words.size() == 1) {
        // A phrase without a blank is its own single word, and the word must
        // occur in the first name or in the surname alone, which already
        // implies the whole-phrase test (wildcards included): two LIKEs say
        // what six would, at a third of the cost per row.
        const FoldedLike in_name = in_a_name(text);
        return {QLatin1Char('(') + in_name.sql + QLatin1Char(')'), in_name.params, text.contains(QLatin1Char('_'))};
    }
    // The word tests come first: they are cheap and reject most rows before
    // the joined names are built for the whole-phrase test.
    QStringList conditions;
    QVariantList params;
    for (const QString& word : words) {
        const FoldedLike word_in_name = in_a_name(word);
        conditions << QLatin1Char('(') + word_in_name.sql + QLatin1Char(')');
        params << word_in_name.params;
    }
    const FoldedLike in_name = in_a_name(text);
    const FoldedLike joined = in_joined_names(text);
    conditions << QStringLiteral("(%1 OR %2)").arg(in_name.sql, joined.sql);
    params << in_name.params << joined.params;
    return {conditions.join(QStringLiteral(" AND ")), params, text.contains(QLatin1Char('_'))};
}

int count_clients(baza& db, const ClientFilter& filter)
{
    // The folded names have a row for each client, so a condition on them
    // alone is counted on them alone, without looking up the clients.
    const QString sql = filter.condition.isEmpty() || filter.reads_stored
        ? QStringLiteral("SELECT COUNT(*)") + from_where(filter)
        : QStringLiteral("SELECT COUNT(*) FROM temp.klienci_fold WHERE ") + filter.condition;
    const std::optional<Row> row = db.query(sql, filter.params).fetchone();
    return row ? (*row)[0].toInt() : 0;
}

QList<ClientName> client_page(baza& db, const ClientFilter& filter, int page, int page_size, int matching)
{
    QVariantList params = filter.params;
    params << page_size << qint64(page) * page_size;
    if (filter.condition.isEmpty())
        return names_of(db.query(QStringLiteral("SELECT id, imie, nazwisko FROM klienci "
                                                "ORDER BY nazwisko, imie LIMIT ? OFFSET ?"),
                                 params)
                            .fetchall());
    if (matching < 0)
        matching = count_clients(db, filter);
    const QString sql = matching >= WALK_FROM ? walked_page(filter.condition) : sorted_page(filter.condition);
    return names_of(db.query(sql + QStringLiteral(" OFFSET ?"), params).fetchall());
}

ClientList client_list(baza& db, const ClientFilter& filter, int page, int page_size)
{
    ClientList list;
    const auto pages = [page_size](int matching) { return std::max(1, (matching + page_size - 1) / page_size); };
    if (filter.condition.isEmpty() || (filter.reads_stored && !db.client_gathering().takes_stored_names)) {
        list.matching = count_clients(db, filter);
        list.page = page < pages(list.matching) ? page : 0;
        list.names = client_page(db, filter, list.page, page_size, list.matching);
        return list;
    }
    const GatheredPage gathered = gather_matches(db, filter, true, page_size, qint64(page) * page_size);
    if (!gathered.ok)
        return list;
    list.matching = gathered.matching;
    // A page past the last (the matches shrank) shows the first.
    list.page = page < pages(list.matching) ? page : 0;
    if (gathered.many)
        list.names = client_page(db, filter, list.page, page_size, list.matching);
    else if (list.page != page)
        list.names = gather_matches(db, filter, false, page_size, 0).names;
    else
        list.names = gathered.names;
    return list;
}

}  // namespace orvenna
