#include "screens/settings/setup_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvenna {

SetupView::SetupView(const Translations& jezyk_list, const ConfigMap& setup_list, baza& db,
                     std::function<void()> on_saved, QWidget* parent)
    : QWidget(parent), on_saved(std::move(on_saved)), jl_(jezyk_list), setup_list_(setup_list), db_(db)
{
    setObjectName(QStringLiteral("setup_view"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(jl_.text(QStringLiteral("okno_ustawienia"), QStringLiteral("Ustawienia")), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

}  // namespace orvenna
