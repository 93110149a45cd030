/*
 * Reads a client's stored visits for display and deletes single ones. Each reader sends one
 * statement, turns its failure into failed(), and copies the rows into plain structs. Columns are
 * taken by position, so a SELECT list and the indexes below it must change together. Only the
 * deletion commits.
 */
#include "db/visit_history.h"

#include "db/baza.h"

namespace orvenna {

// No rows still gives found, with an empty list, so an unknown client id looks the same as a
// client without visits.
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

ReadResult<ClientDetails> read_client_details(baza& db, qint64 client_id)
{
    // The client's columns come again on each visit's row; a client without
    // visits gives one row whose visit columns are empty. The cards show a
    // visit's date alone: its texts are not read.
    Cursor& read = db.query(QStringLiteral("SELECT k.id, k.imie, k.nazwisko, k.data_urodzenia, k.adres, k.telefon, "
                                           "k.email, k.plec, w.id AS w_id, w.data "
                                           "FROM klienci k LEFT JOIN wizyty w ON w.klient = k.id WHERE k.id = ? "
                                           "ORDER BY w.data DESC"),
                            {client_id});
    if (!read.ok)
        return ReadResult<ClientDetails>::failed();
    const QList<Row> rows = read.fetchall();
    // The LEFT JOIN gives an existing client at least one row, so no rows means the client row is
    // missing.
    if (rows.isEmpty())
        return ReadResult<ClientDetails>::not_found();
    ClientDetails details;
    const Row& first = rows.first();
    details.client.id = first[0].toLongLong();
    details.client.imie = first[1].toString();
    details.client.nazwisko = first[2].toString();
    details.client.data_urodzenia = first[3].toString();
    details.client.adres = first[4].toString();
    details.client.telefon = first[5].toString();
    details.client.email = first[6].toString();
    details.client.plec = first[7].toInt();
    details.visits.reserve(rows.size());
    for (const Row& row : rows) {
        // Three visits give three rows with w_id set; no visits give one row where it is NULL,
        // which would otherwise be listed as a visit with id 0.
        if (!row[8].isNull())
            details.visits.append({row[8].toLongLong(), row[9].toString(), QString(), QString()});
    }
    return ReadResult<ClientDetails>::found(details);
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

// Negative arguments are raised to 0: SQLite would take a negative LIMIT as no limit, and
// PostgreSQL refuses one.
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
    // The totals travel on the rows, so an empty window leaves total at 0 even when skip passed
    // over newer visits.
    if (rows.isEmpty())
        return ReadResult<VisitWindow>::found(window);
    window.total = rows.first()[3].toInt();
    window.first_date = rows.first()[4].toString();
    window.last_date = rows.first()[5].toString();
    window.visits.reserve(rows.size());
    // LIMIT and OFFSET count from the newest visit, so the rows are walked backwards to give
    // oldest first. With ids 1 to 5 on rising dates, skip 1 and limit 3 fetch 4, 3, 2; the window
    // holds 2, 3, 4 and total is 5.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        window.visits.append({(*it)[0].toLongLong(), (*it)[1].toString(), (*it)[2].toString(), QString()});
    return ReadResult<VisitWindow>::found(window);
}

// An id that matches no row is no failure: nothing is deleted and the result is that of the
// commit.
bool delete_visit(baza& db, qint64 visit_id)
{
    if (!db.query(QStringLiteral("DELETE FROM wizyty WHERE id = ?"), {visit_id}).ok)
        return false;
    return db.conn.commit();
}

}  // namespace orvenna
