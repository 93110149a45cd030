/*
 * Builds the form for a new client and turns what was entered into a map of named values. The
 * constructor fills the gender options first, since both the dropdown and get_payload work from
 * that list, then lays out the captioned fields and the buttons and fixes the size. Nothing is
 * stored here: OK and Cancel only set the dialog's result, and the caller reads get_payload while
 * the dialog still exists.
 */
#include "screens/examination/add_client_dialog.h"

#include "db/client_record.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ui/setup_dropdown.h"

namespace orvenna {

// An object name outweighs a plain type in a style sheet, so the setup_dropdown rules win over the
// general button rules. On hover the dropdown therefore keeps its $soft background and changes
// only its border, while the min-width of 72px, which it does not override, still applies to it.
const QString AddClientDialog::STYLE_TEMPLATE =
    QStringLiteral("QDialog { background: #d3d3d3; }"
                   "QLabel { color: #333333; }"
                   "QLineEdit, QTextEdit {"
                   " color: #333333; background: #ffffff; border: 1px solid $border; border-radius: 8px;"
                   " padding: 6px; min-width: 0px; }"
                   "QPushButton {"
                   " background: $second; color: $button_text; border: 1px solid $second; border-radius: 6px;"
                   " padding: 4px 10px; min-width: 72px; }"
                   "QPushButton:hover { background: $soft_hover; color: #333333; }"
                   "QPushButton#setup_dropdown {"
                   " min-height: 38px; padding: 0px 38px 0px 12px; border: 1px solid $border; border-radius: 10px;"
                   " background: $soft; color: #222222; font-size: 14px; text-align: left; }"
                   "QPushButton#setup_dropdown:hover { border: 1px solid $second; }"
                   "QPushButton#setup_dropdown:pressed { background: $soft_hover; }");

AddClientDialog::AddClientDialog(const Translations& jezyk_list, const ConfigMap& setup_list, QWidget* parent)
    : QDialog(parent), jl(jezyk_list), colors_(theme_colors(setup_list))
{
    // The order counts: the first entry is the one preselected below. The labels must differ from
    // each other, because get_payload finds the value by label and stops at the first match.
    gender_options_ = {
        {jl.text(QStringLiteral("klienci_men"), QStringLiteral("mężczyzna")), MAN},
        {jl.text(QStringLiteral("klienci_women"), QStringLiteral("kobieta")), WOMAN},
    };

    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowTitle(jl.text(QStringLiteral("klienci_dodaj"), QStringLiteral("Dodaj klienta")));
    setStyleSheet(fill_template(STYLE_TEMPLATE, colors_));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);

    first_name = new QLineEdit(this);
    last_name = new QLineEdit(this);
    email = new QLineEdit(this);
    phone = new QLineEdit(this);
    first_name->setObjectName(QStringLiteral("first_name"));
    last_name->setObjectName(QStringLiteral("last_name"));
    email->setObjectName(QStringLiteral("email"));
    phone->setObjectName(QStringLiteral("phone"));

    gender = new SetupDropdown(this);
    // Enter in a field accepts the form; it never opens the gender list.
    gender->setAutoDefault(false);
    QStringList labels;
    for (const auto& option : gender_options_)
        labels << option.first;
    gender->set_theme(colors_);
    gender->set_items(labels);
    // Selects "man" at opening, so an untouched form yields plec 1. The items have to be set
    // before one of them is chosen.
    gender->set_current_value(labels.first(), false);

    address = new QTextEdit(this);
    address->setObjectName(QStringLiteral("address"));
    // Pasted text loses its formatting on the way in, so the field shows just what get_payload
    // will read from it.
    address->setAcceptRichText(false);
    address->setFixedHeight(90);
    // Tab goes on to OK; a tab character in an address serves nobody.
    address->setTabChangesFocus(true);

    // The position in this list is the grid row. Tab follows the order in which the widgets were
    // created above instead, so a field that moves here should move there too.
    const QList<QPair<QString, QWidget*>> rows{
        {jl.text(QStringLiteral("klienci_imie"), QStringLiteral("Imie")), first_name},
        {jl.text(QStringLiteral("klienci_nazwisko"), QStringLiteral("Nazwisko")), last_name},
        {jl.text(QStringLiteral("klienci_email"), QStringLiteral("Email")), email},
        {jl.text(QStringLiteral("klienci_telefon"), QStringLiteral("Telefon")), phone},
        {jl.text(QStringLiteral("klienci_plec"), QStringLiteral("Płeć")), gender},
        {jl.text(QStringLiteral("klienci_adres"), QStringLiteral("Adres")), address},
    };
    for (int i = 0; i < rows.size(); ++i) {
        auto* caption = new QLabel(rows.at(i).first, this);
        QWidget* field = rows.at(i).second;
        caption->setBuddy(field);
        // Each field, the gender dropdown too, is read by its caption.
        field->setAccessibleName(rows.at(i).first);
        grid->addWidget(caption, i, 0);
        grid->addWidget(field, i, 1);
    }
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    buttons->addStretch();
    // Created before Cancel, and both stay auto-default. With the gender dropdown out of the
    // running, OK is the first such button after the line edits and so the one that Enter presses.
    ok_button = new QPushButton(jl.text(QStringLiteral("ok"), QStringLiteral("OK")), this);
    ok_button->setObjectName(QStringLiteral("ok_button"));
    ok_button->setFixedWidth(72);
    cancel_button = new QPushButton(jl.text(QStringLiteral("cancel"), QStringLiteral("Cancel")), this);
    cancel_button->setObjectName(QStringLiteral("cancel_button"));
    cancel_button->setFixedWidth(72);
    buttons->addWidget(ok_button);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons);

    // Accepts the form as it stands: fields left blank reach get_payload as empty strings.
    connect(ok_button, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    first_name->setFocus();

    // The preferred height depends on the style sheets, so polish first.
    ensurePolished();
    // The height is measured once and the user cannot resize the dialog, so anything added to the
    // form has to be in the layout before this line.
    setFixedSize(WIDTH, sizeHint().height());
}

QVariantMap AddClientDialog::get_payload() const
{
    // The dropdown gives back only the label on show, so the value is looked up by comparing
    // texts. With the default labels, "kobieta" fails against the first option, matches the second
    // and gives 2.
    int plec = MAN;
    const QString shown = gender->current_value();
    for (const auto& option : gender_options_) {
        if (option.first == shown) {
            plec = option.second;
            break;
        }
    }
    // Trimming touches the ends only: "  Jan " becomes "Jan", while line breaks inside the address
    // are kept.
    return QVariantMap{
        {QStringLiteral("imie"), first_name->text().trimmed()},
        {QStringLiteral("nazwisko"), last_name->text().trimmed()},
        {QStringLiteral("email"), email->text().trimmed()},
        {QStringLiteral("telefon"), phone->text().trimmed()},
        {QStringLiteral("plec"), plec},
        {QStringLiteral("adres"), address->toPlainText().trimmed()},
    };
}

}  // namespace orvenna
