/*
 * Shows the current choice on a button and builds a new popup list each time it is opened.
 * toggle_popup hands the popup copies of the items, value and palette; a pick travels back through
 * value_picked to _on_value_picked, which sets the value and emits value_changed. The popup
 * deletes itself on closing, so the button holds it in a QPointer and drops that as soon as the
 * popup is done with. An accessibility wrapper reads its value and open state from the same
 * button.
 */
#include "ui/setup_dropdown.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace orvenna {

namespace {

// A screen reader reads the dropdown as a combo box: named by its caption
// (the host's accessible name, or the label whose buddy it is), its value the
// current choice, also given as its description so that readers that do not
// ask a combo box for its value still speak it.
class SetupDropdownAccessible : public QAccessibleWidget {
public:
    explicit SetupDropdownAccessible(SetupDropdown* dropdown) : QAccessibleWidget(dropdown, QAccessible::ComboBox) { }

    SetupDropdown* dropdown() const { return static_cast<SetupDropdown*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Value:
            return dropdown()->current_value();
        // A description set by the host wins; the current value stands in only when there is none.
        case QAccessible::Description:
            if (dropdown()->accessibleDescription().isEmpty())
                return dropdown()->current_value();
            break;
        case QAccessible::Name: {
            const QString name = QAccessibleWidget::text(t);
            return name.isEmpty() ? dropdown()->current_value() : name;
        }
        default:
            break;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        s.expandable = true;
        // The pointer may be null, or hold a popup that is hidden but not yet deleted, so both are
        // checked before reporting the list as expanded.
        const bool open = dropdown()->popup() && dropdown()->popup()->isVisible();
        s.expanded = open;
        s.collapsed = !open;
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == showMenuAction() || name == pressAction())
            dropdown()->toggle_popup();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Returning null for other objects lets Qt go on to its other factories.
QAccessibleInterface* dropdown_accessible_factory(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String(SetupDropdown::staticMetaObject.className()))
        if (auto* dropdown = qobject_cast<SetupDropdown*>(object))
            return new SetupDropdownAccessible(dropdown);
    return nullptr;
}

}  // namespace

const QString DropdownPopup::CARD_STYLE_TEMPLATE = QStringLiteral(R"(
QFrame#dropdown_popup { background: $soft; border: 1px solid $border; border-radius: 10px; }
QListWidget {
    background: transparent; border: none; outline: none;
    color: #222222; font-size: 14px; padding: 4px 0px;
}
QListWidget::item { min-height: 24px; padding: 4px 10px; margin: 0px; background: transparent; }
QListWidget::item:selected { background: $soft_hover; color: #222222; }
QListWidget::item:hover { background: $soft_hover; }
)");

// card_ has to stay declared before list_widget_, because members are initialised in that order
// and the list takes the card as its parent.
DropdownPopup::DropdownPopup(const QStringList& values, const QString& selected_value,
                             const std::optional<Palette>& colors, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , values_(values)
    , selected_value_(selected_value)
    , colors_(colors ? *colors : theme_colors(ConfigMap::object()))
    , card_(new QFrame(this))
    , list_widget_(new QListWidget(card_))
{
    // Lets the window show through outside the card's rounded corners, which would otherwise sit
    // in a filled rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);

    card_->setObjectName(QStringLiteral("dropdown_popup"));
    card_->setStyleSheet(fill_template(CARD_STYLE_TEMPLATE, colors_));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(card_);
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(list_widget_);

    list_widget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll bar is needed while the popup has its preferred_height, which fits every row; with
    // less height, rows would be hidden without a sign.
    list_widget_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_widget_->setSpacing(0);
    for (const QString& value : values_) {
        list_widget_->addItem(value);
        if (value == selected_value_)
            list_widget_->setCurrentRow(list_widget_->count() - 1);  // the last match wins
    }
    connect(list_widget_, &QListWidget::itemClicked, this, &DropdownPopup::_handle_item_clicked);
    // The list walks with the arrow keys; Enter or Space picks, Escape closes.
    list_widget_->installEventFilter(this);
}

void DropdownPopup::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    list_widget_->setFocus(Qt::PopupFocusReason);
}

// Returning true keeps the picking keys from the list's own handling, even when no row is current.
// Other keys, the arrows among them, pass on to the list.
bool DropdownPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_widget_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            if (QListWidgetItem* item = list_widget_->currentItem())
                _handle_item_clicked(item);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Takes the first row's height for all rows. Five rows of 32, a frame width of 1 and margins of 4
// above and below give 160 + 2 + 8 + 8 = 178. An empty list counts as one row of 28, as it has no
// row to measure.
int DropdownPopup::preferred_height() const
{
    // The card's border and the list's padding come from the style sheet.
    card_->ensurePolished();
    // Polishing applies the style sheet; before it, the sizes read below could lack the border and
    // padding.
    list_widget_->ensurePolished();
    const int rows = std::max(1, list_widget_->count());
    int row = list_widget_->sizeHintForRow(0);
    if (row <= 0)
        row = 28;
    const int frame = card_->frameWidth() * 2;
    const QMargins margins = list_widget_->contentsMargins();
    return rows * row + frame + margins.top() + margins.bottom() + 8;
}

void DropdownPopup::_handle_item_clicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // The signal goes out first, so the dropdown has taken the value and let go of this popup
    // before close starts its deletion.
    emit value_picked(item->text());
    close();
}

// The attribute is set before the base class call, because that call closes the popup on an
// outside press. Both sides are compared in global coordinates, as the button lies in another
// window: for a 240 by 36 button at (100, 200), a press at (150, 210) is held back, while one at
// (150, 300) still reaches what lies under it.
void DropdownPopup::mousePressEvent(QMouseEvent* event)
{
    if (no_replay_for_ && !rect().contains(event->position().toPoint())) {
        const QRect target(no_replay_for_->mapToGlobal(QPoint(0, 0)), no_replay_for_->size());
        setAttribute(Qt::WA_NoMouseReplay, target.contains(event->globalPosition().toPoint()));
    }
    QFrame::mousePressEvent(event);
}

SetupDropdown::SetupDropdown(QWidget* parent) : QPushButton(parent), _theme_colors(theme_colors(ConfigMap::object()))
{
    // A static initialiser runs once, so the factory is installed with the first dropdown and not
    // again for later ones.
    static const bool factory_installed = [] {
        QAccessible::installFactory(dropdown_accessible_factory);
        return true;
    }();
    Q_UNUSED(factory_installed);
    setObjectName(QStringLiteral("setup_dropdown"));
    connect(this, &QPushButton::clicked, this, &SetupDropdown::toggle_popup);
}

void SetupDropdown::set_theme(const Palette& colors)
{
    _theme_colors = colors;
}

// An empty list leaves the current value and the button text alone. A popup already open keeps the
// list it was built with.
void SetupDropdown::set_items(const QStringList& items)
{
    _items = items;
    if (!_items.isEmpty() && !_items.contains(_current_value))
        set_current_value(_items.first(), false);
}

// The value is stored before the accessibility events go out, so a reader that asks back gets the
// new one. Those events need a real change, but value_changed does not: picking the current value
// again still emits it.
void SetupDropdown::set_current_value(const QString& value, bool emit_signal)
{
    const bool changed = value != _current_value;
    _current_value = value;
    setText(value);
    if (changed) {
        // A screen reader hears the new choice, as it does on a combo box.
        QAccessibleValueChangeEvent value_event(this, value);
        QAccessible::updateAccessibility(&value_event);
        QAccessibleEvent description_event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description_event);
    }
    if (emit_signal)
        emit value_changed(value);
}

void SetupDropdown::toggle_popup()
{
    if (_popup && _popup->isVisible()) {
        // Deletion after close is deferred, so the pointer is cleared by hand instead of waiting
        // to become null.
        _popup->close();
        _popup.clear();
        return;
    }
    if (_popup)
        _popup->deleteLater();  // hidden without closing: it is never shown again
    auto* popup = new DropdownPopup(_items, _current_value, _theme_colors, window());
    popup->set_no_replay_for(this);
    connect(popup, &DropdownPopup::value_picked, this, &SetupDropdown::_on_value_picked);
    // The list is announced by the dropdown's caption.
    if (QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this))
        popup->list_widget()->setAccessibleName(self->text(QAccessible::Name));
    popup->setFixedWidth(width());
    popup->setFixedHeight(popup->preferred_height());
    // Leaves a gap of 6 px: a button 36 high puts the popup 42 below the button's top edge.
    popup->move(mapToGlobal(QPoint(0, height() + 6)));
    _popup = popup;
    popup->show();
}

void SetupDropdown::keyPressEvent(QKeyEvent* event)
{
    // Down without Alt falls through to the push button's own handling.
    const bool alt_down = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (alt_down || event->key() == Qt::Key_F4) {
        toggle_popup();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void SetupDropdown::_on_value_picked(const QString& value)
{
    // Emits value_changed while the popup is still on screen, since it closes only after this slot
    // returns.
    set_current_value(value);
    _popup.clear();
}

}  // namespace orvenna
