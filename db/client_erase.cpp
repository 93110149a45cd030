#include "db/client_erase.h"

#include "db/baza.h"

namespace orvenna {

int count_client_visits(baza& db, qint64 client_id)
{
    const std::optional<Row> row =
        db.query(QStringLiteral("SELECT COUNT(*) FROM wizyty WHERE klient = ?"), {client_id}).fetchone();
    if (!db.cursor.ok)
        return -1;
    return row ? (*row)[0].toInt() : 0;
}

ClientEraseResult erase_client(baza& db, qint64 client_id)
{
    ClientEraseResult result;
    Cursor& client = db.query(QStringLiteral("DELETE FROM klienci WHERE id = ?"), {client_id});
    if (!client.ok)
        return result;
    if (client.rowcount < 1) {
        db.conn.rollback();
        result.outcome = ClientErase::Missing;
        return result;
    }
    Cursor& visits = db.query(QStringLiteral("DELETE FROM wizyty WHERE klient = ?"), {client_id});
    if (!visits.ok)
        return result;
    const int erased = visits.rowcount;
    if (!db.conn.commit())
        return result;
    result.outcome = ClientErase::Erased;
    result.visits_erased = erased;
    return result;
}

bool overwrites_freed_space(baza& db)
{
    if (db.is_postgres())
        return false;
    const std::optional<Row> row = db.query(QStringLiteral("PRAGMA secure_delete")).fetchone();
    return row && (*row)[0].toInt() == 1;
}

}  // namespace orvenna
