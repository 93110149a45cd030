// The examination screen's catalogue: browsing level by level, the search,
// and the keys and mouse button that drive the list from anywhere on the screen.

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTreeWidget>

#include "screens/examination/catalogue_row.h"
#include "screens/examination/catalogue_tree.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/examination/text_rules.h"

namespace orvenna {

// ---------------------------------------------------------------------------
// Catalogue browsing

QTreeWidgetItem* ekran_glowny::make_info_row(const QString& text) const
{
    // The row carries no Qt::UserRole data, which is how handle_tree_click and
    // handle_tree_activation tell a message from a catalogue entry.
    auto* item = new QTreeWidgetItem();
    item->setText(0, text);
    // Without the enabled flag the row cannot be used by Enter or Right, and _move_tree_selection
    // will not land on it.
    item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    // Announced as a message, not as a catalogue row.
    item->setData(0, Qt::AccessibleDescriptionRole,
                  t(QStringLiteral("start_informacja"), QStringLiteral("informacja")));
    return item;
}

void ekran_glowny::select_first_or(QTreeWidgetItem* item)
{
    // An empty list has nothing to select; with rows present, a null item means the first one.
    if (tree->topLevelItemCount() == 0)
        return;
    if (!item)
        item = tree->topLevelItem(0);
    tree->clearSelection();
    tree->setCurrentItem(item);
    item->setSelected(true);
}

void ekran_glowny::_apply_tree_item_widget(QTreeWidgetItem* item, const QString& label_text, bool has_children)
{
    // The row's look (label and, on group rows, the arrow read from the
    // item's data) is painted by the list's delegate; a screen reader reads
    // the label, and of a group row that it opens a level.
    item->setData(0, TREE_LABEL_ROLE, label_text);
    // The display text stays empty because the delegate paints the label itself; code that needs
    // the label must read TREE_LABEL_ROLE, not text(0).
    item->setText(0, QString());
    item->setData(0, Qt::AccessibleTextRole, label_text);
    if (has_children)
        item->setData(0, Qt::AccessibleDescriptionRole,
                      t(QStringLiteral("start_grupa_opis"), QStringLiteral("grupa, otwiera kolejny poziom")));
}

// Rebuilds the list from the rows under parent_id. The return stack is not touched here:
// handle_tree_activation pushes before calling and go_back pops, so the two must stay paired. With
// keep_path the path label is left as the caller set it.
void ekran_glowny::load_tree_level(qint64 parent_id, bool keep_path, std::optional<qint64> active_id)
{
    current_parent_id_ = parent_id;
    // The earlier state is put back at the end, so a caller that had already paused painting is
    // not repainted too soon.
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    // Deletes the old items, so a QTreeWidgetItem pointer taken before this call must not be used
    // after it.
    tree->clear();

    const QList<CatalogueItem> rows = catalogue_.level(parent_id);
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    QTreeWidgetItem* active = nullptr;
    for (const CatalogueItem& r : rows) {
        auto* item = new QTreeWidgetItem();
        item->setData(0, Qt::UserRole, catalogue_row::data(r.id, r.has_children));
        _apply_tree_item_widget(item, r.nazwa, r.has_children);
        // If the wanted row is no longer on this level, active stays null and select_first_or
        // picks the first row.
        if (active_id && *active_id == r.id && !active)
            active = item;
        items.append(item);
    }
    if (items.isEmpty())
        items.append(make_info_row(t(QStringLiteral("brak_wynikow"), QStringLiteral("brak wyników"))));
    tree->addTopLevelItems(items);

    if (!keep_path)
        update_breadcrumb();
    select_first_or(active);
    tree->setUpdatesEnabled(updates);
}

void ekran_glowny::update_breadcrumb()
{
    // Browsing shows no path; the label is filled only when a search finds a single row.
    path_label->clear();
}

void ekran_glowny::handle_tree_click(QTreeWidgetItem* item)
{
    // Message rows have no data and are ignored. A group row passes, so its label can go into the
    // manual input like that of any other row.
    if (!item || !item->data(0, Qt::UserRole).isValid())
        return;
    _append_manual_line(item->data(0, TREE_LABEL_ROLE).toString());
}

void ekran_glowny::handle_tree_activation(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QVariant data = item->data(0, Qt::UserRole);
    if (!data.isValid())
        return;
    if (catalogue_row::has_children(data)) {
        const qint64 id = catalogue_row::id(data);
        // Pushed before loading, because load_tree_level overwrites current_parent_id_. Opening
        // row 7 on the top level pushes (0, 7) and shows level 7; go_back then shows level 0 with
        // row 7 current.
        tree_return_stack_.append({current_parent_id_, id});
        load_tree_level(id);
        return;
    }
    handle_tree_click(item);
}

void ekran_glowny::go_back()
{
    if (!tree_return_stack_.isEmpty()) {
        const QPair<qint64, qint64> top = tree_return_stack_.takeLast();
        load_tree_level(top.first, false, top.second);
        return;
    }
    // With no recorded way back, the parent is read from the catalogue row of the current level;
    // if that row is not found, the top level is shown.
    const std::optional<CatalogueItem> row = catalogue_.row(current_parent_id_);
    load_tree_level(row ? row->nadrzedny : 0);
}

// ---------------------------------------------------------------------------
// Catalogue search

void ekran_glowny::handle_search_change(const QString& text)
{
    // Blanks at the ends do not count: " ab " has two characters and gives the hint row, while
    // "abc" starts a search.
    const QString phrase = text.trimmed();
    const int length = character_count(phrase);
    if (length >= 3) {
        search_tree(phrase);
    } else if (length > 0) {
        path_label->clear();
        tree->clear();
        tree->addTopLevelItem(
            make_info_row(t(QStringLiteral("click"), QStringLiteral("kliknij by załadować główną listę"))));
    } else {
        path_label->clear();
        // A search leaves current_parent_id_ alone, so emptying the field brings back the level
        // that was on show before it.
        load_tree_level(current_parent_id_, true);
    }
}

void ekran_glowny::search_tree(const QString& phrase)
{
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    tree->clear();
    path_label->clear();

    const QList<CatalogueItem> rows = catalogue_.search(phrase);
    // One path can describe the list only when there is a single hit; otherwise the label stays
    // empty.
    if (rows.size() == 1)
        set_breadcrumb_for_search_result(rows.first());

    QList<QTreeWidgetItem*> items;
    for (const CatalogueItem& r : rows) {
        auto* item = new QTreeWidgetItem();
        item->setData(0, Qt::UserRole, catalogue_row::data(r.id, r.has_children));
        _apply_tree_item_widget(item, r.nazwa, r.has_children);
        items.append(item);
    }
    if (items.isEmpty())
        items.append(make_info_row(t(QStringLiteral("brak_wynikow"), QStringLiteral("brak wyników"))
                                   + QStringLiteral(" - ")
                                   + t(QStringLiteral("click"), QStringLiteral("kliknij by załadować główną listę"))));
    tree->addTopLevelItems(items);
    // The first hit becomes current, so Enter pressed in the search field takes it at once.
    select_first_or(nullptr);
    tree->setUpdatesEnabled(updates);
}

void ekran_glowny::set_breadcrumb_for_search_result(const CatalogueItem& row)
{
    path_label->setText(catalogue_.path_of(row).join(QStringLiteral(" / ")));
}

// ---------------------------------------------------------------------------
// Keyboard and mouse

void ekran_glowny::_install_tree_key_filter()
{
    // Covers only the children that exist now, at any depth, so this must run after the widgets
    // are built; one created later needs its own filter.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool ekran_glowny::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the key from the focused widget, so in a text field these keys drive
    // the list instead of the caret.
    if (event->type() == QEvent::KeyPress && _handle_screen_tree_key(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool ekran_glowny::_handle_screen_tree_key(QKeyEvent* event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter must reach the recommendations box to start a new line there. The other listed keys
    // are still taken from it.
    if (enter && _recommendations_has_focus())
        return false;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        break;
    default:
        return false;
    }
    _handle_tree_navigation_key(key);
    // Focus moves to the list even when the key changed nothing, such as Left on the top level.
    tree->setFocus();
    event->accept();
    return true;
}

bool ekran_glowny::_recommendations_has_focus() const
{
    return recommendations->hasFocus() || recommendations->viewport()->hasFocus();
}

void ekran_glowny::_handle_tree_navigation_key(int key)
{
    QTreeWidgetItem* current = tree->currentItem();
    // False for message rows, whose missing data must not be read as a catalogue entry.
    const bool usable = current && (current->flags() & Qt::ItemIsEnabled);
    switch (key) {
    case Qt::Key_Up:
        _move_tree_selection(-1);
        break;
    case Qt::Key_Down:
        _move_tree_selection(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes the label even of a group row; Right is the key that opens a group.
        if (usable)
            handle_tree_click(current);
        break;
    case Qt::Key_Right:
        if (usable && catalogue_row::has_children(current->data(0, Qt::UserRole)))
            handle_tree_activation(current);
        break;
    case Qt::Key_Left:
        // Search results are not a level, so going back waits until the search field is blank; the
        // top level has no parent to go to.
        if (is_blank(search_input->text()) && current_parent_id_ != 0)
            go_back();
        break;
    case Qt::Key_Insert:
        add_manual_result();
        break;
    case Qt::Key_Delete:
        remove_last_manual_line();
        break;
    default:
        break;
    }
}

void ekran_glowny::_move_tree_selection(int step)
{
    const int count = tree->topLevelItemCount();
    if (count == 0)
        return;
    QTreeWidgetItem* current = tree->currentItem();
    const int start = current ? qMax(tree->indexOfTopLevelItem(current), 0) : 0;
    // Stops at the ends instead of wrapping: with 5 rows and row 4 current, Down gives qBound(0,
    // 5, 4) = 4. With no current row the count starts from row 0, so Down goes to row 1.
    const int target = qBound(0, start + step, count - 1);
    QTreeWidgetItem* item = tree->topLevelItem(target);
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    tree->clearSelection();
    tree->setCurrentItem(item);
    item->setSelected(true);
    tree->scrollToItem(item);
}

void ekran_glowny::handle_tree_mouse_press(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        // The cast requires that tree was created as a CatalogueTree, although the member is
        // declared as QTreeWidget.
        static_cast<CatalogueTree*>(tree)->default_mouse_press(event);
        return;
    }
    // A right press means back and never reaches the default handling, so it does not select the
    // row under the pointer.
    event->accept();
    if (is_blank(search_input->text()) && current_parent_id_ != 0)
        go_back();
}

}  // namespace orvenna
