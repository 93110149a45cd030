/*
 * Lists a client's visits as cards and, inside a scroll area, builds them only as they come near
 * the view. _render_visits stores the rows and puts in a placeholder, and build_to then adds cards
 * in front of it. Scrolling, resizing the viewport or focusing the placeholder builds more. built_
 * counts the cards made so far and is also the layout index of the next one. A card's buttons only
 * emit signals with the visit's id.
 */
#include "screens/clients/visit_cards.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "ui/svg_icon.h"

namespace orvenna {

// Holds the place of the cards not built yet; reached by Tab or an arrow key
// it says so, and the focus moves on to a card built for it.
class CardsAhead : public QWidget {
public:
    CardsAhead(std::function<void(Qt::FocusReason)> on_focus, QWidget* parent)
        : QWidget(parent), on_focus_(std::move(on_focus))
    {
        setObjectName(QStringLiteral("visits_ahead"));
        // Tab focus only, so a click on the empty space builds nothing.
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // The callback moves the focus on and may hide this widget, so the base class handles the
        // event first.
        QWidget::focusInEvent(event);
        on_focus_(event->reason());
    }

private:
    std::function<void(Qt::FocusReason)> on_focus_;
};

VisitCards::VisitCards(const Translations& jl, const QString& icon_color, QWidget* parent)
    : QWidget(parent)
    , visits_layout_(new QVBoxLayout(this))
    , date_label_(jl.text(QStringLiteral("data_badania"), QStringLiteral("Data badania")))
    , edit_name_(jl.text(QStringLiteral("edit"), QStringLiteral("edit")))
    , preview_name_(jl.text(QStringLiteral("podsumowanie_konsultacji"), QStringLiteral("Podsumowanie konsultacji")))
    , delete_name_(jl.text(QStringLiteral("klienci_usun_wizyte"), QStringLiteral("Usuń wizytę")))
    , edit_icon_(cached_svg_icon(EDIT_ICON_SVG, icon_color))
    , eye_icon_(cached_svg_icon(EYE_ICON_SVG, icon_color))
    , trash_icon_(cached_svg_icon(TRASH_ICON_SVG, icon_color))
{
    // Semi-bold through the font rather than a style sheet of each label's
    // own: a thousand private style sheets cost more than the cards.
    date_font_.setWeight(QFont::DemiBold);
    setObjectName(QStringLiteral("visits_widget"));
    visits_layout_->setObjectName(QStringLiteral("visits_layout"));
    visits_layout_->setContentsMargins(0, 0, 0, 0);
    visits_layout_->setSpacing(3);
}

// The cards may be cleared while a click on one of their buttons is still being handled, so they
// are hidden at once and deleted later. Deleting a layout item does not delete its widget. pitch_
// is kept, since new cards are built the same way.
void VisitCards::_clear_visits()
{
    while (QLayoutItem* item = visits_layout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    visits_.clear();
    built_ = 0;
    ahead_ = nullptr;
    last_button_ = nullptr;
}

void VisitCards::_render_visits(const QList<VisitListRow>& visits)
{
    _clear_visits();
    if (visits.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("-"), this);
        empty->setObjectName(QStringLiteral("visits_empty"));
        empty->setAlignment(Qt::AlignCenter);
        visits_layout_->addWidget(empty);
        visits_layout_->addStretch();
        return;
    }
    visits_ = visits;
    // Must be in place before the first build, because update_ahead uses it unchecked.
    ahead_ = new CardsAhead([this](Qt::FocusReason reason) { ahead_focused(reason); }, this);
    visits_layout_->addWidget(ahead_);
    visits_layout_->addStretch();
    // One repaint for all cards rather than one per card added.
    setUpdatesEnabled(false);
    // Without a scroll area nothing would ask for further cards, so all are built now.
    if (area_)
        build_ahead();
    else
        build_to(visit_count());
    setUpdatesEnabled(true);
}

// Call this before _render_visits to have the cards built in steps. It builds nothing itself: the
// next render, scroll or resize does.
void VisitCards::follow_scroll(QScrollArea* area)
{
    area_ = area;
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { build_ahead(); });
    area->viewport()->installEventFilter(this);
}

bool VisitCards::eventFilter(QObject* watched, QEvent* event)
{
    if (area_ && watched == area_->viewport() && event->type() == QEvent::Resize)
        build_ahead();
    return QWidget::eventFilter(watched, event);
}

// With a viewport 600 high, the bar at 0 and a pitch of 37, reach is 1200 and 1200 / 37 + 1 asks
// for 33 cards, or fewer if there are fewer visits.
void VisitCards::build_ahead()
{
    if (!area_ || built_ >= visit_count())
        return;
    const int screen = std::max(1, area_->viewport()->height());
    // What is shown, and one screen below it.
    const int reach = area_->verticalScrollBar()->value() + 2 * screen;
    // The pitch is unknown until a card has been measured, so one is built first.
    if (pitch_ == 0)
        build_next();
    build_to(std::min(visit_count(), reach / std::max(1, pitch_) + 1));
}

