/*
 * Fills a table of findings by visit in one pass, creating a row when a finding first appears,
 * then marks changes and sorts. The sort comes last because the hash stores row positions, which
 * it would make stale.
 */
#include "documents/course_grid.h"

#include <QHash>

#include <algorithm>

#include "db/visit_record.h"

namespace orvenna {

CourseGrid build_course_grid(const QList<VisitListRow>& visits)
{
    CourseGrid grid;
    const qsizetype columns = visits.size();
    QHash<QString, qsizetype> row_of;
    for (qsizetype c = 0; c < columns; ++c) {
        grid.dates.append(visits[c].data);
        for (const QString& finding : _parse_visit_results(visits[c].wynik)) {
            auto it = row_of.constFind(finding);
            if (it == row_of.constEnd()) {
                it = row_of.insert(finding, grid.rows.size());
                // Starts false for every visit, so the columns before the first sighting are
                // already right.
                grid.rows.append({finding, QList<bool>(columns, false), 0, CourseChange::None});
            }
            CourseRow& row = grid.rows[*it];
            if (!row.present[c]) {
                row.present[c] = true;
                ++row.count;
            }
        }
    }
    // With a single visit every finding would count as new. Over three visits,
    // present-absent-present stays None because its count is 2, while absent-present-absent is
    // Gone.
    if (columns >= 2) {
        for (CourseRow& row : grid.rows) {
            const bool last = row.present[columns - 1];
            if (last && row.count == 1)
                row.change = CourseChange::New;
            else if (!last && row.present[columns - 2])
                row.change = CourseChange::Gone;
        }
    }
    // Code-unit order for equal counts: the same grid on every machine and
    // in every interface language.
    std::sort(grid.rows.begin(), grid.rows.end(), [](const CourseRow& a, const CourseRow& b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.label < b.label;
    });
    return grid;
}

}  // namespace orvenna
