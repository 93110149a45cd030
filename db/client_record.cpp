#include "db/client_record.h"

#include <QRegularExpression>

#include "db/baza.h"
#include "db/committed_insert.h"

namespace orvenna {

namespace {

QString like_pattern(const QString& text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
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

QString where(const ClientFilter& filter)
{
    return filter.condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter.condition;
}

}  // namespace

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

std::optional<Client> read_client(baza& db, qint64 client_id)
{
    const std::optional<Row> row = db.query(QStringLiteral("SELECT id, imie, nazwisko, data_urodzenia, adres, "
                                                           "telefon, email, plec FROM klienci WHERE id = ?"),
                                            {client_id})
                                       .fetchone();
    if (!row)
        return std::nullopt;
    Client client;
    client.id = (*row)["id"].toLongLong();
    client.imie = (*row)["imie"].toString();
    client.nazwisko = (*row)["nazwisko"].toString();
    client.data_urodzenia = (*row)["data_urodzenia"].toString();
    client.adres = (*row)["adres"].toString();
    client.telefon = (*row)["telefon"].toString();
    client.email = (*row)["email"].toString();
    client.plec = (*row)["plec"].toInt();
    return client;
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
ClientQuery pick_client_query(const QString& filter)
{
    static const QString columns = QStringLiteral("SELECT id, imie, nazwisko FROM klienci");
    static const QString order = QStringLiteral(" ORDER BY nazwisko, imie LIMIT %1").arg(PICK_CLIENT_LIMIT);

    const QString text = filter.trimmed();
    if (text.isEmpty())
        return {columns + order, {}};

    const QStringList words = words_of(text);
    QStringList conditions;
    QVariantList params;
    for (const QString& word : words) {
        conditions << QStringLiteral("(imie LIKE ? OR nazwisko LIKE ?)");
        params << like_pattern(word) << like_pattern(word);
    }
    if (words.size() > 1) {
        conditions << QStringLiteral("((nazwisko || ' ' || imie) LIKE ? OR (imie || ' ' || nazwisko) LIKE ?)");
        params << like_pattern(text) << like_pattern(text);
    }
    return {columns + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")) + order, params};
}

QList<ClientName> pick_clients(baza& db, const QString& filter)
{
    const ClientQuery q = pick_client_query(filter);
    return names_of(db.query(q.sql, q.params).fetchall());
}

ClientFilter client_search_filter(const QString& phrase)
{
    const QString text = phrase.trimmed();
    if (text.isEmpty())
        return {};
    const QString pattern = like_pattern(text);
    const QStringList words = words_of(text);
    if (words.size() == 1) {
        // A phrase without a blank is its own single word, and the word must
        // occur in the first name or in the surname alone, which already
        // implies the whole-phrase test (wildcards included): two LIKEs say
        // what six would, at a third of the cost per row.
        return {QStringLiteral("(imie LIKE ? OR nazwisko LIKE ?)"), {pattern, pattern}};
    }
    // The word tests come first: they are cheap and reject most rows before
    // the joined names are built for the whole-phrase test.
    QStringList conditions;
    QVariantList params;
    for (const QString& word : words) {
        conditions << QStringLiteral("(imie LIKE ? OR nazwisko LIKE ?)");
        params << like_pattern(word) << like_pattern(word);
    }
    conditions << QStringLiteral("(imie LIKE ? OR nazwisko LIKE ? OR (nazwisko || ' ' || imie) LIKE ? "
                                 "OR (imie || ' ' || nazwisko) LIKE ?)");
    params << pattern << pattern << pattern << pattern;
    return {conditions.join(QStringLiteral(" AND ")), params};
}

int count_clients(baza& db, const ClientFilter& filter)
{
    const std::optional<Row> row =
        db.query(QStringLiteral("SELECT COUNT(*) FROM klienci") + where(filter), filter.params).fetchone();
    return row ? (*row)[0].toInt() : 0;
}

QList<ClientName> client_page(baza& db, const ClientFilter& filter, int page, int page_size)
{
    QVariantList params = filter.params;
    params << page_size << qint64(page) * page_size;
    return names_of(db.query(QStringLiteral("SELECT id, imie, nazwisko FROM klienci") + where(filter)
                                 + QStringLiteral(" ORDER BY nazwisko, imie LIMIT ? OFFSET ?"),
                             params)
                        .fetchall());
}

}  // namespace orvenna
