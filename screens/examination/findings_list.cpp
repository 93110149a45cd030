/*
 * Keeps two stores in step, the texts in entries_ and the rows of the list widget, so that one row
 * number is good for both. A new finding goes into both and gets a row widget with a wrapped label
 * and a waste bin. Pressing the bin removes nothing by itself: it emits removal_requested, and the
 * row stays until remove_entry is called with that item. Focus moving onto a bin comes back
 * through the event filter, which makes the bin's row current.
 */
#include "screens/examination/findings_list.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "screens/examination/ekran_glowny_style.h"
#include "screens/examination/trash_icon_label.h"

namespace orvenna {

const QString FindingsList::LINE_SEPARATOR = QStringLiteral(" \u2022 ");

FindingsList::FindingsList(const QString& trash_color, const QString& remove_text, QWidget* parent)
    : QListWidget(parent), trash_color_(trash_color), remove_text_(remove_text)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
}

void FindingsList::add_entry(const QString& text)
{
    entries_.append(text);
    auto* item = new QListWidgetItem();
    item->setText(QString());
    // The text is painted by the row widget; a screen reader reads it here.
    item->setData(Qt::AccessibleTextRole, text);
    item->setFont(QFont(font().family(), 8));
    // The item has to be in the list before its row widget is made: setItemWidget works on items
    // of this list, and set_row_widget counts on the new row being the last one.
    addItem(item);
    set_row_widget(item, text);
}

void FindingsList::remove_entry(QListWidgetItem* item)
{
    const int index = row(item);
    if (index < 0 || index >= entries_.size())
        return;
    // The window's focus widget, not the application's: a question box may
    // still hold the application's focus when the row goes.
    const QWidget* row_widget = itemWidget(item);
    const QWidget* focused = window()->focusWidget();
    // Worked out before the row is deleted, because afterwards there is no row widget left to ask.
    const bool had_focus = row_widget && focused && row_widget->isAncestorOf(focused);
    // takeItem ends the list's ownership of the item, so it is deleted here.
    delete takeItem(index);
    entries_.removeAt(index);
    if (!had_focus)
        return;
    // With three rows, removing row 2 leaves two, and min(2, 1) picks the bin above. Removing row
    // 0 picks row 0, the bin that moved up. Removing the only row gives -1, for which trash_of_row
    // returns null, so the list takes the focus.
    if (QWidget* next = trash_of_row(qMin(index, count() - 1)))
        next->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::TabFocusReason);
}

void FindingsList::clear_entries()
{
    entries_.clear();
    clear();
}

QString FindingsList::entry_of(QListWidgetItem* item) const
{
    const int index = row(item);
    if (index < 0 || index >= entries_.size())
        return {};
    return entries_.at(index);
}

QString FindingsList::lines_to_entry(const QStringList& lines)
{
    return lines.join(LINE_SEPARATOR);
}

QStringList FindingsList::entry_to_lines(const QString& text)
{
    QStringList parts;
    // Joining "a", "" and "b" gives an empty part between two separators, which is dropped here,
    // so "a" and "b" come back.
    for (const QString& part : text.split(LINE_SEPARATOR)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts;
}

void FindingsList::set_row_widget(QListWidgetItem* item, const QString& text)
{
    const int viewport_width = viewport()->width();

    auto* row_widget = new QWidget();
    auto* layout = new QHBoxLayout(row_widget);
    layout->setContentsMargins(4, 1, 8, 10);
    layout->setSpacing(8);

    auto* label = new QLabel(text, row_widget);
    label->setWordWrap(true);
    label->setFont(QFont(font().family(), 8));
    label->setStyleSheet(RESULT_LABEL_STYLE);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setMinimumWidth(0);

    // The callback holds the item and not its row number, since numbers shift when an earlier row
    // is removed.
    auto* trash = new TrashIconLabel([this, item] { emit removal_requested(item); }, trash_color_, row_widget);
    trash->setFixedSize(16, 16);
    trash->setAccessibleName(remove_text_ + QStringLiteral(": ") + text);
    trash->installEventFilter(this);

    // The label gets what the bin (16), the spacing (8) and the side margins (4 and 8) leave over.
    // A viewport of 300 gives 276 and a label of 240; a viewport of 100 is raised to 120 and gives
    // 84.
    const int available = qMax(viewport_width - 24, 120);
    const int label_width = qMax(available - 16 - 8 - 4 - 8, 80);
    label->setFixedWidth(label_width);
    // Polishing applies the style sheet now, so its font and padding count in the height measured
    // next.
    label->ensurePolished();
    const int label_height = label->heightForWidth(label_width);

    layout->addWidget(label, 1);
    layout->addWidget(trash, 0, Qt::AlignRight | Qt::AlignVCenter);

    // The taller of label and bin, plus the top margin 1, the bottom margin 10 and 2 spare: a
    // label 30 high makes a row of 43.
    const int row_height = qMax(label_height, 16) + 1 + 10 + 2;
    row_widget->setFixedSize(viewport_width - 2, row_height);
    // The list lays out its rows by the item's size hint, not by the row widget, so both get the
    // same size.
    item->setSizeHint(QSize(viewport_width - 2, row_height));
    setItemWidget(item, row_widget);

    // Tab goes from the list through the waste bins in row order, then on
    // to whatever followed the list.
    QWidget* before = trash_of_row(count() - 2);
    // This has to follow setItemWidget, which brings the bin into this window; setTabOrder needs
    // both widgets in one window. For the first row there is no bin above, so the list itself
    // comes before it.
    setTabOrder(before ? before : this, trash);
}

QWidget* FindingsList::trash_of_row(int row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    const QWidget* row_widget = itemWidget(item(row));
    return row_widget ? row_widget->findChild<TrashIconLabel*>() : nullptr;
}

bool FindingsList::eventFilter(QObject* watched, QEvent* event)
{
    // A waste bin reached by Tab makes its row the current one, so that the
    // row is marked and scrolled into view.
    if (event->type() == QEvent::FocusIn) {
        // A bin does not know its row, and rows shift on removal, so the row is looked up each
        // time.
        for (int i = 0; i < count(); ++i) {
            if (trash_of_row(i) == watched) {
                setCurrentRow(i);
                scrollToItem(item(i));
                break;
            }
        }
    }
    return QListWidget::eventFilter(watched, event);
}

}  // namespace orvenna