// Only ever adds cards. The placeholder is adjusted once after the batch rather than for each
// card.
void VisitCards::build_to(int count)
{
    if (count <= built_)
        return;
    while (built_ < count)
        build_next();
    update_ahead();
}

// Needs built_ below the number of visits. Inserting at built_ keeps the cards in list order,
// ahead of the placeholder.
void VisitCards::build_next()
{
    QFrame* card = _build_visit_card(visits_.at(built_));
    visits_layout_->insertWidget(built_, card);
    // In the keyboard's order each card follows the one before it, and the
    // placeholder follows the last one built.
    for (QPushButton* button : card->findChildren<QPushButton*>(QStringLiteral("visit_icon_button"))) {
        if (last_button_)
            QWidget::setTabOrder(last_button_, button);
        last_button_ = button;
    }
    // A child made after its parent was shown starts hidden; shown now, it can take a place and
    // the focus at once.
    if (isVisible())
        card->show();
    ++built_;
    // Measured once, after polishing so that the style's font and padding count. A card 34 high
    // with a spacing of 3 gives 37, which then stands for every card.
    if (pitch_ == 0) {
        card->ensurePolished();
        pitch_ = card->sizeHint().height() + visits_layout_->spacing();
    }
}

// Gives the placeholder the height of the cards still to come, which keeps the scroll range about
// right: 10 left at a pitch of 37 make 10 * 37 - 3 = 367. At least one card must be built, for
// last_button_.
void VisitCards::update_ahead()
{
    const int left = visit_count() - built_;
    if (left <= 0) {
        ahead_->hide();
        return;
    }
    QWidget::setTabOrder(last_button_, ahead_);
    // The layout adds its spacing before the placeholder, as before a card.
    ahead_->setFixedHeight(std::max(0, left * pitch_ - visits_layout_->spacing()));
}

// Shift+Tab arrives from below and expects the last visit, so all cards are built. Other ways in
// build one more screen of cards, 600 / 37 = 16 for example, and go to the first of them.
void VisitCards::ahead_focused(Qt::FocusReason reason)
{
    if (reason == Qt::BacktabFocusReason) {
        build_to(visit_count());
        focus_button(last_button_);
        return;
    }
    const int first_new = built_;
    const int screen = area_ ? std::max(1, area_->viewport()->height() / std::max(1, pitch_)) : visit_count();
    build_to(std::min(visit_count(), built_ + screen));
    if (first_new < built_) {
        // Cards fill the layout from index 0, so the old count is the index of the first new card.
        auto* card = qobject_cast<QWidget*>(visits_layout_->itemAt(first_new)->widget());
        focus_button(card->findChild<QPushButton*>(QStringLiteral("visit_icon_button")));
    }
}

// Scrolling to the button can move the bar, and that in turn builds the cards below it.
void VisitCards::focus_button(QPushButton* button)
{
    if (!button)
        return;
    button->setFocus(Qt::TabFocusReason);
    if (area_) {
        // The cards just built get their places first.
        visits_layout_->activate();
        area_->ensureWidgetVisible(button);
    }
}

QFrame* VisitCards::_build_visit_card(const VisitListRow& visit)
{
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("visit_card"));
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(8, 3, 6, 3);
    row->setSpacing(6);

    const QString text = date_label_ + QLatin1Char(' ') + visit.data;
    auto* date = new QLabel(text, card);
    date->setObjectName(QStringLiteral("visit_card_date"));
    date->setFont(date_font_);
    row->addWidget(date, 1);

    // Copied, because the handlers run long after the reference to the row is gone.
    const qint64 id = visit.id;
    row->addWidget(_visit_icon_button(
        QString(), [this, id] { emit edit_requested(id); }, edit_icon_, edit_name_ + QLatin1Char(' ') + visit.data));
    row->addWidget(_visit_icon_button(
        QString(), [this, id] { emit preview_requested(id); }, eye_icon_,
        preview_name_ + QLatin1Char(' ') + visit.data));
    row->addWidget(_visit_icon_button(
        QString(), [this, id] { emit delete_requested(id); }, trash_icon_,
        delete_name_ + QLatin1Char(' ') + visit.data));
    return card;
}

// Created without a parent; the card's layout gives it one. build_next and ahead_focused find the
// buttons by this shared object name. The button shows only an icon, so the accessible name is its
// tooltip as well.
QPushButton* VisitCards::_visit_icon_button(const QString& text, std::function<void()> callback, const QIcon& icon,
                                            const QString& accessible_name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QStringLiteral("visit_icon_button"));
    button->setAccessibleName(accessible_name);
    button->setToolTip(accessible_name);
    if (!icon.isNull()) {
        button->setIcon(icon);
        button->setIconSize(QSize(18, 18));
    }
    connect(button, &QPushButton::clicked, this, [callback = std::move(callback)] { callback(); });
    return button;
}

}  // namespace orvenna
