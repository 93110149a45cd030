#include "db/client_record.h"

#include <QRegularExpression>

#include "db/baza.h"

namespace orvenna {

ClientWriteResult write_client(baza& db, const Client& c)
{
    Cursor& cursor = db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, "
                                             "email, plec) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                              {c.imie, c.nazwisko, c.data_urodzenia, c.adres, c.telefon, c.email, c.plec});
    if (!cursor.ok)
        return {};
    const qint64 id = cursor.lastrowid;
    if (!db.conn.commit())
        return {};
    return {ClientWrite::Inserted, id};
}

std::optional<Client> read_client(baza& db, qint64 client_id)
{
    const std::optional<Row> row =
        db.query(QStringLiteral("SELECT id, imie, nazwisko, data_urodzenia, adres, telefon, email, plec FROM klienci "
                                "WHERE id = ?"),
                 {client_id})
            .fetchone();
    if (!row)
        return std::nullopt;
    const Row& r = *row;
    return Client{r[0].toLongLong(), r[1].toString(), r[2].toString(), r[3].toString(),
                  r[4].toString(),   r[5].toString(), r[6].toString(), r[7].toInt()};
}

ClientFilter client_search_filter(const QString& phrase)
{
    const QString trimmed = phrase.trimmed();
    ClientFilter filter;
    if (trimmed.isEmpty())
        return filter;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString whole = QLatin1Char('%') + trimmed + QLatin1Char('%');
    if (!trimmed.contains(blanks)) {
        // A phrase without a blank is its own single word, and the word must
        // occur in the first name or in the surname alone, which already
        // implies the whole-phrase test (wildcards included): two LIKEs say
        // what six would, at a third of the cost per row.
        filter.condition = QStringLiteral("(imie LIKE ? OR nazwisko LIKE ?)");
        filter.params = {whole, whole};
        return filter;
    }
    // The word tests come first: they are cheap and reject most rows before
    // the joined names are built for the whole-phrase test.
    QStringList conditions;
    for (const QString& word : trimmed.split(blanks, Qt::SkipEmptyParts)) {
        conditions << QStringLiteral("(imie LIKE ? OR nazwisko LIKE ?)");
        const QString pattern = QLatin1Char('%') + word + QLatin1Char('%');
        filter.params << pattern << pattern;
    }
    conditions << QStringLiteral("(imie LIKE ? OR nazwisko LIKE ? OR nazwisko || ' ' || imie LIKE ? "
                                 "OR imie || ' ' || nazwisko LIKE ?)");
    filter.params << whole << whole << whole << whole;
    filter.condition = conditions.join(QStringLiteral(" AND "));
    return filter;
}

int count_clients(baza& db, const ClientFilter& filter)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM klienci");
    if (!filter.condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter.condition;
    const std::optional<Row> row = db.query(sql, filter.params).fetchone();
    return row ? (*row)[0].toInt() : 0;
}

QList<ClientName> client_page(baza& db, const ClientFilter& filter, int page, int page_size)
{
    QString sql = QStringLiteral("SELECT id, imie, nazwisko FROM klienci");
    if (!filter.condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter.condition;
    sql += QStringLiteral(" ORDER BY nazwisko ASC, imie ASC LIMIT ? OFFSET ?");
    QVariantList params = filter.params;
    params << page_size << qint64(page) * page_size;
    QList<ClientName> clients;
    for (const Row& r : db.query(sql, params).fetchall())
        clients.append({r[0].toLongLong(), r[1].toString(), r[2].toString()});
    return clients;
}

}  // namespace orvenna
