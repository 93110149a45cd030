#pragma once
// The visit history of a client as the clients screen shows it: the visits of
// one client, the report row of one visit, and the deletion of a visit.

#include <QList>
#include <QString>

#include <optional>

#include "db/client_record.h"
#include "db/read_result.h"

namespace orvenna {

class baza;

// A visit as listed on a client's cards.
struct VisitListRow {
    qint64 id = 0;
    QString data;
    QString wynik;
    QString zalecenia;
};

// A visit joined with its client, as the report shows it.
struct VisitReportRow {
    qint64 id = 0;
    QString data;
    QString wynik;
    QString zalecenia;
    QString imie;
    QString nazwisko;
};

// The client's visits, newest date first (one date keeps the database's
// order); failed when the statement failed (already reported).
ReadResult<QList<VisitListRow>> read_client_visits(baza& db, qint64 client_id);

// A client with their visits, as the clients screen shows them.
struct ClientDetails {
    Client client;
    // As read_client_visits lists them, with their ids and dates alone (the
    // findings and recommendations are left empty).
    QList<VisitListRow> visits;
};

// The client row and their visits in one statement (a round trip to a
// server, not two); not found when the client row is missing, failed when the
// statement failed (already reported).
ReadResult<ClientDetails> read_client_details(baza& db, qint64 client_id);

// The visit with its client's names; not found when the visit or its
// client row is missing.
ReadResult<VisitReportRow> read_visit_report(baza& db, qint64 visit_id);

// A window of a client's visits for the course grid, with what the whole
// history holds: how many visits, and the dates of the oldest and the newest.
struct VisitWindow {
    int total = 0;
    QString first_date;
    QString last_date;
    QList<VisitListRow> visits;  // oldest first; `zalecenia` is not read
};

// The visits of the client after skipping the `skip` newest, at most `limit`
// of them, in one statement (visits of one date in the order they were
// stored). An empty window when the client has no visits that far back;
// failed when the statement failed (already reported).
ReadResult<VisitWindow> read_visit_window(baza& db, qint64 client_id, int skip, int limit);

// Deletes the visit row and commits; false when the statement failed (the
// database object has reported it and rolled back).
bool delete_visit(baza& db, qint64 visit_id);

}  // namespace orvenna
