#pragma once
// The settings screen: the interface language and the colour scheme, saved
// to data/setup.json, and the languages that the web site offers for
// download.
//
// Fixed names: `SetupView`, `save_settings`, `on_saved` and the Qt object names.

#include <QWidget>

#include <functional>

#include "db/baza.h"
#include "core/config.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvenna {

class LanguageDownloadArea;
class SetupChoiceForm;
class SetupDropdown;
class SetupHeader;

class SetupView : public QWidget {
    Q_OBJECT
public:
    SetupView(const Translations& jezyk_list, const ConfigMap& setup_list, baza& db, std::function<void()> on_saved,
              QWidget* parent = nullptr);

    // Installed languages that can be loaded: directories under data/language
    // holding a language.json, in code-point order.
    QStringList _installed_languages() const;

    // Refills the labels and the dropdowns from the configuration copy and the
    // language directories, and the download area from the web site once the
    // screen has asked it (ask_for_new_languages).
    void _load_state();

    // Asks the web site for its language list the first time the screen is
    // opened, not while it is built: a start or a reload never waits on the
    // site. Later calls leave the list as it is.
    void ask_for_new_languages();

    // The save button's slot.
    void save_settings();

    // Rebuilds the download area from the web site's list; blocks until the
    // site has answered or failed.
    void refresh_available_languages();

    // Downloads and installs one language, then refills the screen.
    void install_language(const QString& code);

    SetupDropdown* language_combo() const;
    SetupDropdown* color_combo() const;
    QPushButton* save_button() const;
    QLabel* status_label() const { return status_label_; }
    QVBoxLayout* languages_layout() const;
    const ConfigMap& setup_list() const { return setup_list_; }

    // The screen's style sheet template; palette keys as $key.
    static const QString STYLE_TEMPLATE;

private:
    bool languages_asked_ = false;
    void _build_ui();
    void _apply_header_gradient();
    QString capitalised(const QString& key, const QString& fallback) const;

    // Called after every successful save: the main window rebuilds the screens.
    std::function<void()> on_saved;
    Translations jl_;
    ConfigMap setup_list_;
    baza& db_;
    SetupHeader* header_ = nullptr;
    SetupChoiceForm* form_ = nullptr;
    LanguageDownloadArea* download_area_ = nullptr;
    QLabel* status_label_ = nullptr;
};

}  // namespace orvenna
