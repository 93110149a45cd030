/*
 * Assembles the settings screen from a choice form, a language download area and the two backup
 * areas, and carries out their saves and installs. It works on its own copies of the translations
 * and the configuration. Saving writes the file and then calls on_saved, after which this screen
 * may no longer exist; installing a language instead refills the screen in place. The web site is
 * asked for its list only once ask_for_new_languages has run, and from then on _load_state asks it
 * again at each refill.
 */
#include "screens/settings/setup_view.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "screens/settings/backup_restore_area.h"
#include "screens/settings/choice_form.h"
#include "screens/settings/download_area.h"
#include "screens/settings/install_failure.h"
#include "screens/settings/language_fetch.h"
#include "screens/settings/offsite_area.h"
#include "core/language_download.h"
#include "core/palette.h"
#include "core/style.h"
#include "ui/message_boxes.h"
#include "ui/setup_dropdown.h"
#include "ui/setup_header.h"

namespace orvenna {

// The selectors match Qt object names, so renaming a widget silently drops its look. A style sheet
// also reaches child widgets: the plain QPushButton rule applies to the buttons of the areas
// inside this screen unless a rule with an object name, or a sheet of their own, overrides it.
const QString SetupView::STYLE_TEMPLATE = QStringLiteral(R"(
QWidget#setup_view { background: #ffffff; }
QLabel#setup_header_title { color: #222222; font-size: 24px; font-weight: 700; background: transparent; }
QLabel#setup_label { color: #333333; font-size: 15px; }
QLabel#setup_section_title { color: #333333; font-size: 15px; }
QLabel#setup_info_box { background: transparent; border: none; color: #6c757d; padding: 0px; }
QPushButton {
    background: $second; color: $button_text; border: 1px solid $second; border-radius: 6px;
    padding: 6px 12px;
}
QPushButton:hover { background: $soft_hover; color: #333333; }
QPushButton#setup_dropdown {
    min-width: 260px; min-height: 38px; padding: 0px 38px 0px 12px;
    border: 1px solid $border; border-radius: 10px; background: $soft;
    color: #222222; font-size: 14px; text-align: left;
}
QPushButton#setup_dropdown:hover { border: 1px solid $second; }
QPushButton#setup_dropdown:pressed { background: $soft_hover; }
QPushButton#install_button { min-width: 0px; padding: 4px 10px; font-size: 12px; }
)");

namespace {
// The colour schemes offered in the dropdown; the one picked is passed to rewrite_config by name.
const QStringList SCHEMES = {QStringLiteral("primary"), QStringLiteral("orvenna")};
}

// The translations and the configuration are copied, but db is kept as a reference and has to
// outlive the screen. Inside the initialiser, std::move(on_saved) means the parameter, which hides
// the member of the same name.
SetupView::SetupView(const Translations& jezyk_list, const ConfigMap& setup_list, baza& db,
                     std::function<void()> on_saved, QWidget* parent)
    : QWidget(parent), on_saved(std::move(on_saved)), jl_(jezyk_list), setup_list_(setup_list), db_(db)
{
    // The order matters: the other two calls use header_ and form_, which are null until _build_ui
    // has created them. languages_asked_ is still false here, so _load_state sends no request.
    _build_ui();
    _apply_header_gradient();
    _load_state();
}

void SetupView::_build_ui()
{
    setObjectName(QStringLiteral("setup_view"));
    // A subclass of QWidget does not paint a style sheet background by itself; without this
    // attribute the rule for setup_view would have no effect.
    setAttribute(Qt::WA_StyledBackground, true);
    const Palette colors = theme_colors(setup_list_);
    setStyleSheet(fill_template(STYLE_TEMPLATE, colors) + disabled_buttons_rule({QStringLiteral("install_button")}));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 12, 16, 16);
    root->setSpacing(12);

    // These two colours last only until _apply_header_gradient sets those of the chosen scheme.
    header_ = new SetupHeader(jl_.text(QStringLiteral("ustawienia"), QStringLiteral("Ustawienia")),
                              QStringLiteral("#df00ff63"), QStringLiteral("#ff66ef"), this);
    root->addWidget(header_, 0);

