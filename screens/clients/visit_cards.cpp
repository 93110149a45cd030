#include "screens/clients/visit_cards.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/svg_icon.h"

namespace orvenna {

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

void VisitCards::_clear_visits()
{
    while (QLayoutItem* item = visits_layout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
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
    // One repaint for all cards rather than one per card added.
    setUpdatesEnabled(false);
    for (const VisitListRow& visit : visits)
        visits_layout_->addWidget(_build_visit_card(visit));
    visits_layout_->addStretch();
    setUpdatesEnabled(true);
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
