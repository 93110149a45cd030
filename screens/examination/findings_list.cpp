#include "screens/examination/findings_list.h"

#include <QHBoxLayout>
#include <QLabel>

#include "screens/examination/ekran_glowny_style.h"
#include "screens/examination/trash_icon_label.h"

namespace orvenna {

const QString FindingsList::LINE_SEPARATOR = QStringLiteral(" \u2022 ");

FindingsList::FindingsList(const QString& trash_color, QWidget* parent) : QListWidget(parent), trash_color_(trash_color)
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
    addItem(item);
    set_row_widget(item, text);
}

void FindingsList::remove_entry(QListWidgetItem* item)
{
    const int index = row(item);
    if (index < 0 || index >= entries_.size())
        return;
    delete takeItem(index);
    entries_.removeAt(index);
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

    auto* trash = new TrashIconLabel([this, item] { emit removal_requested(item); }, trash_color_, row_widget);
    trash->setFixedSize(16, 16);

    const int available = qMax(viewport_width - 24, 120);
    const int label_width = qMax(available - 16 - 8 - 4 - 8, 80);
    label->setFixedWidth(label_width);
    label->ensurePolished();
    const int label_height = label->heightForWidth(label_width);

    layout->addWidget(label, 1);
    layout->addWidget(trash, 0, Qt::AlignRight | Qt::AlignVCenter);

    const int row_height = qMax(label_height, 16) + 1 + 10 + 2;
    row_widget->setFixedSize(viewport_width - 2, row_height);
    item->setSizeHint(QSize(viewport_width - 2, row_height));
    setItemWidget(item, row_widget);
}

}  // namespace orvenna
