#pragma once
// The examination screen: the practitioner's workplace during a visit.
// Left column: one level of the test catalogue, its search field and the
// manual input; centre: the client, the findings and the recommendations;
// right: the logo and the visit actions.
//
// Fixed names: `ekran_glowny`, its operations with a leading underscore,
// `load_tree_level`, `selected_entries`, `load_visit_for_edit`,
// `save_visit`, and the Qt object names; the helper classes are free.

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "db/baza.h"
#include "db/visit_stamp.h"
#include "db/catalogue.h"
#include "db/visit_draft.h"
#include "core/config.h"
#include "screens/examination/findings_list.h"
#include "screens/examination/manual_input.h"
#include "core/palette.h"

#include <QMessageBox>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMouseEvent;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvenna {

// The widgets are found by their object names: badania_tree, label_info,
// left_search_input, active_info_label, active_field_switch,
// left_manual_input, ghost_action_button (both buttons under the manual
// input), client_info_box, selected_list, recommendations_box,
// search_client_button, save_button, add_client_button, clear_button, and
// the columns left_panel_box, center_panel and right_panel.
class ekran_glowny : public QWidget {
    Q_OBJECT
public:
    // A catalogue row keeps its label under this role of column 0.
    static constexpr int TREE_LABEL_ROLE = Qt::UserRole + 1;

    ekran_glowny(const Translations& jezyk_list, baza& db, ConfigMap& setup_list, QWidget* parent = nullptr);
    ~ekran_glowny() override;

    // --- state ---
    const Palette& colors() const { return colors_; }
    const QString& table_name() const { return table_name_; }
    // The nadrzedny value of the catalogue level on show; 0 is the top level.
    qint64 current_parent_id() const { return current_parent_id_; }
    std::optional<qint64> current_client_id() const { return current_client_id_; }
    // Set while a stored visit is open for editing.
    std::optional<qint64> current_visit_id() const { return current_visit_id_; }
    // (parent_id, active_id): "back" shows level parent_id with row active_id current.
    const QList<QPair<qint64, qint64>>& tree_return_stack() const { return tree_return_stack_; }
    // The findings in list order; entry i belongs to row i of the findings list.
    const QStringList& selected_entries() const { return selected_list->entries(); }
    bool manual_field_active() const { return manual_field_active_; }

    // --- layout and state operations ---
    void clear_all();
    void set_current_client(qint64 client_id, const QString& first_name, const QString& last_name,
                            std::optional<qint64> visit_id = std::nullopt);
    void _show_info_message(const QString& title, const QString& text, QMessageBox::Icon icon);
    QMessageBox::StandardButton _show_confirm_message(const QString& title, const QString& text,
                                                      QMessageBox::Icon icon);
    // --- visits and clients ---
    // Shows the stored visit for editing; false, after telling the user why,
    // when the visit or its client no longer exists.
    bool load_visit_for_edit(qint64 visit_id);
    // The local calendar date that a new visit is dated with.
    void set_today(std::function<QDate()> today) { today_ = std::move(today); }
    // Runs the pick and add dialogs modally; tests answer them here.
    void set_run_dialog(std::function<int(QDialog&)> run_dialog) { run_dialog_ = std::move(run_dialog); }

    // --- the draft of the visit in progress ---
    // The visit on the screen; its store and time are the caller's to fill.
    VisitDraft visit_draft() const;
    // True when the screen holds nothing of a visit.
    bool visit_is_empty() const;
    // What a restored draft could not bring back.
    struct DraftLosses {
        bool other_store = false;  // the client and the edit were of another store
        bool client_gone = false;  // the client is no longer in the register
        QString client_name;  // as the draft named the client
        bool visit_gone = false;  // the edited visit was deleted: it saves as a new one
        bool failed = false;  // a statement failed (already reported)
    };
    // Shows the draft's visit in place of the screen's: the findings, the
    // manual input and the recommendations always; the client and the visit
    // being edited (with the row it was opened from, so that a save still
    // notices another room's change) only when the draft is of this store
    // and they still exist.
    DraftLosses restore_visit_draft(const VisitDraft& draft, bool same_store);

    // --- catalogue browsing ---
    void load_tree_level(qint64 parent_id, bool keep_path = false, std::optional<qint64> active_id = std::nullopt);
    void handle_tree_activation(QTreeWidgetItem* item);
    void go_back();

