#pragma once
// Writing an import's plan (documents/import_plan.h) into the store in one
// transaction (db/import_rows.h): the clients first, each given a new id by
// the store, then the preparations, then the visits, which follow their
// clients' new ids. The visits of an export folder are read from wizyty.csv
// again, a batch at a time, so memory does not grow with their number.
// Cancelled, or failed half-way (a statement, or the file changed since it
// was checked), the store is left exactly as it was.

#include <functional>

#include "documents/import_plan.h"

namespace orvenna {

class baza;

// Told the steps done and the steps in all; returning false cancels.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

enum class ImportOutcome {
    Written,
    Cancelled,
    FileFailed,  // `fault` says which file and why
    DatabaseFailed,  // a statement failed; the database object has reported it
};

// What was written.
struct ImportCounts {
    qint64 clients = 0;
    qint64 visits = 0;
    qint64 preparations = 0;
};

// Writes the plan; clients that look like ones in the register (and their
// visits) are written only `with_likely_known`.
ImportOutcome import_plan(baza& db, const ImportPlan& plan, bool with_likely_known, const ImportProgress& progress,
                          FileFault* fault, ImportCounts* counts);

}  // namespace orvenna
