#pragma once
// The course grid as a table model: one row per finding (its label in the
// row header), one column per visit (its date in the column header), and a
// last column that says in words which findings came or went at the last
// visit. Cells carry their state for the delegate and a sentence for screen
// readers.

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>

#include "documents/course_grid.h"
#include "documents/course_report.h"

namespace orvenna {

class CourseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // True in a visit's cell whose finding that visit holds.
    static constexpr int PRESENT_ROLE = Qt::UserRole + 1;

    explicit CourseModel(const CourseTexts& texts, QObject* parent = nullptr);

    void set_grid(CourseGrid grid);
    const CourseGrid& grid() const { return grid_; }
    // The column that holds the change words (after the visits).
    int change_column() const { return int(grid_.dates.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    CourseTexts texts_;
    CourseGrid grid_;
};

// Paints a visit's cell: a filled circle in the scheme's colour where the
// finding was present, nothing where it was absent.
class CourseMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CourseMarkDelegate(const QColor& mark, QObject* parent) : QStyledItemDelegate(parent), mark_(mark) { }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QColor mark_;
};

}  // namespace orvenna
