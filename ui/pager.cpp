/*
 * Lays out two arrow buttons around a page label and passes their clicks on as signals. It stores
 * no page number and checks no bounds: a host has to decide what a click means and call show_page
 * to change the text.
 */
#include "ui/pager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/config.h"

namespace orvenna {

Pager::Pager(const Translations& jl, QWidget* parent)
    : QWidget(parent)
    , prev_button_(new QPushButton(QStringLiteral("<"), this))
    , page_label_(new QLabel(QStringLiteral("1"), this))
    , next_button_(new QPushButton(QStringLiteral(">"), this))
{
    prev_button_->setObjectName(QStringLiteral("prev_button"));
    prev_button_->setAccessibleName(jl.text(QStringLiteral("poprzednia_strona"), QStringLiteral("Poprzednia strona")));
    next_button_->setObjectName(QStringLiteral("next_button"));
    next_button_->setAccessibleName(jl.text(QStringLiteral("nastepna_strona"), QStringLiteral("Następna strona")));
    page_label_->setObjectName(QStringLiteral("page_label"));
    page_label_->setAlignment(Qt::AlignCenter);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(prev_button_);
    row->addWidget(page_label_, 1);
    row->addWidget(next_button_);

    connect(prev_button_, &QPushButton::clicked, this, &Pager::previous_clicked);
    connect(next_button_, &QPushButton::clicked, this, &Pager::next_clicked);
}

// Sets the label and emits nothing, so a host can call it while handling a click. Page 0 gives
// "1", the text the label starts with.
void Pager::show_page(int page)
{
    page_label_->setText(QString::number(page + 1));
}

}  // namespace orvenna
