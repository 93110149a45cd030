#pragma once
// The top row of the settings screen: the configured language and scheme on
// the left, their dropdowns in the middle, the save button on the right.

#include <QWidget>

class QLabel;
class QPushButton;

namespace orvenna {

class Palette;
class SetupDropdown;
class Translations;

class SetupChoiceForm : public QWidget {
    Q_OBJECT
public:
    SetupChoiceForm(const Translations& jl, const Palette& colors, QWidget* parent = nullptr);

    // Shows the configured values in the labels and presets the dropdowns.
    void show_state(const QString& language, const QString& scheme, const QStringList& languages,
                    const QStringList& schemes);

    SetupDropdown* language_combo() const { return language_combo_; }
    SetupDropdown* color_combo() const { return color_combo_; }
    QLabel* current_language_label() const { return current_language_label_; }
    QLabel* current_color_label() const { return current_color_label_; }
    QPushButton* save_button() const { return save_button_; }

private:
    QString language_text_;
    QString color_text_;
    QLabel* current_language_label_;
    QLabel* current_color_label_;
    SetupDropdown* language_combo_;
    SetupDropdown* color_combo_;
    QPushButton* save_button_;
};

}  // namespace orvenna
