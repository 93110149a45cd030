#pragma once
// The visit cards of the shown client: one card per visit, newest first, each
// with its date and the edit, preview and delete buttons; "-" without visits.
//
// A client may have thousands of visits: the cards are built for what the
// followed scroll area shows and one screen ahead, the rest as it scrolls or
// as the focus moves on to them. Below the built cards a placeholder holds
// the place of the others (so the scroll bar tells the whole list) and takes
// the focus from the keyboard to hand it to the next card, built on the spot.

#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "db/visit_history.h"
#include "core/config.h"

class QFrame;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace orvenna {

class CardsAhead;

class VisitCards : public QWidget {
    Q_OBJECT
public:
    // icon_color: the scheme's `second` colour, in which the icons are drawn.
    VisitCards(const Translations& jl, const QString& icon_color, QWidget* parent = nullptr);

    // Replaces the cards; an empty list draws the empty state.
    void _render_visits(const QList<VisitListRow>& visits);
    // Takes every item out of the layout; widgets are deleted later, so the
    // button whose click led here stays valid until its handler returns.
    void _clear_visits();

    // Builds cards as `area`, which holds this widget, scrolls or changes
    // size. Without an area followed every card is built at once.
    void follow_scroll(QScrollArea* area);

    // The visits the list holds, and of them the cards built so far (the
    // newest first).
    int visit_count() const { return static_cast<int>(visits_.size()); }
    int built_count() const { return built_; }

    QVBoxLayout* visits_layout() const { return visits_layout_; }

signals:
    void edit_requested(qint64 visit_id);
    void preview_requested(qint64 visit_id);
    void delete_requested(qint64 visit_id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Builds the cards that reach one screen below what the area shows.
    void build_ahead();
    // Builds cards until `count` exist.
    void build_to(int count);
    void build_next();
    // The placeholder's height: the cards not built yet.
    void update_ahead();
    // The keyboard reached the placeholder: forward, the next screen of
    // cards is built and the first new card's first button takes the focus;
    // backward, every card is built and the last one's last button takes it.
    void ahead_focused(Qt::FocusReason reason);
    void focus_button(QPushButton* button);

    QFrame* _build_visit_card(const VisitListRow& visit);
    QPushButton* _visit_icon_button(const QString& text, std::function<void()> callback, const QIcon& icon,
                                    const QString& accessible_name);

    QVBoxLayout* visits_layout_;
    QPointer<QScrollArea> area_;
    QList<VisitListRow> visits_;
    int built_ = 0;
    int pitch_ = 0;  // a card's height with the space below it, from the first card built
    CardsAhead* ahead_ = nullptr;
    QPushButton* last_button_ = nullptr;  // of the last card built: the placeholder follows it on Tab
    QString date_label_;
    QFont date_font_;
    QString edit_name_;
    QString preview_name_;
    QString delete_name_;
    QIcon edit_icon_;
    QIcon eye_icon_;
    QIcon trash_icon_;
};

}  // namespace orvenna
