#include "screens/clients/clients_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvenna {

ClientsView::ClientsView(const Translations& jezyk_list, const ConfigMap& setup_list, baza& db,
                         std::function<void(qint64)> on_edit_visit, QWidget* parent)
    : QWidget(parent), on_edit_visit(std::move(on_edit_visit)), jl_(jezyk_list), setup_list_(setup_list), db_(db)
{
    setObjectName(QStringLiteral("clients_view"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(jl_.text(QStringLiteral("klienci"), QStringLiteral("Klienci")), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

}  // namespace orvenna
