/*
 * Builds the labels, dropdowns and save button once, then lets show_state fill them as often as
 * needed. The constructor connects no signals; the owner reaches the controls through the
 * accessors. Until show_state runs, both labels are empty.
 */
#include "screens/settings/choice_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/config.h"
#include "core/palette.h"
#include "ui/setup_dropdown.h"

namespace orvenna {

// The two translated texts are kept as members because show_state puts them before the values each
// time; they also serve as the dropdowns' accessible names.
SetupChoiceForm::SetupChoiceForm(const Translations& jl, const Palette& colors, QWidget* parent)
    : QWidget(parent)
    , language_text_(jl.text(QStringLiteral("aktualny_jezyk"), QStringLiteral("aktualny język")))
    , color_text_(jl.text(QStringLiteral("aktualna_kolorystyka"), QStringLiteral("aktualna kolorystyka")))
{
    setObjectName(QStringLiteral("setup_choice_form"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);

    // Adds a column with stretch 1, so the three share the width equally; the row owns each one.
    // The order of the calls is the order from left to right.
    auto column = [row] {
        auto* c = new QVBoxLayout;
        c->setSpacing(12);
        row->addLayout(c, 1);
        return c;
    };
    QVBoxLayout* left = column();
    QVBoxLayout* middle = column();
    QVBoxLayout* right = column();

    current_language_label_ = new QLabel(this);
    current_language_label_->setObjectName(QStringLiteral("setup_label"));
    current_color_label_ = new QLabel(this);
    current_color_label_->setObjectName(QStringLiteral("setup_label"));
    left->addWidget(current_language_label_);
    left->addWidget(current_color_label_);
    left->addStretch(1);

    language_combo_ = new SetupDropdown(this);
    language_combo_->set_theme(colors);
    language_combo_->setAccessibleName(language_text_);
    color_combo_ = new SetupDropdown(this);
    color_combo_->set_theme(colors);
    color_combo_->setAccessibleName(color_text_);
    middle->addWidget(language_combo_);
    middle->addWidget(color_combo_);
    middle->addStretch(1);

    save_button_ = new QPushButton(jl.text(QStringLiteral("zapisz_zmiany"), QStringLiteral("Zapisz zmiany")), this);
    save_button_->setObjectName(QStringLiteral("setup_save_button"));
    save_button_->setAccessibleName(save_button_->text());
    right->addWidget(save_button_);
    right->addStretch(1);
}

void SetupChoiceForm::show_state(const QString& language, const QString& scheme, const QStringList& languages,
                                 const QStringList& schemes)
{
    current_language_label_->setText(language_text_ + QStringLiteral(" : ") + language);
    current_color_label_->setText(color_text_ + QStringLiteral(" : ") + scheme);

    language_combo_->set_items(languages);
    // The items are set before the value. A language missing from the list still appears in the
    // label, but no value is set in the dropdown.
    if (languages.contains(language))
        language_combo_->set_current_value(language, false);

    color_combo_->set_items(schemes);
    // An unknown scheme falls back to the first one: with "a" and "b" listed, "c" presets "a"
    // while the label still says "c". For an empty list value(0) gives an empty string instead of
    // reading out of range.
    color_combo_->set_current_value(schemes.contains(scheme) ? scheme : schemes.value(0), false);
}

}  // namespace orvenna
