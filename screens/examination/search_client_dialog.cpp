/*
 * Lets the user pick one client: the filter text goes to pick_clients, the result fills the list,
 * and the accepted row is kept as a map for the caller to read. Every refill goes through
 * load_clients, whether it comes from the constructor, from typing or from a client event of the
 * same database. A refill leaves no row current, so the accept button is off until a row is picked
 * again.
 */
#include "screens/examination/search_client_dialog.h"

#include "ui/client_events.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/style.h"
#include "db/client_record.h"

namespace orvenna {

const QString SearchClientDialog::STYLE_TEMPLATE =
    QStringLiteral("QDialog { background: #d3d3d3; }"
                   "QLineEdit, QListWidget {"
                   " color: #333333; background: #ffffff; border: 1px solid $border; border-radius: 8px;"
                   " min-width: 0px; max-width: 16777215px; }"
                   // Qt draws an item's padding only when its rule also paints the item;
                   // the transparent background lets the list's white show through.
                   "QListWidget::item { padding: 6px 8px; background: transparent; }"
                   "QListWidget::item:selected { background: $soft; color: #333333; }"
                   "QPushButton {"
                   " background: $second; color: $button_text; border: 1px solid $second; border-radius: 6px;"
                   " padding: 6px 12px; }"
                   "QPushButton:hover { background: $soft_hover; color: #333333; }");

SearchClientDialog::SearchClientDialog(const Translations& jezyk_list, baza& db_, const ConfigMap& setup_list,
                                       QWidget* parent)
    : QDialog(parent), jl(jezyk_list), db(db_), colors_(theme_colors(setup_list))
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    const QString title = jl.text(QStringLiteral("start_wyszukaj_klienta"), QStringLiteral("szukaj klienta"));
    setWindowTitle(title);
    // The rule for disabled buttons is added after the template is filled, so it does not pass
    // through the $key replacement. Standing last, it wins over an equally specific rule before
    // it.
    setStyleSheet(fill_template(STYLE_TEMPLATE, colors_) + disabled_buttons_rule());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    search_input = new QLineEdit(this);
    search_input->setObjectName(QStringLiteral("search_input"));
    search_input->setPlaceholderText(title);
    search_input->setAccessibleName(title);
    search_input->setMinimumWidth(0);
    // 16777215 is Qt's largest widget size, which means no upper limit.
    search_input->setMaximumWidth(16777215);
    search_input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(search_input);

    clients_list = new QListWidget(this);
    clients_list->setObjectName(QStringLiteral("clients_list"));
    clients_list->setAccessibleName(jl.text(QStringLiteral("klienci"), QStringLiteral("Klienci")));
    clients_list->setMinimumWidth(0);
    clients_list->setMaximumWidth(16777215);
    clients_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(clients_list);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    accept_button = new QPushButton(jl.text(QStringLiteral("accept"), QStringLiteral("accept")), this);
    accept_button->setObjectName(QStringLiteral("accept_button"));
    accept_button->setEnabled(false);
    buttons->addWidget(accept_button);
    layout->addLayout(buttons);

    connect(search_input, &QLineEdit::textChanged, this, &SearchClientDialog::load_clients);
    // Selection and current row can change separately in a list widget, so both signals lead to
    // the same check, which looks at the current row alone.
    connect(clients_list, &QListWidget::itemSelectionChanged, this, &SearchClientDialog::update_accept_button);
    connect(clients_list, &QListWidget::currentItemChanged, this, &SearchClientDialog::update_accept_button);
    // The signal's item is dropped: the double click has already made its row current, and
    // accept_selected reads the current row, as it does for the button.
    connect(clients_list, &QListWidget::itemDoubleClicked, this, &SearchClientDialog::accept_selected);
    connect(accept_button, &QPushButton::clicked, this, &SearchClientDialog::accept_selected);

    // A client corrected or erased on another screen of this program shows
    // at once in the open list.
    const auto reload_for = [this](const baza* store, qint64) {
        // Events of another database object are ignored. The client's id is not used, because a
        // changed name may bring a client into the filter or take it out, so the whole list is
        // read again.
        if (store == &db)
            load_clients();
    };
    // With the dialog as context object, these connections end when it is destroyed, so the lambda
    // cannot run on a dialog that is gone.
    connect(&ClientEvents::instance(), &ClientEvents::client_changed, this, reload_for);
    connect(&ClientEvents::instance(), &ClientEvents::client_erased, this, reload_for);
    // This signal carries no client id; the 0 only fills the parameter, which reload_for does not
    // read.
    connect(&ClientEvents::instance(), &ClientEvents::clients_added, this,
            [reload_for](const baza* store) { reload_for(store, 0); });

    setFixedSize(380, 420);
    // The first fill comes after all three widgets exist, since load_clients uses the input, the
    // list and the button.
    load_clients();
    // Typing starts the filter at once.
    search_input->setFocus();
}

void SearchClientDialog::load_clients()
{
    const QList<ClientName> clients = pick_clients(db, search_input->text());

    // Painting is held back until the list is full again, so the emptied list does not flicker at
    // each keystroke.
    clients_list->setUpdatesEnabled(false);
    {
        // Without the blocker, clearing and refilling would call update_accept_button on
        // half-built contents. As the list's signals are muted until the end of this block, the
        // button has to be updated by hand below.
        const QSignalBlocker blocker(clients_list);
        clients_list->clear();
        for (const ClientName& client : clients) {
            auto* item = new QListWidgetItem(client.nazwisko + QLatin1Char(' ') + client.imie);
            // The name parts are kept apart from the row's text, because a joined "surname first
            // name" cannot be split back reliably when either part has a blank in it.
            item->setData(ID_ROLE, client.id);
            item->setData(IMIE_ROLE, client.imie);
            item->setData(NAZWISKO_ROLE, client.nazwisko);
            clients_list->addItem(item);
        }
        // A choice made before the refill is dropped too: if a client event arrives while a row is
        // picked, the user has to pick again.
        clients_list->setCurrentItem(nullptr);
    }
    clients_list->setUpdatesEnabled(true);
    update_accept_button();
}

void SearchClientDialog::update_accept_button()
{
    accept_button->setEnabled(clients_list->currentItem() != nullptr);
}

void SearchClientDialog::accept_selected()
{
    const QListWidgetItem* item = clients_list->currentItem();
    if (!item)
        return;
    // The map is filled before accept(), which closes the dialog and emits its signals, so whoever
    // reacts to them already finds the client. A cancelled dialog leaves the map empty.
    selected_client_ = QVariantMap{
        {ID_KEY, item->data(ID_ROLE)},
        {IMIE_KEY, item->data(IMIE_ROLE)},
        {NAZWISKO_KEY, item->data(NAZWISKO_ROLE)},
    };
    accept();
}

}  // namespace orvenna
