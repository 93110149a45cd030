#pragma once
// The visit cards of the shown client: one card per visit, newest first, each
// with its date and the edit, preview and delete buttons; "-" without visits.

#include <QFont>
#include <QIcon>
#include <QList>
#include <QWidget>

#include <functional>

#include "db/visit_history.h"
#include "core/config.h"

class QFrame;
class QPushButton;
class QVBoxLayout;

namespace orvenna {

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

    QVBoxLayout* visits_layout() const { return visits_layout_; }

signals:
    void edit_requested(qint64 visit_id);
    void preview_requested(qint64 visit_id);
    void delete_requested(qint64 visit_id);

private:
    QFrame* _build_visit_card(const VisitListRow& visit);
    QPushButton* _visit_icon_button(const QString& text, std::function<void()> callback, const QIcon& icon,
                                    const QString& accessible_name);

    QVBoxLayout* visits_layout_;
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
