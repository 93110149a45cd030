#pragma once
// The main window: start-up, the menu bar, the stacked screens and their
// reload.
//
// Fixed names: `index`, `widok_main`, `zbuduj_menu`, `przeladuj_ustawienia`,
// `edytuj_wizyte`, `pokaz_klientow`, `aktualizuj_postep_bazy` and the members
// the program's documentation names; the rest is free.

#include <QMainWindow>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

#include "db/backup.h"
#include "db/baza.h"
#include "core/config.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;

namespace orvenna {

class ekran_ladowania;
class ekran_glowny;
class ClientsView;
class ZavrinSuplementsView;
class SetupView;

// The program's only top-level window. Its constructor is the start-up.
class index : public QMainWindow {
    Q_OBJECT
public:
    index();
    ~index() override;

    // How long the day's first start copies the database before the loading
    // screen says so; 300 ms unless a test changes it.
    static void set_backup_notice_delay(std::chrono::milliseconds delay);

    // Non-zero when start-up could not finish; the program ends with this code.
    int startup_exit_code() const { return startup_exit_code_; }

    // Progress of opening the database; the loading screen appears when the
    // catalogues are seeded, or at once when a server is to be reached.
    void aktualizuj_postep_bazy(int current, int total, const QString& message);

    void pokaz_ekran_glowny();
    void pokaz_klientow();
    void pokaz_zavrin_suplements();
    void pokaz_ustawienia();
    void edytuj_wizyte(qint64 visit_id);
    void przeladuj_ustawienia();
    void zamknij_program();

    // The examination screen is built during start-up; the other three once
    // it has been painted, or at once when something asks for one of them.
    ekran_glowny* examination_view() const;
    ClientsView* clients_view();
    ZavrinSuplementsView* preparations_view();
    SetupView* setup_view();

    // What the screens are built from: the database (null when start-up
    // could not open it), the configuration and the translations.
    baza* database() const { return db.get(); }
    const ConfigMap& configuration() const { return setup_list; }
    const Translations& translations() const { return jezyk_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Makes the day's copy outside the computer when it is due and its folder is there.
    void closeEvent(QCloseEvent* event) override;

private:
    QString t(const QString& key, const QString& fallback) const { return jezyk_list.text(key, fallback); }
    // After an import: every screen shows the records brought in.
    void show_imported_records();
    bool wczytaj_konfig();
    void zbuduj_menu();
    void _update_menu_translations();
    void _apply_menu_style();
    void build_screens();
    void build_remaining_screens();
    void show_loading_screen();
    BackupResult make_todays_backup(const QString& db_path);
    void show_db_error(const DbFailure& failure);
    void report_database_repairs();
    void warn_backup_failed(const QString& reason);
    void warn_not_texts(const QStringList& keys);
    // The copy kept outside the computer (app/index_offsite.cpp): made once a
    // day, at the first start or at closing, whenever its folder is there; a
    // start after OFFSITE_WARNING_DAYS days without one warns once.
    void offsite_copy_at_start();
    void make_offsite_copy_now(const std::function<void()>& on_slow, const std::function<void()>& on_done);

    // The window's parts are found by their object names: stack, bg,
    // program_menu and the actions settings_action, export_action, import_action, exit_action,
    // main_page_action, clients_action and zavrin_suplements_action.
    QStackedWidget* stack = nullptr;
    // Made only when it is shown.
    QPointer<ekran_ladowania> widok_loading;
    QPointer<ekran_glowny> widok_main;
    // The draft of the visit in progress: the store it names, and whether a
    // disk that refused it has been reported in this run.
    QString draft_store_;
    bool draft_warned_ = false;

    ConfigMap setup_list;
    Translations jezyk_list;
    std::unique_ptr<baza> db;

    QMenuBar* menu_bar = nullptr;
    QMenu* program_menu = nullptr;
    QAction* settings_action = nullptr;
    QAction* export_action = nullptr;  // everything into a folder of the user's choice
    QAction* import_action = nullptr;  // a spreadsheet or another installation's export brought in
    QAction* exit_action = nullptr;
    QAction* main_page_action = nullptr;
    QAction* clients_action = nullptr;
    QAction* zavrin_suplements_action = nullptr;

    QLabel* bg = nullptr;

    QPointer<ClientsView> widok_clients;
    QPointer<ZavrinSuplementsView> widok_zavrin_suplements;
    QPointer<SetupView> widok_setup;
    int startup_exit_code_ = 0;
    static std::chrono::milliseconds backup_notice_delay_;
};

}  // namespace orvenna
