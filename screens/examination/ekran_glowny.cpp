#include "screens/examination/ekran_glowny.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

#include "db/visit_record.h"
#include "screens/examination/add_client_dialog.h"
#include "screens/examination/catalogue_tree.h"
#include "screens/examination/ekran_glowny_style.h"
#include "screens/examination/search_client_dialog.h"
#include "screens/examination/trash_icon_label.h"
#include "ui/core/images.h"
#include "ui/message_boxes.h"

namespace orvenna {

const QString ekran_glowny::RESULT_LINE_SEPARATOR = QStringLiteral(" \u2022 ");

namespace {

// The catalogue table of a language code; only the known tables are ever named.
// Codes without a catalogue of their own browse the English one.
QString catalogue_table_for(const QString& code)
{
    if (code == QLatin1String("polski"))
        return QStringLiteral("lista_badan_polski");
    return QStringLiteral("lista_badan_english");
}

bool is_blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Characters as the user counts them (a pair of surrogates is one).
int character_count(const QString& text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QVariantMap row_data(qint64 id, bool has_children)
{
    return QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("has_children"), has_children}};
}

}  // namespace

ekran_glowny::ekran_glowny(const Translations& jezyk_list, baza& db_, ConfigMap& setup_list_, QWidget* parent)
    : QWidget(parent), jl(jezyk_list), db(db_), setup_list(setup_list_)
{
    colors = theme_colors(setup_list);
    table_name = catalogue_table_for(language_code(setup_list));
    Q_ASSERT(baza::is_catalogue_table(table_name));

    // Children are found by one indexed look-up per row inside the statement,
    // so a whole level, however large, is read in one go. Equal labels keep
    // the order in which they were stored.
    sql_level_ =
        QStringLiteral("SELECT p.id, p.nazwa, EXISTS (SELECT 1 FROM %1 c WHERE c.nadrzedny = p.id) AS has_children "
                       "FROM %1 p WHERE p.nadrzedny = ? ORDER BY p.nazwa, p.id")
            .arg(table_name);
    // The ten hits are chosen first; only they are looked up for children.
    sql_search_ =
        QStringLiteral("SELECT h.id, h.nazwa, h.nadrzedny, "
                       "EXISTS (SELECT 1 FROM %1 c WHERE c.nadrzedny = h.id) AS has_children "
                       "FROM (SELECT id, nazwa, nadrzedny FROM %1 WHERE nazwa LIKE ? ORDER BY nazwa, id LIMIT 10) h "
                       "ORDER BY h.nazwa, h.id")
            .arg(table_name);
    sql_row_ = QStringLiteral("SELECT id, nazwa, nadrzedny FROM %1 WHERE id = ?").arg(table_name);

    _build_ui();
    load_tree_level(0);
    _install_tree_key_filter();
    tree->setFocus();
}

// ---------------------------------------------------------------------------
// Layout

void ekran_glowny::_build_ui()
{
    setObjectName(QStringLiteral("ekran_glowny"));
    setStyleSheet(fill_template(EKRAN_GLOWNY_STYLE_TEMPLATE, colors));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 10, 24, 24);
    root->setSpacing(12);
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    root->addLayout(row, 1);

    left_panel = _build_left_panel();
    center_panel = _build_center_panel();
    right_panel = _build_right_panel();
    // Equal thirds whatever the content: no column asks for more width.
    for (QWidget* column : {static_cast<QWidget*>(left_panel), center_panel, right_panel}) {
        column->setMinimumWidth(0);
        column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(column, 1);
    }
    _resize_manual_input();
}

