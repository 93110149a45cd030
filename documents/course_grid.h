#pragma once
// A client's course: which findings each visit of a window held, one row per
// distinct finding and one column per visit. Widget-free; the clients screen
// shows it as a table and the course report writes it as one.

#include <QList>
#include <QString>
#include <QStringList>

#include "db/visit_history.h"

namespace orvenna {

// What the last visit of the window did to a finding.
enum class CourseChange {
    None,
    New,  // present at the last visit and at none before it
    Gone,  // present at the visit before the last, absent at the last
};

struct CourseRow {
    QString label;  // the finding exactly as the visit record's reader gives it
    QList<bool> present;  // one entry per visit, oldest first
    int count = 0;  // how many visits of the window hold it
    CourseChange change = CourseChange::None;
};

struct CourseGrid {
    QStringList dates;  // one per visit, oldest first
    QList<CourseRow> rows;  // most visits first, then by label
};

// The grid of visits given oldest first. Findings are compared as they are
// read: case and inner blanks make different rows, nothing is folded. A
// finding named twice in one visit counts once. New and gone need a visit
// before the last one in the window.
CourseGrid build_course_grid(const QList<VisitListRow>& visits);

}  // namespace orvenna
