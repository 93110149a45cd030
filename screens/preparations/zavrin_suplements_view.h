#pragma once
// The preparations screen: the preparations of the Zavrin line, listed a page
// at a time in name order, searched by name, added, edited and deleted.
//
// Fixed names: `ZavrinSuplementsView`, `refresh`, `current_preparat_id`, the
// operations with a leading underscore (`_save_preparat`, `_load_preparaty`,
// ...) and the Qt object names.

#include <QWidget>

#include <optional>

#include "db/baza.h"
#include "core/config.h"
#include "core/palette.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace orvenna {

class Pager;

class PreparationForm;
class PreparationsListPanel;
class SetupHeader;

class ZavrinSuplementsView : public QWidget {
    Q_OBJECT
public:
    // Rows per page at the least, and before the list has a height.
    static constexpr int MIN_PAGE_SIZE = 13;

    ZavrinSuplementsView(const Translations& jezyk_list, const ConfigMap& setup_list, baza& db,
                         QWidget* parent = nullptr);

    // Loads the current page again with the current search phrase; called
    // each time the screen is shown.
    void refresh();

    int page() const { return page_; }
    int page_size() const { return page_size_; }
    int total() const { return total_; }
    int total_pages() const { return total_pages_; }
    std::optional<qint64> current_preparat_id() const { return current_preparat_id_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString t(const QString& key, const QString& fallback) const { return jl_.text(key, fallback); }

    void _apply_header_gradient();
    int _visible_page_size() const;
    void _recompute_page_size();
    void _load_preparaty();
    void _update_form_mode();
    void _select_current_item();

    void _prev_page();
    void _next_page();
    void _load_selected_to_form(QListWidgetItem* item);
    void _handle_search_changed();
    void _clear_form();
    void _delete_preparat();
    void _save_preparat();

    Translations jl_;
    ConfigMap setup_list_;
    baza& db_;
    Palette colors_;

    int page_ = 0;
    int page_size_ = MIN_PAGE_SIZE;
    int total_ = 0;
    int total_pages_ = 1;
    std::optional<qint64> current_preparat_id_;

    SetupHeader* header_ = nullptr;
    PreparationsListPanel* list_panel_ = nullptr;
    PreparationForm* form_ = nullptr;
    QListWidget* preparaty_list_ = nullptr;
    QLineEdit* search_input_ = nullptr;
    Pager* pager_ = nullptr;
    QLineEdit* name_input_ = nullptr;
    QPlainTextEdit* description_input_ = nullptr;
};

}  // namespace orvenna
