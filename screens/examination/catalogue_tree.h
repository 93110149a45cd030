#pragma once
// The catalogue list of the examination screen: a flat QTreeWidget whose
// right mouse button the screen takes over, and the delegate that paints a
// catalogue row (label and, on group rows, the round "›" arrow) over the
// row frame of the style sheet.

#include <QColor>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>

namespace orvenna {

class CatalogueTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CatalogueTree(QWidget* parent = nullptr) : QTreeWidget(parent) { }

    // Replaces the list's own press handling while set.
    std::function<void(QMouseEvent*)> on_mouse_press;

    // The list's own press handling (selection, click and double-click tracking).
    void default_mouse_press(QMouseEvent* event) { QTreeWidget::mousePressEvent(event); }

    // Asks for its full (maximum) height; being the one part of its column
    // that can shrink, it gives height up first, down to its minimum.
    QSize sizeHint() const override { return {QTreeWidget::sizeHint().width(), maximumHeight()}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Paints a catalogue row as a row widget placed in it would look. Such a
// widget would fill the row inside the item's margin, border and padding;
// in it the label (10 pt, #333333, clipped) lies 6 px from both ends, and on
// group rows an 18 x 18 circle in the scheme's second colour, holding a bold
// "›" in the button text colour, lies 6 px from the right end, 6 px after the
// label. The row's frame and background (normal, under the mouse, selected)
// come from the style sheet's item rules. Info rows, which carry no label,
// are drawn as plain item text. Nothing but the visible rows is ever drawn,
// so a level of any size costs no more than its items.
class CatalogueRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CatalogueRowDelegate(int label_role, const QColor& arrow_background, const QColor& arrow_text,
                         QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int SIDE_MARGIN = 6;
    static constexpr int SPACING = 6;
    static constexpr int ARROW_SIZE = 18;
    static constexpr qreal FONT_POINTS = 10.0;

    // Where the label and the arrow lie within the row's content rectangle.
    static QRect label_rect(const QRect& content, bool has_children);
    static QRect arrow_rect(const QRect& content);
    QRect content_rect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    QFont label_font(const QStyleOptionViewItem& option) const;
    bool row_has_children(const QModelIndex& index) const;

    int label_role_;
    QColor arrow_background_;
    QColor arrow_text_;
    QColor label_color_{0x33, 0x33, 0x33};
};

}  // namespace orvenna
