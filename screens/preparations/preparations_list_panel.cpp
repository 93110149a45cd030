#include "screens/preparations/preparations_list_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/config.h"
#include "ui/pager.h"

namespace orvenna {

PreparationsListPanel::PreparationsListPanel(const Translations& jl, QWidget* parent)
    : QWidget(parent)
    , pager_(new Pager(jl, this))
    , preparaty_list_(new QListWidget(this))
    , search_input_(new QLineEdit(this))
{
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    preparaty_list_->setObjectName(QStringLiteral("preparaty_list"));
    preparaty_list_->setAccessibleName(jl.text(QStringLiteral("lista_preparatow"), QStringLiteral("Lista preparatów")));
    // Long names are cut short rather than scrolled sideways: a scroll bar
    // coming and going would change the height the page size is taken from.
    preparaty_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    preparaty_list_->setTextElideMode(Qt::ElideRight);
    preparaty_list_->viewport()->installEventFilter(this);

    const QString search_text = jl.text(QStringLiteral("szukaj_preparat"), QStringLiteral("znajdz preparat"));
    search_input_->setObjectName(QStringLiteral("search_input"));
    search_input_->setPlaceholderText(search_text);
    search_input_->setAccessibleName(search_text);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(pager_);
    layout->addWidget(preparaty_list_, 1);
    layout->addWidget(search_input_);
}

bool PreparationsListPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The list's own size settles after the screen's resize event, so the
    // page size is also recomputed when the visible area itself changes.
    if (watched == preparaty_list_->viewport() && event->type() == QEvent::Resize)
        emit list_resized();
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvenna
