#pragma once

#include <QWidget>

#include <functional>

#include "db/baza.h"
#include "ui/core/config.h"

namespace orvenna {

// The preparations screen: until it is built, a plain page with its title.
class ZavrinSuplementsView : public QWidget {
    Q_OBJECT
public:
    ZavrinSuplementsView(const Translations& jezyk_list, const ConfigMap& setup_list, baza& db,
                         QWidget* parent = nullptr);

    // Reloads the preparation list; called each time the screen is shown.
    void refresh() { }

private:
    Translations jl_;
    ConfigMap setup_list_;
    baza& db_;
};

}  // namespace orvenna
