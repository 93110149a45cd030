#include "screens/examination/ekran_glowny.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvenna {

ekran_glowny::ekran_glowny(const Translations& jezyk_list, baza& db_, ConfigMap& setup_list_, QWidget* parent)
    : QWidget(parent), jl(jezyk_list), db(db_), setup_list(setup_list_)
{
    setObjectName(QStringLiteral("ekran_glowny"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(jl.text(QStringLiteral("okno_glowne"), QStringLiteral("Okno główne")), this));
}

bool ekran_glowny::load_visit_for_edit(qint64)
{
    return false;
}

}  // namespace orvenna
