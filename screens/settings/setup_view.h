#pragma once

#include <QWidget>

#include <functional>

#include "db/baza.h"
#include "ui/core/config.h"

namespace orvenna {

// The settings screen: until it is built, a plain page with its title.
class SetupView : public QWidget {
    Q_OBJECT
public:
    SetupView(const Translations& jezyk_list, const ConfigMap& setup_list, baza& db, std::function<void()> on_saved,
              QWidget* parent = nullptr);

    std::function<void()> on_saved;

private:
    Translations jl_;
    ConfigMap setup_list_;
    baza& db_;
};

}  // namespace orvenna
