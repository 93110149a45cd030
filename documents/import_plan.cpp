/*
 * Keeps the plan's tallies: refusals are counted past the point where they are no longer listed,
 * and visits are summed over the clients chosen for writing.
 */
#include "documents/import_plan.h"

namespace orvenna {

void ImportPlan::refuse(const RefusedRow& row)
{
    if (refused.size() < MAX_LISTED_REFUSALS)
        refused << row;
    ++refused_count;
}

qint64 ImportPlan::likely_known() const
{
    qint64 n = 0;
    for (const ImportClient& c : clients)
        n += c.likeness.has_value() ? 1 : 0;
    return n;
}

qint64 ImportPlan::visits_written(bool with_likely_known) const
{
    if (source == ImportSource::Spreadsheet)
        return 0;
    qint64 n = 0;
    for (const ImportClient& c : clients) {
        // value() gives 0 for a client without visits.
        if (with_likely_known || !c.likeness)
            n += visits_per_client.value(c.source_id);
    }
    return n;
}

}  // namespace orvenna
