#include "db/visit_history.h"

#include "db/baza.h"

namespace orvenna {

ReadResult<QList<VisitListRow>> read_client_visits(baza& db, qint64 client_id)
{
    Cursor& read =
        db.query(QStringLiteral("SELECT id, data, wynik, zalecenia FROM wizyty WHERE klient = ? ORDER BY data DESC"),
                 {client_id});
    if (!read.ok)
        return ReadResult<QList<VisitListRow>>::failed();
    QList<VisitListRow> visits;
    const QList<Row> rows = read.fetchall();
    visits.reserve(rows.size());
    for (const Row& row : rows)
        visits.append({row[0].toLongLong(), row[1].toString(), row[2].toString(), row[3].toString()});
    return ReadResult<QList<VisitListRow>>::found(visits);
}

ReadResult<VisitReportRow> read_visit_report(baza& db, qint64 visit_id)
{
    Cursor& read =
        db.query(QStringLiteral("SELECT w.id, w.data, w.wynik, w.zalecenia, k.imie, k.nazwisko FROM wizyty w "
                                "JOIN klienci k ON k.id = w.klient WHERE w.id = ?"),
                 {visit_id});
    if (!read.ok)
        return ReadResult<VisitReportRow>::failed();
    const std::optional<Row> row = read.fetchone();
    if (!row)
        return ReadResult<VisitReportRow>::not_found();
    const Row& r = *row;
    return ReadResult<VisitReportRow>::found(VisitReportRow{r[0].toLongLong(), r[1].toString(), r[2].toString(),
                                                            r[3].toString(), r[4].toString(), r[5].toString()});
}

ReadResult<VisitWindow> read_visit_window(baza& db, qint64 client_id, int skip, int limit)
{
    // The window functions see every visit of the client before LIMIT cuts the
    // rows, so the count and the span of the whole history come with the window.
    Cursor& read = db.query(QStringLiteral("SELECT id, data, wynik, COUNT(*) OVER () AS liczba, "
                                           "MIN(data) OVER () AS pierwsza, MAX(data) OVER () AS ostatnia "
                                           "FROM wizyty WHERE klient = ? ORDER BY data DESC, id DESC LIMIT ? OFFSET ?"),
                            {client_id, qMax(0, limit), qMax(0, skip)});
    if (!read.ok)
        return ReadResult<VisitWindow>::failed();
    VisitWindow window;
    const QList<Row> rows = read.fetchall();
    if (rows.isEmpty())
        return ReadResult<VisitWindow>::found(window);
    window.total = rows.first()[3].toInt();
    window.first_date = rows.first()[4].toString();
    window.last_date = rows.first()[5].toString();
    window.visits.reserve(rows.size());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        window.visits.append({(*it)[0].toLongLong(), (*it)[1].toString(), (*it)[2].toString(), QString()});
    return ReadResult<VisitWindow>::found(window);
}

bool delete_visit(baza& db, qint64 visit_id)
{
    if (!db.query(QStringLiteral("DELETE FROM wizyty WHERE id = ?"), {visit_id}).ok)
        return false;
    return db.conn.commit();
}

}  // namespace orvenna
