/*
 * Reads the visit's row afresh and compares its client, findings text and recommendations with the
 * stamp from opening, exactly and without parsing; a null text equals an empty one.
 */
#include "db/visit_stamp.h"

#include "db/baza.h"

namespace orvenna {

VisitSince visit_since_opened(baza& db, qint64 visit_id, const VisitStamp& opened)
{
    Cursor& read = db.query(QStringLiteral("SELECT klient, wynik, zalecenia FROM wizyty WHERE id = ?"), {visit_id});
    if (!read.ok)
        return VisitSince::Failed;
    const std::optional<Row> row = read.fetchone();
    if (!row)
        return VisitSince::Missing;
    const VisitStamp now{(*row)["klient"].toLongLong(), (*row)["wynik"].toString(), (*row)["zalecenia"].toString()};
    return now == opened ? VisitSince::Unchanged : VisitSince::Changed;
}

}  // namespace orvenna
