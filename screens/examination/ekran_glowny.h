#pragma once

#include <QWidget>

#include "db/baza.h"
#include "ui/core/config.h"

namespace orvenna {

// The examination screen (being built).
class ekran_glowny : public QWidget {
    Q_OBJECT
public:
    ekran_glowny(const Translations& jezyk_list, baza& db, ConfigMap& setup_list, QWidget* parent = nullptr);
    bool load_visit_for_edit(qint64 visit_id);

    Translations jl;
    baza& db;
    ConfigMap& setup_list;
};

}  // namespace orvenna
