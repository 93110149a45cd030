#pragma once
// The lower area of the settings screen: the languages the web site offers.
// It shows one of three forms, rebuilt from scratch each time: the notice
// that no list could be had, the text that everything is installed, or a
// title with one row per missing language and its install button.

#include <QScrollArea>
#include <QStringList>

class QVBoxLayout;

namespace orvenna {

class LanguageDownloadArea : public QScrollArea {
    Q_OBJECT
public:
    explicit LanguageDownloadArea(QWidget* parent = nullptr);

    // The content's layout; holds only stretch until a form is shown.
    QVBoxLayout* languages_layout() const { return languages_layout_; }

    // Takes every item out: widgets are scheduled for deletion, row layouts
    // and stretch dropped.
    void clear();

    void show_notice(const QString& text);
    void show_all_installed(const QString& text);
    // One row per code: "<code> language:" and a button "<install_text> <code>".
    void show_missing(const QString& title, const QStringList& codes, const QString& install_text);

signals:
    void install_requested(const QString& code);

private:
    void add_text(const QString& text, const QString& object_name);

    QVBoxLayout* languages_layout_;
};

}  // namespace orvenna
