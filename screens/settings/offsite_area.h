#pragma once
// The settings screen's section of copies kept outside the computer: the
// folder they go to (a USB stick, a network share, a folder a cloud client
// synchronises), the passphrase, the state (the last copy, its size and
// where it went, whether the folder is there now), the copies in the
// folder with the key each needs, "Zrób kopię teraz" and "Przywróć z
// kopii". With the records on a server the section only says that the
// server keeps its own backups.

#include <QWidget>

#include <functional>

#include "core/config.h"
#include "core/offsite_settings.h"

class QDialog;
class QLabel;
class QListWidget;
class QPushButton;

namespace orvenna {

class baza;

class OffsiteArea : public QWidget {
    Q_OBJECT
public:
    // `changed` is called once data/setup.json was written or a copy
    // brought back: every screen is built anew from them.
    OffsiteArea(const Translations& jl, const ConfigMap& setup, baza& db, std::function<void()> changed,
                QWidget* parent = nullptr);

    // Runs the passphrase dialog; exec() unless a test answers it.
    void set_run_dialog(std::function<int(QDialog&)> run_dialog) { run_dialog_ = std::move(run_dialog); }

private:
    QString t(const char* key, const char* fallback) const;
    void show_state();
    void fill_list();
    void choose_folder();
    void set_passphrase();
    void copy_now();
    void restore_copy();
    bool save(const std::function<void(OffsiteSettings&)>& change);
    void done();

    Translations jl_;
    ConfigMap setup_;
    OffsiteSettings settings_;
    baza& db_;
    std::function<void()> changed_;
    std::function<int(QDialog&)> run_dialog_;
    QLabel* state_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* folder_button_ = nullptr;
    QPushButton* passphrase_button_ = nullptr;
    QPushButton* now_button_ = nullptr;
    QPushButton* restore_button_ = nullptr;
};

}  // namespace orvenna
