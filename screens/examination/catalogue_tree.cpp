#include "screens/examination/catalogue_tree.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "screens/examination/catalogue_row.h"

namespace orvenna {

void CatalogueTree::mousePressEvent(QMouseEvent* event)
{
    if (on_mouse_press)
        on_mouse_press(event);
    else
        QTreeWidget::mousePressEvent(event);
}

void CatalogueTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a right double click is a press like the first:
    // it must not reach the list, which would open the row under the pointer.
    if (event->button() == Qt::RightButton) {
        mousePressEvent(event);
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CatalogueTree::mouseReleaseEvent(QMouseEvent* event)
{
    // The press was taken by the screen; its release neither selects nor clicks.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

CatalogueRowDelegate::CatalogueRowDelegate(int label_role, const QColor& arrow_background, const QColor& arrow_text,
                                           QObject* parent)
    : QStyledItemDelegate(parent), label_role_(label_role), arrow_background_(arrow_background), arrow_text_(arrow_text)
{
}

QRect CatalogueRowDelegate::label_rect(const QRect& content, bool has_children)
{
    QRect r = content.adjusted(SIDE_MARGIN, 0, -SIDE_MARGIN, 0);
    if (has_children)
        r.setRight(r.right() - ARROW_SIZE - SPACING);
    return r;
}

QRect CatalogueRowDelegate::arrow_rect(const QRect& content)
{
    const int right = content.right() - SIDE_MARGIN;
    const int top = content.top() + (content.height() - ARROW_SIZE) / 2;
    return QRect(right - ARROW_SIZE + 1, top, ARROW_SIZE, ARROW_SIZE);
}

QFont CatalogueRowDelegate::label_font(const QStyleOptionViewItem& option) const
{
    QFont f = option.widget ? option.widget->font() : option.font;
    f.setPointSizeF(FONT_POINTS);
    return f;
}

bool CatalogueRowDelegate::row_has_children(const QModelIndex& index) const
{
    return catalogue_row::has_children(index.data(Qt::UserRole));
}

QRect CatalogueRowDelegate::content_rect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The place an item widget would take: the row inside its margin,
    // border and padding.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.showDecorationSelected = true;
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
}

void CatalogueRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant label = index.data(label_role_);
    // Row frame and background, or the whole info row.
    QStyledItemDelegate::paint(painter, option, index);
    if (!label.isValid())
        return;

    const bool group = row_has_children(index);
    const QRect content = content_rect(option, index);
    painter->save();
    const QRect text_rect = label_rect(content, group);
    painter->setClipRect(text_rect);
    painter->setFont(label_font(option));
    painter->setPen(label_color_);
    painter->drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label.toString());
    painter->setClipping(false);

    if (group) {
        const QRect circle = arrow_rect(content);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(arrow_background_);
        painter->drawEllipse(QRectF(circle));
        QFont bold = label_font(option);
        bold.setWeight(QFont::Bold);
        painter->setFont(bold);
        painter->setPen(arrow_text_);
        painter->drawText(circle, Qt::AlignCenter, QStringLiteral("\u203A"));
    }
    painter->restore();
}

QSize CatalogueRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!index.data(label_role_).isValid())
        return size;
    // The row is at least as high as its label, and as the arrow on group rows.
    int content = QFontMetrics(label_font(option)).height();
    if (row_has_children(index))
        content = qMax(content, ARROW_SIZE);
    size.setHeight(qMax(size.height(), content));
    return size;
}

}  // namespace orvenna
