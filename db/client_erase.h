#pragma once
// Erasing a client on request: the client row and every visit of theirs go
// together, in one transaction, and on SQLite the freed space is overwritten
// (secure_delete is on for the program's connection), so the rows are gone
// from the file itself and not only from the tables.

#include <QString>

#include "db/read_result.h"

namespace orvenna {

class baza;

// The number of the client's visits; failed when the statement failed (already reported).
ReadResult<int> count_client_visits(baza& db, qint64 client_id);

// What erasing a client came to.
enum class ClientErase {
    Erased,  // the client row and their visits are gone, committed
    Missing,  // there was no such client (erased elsewhere); nothing changed
    Failed,  // the database refused a statement (already reported, rolled back)
};

struct ClientEraseResult {
    ClientErase outcome = ClientErase::Failed;
    int visits_erased = 0;
};

// Deletes the client row, then their visits, and commits both at once. The
// client row goes first: on the server it is locked from then on, so a visit
// another room is saving for this client either waits and is refused, or
// was committed before and is deleted with the rest.
ClientEraseResult erase_client(baza& db, qint64 client_id);

// True when the connection overwrites what it frees (SQLite's
// secure_delete); the server has no such setting (its VACUUM reclaims rows).
bool overwrites_freed_space(baza& db);

}  // namespace orvenna
