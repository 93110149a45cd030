#pragma once

#include <QWidget>

#include <functional>

#include "db/baza.h"
#include "ui/core/config.h"

namespace orvenna {

// The clients screen: until it is built, a plain page with its title.
class ClientsView : public QWidget {
    Q_OBJECT
public:
    ClientsView(const Translations& jezyk_list, const ConfigMap& setup_list, baza& db,
                std::function<void(qint64)> on_edit_visit, QWidget* parent = nullptr);

    // Reloads the client list; called each time the screen is shown.
    void refresh() { }
    std::function<void(qint64)> on_edit_visit;

private:
    Translations jl_;
    ConfigMap setup_list_;
    baza& db_;
};

}  // namespace orvenna
