#include "screens/preparations/zavrin_suplements_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvenna {

ZavrinSuplementsView::ZavrinSuplementsView(const Translations& jezyk_list, const ConfigMap& setup_list, baza& db,
                                           QWidget* parent)
    : QWidget(parent), jl_(jezyk_list), setup_list_(setup_list), db_(db)
{
    setObjectName(QStringLiteral("zavrin_view"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(jl_.text(QStringLiteral("preparaty"), QStringLiteral("Preparaty")), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

}  // namespace orvenna