    form_ = new SetupChoiceForm(jl_, colors, this);
    root->addWidget(form_, 0);
    connect(form_->save_button(), &QPushButton::clicked, this, &SetupView::save_settings);

    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("setup_divider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #cfd8dc; border: none;"));
    root->addWidget(divider);

    download_area_ = new LanguageDownloadArea(this);
    download_area_->setAccessibleName(jl_.text(QStringLiteral("nowe_jezyki"), QStringLiteral("Dostępne nowe języki")));
    connect(download_area_, &LanguageDownloadArea::install_requested, this, &SetupView::install_language);
    // The only stretch factor above zero among the rows, so the download area takes the spare
    // height and the form and status line keep theirs.
    root->addWidget(download_area_, 1);

    status_label_ = new QLabel(this);
    status_label_->setObjectName(QStringLiteral("setup_info_box"));
    status_label_->setWordWrap(true);
    root->addWidget(status_label_);

    auto* backup_divider = new QFrame(this);
    backup_divider->setFrameShape(QFrame::HLine);
    backup_divider->setFixedHeight(1);
    backup_divider->setStyleSheet(QStringLiteral("background: #cfd8dc; border: none;"));
    root->addWidget(backup_divider);
    // A restored copy is shown as a saved setting is: every screen built anew.
    root->addWidget(new BackupRestoreArea(
        jl_, db_,
        [this] {
            if (on_saved)
                on_saved();
        },
        this));

    auto* offsite_divider = new QFrame(this);
    offsite_divider->setFrameShape(QFrame::HLine);
    offsite_divider->setFixedHeight(1);
    offsite_divider->setStyleSheet(QStringLiteral("background: #cfd8dc; border: none;"));
    root->addWidget(offsite_divider);
    // A folder or passphrase saved, or a copy brought back, is shown as a
    // saved setting is: every screen built anew from data/setup.json.
    root->addWidget(new OffsiteArea(
        jl_, setup_list_, db_,
        [this] {
            // Called through a local copy, which stays alive even if the reload destroys this
            // screen and its member. An empty callback is skipped, as calling an empty
            // std::function throws.
            if (const std::function<void()> reload = on_saved)
                reload();
        },
        this));
}

// Needs header_, so it can run only after _build_ui. The pair of colours comes from the
// configuration copy, not from what is currently picked in the form.
void SetupView::_apply_header_gradient()
{
    const SchemeColors scheme = palette_selection(setup_list_);
    header_->update_colors(scheme.first, scheme.second);
}

// Asked anew at each call and not cached, so that a language installed a moment ago is counted by
// the next refill.
QStringList SetupView::_installed_languages() const
{
    return loadable_languages(LANGUAGE_DIR);
}

// A dash stands for a setting the configuration does not hold, so an incomplete file still gives a
// screen that can be shown.
void SetupView::_load_state()
{
    QString language = QStringLiteral("-");
    // Checked from the outside in: each test has to hold before the next one looks deeper. If
    // jezyk is missing, is not an object or has no value, language_code is not called and the dash
    // stays.
    if (setup_list_.is_object() && setup_list_.contains("jezyk") && setup_list_["jezyk"].is_object()
        && setup_list_["jezyk"].contains("value"))
        language = language_code(setup_list_);
    QString scheme = QStringLiteral("-");
    if (setup_list_.is_object() && setup_list_.contains("kolor"))
        scheme = json_text(setup_list_["kolor"]);
    form_->show_state(language, scheme, _installed_languages(), SCHEMES);
    // Keeps the download area in step with the installed languages after an install, but only if
    // the site has been asked before; the call from the constructor stops here.
    if (languages_asked_)
        refresh_available_languages();
}

void SetupView::ask_for_new_languages()
{
    if (languages_asked_)
        return;
    // Set whatever the site answers. After a failed request, opening the screen again does not
    // repeat it, and the notice stays until something else refreshes the list.
    languages_asked_ = true;
    refresh_available_languages();
}

// Passes the configuration copy and the two picked values to rewrite_config, which reports a
// failure through its result and puts the reason in error. Only Failed stops here; any other
// result leads to the reload.
void SetupView::save_settings()
{
    QString error;
    const RewriteResult result = rewrite_config(setup_list_, form_->language_combo()->current_value(),
                                                form_->color_combo()->current_value(), SETUP_PATH, &error);
    if (result == RewriteResult::Failed) {
        // The old file is still whole; the screens stay as they are.
        show_message_box(this, QMessageBox::Warning,
                         jl_.text(QStringLiteral("okno_ustawienia"), QStringLiteral("Ustawienia")),
                         jl_.text(QStringLiteral("klienci_blad_dodania"), QStringLiteral("Błąd zapisu"))
                             + QStringLiteral(": ") + SETUP_PATH,
                         QMessageBox::Ok, QMessageBox::NoButton, QString(), SETUP_PATH + QStringLiteral(": ") + error);
        return;
    }
    // The reload replaces this screen: the callback runs from a copy and
    // nothing of the screen is touched afterwards.
    if (const std::function<void()> reload = on_saved)
        reload();
}

