/*
 * Counts a client's visits, then erases client and visits in one transaction, every early exit
 * leaving the result at its default, Failed.
 */
#include "db/client_erase.h"

#include "db/baza.h"

namespace orvenna {

ReadResult<int> count_client_visits(baza& db, qint64 client_id)
{
    Cursor& read = db.query(QStringLiteral("SELECT COUNT(*) FROM wizyty WHERE klient = ?"), {client_id});
    if (!read.ok)
        return ReadResult<int>::failed();
    const std::optional<Row> row = read.fetchone();
    return ReadResult<int>::found(row ? (*row)[0].toInt() : 0);
}

ClientEraseResult erase_client(baza& db, qint64 client_id)
{
    ClientEraseResult result;
    Cursor& client = db.query(QStringLiteral("DELETE FROM klienci WHERE id = ?"), {client_id});
    if (!client.ok)
        return result;
    // Read before the next query, which replaces the cursor's result.
    if (client.rowcount < 1) {
        // A DELETE that matches no row has still opened a transaction, so it is ended here.
        db.conn.rollback();
        result.outcome = ClientErase::Missing;
        return result;
    }
    Cursor& visits = db.query(QStringLiteral("DELETE FROM wizyty WHERE klient = ?"), {client_id});
    // The failed query has already rolled back, which restores the client row too.
    if (!visits.ok)
        return result;
    // Kept aside until the commit succeeds, so a failed commit reports 0 visits erased.
    const int erased = visits.rowcount;
    if (!db.conn.commit())
        return result;
    result.outcome = ClientErase::Erased;
    result.visits_erased = erased;
    return result;
}

bool overwrites_freed_space(baza& db)
{
    return db.overwrites_freed_space();
}

}  // namespace orvenna
