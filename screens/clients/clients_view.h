#pragma once
// The clients screen: the client list with search and paging on the left, the
// chosen client's details and visit cards in the centre, the add form on the
// right, under a header band that counts the matching clients.
//
// Fixed names: `ClientsView`, `refresh`, `_show_popup`, the operations with a
// leading underscore and the Qt object names.

#include <QDialog>
#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <optional>

#include "db/baza.h"
#include "db/client_record.h"
#include "db/visit_history.h"
#include "core/config.h"
#include "core/palette.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QTextEdit;

namespace orvenna {

class Pager;

class ClientForm;
class SetupHeader;
class VisitCards;
class VisitReportActions;

class ClientsView : public QWidget {
    Q_OBJECT
public:
    ClientsView(const Translations& jezyk_list, const ConfigMap& setup_list, baza& db,
                std::function<void(qint64)> on_edit_visit, QWidget* parent = nullptr);
    ~ClientsView() override;

    // Reloads the client list; called each time the screen is shown. The
    // phrase, the page and the form stay as they are.
    void refresh() { _load_clients(); }

    // A modal box styled like the screen; returns the button that closed it.
    QMessageBox::StandardButton _show_popup(const QString& title, const QString& text,
                                            QMessageBox::Icon icon = QMessageBox::NoIcon,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton default_button = QMessageBox::Ok,
                                            const QString& details = QString());

    int page() const { return page_; }
    int total_pages() const { return total_pages_; }
    int total_clients() const { return total_clients_; }
    std::optional<qint64> current_client_id() const { return current_client_id_; }

    // Runs the erase question modally; tests answer it here.
    void set_run_dialog(std::function<int(QDialog&)> run_dialog) { run_dialog_ = std::move(run_dialog); }

private:
    void _build_ui();
    void _apply_header_gradient();
    QWidget* _build_left_panel();
    QWidget* _build_center_panel();
    QWidget* _build_right_panel();

    QString phrase() const;
    void _load_clients();
    void _show_client_details(QListWidgetItem* item);
    void _copy_current_client_to_form();
    void _prev_page();
    void _next_page();
    void _add_client();
    void show_details_empty();
    QStringList details_lines(const Client& client) const;
    // Reloads the list and shows the client's details, selected when on the page.
    void show_client_after_reload(qint64 client_id);

    // Correcting, exporting and erasing a client (clients_view_records.cpp).
    void _save_client_changes();
    void finish_correction(const ClientWriteResult& written, const Client& values);
    QMessageBox::StandardButton ask_changed_client();
    void _export_client();
    void _erase_client();

    // Visit card actions.
    void _edit_visit(qint64 visit_id);
    void _print_visit(qint64 visit_id);
    void _delete_visit(qint64 visit_id);
    void _show_visit_preview(qint64 visit_id);
    void _show_course();

    QString t(const char* key, const char* fallback) const;

    // The edit action of a visit card: the main window opens the visit on
    // the examination screen.
    std::function<void(qint64)> on_edit_visit;
    Translations jl_;
    ConfigMap setup_list_;
    baza& db_;
    Palette palette_;
    int page_ = 0;
    const int page_size_ = 10;
    int total_clients_ = 0;
    int total_pages_ = 1;
    std::optional<qint64> current_client_id_;

    SetupHeader* header_ = nullptr;
    Pager* pager_ = nullptr;
    QListWidget* clients_list_ = nullptr;
    QLineEdit* search_input_ = nullptr;
    QPushButton* edit_button_ = nullptr;
    QPushButton* export_button_ = nullptr;
    QPushButton* erase_button_ = nullptr;
    std::function<int(QDialog&)> run_dialog_ = [](QDialog& dialog) { return dialog.exec(); };
    QTextEdit* client_info_ = nullptr;
    QPushButton* course_button_ = nullptr;
    QScrollArea* visits_scroll_ = nullptr;
    VisitCards* visits_widget_ = nullptr;
    ClientForm* form_ = nullptr;
    std::unique_ptr<VisitReportActions> report_actions_;
};

}  // namespace orvenna