// Raises the first letter and lowers all the others: "zainstaluj" and "ZAINSTALUJ" both become
// "Zainstaluj". Capitals further on are lost, so it suits single words, not names or sentences. An
// empty text stays empty.
QString SetupView::capitalised(const QString& key, const QString& fallback) const
{
    const QString text = jl_.text(key, fallback);
    return text.left(1).toUpper() + text.mid(1).toLower();
}

// Ends in one of three states: a notice that the list could not be had, a message that nothing is
// missing, or the missing languages with their install buttons. The area is emptied first, so rows
// of an earlier list cannot remain beside the new result.
void SetupView::refresh_available_languages()
{
    download_area_->clear();
    const QStringList installed = _installed_languages();

    // Optional, so that having no list differs from having an empty one: unset leads to the
    // notice, while an empty list still goes on to the comparison with the installed languages.
    std::optional<QStringList> listed;
    const QString base = website_base(setup_list_);
    if (!base.isEmpty()) {
        const FetchResult answer = LanguageFetch::get(language_list_url(base));
        if (answer.ok)
            listed = parse_language_list(answer.body);
    }
    // A configuration without a site address and a request that failed both arrive here and get
    // the same notice.
    if (!listed) {
        download_area_->show_notice(
            capitalised(QStringLiteral("uwaga"), QStringLiteral("uwaga")) + QStringLiteral(": ")
            + jl_.text(QStringLiteral("nowe_jezyki_info"),
                       QStringLiteral("Do pobrania listy nowych języków wymagane jest połączenie internetowe.")));
        return;
    }
    const QStringList missing = missing_languages(*listed, installed);
    if (missing.isEmpty()) {
        download_area_->show_all_installed(
            jl_.text(QStringLiteral("aktualnie_jezyki"),
                     QStringLiteral("Aktualnie posiadasz zainstalowane wszystkie dostępne wersje językowe")));
        return;
    }
    download_area_->show_missing(jl_.text(QStringLiteral("nowe_jezyki"), QStringLiteral("Dostępne nowe języki")),
                                 missing, jl_.text(QStringLiteral("zainstaluj"), QStringLiteral("zainstaluj")));
}

// Goes through three stages: the name is checked, the file downloaded, then installed. Each stage
// that fails shows its box and returns, so the status line and the refill are reached only when
// all three have succeeded.
void SetupView::install_language(const QString& code)
{
    // Every failure is said in the interface language, the raw words of the
    // network or the file system in the details; nothing is left half-written.
    auto fail = [this](const QString& text, const QString& details) {
        MessageBoxContent box;
        box.icon = QMessageBox::Warning;
        box.title = jl_.text(QStringLiteral("okno_ustawienia"), QStringLiteral("Ustawienia"));
        box.text = text;
        // The text may name keys of a file from the site: shown as they are, never as markup.
        box.text_format = Qt::PlainText;
        box.details = details;
        show_message_box(this, box);
    };
    // Checked before the code becomes part of a web address or is handed to the installer. The
    // refusal is put together by hand as an InstallResult, so that install_failure_text words it
    // like a failed install.
    if (!is_plain_name(code)) {
        InstallResult refused;
        refused.outcome = InstallResult::Outcome::NotPlainName;
        fail(install_failure_text(jl_, code, refused), code);
        return;
    }
    const FetchResult answer = LanguageFetch::get(language_file_url(website_base(setup_list_), code));
    if (!answer.ok) {
        fail(install_failure_text(jl_, answer), answer.description + QLatin1Char('\n') + answer.details);
        return;
    }
    const InstallResult installed = install_language_file(code, answer.body);
    if (!installed.ok()) {
        // The path is put in front only when there is one; otherwise the details would begin with
        // a bare colon.
        fail(install_failure_text(jl_, code, installed),
             installed.path.isEmpty() ? installed.raw : installed.path + QStringLiteral(": ") + installed.raw);
        return;
    }
    // With the Polish word, installing "de" gives "Zainstaluj de". _load_state does not touch this
    // label, so the text survives the refill that follows.
    status_label_->setText(capitalised(QStringLiteral("zainstaluj"), QStringLiteral("zainstaluj")) + QLatin1Char(' ')
                           + code);
    // Brings the new language into the form's list and, when the site has been asked before,
    // fetches the list again so that the language leaves the missing ones.
    _load_state();
}

// This and the getters below forward to widgets held by the form and the download area. The
// pointers belong to those widgets and are valid only as long as this screen exists.
SetupDropdown* SetupView::language_combo() const
{
    return form_->language_combo();
}

SetupDropdown* SetupView::color_combo() const
{
    return form_->color_combo();
}

QPushButton* SetupView::save_button() const
{
    return form_->save_button();
}

QVBoxLayout* SetupView::languages_layout() const
{
    return download_area_->languages_layout();
}

}  // namespace orvenna