QGroupBox* ekran_glowny::_build_left_panel()
{
    auto* box = new QGroupBox(QString(), this);
    box->setObjectName(QStringLiteral("left_panel_box"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(9, 0, 9, 9);
    layout->setSpacing(10);

    auto* catalogue = new CatalogueTree(box);
    tree = catalogue;
    tree->setObjectName(QStringLiteral("badania_tree"));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setIndentation(0);
    tree->setUniformRowHeights(true);
    tree->setExpandsOnDoubleClick(false);
    tree->setFixedHeight(320);
    tree->setMinimumWidth(0);
    tree->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setFocusPolicy(Qt::StrongFocus);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setItemDelegate(new CatalogueRowDelegate(TREE_LABEL_ROLE, QColor(colors.value(QStringLiteral("second"))),
                                                   QColor(colors.value(QStringLiteral("button_text"))), tree));
    catalogue->on_mouse_press = [this](QMouseEvent* event) { handle_tree_mouse_press(event); };
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { handle_tree_click(item); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { handle_tree_activation(item); });
    layout->addWidget(tree);

    path_label = new QLabel(box);
    path_label->setObjectName(QStringLiteral("label_info"));
    path_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    path_label->setWordWrap(true);
    path_label->setMinimumHeight(0);
    path_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout->addWidget(path_label);

    auto* search_row = new QHBoxLayout();
    search_row->setSpacing(0);
    search_input = new QLineEdit(box);
    search_input->setObjectName(QStringLiteral("left_search_input"));
    search_input->setPlaceholderText(t(QStringLiteral("start_szukaj"), QStringLiteral("szukaj")));
    search_input->setMinimumWidth(0);
    search_input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(search_input, &QLineEdit::textChanged, this, [this](const QString& text) { handle_search_change(text); });
    search_row->addWidget(search_input, 1);
    layout->addLayout(search_row);

    active_label = new QLabel(
        t(QStringLiteral("start_pozycja"), QStringLiteral("Pozycja zostanie dodana do aktualnie wybranej grupy")), box);
    active_label->setObjectName(QStringLiteral("active_info_label"));
    active_label->setWordWrap(true);
    active_label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(active_label);

    // The switch row and the manual input share a column of their own whose
    // spacing, 3 px, puts the input 7 px closer to the switch row than the
    // panel's spacing would.
    auto* switch_and_input = new QVBoxLayout();
    switch_and_input->setContentsMargins(0, 0, 0, 0);
    switch_and_input->setSpacing(layout->spacing() - 7);

    auto* switch_row = new QHBoxLayout();
    switch_row->setContentsMargins(0, 0, 0, 0);
    switch_row->setSpacing(8);
    switch_row->addSpacing(56);
    active_field_label = new QLabel(t(QStringLiteral("start_pole_aktywne"), QStringLiteral("pole aktywne")), box);
    active_field_label->setObjectName(QStringLiteral("label_info_"));
    active_field_label->setAlignment(Qt::AlignCenter);
    switch_row->addWidget(active_field_label, 1);
    active_field_switch = new QPushButton(box);
    active_field_switch->setObjectName(QStringLiteral("active_field_switch"));
    active_field_switch->setCheckable(true);
    active_field_switch->setChecked(true);
    connect(active_field_switch, &QPushButton::toggled, this,
            [this](bool checked) { update_active_field_switch(checked); });
    switch_row->addWidget(active_field_switch, 0);
    switch_and_input->addLayout(switch_row);
    update_active_field_switch(active_field_switch->isChecked());

    manual_input = new QTextEdit(box);
    manual_input->setObjectName(QStringLiteral("left_manual_input"));
    manual_input->setAcceptRichText(false);
    manual_input->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    manual_input->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    manual_input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(manual_input, &QTextEdit::textChanged, this, [this] { _resize_manual_input(); });
    switch_and_input->addWidget(manual_input);
    layout->addLayout(switch_and_input);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    save_result_button = new QPushButton(t(QStringLiteral("start_zapisz_wynik"), QStringLiteral("Zapisz wynik")), box);
    clear_field_button =
        new QPushButton(t(QStringLiteral("start_zapisz_wyczysc_pole"), QStringLiteral("Wyczyść pole")), box);
    for (QPushButton* b : {save_result_button, clear_field_button}) {
        b->setObjectName(QStringLiteral("ghost_action_button"));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(b, 1);
    }
    connect(save_result_button, &QPushButton::clicked, this, [this] { add_manual_result(); });
    connect(clear_field_button, &QPushButton::clicked, this, [this] { clear_active_field(); });
    layout->addLayout(buttons);

    layout->addStretch();
    return box;
}

QWidget* ekran_glowny::_build_center_panel()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    client_info_label = new QLabel(panel);
    client_info_label->setObjectName(QStringLiteral("client_info_box"));
    client_info_label->setText(client_label_head());
    client_info_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(client_info_label);

    auto* results_group = new QGroupBox(QString(), panel);
    auto* results_layout = new QVBoxLayout(results_group);
    results_layout->setContentsMargins(0, 0, 0, 0);
    results_group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    selected_list = new QListWidget(results_group);
    selected_list->setSelectionMode(QAbstractItemView::SingleSelection);
    selected_list->setWordWrap(true);
    selected_list->setFont(QFont(font().family(), 8));
    connect(selected_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { return_selected_entry_to_manual_input(item); });
    results_layout->addWidget(selected_list);
    layout->addWidget(results_group);

    recommendations_group = new QGroupBox(t(QStringLiteral("start_zalecenia"), QStringLiteral("zalecenia")), panel);
    recommendations_group->setObjectName(QStringLiteral("recommendations_group"));
    auto* rec_layout = new QVBoxLayout(recommendations_group);
    rec_layout->setContentsMargins(0, 8, 0, 0);
    recommendations_group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    recommendations = new QTextEdit(recommendations_group);
    recommendations->setObjectName(QStringLiteral("recommendations_box"));
    rec_layout->addWidget(recommendations);
    layout->addWidget(recommendations_group);

    layout->addStretch();
    return panel;
}

QWidget* ekran_glowny::_build_right_panel()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    right_logo = new QLabel(panel);
    right_logo->setPixmap(logo_pixmap(300));
    right_logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(right_logo, 0, Qt::AlignHCenter);

    search_client_button =
        new QPushButton(t(QStringLiteral("start_wyszukaj_klienta"), QStringLiteral("szukaj klienta")), panel);
    save_button = new QPushButton(t(QStringLiteral("start_zapisz"), QStringLiteral("Save")), panel);
    add_client_button = new QPushButton(t(QStringLiteral("klienci_dodaj"), QStringLiteral("Dodaj klienta")), panel);
    clear_button = new QPushButton(t(QStringLiteral("start_wyczysc"), QStringLiteral("Clear")), panel);
    clear_button->setStyleSheet(CLEAR_BUTTON_STYLE);
    for (QPushButton* b : {search_client_button, save_button, add_client_button, clear_button}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(b);
    }
    connect(search_client_button, &QPushButton::clicked, this, &ekran_glowny::search_client);
    connect(save_button, &QPushButton::clicked, this, &ekran_glowny::save_visit);
    connect(add_client_button, &QPushButton::clicked, this, &ekran_glowny::add_client);
    connect(clear_button, &QPushButton::clicked, this, [this] { clear_all(); });

    layout->addStretch();
    return panel;
}

