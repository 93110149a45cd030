#pragma once
// Telling whether a visit opened for editing was changed by someone else (in
// another room, on a shared server) before it is saved again.

#include <QString>

#include <optional>

namespace orvenna {

class baza;

// What an opened visit's row held, as stored.
struct VisitStamp {
    qint64 client_id = 0;
    QString wynik;
    QString zalecenia;
    bool operator==(const VisitStamp& other) const
    {
        return client_id == other.client_id && wynik == other.wynik && zalecenia == other.zalecenia;
    }
};

enum class VisitSince {
    Unchanged,  // the row holds what it held when it was opened
    Changed,  // someone saved the visit since
    Missing,  // someone deleted the visit since
    Failed,  // the database refused the statement (already reported)
};

// Compares the visit's row now with the stamp taken when it was opened.
VisitSince visit_since_opened(baza& db, qint64 visit_id, const VisitStamp& opened);

}  // namespace orvenna