    // --- manual input and findings ---
    QStringList _manual_lines() const;
    void add_manual_result();
    void add_result_entry(const QString& text);
    void confirm_remove_selected_entry(QListWidgetItem* item);

signals:
    // Something of the visit changed: the client, the findings, the manual
    // input, the recommendations or the visit being edited.
    void visit_changed();
    // The screen is going (the window closes or the screens are rebuilt),
    // with its visit still whole.
    void closing();

public slots:
    // Visit actions of the right column.
    void search_client();
    void save_visit();
    void add_client();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build_ui();
    QGroupBox* _build_left_panel();
    QWidget* _build_center_panel();
    QWidget* _build_right_panel();
    QString t(const QString& key, const QString& fallback) const { return jl.text(key, fallback); }
    // The client label's leading word and colon, the same in both of its forms.
    QString client_label_head() const
    {
        return t(QStringLiteral("start_klient"), QStringLiteral("klient")) + QLatin1Char(':');
    }

    // Catalogue browsing and search.
    QTreeWidgetItem* make_info_row(const QString& text) const;
    void select_first_or(QTreeWidgetItem* item);
    void _apply_tree_item_widget(QTreeWidgetItem* item, const QString& label_text, bool has_children);
    void update_breadcrumb();
    void handle_tree_click(QTreeWidgetItem* item);
    void handle_search_change(const QString& text);
    void search_tree(const QString& phrase);
    void set_breadcrumb_for_search_result(const CatalogueItem& row);

    // Manual input and findings.
    void _append_manual_line(const QString& text);
    void remove_last_manual_line();
    void clear_active_field();
    void remove_selected_entry(QListWidgetItem* item);
    void return_selected_entry_to_manual_input(QListWidgetItem* item);
    void _resize_manual_input();
    // Emits visit_changed for every change of the visit's widgets.
    void _watch_visit_changes();
    void update_active_field_switch(bool checked);

    // Saving: asked when the visit being saved was saved elsewhere since it
    // was opened: Save (overwrite), SaveAll (as a new visit) or Cancel.
    QMessageBox::StandardButton _ask_changed_visit();
    // Follows clients corrected or erased on the clients screen: the client
    // label takes new names; an erased client leaves the screen cleared with
    // a note in the label.
    void follow_client_events();

    // Keyboard and mouse.
    void _install_tree_key_filter();
    bool _handle_screen_tree_key(QKeyEvent* event);
    bool _recommendations_has_focus() const;
    void _handle_tree_navigation_key(int key);
    void _move_tree_selection(int step);
    void handle_tree_mouse_press(QMouseEvent* event);

    // --- state ---
    Translations jl;
    baza& db;
    ConfigMap& setup_list;

    Palette colors_;
    QString table_name_;
    qint64 current_parent_id_ = 0;
    std::optional<qint64> current_client_id_;
    QString current_client_name_;
    std::optional<qint64> current_visit_id_;
    // The row of the visit opened for editing as it was when opened, so that
    // a save can tell whether another room saved it in the meantime.
    std::optional<QPair<qint64, VisitStamp>> opened_visit_;
    QList<QPair<qint64, qint64>> tree_return_stack_;
    bool manual_field_active_ = true;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
    std::function<int(QDialog&)> run_dialog_ = [](QDialog& dialog) { return dialog.exec(); };

    // --- widgets ---
    QGroupBox* left_panel = nullptr;
    QWidget* center_panel = nullptr;
    QWidget* right_panel = nullptr;
    QTreeWidget* tree = nullptr;
    QLabel* path_label = nullptr;
    QLineEdit* search_input = nullptr;
    QLabel* active_label = nullptr;
    QLabel* active_field_label = nullptr;
    QPushButton* active_field_switch = nullptr;
    ManualInput* manual_input = nullptr;
    QPushButton* save_result_button = nullptr;
    QPushButton* clear_field_button = nullptr;
    QLabel* client_info_label = nullptr;
    // The findings list keeps the findings; entry i belongs to its row i.
    FindingsList* selected_list = nullptr;
    QGroupBox* recommendations_group = nullptr;
    QTextEdit* recommendations = nullptr;
    QLabel* right_logo = nullptr;
    QPushButton* search_client_button = nullptr;
    QPushButton* save_button = nullptr;
    QPushButton* add_client_button = nullptr;
    QPushButton* clear_button = nullptr;

    // The statements on the chosen catalogue table.
    Catalogue catalogue_;
};

}  // namespace orvenna