// ---------------------------------------------------------------------------
// State operations and message boxes

void ekran_glowny::clear_all()
{
    current_client_id.reset();
    current_visit_id.reset();
    client_info_label->setText(client_label_head());
    selected_entries.clear();
    selected_list->clear();
    recommendations->clear();
    clear_active_field();
}

void ekran_glowny::set_current_client(qint64 client_id, const QString& first_name, const QString& last_name,
                                      std::optional<qint64> visit_id)
{
    current_client_id = client_id;
    current_visit_id = visit_id;
    client_info_label->setText(client_label_head() + QLatin1Char(' ') + first_name + QLatin1Char(' ') + last_name);
}

void ekran_glowny::_show_info_message(const QString& title, const QString& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, this);
    box.setStyleSheet(fill_template(EKRAN_GLOWNY_MESSAGE_BOX_TEMPLATE, colors));
    exec_message_box(box);
}

QMessageBox::StandardButton ekran_glowny::_show_confirm_message(const QString& title, const QString& text,
                                                                QMessageBox::Icon icon)
{
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setStyleSheet(fill_template(EKRAN_GLOWNY_MESSAGE_BOX_TEMPLATE, colors));
    const QMessageBox::StandardButton answer = exec_message_box(box);
    return answer == QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::No;
}

// ---------------------------------------------------------------------------
// Saving and editing visits

void ekran_glowny::save_visit()
{
    const auto warn = [this](const QString& key, const QString& fallback) {
        _show_info_message(t(QStringLiteral("blad"), QString::fromUtf8("Błąd")), t(key, fallback),
                           QMessageBox::Warning);
    };
    if (!current_client_id || *current_client_id == 0) {
        warn(QStringLiteral("najpierw_wybierz_klienta"), QStringLiteral("najpierw wybierz klienta"));
        return;
    }
    if (selected_entries.isEmpty()) {
        warn(QStringLiteral("nie_zapisano_wynikow_badania"), QStringLiteral("nie zapisano zadnych wynikow badania"));
        return;
    }

    const VisitWriteResult written = write_visit(db, *current_client_id, selected_entries,
                                                 recommendations->toPlainText(), current_visit_id, today());
    switch (written.outcome) {
    case VisitWrite::Failed:
        // Already reported by the database; the visit stays on the screen.
        return;
    case VisitWrite::Missing:
        // The visit was deleted while it was open here. Its findings stay on
        // the screen and the edit ends, so the next Save stores a new visit.
        current_visit_id.reset();
        warn(QStringLiteral("wizyta_nie_znaleziona"), QStringLiteral("Nie znaleziono wizyty"));
        return;
    case VisitWrite::Inserted:
    case VisitWrite::Updated:
        break;
    }
    _show_info_message(t(QStringLiteral("ok"), QStringLiteral("ok")),
                       t(QStringLiteral("badanie_zapisano"), QStringLiteral("Wyniki badania zapisano.")),
                       QMessageBox::Information);
    clear_all();
}

