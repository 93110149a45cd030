#include "screens/examination/search_client_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "db/search_phrase.h"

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
    : QDialog(parent), jl(jezyk_list), db(db_), colors(theme_colors(setup_list))
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    const QString title = jl.text(QStringLiteral("start_wyszukaj_klienta"), QStringLiteral("szukaj klienta"));
    setWindowTitle(title);
    setStyleSheet(fill_template(STYLE_TEMPLATE, colors));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    search_input = new QLineEdit(this);
    search_input->setPlaceholderText(title);
    search_input->setMinimumWidth(0);
    search_input->setMaximumWidth(16777215);
    search_input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(search_input);

    clients_list = new QListWidget(this);
    clients_list->setMinimumWidth(0);
    clients_list->setMaximumWidth(16777215);
    clients_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(clients_list);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    accept_button = new QPushButton(jl.text(QStringLiteral("accept"), QStringLiteral("accept")), this);
    accept_button->setEnabled(false);
    buttons->addWidget(accept_button);
    layout->addLayout(buttons);

    connect(search_input, &QLineEdit::textChanged, this, &SearchClientDialog::load_clients);
    connect(clients_list, &QListWidget::itemSelectionChanged, this, &SearchClientDialog::update_accept_button);
    connect(clients_list, &QListWidget::currentItemChanged, this, &SearchClientDialog::update_accept_button);
    connect(clients_list, &QListWidget::itemDoubleClicked, this, &SearchClientDialog::accept_selected);
    connect(accept_button, &QPushButton::clicked, this, &SearchClientDialog::accept_selected);

    setFixedSize(380, 420);
    load_clients();
}

// A client is listed when every word of the filter is contained in its first
// or its last name, and the whole filter in its first name, its last name, or
// the two joined by a blank in either order. The statement says the same more
// cheaply, since it scans the whole table on every keystroke:
// - the words come first: they are cheap and narrow the rows most, so the
//   costly phrase is tested on few rows;
// - a name is part of both joined forms, so whatever contains the phrase in
//   a single name also contains it in a joined form; the two joined forms
//   suffice;
// - a filter of one word is its own phrase, and every client that holds the
//   word in a name holds it in the joined forms too; the words suffice.
// Every value is a statement parameter.
SearchClientDialog::ClientQuery SearchClientDialog::client_query(const QString& filter)
{
    static const QString columns = QStringLiteral("SELECT id, imie, nazwisko FROM klienci");
    static const QString order = QStringLiteral(" ORDER BY nazwisko, imie LIMIT %1").arg(MAX_ROWS);

    const QString text = cap_search_phrase(filter.trimmed());
    if (text.isEmpty())
        return {columns + order, {}};

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);

    QStringList conditions;
    QVariantList params;
    for (const QString& word : words) {
        conditions << QStringLiteral("(imie LIKE ? OR nazwisko LIKE ?)");
        const QString pattern = QLatin1Char('%') + word + QLatin1Char('%');
        params << pattern << pattern;
    }
    if (words.size() > 1) {
        conditions << QStringLiteral("((nazwisko || ' ' || imie) LIKE ? OR (imie || ' ' || nazwisko) LIKE ?)");
        const QString phrase = QLatin1Char('%') + text + QLatin1Char('%');
        params << phrase << phrase;
    }
    return {columns + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")) + order, params};
}

void SearchClientDialog::load_clients()
{
    const ClientQuery q = client_query(search_input->text());
    const QList<Row> rows = db.query(q.sql, q.params).fetchall();

    clients_list->setUpdatesEnabled(false);
    {
        const QSignalBlocker blocker(clients_list);
        clients_list->clear();
        for (const Row& row : rows) {
            const QString imie = row[1].toString();
            const QString nazwisko = row[2].toString();
            auto* item = new QListWidgetItem(nazwisko + QLatin1Char(' ') + imie);
            item->setData(ID_ROLE, row[0]);
            item->setData(IMIE_ROLE, imie);
            item->setData(NAZWISKO_ROLE, nazwisko);
            clients_list->addItem(item);
        }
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
    selected_client = QVariantMap{
        {QStringLiteral("id"), item->data(ID_ROLE)},
        {QStringLiteral("imie"), item->data(IMIE_ROLE)},
        {QStringLiteral("nazwisko"), item->data(NAZWISKO_ROLE)},
    };
    accept();
}

}  // namespace orvenna
