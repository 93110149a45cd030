/*
 * Turns a visit's findings into one stored text and back, and writes or reads the visit's row.
 * Writing joins the findings, inserts or updates the row, claims the client row in the same
 * transaction and only then commits. Reading returns the parsed findings with a stamp of the
 * stored texts; passed to write_visit as unchanged_since, the stamp lets an update through only
 * while the row still holds them.
 */
#include "db/visit_record.h"

#include "db/baza.h"

namespace orvenna {

QString join_visit_results(const QStringList& findings)
{
    return findings.join(RESULT_SEPARATOR);
}

bool is_visit_line_break(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:  // line feed
    case 0x000B:  // vertical tab
    case 0x000C:  // form feed
    case 0x000D:  // carriage return
    case 0x001C:  // file separator
    case 0x001D:  // group separator
    case 0x001E:  // record separator
    case 0x0085:  // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
        return true;
    default:
        return false;
    }
}

// A break ends a line, so inner blank lines are kept but a final break adds none: "a\n\nb\n" gives
// "a", "" and "b".
QStringList split_visit_lines(const QString& text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (!is_visit_line_break(c)) {
            ++i;
            continue;
        }
        lines.append(text.mid(start, i - start));
        // CR followed by LF is one break; counted apart, each such pair would add an empty line.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        ++i;
        start = i;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QStringList manual_lines(const QString& text)
{
    QStringList lines;
    for (const QString& line : split_visit_lines(text)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines;
}

// QString::trimmed removes exactly the characters with Unicode's White_Space
// property (QChar::isSpace), which is the white space meant here.
QStringList _parse_visit_results(const QVariant& wynik)
{
    const QString text = (wynik.isValid() && !wynik.isNull() ? wynik.toString() : QString()).trimmed();
    if (text.isEmpty())
        return {};

    QStringList findings;
    // Once the separator occurs, it alone divides the text: pieces are trimmed, but keep a leading
    // dash, which the line rules below would remove.
    if (text.contains(RESULT_SEPARATOR)) {
        const QStringList pieces = text.split(RESULT_SEPARATOR, Qt::KeepEmptyParts);
        for (const QString& piece : pieces) {
            const QString finding = piece.trimmed();
            if (!finding.isEmpty())
                findings.append(finding);
        }
        return findings;
    }

    for (const QString& line : split_visit_lines(text)) {
        QString finding = line.trimmed();
        if (finding.isEmpty())
            continue;
        // Only one dash is removed: "- ache" becomes "ache", and "--x" becomes "-x".
        if (finding.startsWith(QLatin1Char('-')))
            finding = finding.mid(1).trimmed();
        findings.append(finding);
    }
    return findings;
}

QString visit_date_text(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

// A text bound as a value, never as NULL: the columns compared hold text.
QString not_null(const QString& text)
{
    // In SQL a comparison with NULL is never true, so a stamp text bound as NULL would make an
    // untouched row look changed.
    return text.isNull() ? QStringLiteral("") : text;
}

// Inserts without a visit_id, otherwise updates, guarded by the stamp when there is one. Only the
// insert sets the date, so an edited visit keeps its own.
Cursor& write_row(baza& db, qint64 client_id, const QString& wynik, const QString& zalecenia,
                  std::optional<qint64> visit_id, const QDate& today, const std::optional<VisitStamp>& unchanged_since)
{
    if (!visit_id)
        return db.query(QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, ?, ?, ?)"),
                        {client_id, visit_date_text(today), wynik, zalecenia});
    if (!unchanged_since)
        return db.query(QStringLiteral("UPDATE wizyty SET klient = ?, wynik = ?, zalecenia = ? WHERE id = ?"),
                        {client_id, wynik, zalecenia, *visit_id});
    // The stamp is compared inside the UPDATE itself, which leaves no gap between check and write.
    // If the stamp says "rest" and the row now says "walk", no row matches and rowcount is 0.
    return db.query(QStringLiteral("UPDATE wizyty SET klient = ?, wynik = ?, zalecenia = ? WHERE id = ? "
                                   "AND klient = ? AND wynik = ? AND zalecenia = ?"),
                    {client_id, wynik, zalecenia, *visit_id, unchanged_since->client_id,
                     not_null(unchanged_since->wynik), not_null(unchanged_since->zalecenia)});
}

}  // namespace

VisitWriteResult write_visit(baza& db, qint64 client_id, const QStringList& findings, const QString& recommendations,
                             std::optional<qint64> visit_id, const QDate& today,
                             const std::optional<VisitStamp>& unchanged_since)
{
    const QString wynik = join_visit_results(findings);
    const QString zalecenia = recommendations.trimmed();
    VisitWriteResult result;

    Cursor& written = write_row(db, client_id, wynik, zalecenia, visit_id, today, unchanged_since);
    if (!written.ok)
        return result;
    // Both values are copied now because the claim below runs on the shared cursor.
    const int changed = written.rowcount;
    const qint64 inserted_id = written.lastrowid;
    // A guarded update that matched nothing means the row was altered or deleted since it was
    // read; the two are not told apart.
    if (visit_id && unchanged_since && changed < 1) {
        db.conn.rollback();
        result.outcome = VisitWrite::ChangedSince;
        return result;
    }

    // The client row is claimed in the visit's own transaction: an erasure
    // elsewhere that committed first leaves nothing to claim, and one that
    // comes later waits for this transaction (the server's row lock, SQLite's
    // one writer at a time) and then deletes this visit with the others. So
    // no visit is ever stored for a client that is gone.
    Cursor& claimed = db.query(QStringLiteral("UPDATE klienci SET plec = plec WHERE id = ?"), {client_id});
    if (!claimed.ok)
        return result;
    // The rollback also undoes the visit row written above.
    if (claimed.rowcount < 1) {
        db.conn.rollback();
        result.outcome = VisitWrite::ClientMissing;
        return result;
    }
    if (!db.conn.commit())
        return result;
    // Only an update without a stamp gets here with 0 rows: the visit is gone. If the client is
    // gone too, ClientMissing has already been returned.
    if (visit_id && changed < 1) {
        result.outcome = VisitWrite::Missing;
        return result;
    }
    result.outcome = visit_id ? VisitWrite::Updated : VisitWrite::Inserted;
    result.visit_id = visit_id ? *visit_id : inserted_id;
    return result;
}

// The LEFT JOIN lets a visit whose client row is missing still be read, with its client left
// unset.
ReadResult<StoredVisit> read_visit(baza& db, qint64 visit_id)
{
    Cursor& read = db.query(QStringLiteral("SELECT w.id, w.klient, w.data, w.wynik, w.zalecenia, k.id AS k_id, "
                                           "k.imie, k.nazwisko FROM wizyty w LEFT JOIN klienci k ON k.id = w.klient "
                                           "WHERE w.id = ?"),
                            {visit_id});
    if (!read.ok)
        return ReadResult<StoredVisit>::failed();
    const std::optional<Row> row = read.fetchone();
    if (!row)
        return ReadResult<StoredVisit>::not_found();
    StoredVisit visit;
    visit.id = (*row)["id"].toLongLong();
    visit.client_id = (*row)["klient"].toLongLong();
    visit.date = (*row)["data"].toString();
    visit.findings = _parse_visit_results((*row)["wynik"]);
    const QVariant zalecenia = (*row)["zalecenia"];
    visit.recommendations = zalecenia.isNull() ? QString() : zalecenia.toString();
    // The stamp keeps the stored wynik, not the parsed findings: parsing trims and drops dashes,
    // so findings joined again could differ from the row and fail the comparison in write_row.
    visit.stamp = {visit.client_id, (*row)["wynik"].toString(), visit.recommendations};
    if (!(*row)["k_id"].isNull())
        visit.client =
            ClientName{(*row)["k_id"].toLongLong(), (*row)["imie"].toString(), (*row)["nazwisko"].toString()};
    return ReadResult<StoredVisit>::found(visit);
}

}  // namespace orvenna