bool ekran_glowny::load_visit_for_edit(qint64 visit_id)
{
    const auto warn = [this](const QString& key, const QString& fallback) {
        _show_info_message(t(QStringLiteral("blad"), QString::fromUtf8("Błąd")), t(key, fallback),
                           QMessageBox::Warning);
    };
    const std::optional<StoredVisit> visit = read_visit(db, visit_id);
    if (!db.cursor.ok)
        return false;  // already reported by the database
    if (!visit) {
        warn(QStringLiteral("wizyta_nie_znaleziona"), QStringLiteral("Nie znaleziono wizyty"));
        return false;
    }
    const std::optional<Row> client =
        db.query(QStringLiteral("SELECT id, imie, nazwisko FROM klienci WHERE id = ?"), {visit->client_id}).fetchone();
    if (!db.cursor.ok)
        return false;
    if (!client) {
        warn(QStringLiteral("klient_nie_znaleziony"), QStringLiteral("Nie znaleziono klienta"));
        return false;
    }

    set_current_client((*client)["id"].toLongLong(), (*client)["imie"].toString(), (*client)["nazwisko"].toString(),
                       visit_id);
    selected_entries.clear();
    selected_list->clear();
    for (const QString& finding : visit->findings)
        add_result_entry(finding);
    recommendations->setPlainText(visit->recommendations);
    clear_active_field();
    return true;
}

// ---------------------------------------------------------------------------
// Choosing and adding the client

void ekran_glowny::search_client()
{
    SearchClientDialog dialog(jl, db, setup_list, this);
    if (run_dialog(dialog) != QDialog::Accepted || dialog.selected_client.isEmpty())
        return;
    const QVariantMap& client = dialog.selected_client;
    set_current_client(client.value(QStringLiteral("id")).toLongLong(), client.value(QStringLiteral("imie")).toString(),
                       client.value(QStringLiteral("nazwisko")).toString());
}

void ekran_glowny::add_client()
{
    QVariantMap payload;
    {
        AddClientDialog dialog(jl, setup_list, this);
        if (run_dialog(dialog) != QDialog::Accepted)
            return;
        payload = dialog.get_payload();
    }
    const QString imie = payload.value(QStringLiteral("imie")).toString();
    const QString nazwisko = payload.value(QStringLiteral("nazwisko")).toString();
    if (character_count(imie) < 2 || character_count(nazwisko) < 2) {
        _show_info_message(t(QStringLiteral("blad"), QString::fromUtf8("Błąd")),
                           t(QStringLiteral("klienci_blad_dodania"), QString::fromUtf8("Błąd dodawania klienta")),
                           QMessageBox::Warning);
        return;
    }
    Cursor& cursor = db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, "
                                             "email, plec) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                              {imie, nazwisko, QStringLiteral("0000-00-00"), payload.value(QStringLiteral("adres")),
                               payload.value(QStringLiteral("telefon")), payload.value(QStringLiteral("email")),
                               payload.value(QStringLiteral("plec"))});
    if (!cursor.ok)
        return;
    const qint64 client_id = cursor.lastrowid;
    if (!db.conn.commit())
        return;
    set_current_client(client_id, imie, nazwisko);
}

// ---------------------------------------------------------------------------
// Catalogue browsing

QTreeWidgetItem* ekran_glowny::make_info_row(const QString& text) const
{
    auto* item = new QTreeWidgetItem();
    item->setText(0, text);
    item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    return item;
}

void ekran_glowny::select_first_or(QTreeWidgetItem* item)
{
    if (tree->topLevelItemCount() == 0)
        return;
    if (!item)
        item = tree->topLevelItem(0);
    tree->clearSelection();
    tree->setCurrentItem(item);
    item->setSelected(true);
}

