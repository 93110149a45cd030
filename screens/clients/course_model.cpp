/*
 * Serves a course grid to the table view and paints its marks. A visit's cell has no display text:
 * data gives its state under PRESENT_ROLE, and the delegate turns that into a circle. The change
 * column comes after the visits and is answered apart from them, with words and colours. The grid
 * is replaced only as a whole, through set_grid.
 */
#include "screens/clients/course_model.h"

#include <QBrush>
#include <QPainter>

namespace orvenna {

namespace {

// The status notes' colours: green for what came, red for what went.
const QColor NEW_BACKGROUND(QStringLiteral("#d1e7dd"));
const QColor GONE_BACKGROUND(QStringLiteral("#f8d7da"));

}  // namespace

CourseModel::CourseModel(const CourseTexts& texts, QObject* parent) : QAbstractTableModel(parent), texts_(texts)
{
}

// A full reset, because rows and columns may both change in number. Views lose their current cell
// and selection with it.
void CourseModel::set_grid(CourseGrid grid)
{
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

int CourseModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(grid_.rows.size());
}

int CourseModel::columnCount(const QModelIndex& parent) const
{
    // 12 visits give 13 columns, the change column at index 12. An empty grid still has that one
    // column.
    return parent.isValid() ? 0 : int(grid_.dates.size()) + 1;
}

QVariant CourseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= grid_.rows.size() || index.column() > change_column())
        return {};
    const CourseRow& row = grid_.rows[index.row()];
    if (index.column() == change_column()) {
        const QString word = course_change_text(row.change, texts_);
        switch (role) {
        case Qt::DisplayRole:
            return word;
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            return row.label + QStringLiteral(", ") + texts_.change_heading + QStringLiteral(": ")
                + (word.isEmpty() ? QStringLiteral("-") : word);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::BackgroundRole:
            if (row.change == CourseChange::New)
                return QBrush(NEW_BACKGROUND);
            if (row.change == CourseChange::Gone)
                return QBrush(GONE_BACKGROUND);
            return {};
        case Qt::ForegroundRole:
            return row.change == CourseChange::None ? QVariant() : QVariant(QBrush(QColor(0x33, 0x33, 0x33)));
        default:
            return {};
        }
    }
    // The change column has returned above, so the index is that of a visit. `present` must have
    // an entry for each date.
    const bool present = row.present[index.column()];
    switch (role) {
    case PRESENT_ROLE:
        return present;
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return course_cell_text(row.label, grid_.dates[index.column()], present, texts_);
    default:
        return {};
    }
}

QVariant CourseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
        return {};
    if (orientation == Qt::Vertical)
        return section >= 0 && section < grid_.rows.size() ? QVariant(grid_.rows[section].label) : QVariant();
    if (section == change_column())
        return texts_.change_heading;
    return section >= 0 && section < grid_.dates.size() ? QVariant(grid_.dates[section]) : QVariant();
}

void CourseMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    // The change column gives no value for this role, which reads as false, so it gets no circle.
    if (!index.data(CourseModel::PRESENT_ROLE).toBool())
        return;
    // Six pixels stay free on each side, within limits: a cell 24 high gives a circle of 12, one
    // of 40 is held to 16 and one of 10 gets 6.
    const int d = qBound(6, qMin(option.rect.width(), option.rect.height()) - 12, 16);
    QRect dot(0, 0, d, d);
    dot.moveCenter(option.rect.center());
    // The view goes on to use the same painter for other cells, so its state is put back.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(mark_);
    painter->drawEllipse(dot);
    painter->restore();
}

}  // namespace orvenna
