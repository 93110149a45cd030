#include "db/visit_stamp.h"

#include "db/baza.h"

namespace orvenna {

std::optional<VisitStamp> read_visit_stamp(baza& db, qint64 visit_id)
{
    const std::optional<Row> row =
        db.query(QStringLiteral("SELECT klient, wynik, zalecenia FROM wizyty WHERE id = ?"), {visit_id}).fetchone();
    if (!row)
        return std::nullopt;
    VisitStamp stamp;
    stamp.client_id = (*row)["klient"].toLongLong();
    stamp.wynik = (*row)["wynik"].toString();
    stamp.zalecenia = (*row)["zalecenia"].toString();
    return stamp;
}

VisitSince visit_since_opened(baza& db, qint64 visit_id, const VisitStamp& opened)
{
    const std::optional<VisitStamp> now = read_visit_stamp(db, visit_id);
    if (!db.cursor.ok)
        return VisitSince::Failed;
    if (!now)
        return VisitSince::Missing;
    return *now == opened ? VisitSince::Unchanged : VisitSince::Changed;
}

}  // namespace orvenna