void ekran_glowny::_apply_tree_item_widget(QTreeWidgetItem* item, const QString& label_text, bool has_children)
{
    // The row's look (label and, on group rows, the arrow read from the
    // item's data) is painted by the list's delegate.
    Q_UNUSED(has_children);
    item->setData(0, TREE_LABEL_ROLE, label_text);
    item->setText(0, QString());
}

void ekran_glowny::load_tree_level(qint64 parent_id, bool keep_path, std::optional<qint64> active_id)
{
    current_parent_id = parent_id;
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    tree->clear();

    const QList<Row> rows = db.query(sql_level_, {parent_id}).fetchall();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    QTreeWidgetItem* active = nullptr;
    for (const Row& r : rows) {
        const qint64 id = r[0].toLongLong();
        const bool has_children = r[2].toBool();
        auto* item = new QTreeWidgetItem();
        item->setData(0, Qt::UserRole, row_data(id, has_children));
        _apply_tree_item_widget(item, r[1].toString(), has_children);
        if (active_id && *active_id == id && !active)
            active = item;
        items.append(item);
    }
    if (items.isEmpty())
        items.append(make_info_row(t(QStringLiteral("brak_wynikow"), QStringLiteral("brak wyników"))));
    tree->addTopLevelItems(items);

    if (!keep_path)
        update_breadcrumb();
    select_first_or(active);
    tree->setUpdatesEnabled(updates);
}

void ekran_glowny::update_breadcrumb()
{
    path_label->clear();
}

void ekran_glowny::handle_tree_click(QTreeWidgetItem* item)
{
    if (!item || !item->data(0, Qt::UserRole).isValid())
        return;
    _append_manual_line(item->data(0, TREE_LABEL_ROLE).toString());
}

void ekran_glowny::handle_tree_activation(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QVariant data = item->data(0, Qt::UserRole);
    if (!data.isValid())
        return;
    const QVariantMap map = data.toMap();
    if (map.value(QStringLiteral("has_children")).toBool()) {
        const qint64 id = map.value(QStringLiteral("id")).toLongLong();
        tree_return_stack.append({current_parent_id, id});
        load_tree_level(id);
        return;
    }
    handle_tree_click(item);
}

void ekran_glowny::go_back()
{
    if (!tree_return_stack.isEmpty()) {
        const QPair<qint64, qint64> top = tree_return_stack.takeLast();
        load_tree_level(top.first, false, top.second);
        return;
    }
    const std::optional<Row> row = db.query(sql_row_, {current_parent_id}).fetchone();
    load_tree_level(row ? (*row)[QStringLiteral("nadrzedny")].toLongLong() : 0);
}

// ---------------------------------------------------------------------------
// Catalogue search

void ekran_glowny::handle_search_change(const QString& text)
{
    const QString phrase = text.trimmed();
    const int length = character_count(phrase);
    if (length >= 3) {
        search_tree(phrase);
    } else if (length > 0) {
        path_label->clear();
        tree->clear();
        tree->addTopLevelItem(
            make_info_row(t(QStringLiteral("click"), QStringLiteral("kliknij by załadować główną listę"))));
    } else {
        path_label->clear();
        load_tree_level(current_parent_id, true);
    }
}

void ekran_glowny::search_tree(const QString& phrase)
{
    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    tree->clear();
    path_label->clear();

    const QList<Row> rows = db.query(sql_search_, {QStringLiteral("%") + phrase + QStringLiteral("%")}).fetchall();
    if (rows.size() == 1)
        set_breadcrumb_for_search_result(rows.first());

    QList<QTreeWidgetItem*> items;
    for (const Row& r : rows) {
        const bool has_children = r[3].toBool();
        auto* item = new QTreeWidgetItem();
        item->setData(0, Qt::UserRole, row_data(r[0].toLongLong(), has_children));
        _apply_tree_item_widget(item, r[1].toString(), has_children);
        items.append(item);
    }
    if (items.isEmpty())
        items.append(make_info_row(t(QStringLiteral("brak_wynikow"), QStringLiteral("brak wyników"))
                                   + QStringLiteral(" - ")
                                   + t(QStringLiteral("click"), QStringLiteral("kliknij by załadować główną listę"))));
    tree->addTopLevelItems(items);
    select_first_or(nullptr);
    tree->setUpdatesEnabled(updates);
}

void ekran_glowny::set_breadcrumb_for_search_result(const Row& row)
{
    QStringList names;
    QSet<qint64> seen;
    qint64 parent = row[QStringLiteral("nadrzedny")].toLongLong();
    // A damaged catalogue could lead in a circle; each row is visited once.
    while (parent != 0 && !seen.contains(parent)) {
        seen.insert(parent);
        const std::optional<Row> up = db.query(sql_row_, {parent}).fetchone();
        if (!up)
            break;
        names.prepend((*up)[QStringLiteral("nazwa")].toString());
        parent = (*up)[QStringLiteral("nadrzedny")].toLongLong();
    }
    names.append(row[QStringLiteral("nazwa")].toString());
    path_label->setText(names.join(QStringLiteral(" / ")));
}

// ---------------------------------------------------------------------------
// Manual input and findings

QStringList ekran_glowny::_manual_lines() const
{
    QStringList lines;
    for (const QString& line : manual_input->toPlainText().split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines;
}

void ekran_glowny::_append_manual_line(const QString& text)
{
    if (!manual_field_active)
        return;
    const QString line = text.trimmed();
    if (line.isEmpty())
        return;
    const QStringList lines = _manual_lines();
    if (!lines.isEmpty() && lines.last() == line)
        return;
    if (lines.isEmpty()) {
        manual_input->setPlainText(line);
    } else {
        QTextCursor cursor(manual_input->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(line);
    }
    _move_manual_cursor_to_end();
}

void ekran_glowny::_move_manual_cursor_to_end()
{
    QTextCursor cursor = manual_input->textCursor();
    cursor.movePosition(QTextCursor::End);
    manual_input->setTextCursor(cursor);
}

void ekran_glowny::remove_last_manual_line()
{
    if (!manual_field_active)
        return;
    QStringList lines = manual_input->toPlainText().split(QLatin1Char('\n'));
    while (!lines.isEmpty() && is_blank(lines.last()))
        lines.removeLast();
    if (!lines.isEmpty())
        lines.removeLast();
    manual_input->setPlainText(lines.join(QLatin1Char('\n')));
    _move_manual_cursor_to_end();
}

void ekran_glowny::clear_active_field()
{
    manual_input->clear();
    active_label->setText(
        t(QStringLiteral("start_pozycja"), QStringLiteral("Pozycja zostanie dodana do aktualnie wybranej grupy")));
}

void ekran_glowny::add_manual_result()
{
    if (!manual_field_active)
        return;
    const QStringList lines = _manual_lines();
    if (lines.isEmpty())
        return;
    add_result_entry(lines.join(RESULT_LINE_SEPARATOR));
}

void ekran_glowny::add_result_entry(const QString& text)
{
    selected_entries.append(text);
    auto* item = new QListWidgetItem();
    item->setText(QString());
    item->setFont(QFont(font().family(), 8));
    selected_list->addItem(item);
    _set_result_item_widget(item, text);
}

void ekran_glowny::_set_result_item_widget(QListWidgetItem* item, const QString& text)
{
    const int viewport_width = selected_list->viewport()->width();

    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 1, 8, 10);
    layout->setSpacing(8);

    auto* label = new QLabel(text, row);
    label->setWordWrap(true);
    label->setFont(QFont(font().family(), 8));
    label->setStyleSheet(RESULT_LABEL_STYLE);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setMinimumWidth(0);

    auto* trash = new TrashIconLabel([this, item] { confirm_remove_selected_entry(item); },
                                     colors.value(QStringLiteral("second")), row);
    trash->setFixedSize(16, 16);

    const int available = qMax(viewport_width - 24, 120);
    const int label_width = qMax(available - 16 - 8 - 4 - 8, 80);
    label->setFixedWidth(label_width);
    label->ensurePolished();
    const int label_height = label->heightForWidth(label_width);

    layout->addWidget(label, 1);
    layout->addWidget(trash, 0, Qt::AlignRight | Qt::AlignVCenter);

    const int row_height = qMax(label_height, 16) + 1 + 10 + 2;
    row->setFixedSize(viewport_width - 2, row_height);
    item->setSizeHint(QSize(viewport_width - 2, row_height));
    selected_list->setItemWidget(item, row);
}

void ekran_glowny::confirm_remove_selected_entry(QListWidgetItem* item)
{
    if (selected_list->row(item) < 0)
        return;
    const QMessageBox::StandardButton answer =
        _show_confirm_message(t(QStringLiteral("usun"), QStringLiteral("Usuń")),
                              t(QStringLiteral("usun_wynik"), QStringLiteral("Usunąć wynik?")), QMessageBox::Question);
    if (answer != QMessageBox::Yes)
        return;
    remove_selected_entry(item);
}

void ekran_glowny::remove_selected_entry(QListWidgetItem* item)
{
    const int row = selected_list->row(item);
    if (row < 0 || row >= selected_entries.size())
        return;
    delete selected_list->takeItem(row);
    selected_entries.removeAt(row);
}

void ekran_glowny::return_selected_entry_to_manual_input(QListWidgetItem* item)
{
    const int row = selected_list->row(item);
    if (row < 0 || row >= selected_entries.size())
        return;
    for (const QString& part : _result_entry_to_manual_lines(selected_entries.at(row)))
        _append_manual_line(part);
}

QStringList ekran_glowny::_result_entry_to_manual_lines(const QString& text)
{
    QStringList parts;
    for (const QString& part : text.split(RESULT_LINE_SEPARATOR)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts;
}

void ekran_glowny::_resize_manual_input()
{
    // Font, padding and frame come from the style sheet: before the first
    // show they are in place only once the input is polished.
    manual_input->ensurePolished();
    // A frame's contents margins are its frame widths (border and padding),
    // so they are counted once: an empty input, one empty line, is exactly
    // 44 px high, and every further line adds its own height.
    const int document_height = static_cast<int>(std::floor(manual_input->document()->size().height()));
    const int height = document_height + 2 * manual_input->frameWidth() + 8;
    manual_input->setFixedHeight(qBound(44, height, 180));
}

void ekran_glowny::update_active_field_switch(bool checked)
{
    manual_field_active = checked;
    active_field_switch->setText(checked ? QStringLiteral("ON") : QStringLiteral("OFF"));
    if (!manual_input)
        return;  // still being built
    manual_input->setReadOnly(!checked);
    manual_input->setEnabled(checked);
    manual_input->setStyleSheet(checked ? QString() : MANUAL_INPUT_LOCKED_STYLE);
}

// ---------------------------------------------------------------------------
// Keyboard and mouse

void ekran_glowny::_install_tree_key_filter()
{
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool ekran_glowny::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && _handle_screen_tree_key(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool ekran_glowny::_handle_screen_tree_key(QKeyEvent* event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && _recommendations_has_focus())
        return false;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        break;
    default:
        return false;
    }
    _handle_tree_navigation_key(key);
    tree->setFocus();
    event->accept();
    return true;
}

bool ekran_glowny::_recommendations_has_focus() const
{
    return recommendations->hasFocus() || recommendations->viewport()->hasFocus();
}

void ekran_glowny::_handle_tree_navigation_key(int key)
{
    QTreeWidgetItem* current = tree->currentItem();
    const bool usable = current && (current->flags() & Qt::ItemIsEnabled);
    switch (key) {
    case Qt::Key_Up:
        _move_tree_selection(-1);
        break;
    case Qt::Key_Down:
        _move_tree_selection(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (usable)
            handle_tree_click(current);
        break;
    case Qt::Key_Right:
        if (usable && current->data(0, Qt::UserRole).toMap().value(QStringLiteral("has_children")).toBool())
            handle_tree_activation(current);
        break;
    case Qt::Key_Left:
        if (is_blank(search_input->text()) && current_parent_id != 0)
            go_back();
        break;
    case Qt::Key_Insert:
        add_manual_result();
        break;
    case Qt::Key_Delete:
        remove_last_manual_line();
        break;
    default:
        break;
    }
}

void ekran_glowny::_move_tree_selection(int step)
{
    const int count = tree->topLevelItemCount();
    if (count == 0)
        return;
    QTreeWidgetItem* current = tree->currentItem();
    const int start = current ? qMax(tree->indexOfTopLevelItem(current), 0) : 0;
    const int target = qBound(0, start + step, count - 1);
    QTreeWidgetItem* item = tree->topLevelItem(target);
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    tree->clearSelection();
    tree->setCurrentItem(item);
    item->setSelected(true);
    tree->scrollToItem(item);
}

void ekran_glowny::handle_tree_mouse_press(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        static_cast<CatalogueTree*>(tree)->default_mouse_press(event);
        return;
    }
    event->accept();
    if (is_blank(search_input->text()) && current_parent_id != 0)
        go_back();
}

}  // namespace orvenna
