/*
 * Takes a visit from picking findings to storing it. Lines gather in the manual input, become one
 * entry of the findings list, and save_visit writes the list and the recommendations for the
 * current client; load_visit_for_edit fills the same widgets from a stored visit. The current
 * visit id decides whether a save replaces a row or adds one, and opened_visit_ keeps the stamp by
 * which a save made elsewhere is noticed. A change of client or visit emits visit_changed, so that
 * listeners such as the draft can follow. The widgets must be built before the catalogue is
 * loaded.
 */
#include "screens/examination/ekran_glowny.h"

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
#include <QTextEdit>
#include <QVBoxLayout>

#include "db/catalogue.h"
#include "db/client_record.h"
#include "db/visit_record.h"
#include "screens/examination/add_client_dialog.h"
#include "screens/examination/catalogue_tree.h"
#include "screens/examination/ekran_glowny_style.h"
#include "screens/examination/findings_list.h"
#include "screens/examination/manual_input.h"
#include "screens/examination/search_client_dialog.h"
#include "screens/examination/text_fit_button.h"
#include "screens/examination/text_rules.h"
#include "core/images.h"
#include "ui/message_box_style.h"
#include "ui/message_boxes.h"

namespace orvenna {

// Members are initialised in the order of their declaration, not of this list. selected_list reads
// colors_, and catalogue_ reads db and table_name_, so in the class those must stay declared
// before the members that use them.
ekran_glowny::ekran_glowny(const Translations& jezyk_list, baza& db_, ConfigMap& setup_list_, QWidget* parent)
    : QWidget(parent)
    , jl(jezyk_list)
    , db(db_)
    , setup_list(setup_list_)
    , colors_(theme_colors(setup_list))
    , table_name_(catalogue_table_for(language_code(setup_list)))
    , selected_list(new FindingsList(colors_.value(QStringLiteral("second")),
                                     jezyk_list.text(QStringLiteral("usun"), QString::fromUtf8("Usuń")), this))
    , catalogue_(db, table_name_)
{
    // Builds every widget the following steps touch: load_tree_level fills the tree, and the row
    // height below can be measured only once the tree has a row.
    _build_ui();
    load_tree_level(0);
    // The catalogue list keeps about five rows however short its column gets.
    tree->ensurePolished();
    // sizeHintForRow gives -1 for an empty list, hence the fallback of 32 px. With 32 px rows and
    // a 1 px frame the minimum is 5 * 32 + 2 = 162 px. The cap of 320 equals the maximum height
    // set in _build_left_panel, so very tall rows cannot push the minimum above it.
    const int row_height = tree->sizeHintForRow(0) > 0 ? tree->sizeHintForRow(0) : 32;
    tree->setMinimumHeight(qMin(320, 5 * row_height + 2 * tree->frameWidth()));
    _install_tree_key_filter();
    follow_client_events();
    _watch_visit_changes();
    tree->setFocus();
}

// ---------------------------------------------------------------------------
// Layout

void ekran_glowny::_build_ui()
{
    setObjectName(QStringLiteral("ekran_glowny"));
    setStyleSheet(fill_template(EKRAN_GLOWNY_STYLE_TEMPLATE, colors_));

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
        // Ignored makes the layout disregard the column's size hint, and a zero minimum lets it
        // shrink, so the equal stretch factors alone decide. In a window 1200 px wide, 48 px of
        // margins and 24 px of spacing leave 1128 px, or 376 px for each column.
        column->setMinimumWidth(0);
        column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(column, 1);
    }
    _resize_manual_input();

    // Tab walks down the left column, then the centre, then the right; the
    // findings list, built before the columns, would otherwise come first.
    const QList<QWidget*> order{
        tree,          search_input,    active_field_switch,  manual_input, save_result_button, clear_field_button,
        selected_list, recommendations, search_client_button, save_button,  add_client_button,  clear_button};
    // setTabOrder links two widgets at a time, so the list is chained pair by pair from the second
    // entry on. A new focusable widget has to be put into the list to get a defined place.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// Stacks the catalogue, its path line, the search field, the switch with the manual input and the
// two input buttons. Apart from tree, which gets its pointer through catalogue, the widgets are
// kept in members because other methods read or change them.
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
    // Lets the view measure one row and use that height for all of them, which keeps large levels
    // quick; the delegate must therefore give rows of equal height.
    tree->setUniformRowHeights(true);
    // A double click is taken by handle_tree_activation, connected below, and must not expand the
    // item as well.
    tree->setExpandsOnDoubleClick(false);
    // 320 px where the column has room for it; in a short window with a
    // full manual input the list is the first to give up height (down to
    // about five rows, set once its rows are known), so that nothing below
    // it is drawn over it.
    tree->setMaximumHeight(320);
    tree->setMinimumWidth(0);
    tree->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setFocusPolicy(Qt::StrongFocus);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // A view does not take ownership of its delegate, so the tree is passed as its parent. The
    // delegate gets both colours when it is made; a later change of colors_ would not reach it.
    tree->setItemDelegate(new CatalogueRowDelegate(TREE_LABEL_ROLE, QColor(colors_.value(QStringLiteral("second"))),
                                                   QColor(colors_.value(QStringLiteral("button_text"))), tree));
    // While this is set, the list's own press handling does not run. handle_tree_mouse_press has
    // to call default_mouse_press for a press that should select a row or count as a click, or the
    // two connections below stay silent.
    catalogue->on_mouse_press = [this](QMouseEvent* event) { handle_tree_mouse_press(event); };
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { handle_tree_click(item); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { handle_tree_activation(item); });
    tree->setAccessibleName(t(QStringLiteral("start_katalog"), QStringLiteral("katalog badań")));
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
    // The field has no caption beside it, and a placeholder disappears once text is typed, so its
    // text also serves as the name for screen readers.
    search_input->setAccessibleName(search_input->placeholderText());
    search_input->setMinimumWidth(0);
    search_input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // textChanged also fires when code sets or clears the text, not just when the user types, so
    // resetting the field runs the search handler too.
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
    // Read as its caption; its state as checked, and "ON" or "OFF" beside it.
    active_field_switch->setAccessibleName(active_field_label->text());
    active_field_switch->setCheckable(true);
    // Checked before toggled is connected, so this does not call the handler. The direct call
    // further down sets the caption and manual_field_active_ instead; the manual input does not
    // exist by then and is not told, so it has to start out active by itself.
    active_field_switch->setChecked(true);
    connect(active_field_switch, &QPushButton::toggled, this,
            [this](bool checked) { update_active_field_switch(checked); });
    switch_row->addWidget(active_field_switch, 0);
    switch_and_input->addLayout(switch_row);
    update_active_field_switch(active_field_switch->isChecked());

    manual_input = new ManualInput(box);
    // The switch's caption names the field it locks.
    manual_input->setAccessibleName(active_field_label->text());
    switch_and_input->addWidget(manual_input);
    layout->addLayout(switch_and_input);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    // Equal halves where both texts fit them; a longer translation takes the
    // width its text needs from the other half.
    save_result_button =
        new TextFitButton(t(QStringLiteral("start_zapisz_wynik"), QStringLiteral("Zapisz wynik")), box);
    clear_field_button =
        new TextFitButton(t(QStringLiteral("start_zapisz_wyczysc_pole"), QStringLiteral("Wyczyść pole")), box);
    // Both buttons share one object name, so one style rule by that name covers them; a search by
    // name cannot tell them apart.
    for (QPushButton* b : {save_result_button, clear_field_button}) {
        b->setObjectName(QStringLiteral("ghost_action_button"));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(b, 1);
    }
    connect(save_result_button, &QPushButton::clicked, this, [this] { add_manual_result(); });
    connect(clear_field_button, &QPushButton::clicked, this, [this] { clear_active_field(); });
    layout->addLayout(buttons);

    // Takes up the height left over, so the widgets above stay together at the top.
    layout->addStretch();
    return box;
}

QWidget* ekran_glowny::_build_center_panel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("center_panel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    client_info_label = new QLabel(panel);
    client_info_label->setObjectName(QStringLiteral("client_info_box"));
    // The heading alone stands for "no client"; set_current_client adds the name after it and
    // clear_all goes back to it.
    client_info_label->setText(client_label_head());
    client_info_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(client_info_label);

    auto* results_group = new QGroupBox(QString(), panel);
    auto* results_layout = new QVBoxLayout(results_group);
    results_layout->setContentsMargins(0, 0, 0, 0);
    results_group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The constructor made the list with the screen as its parent, before any panel existed. It
    // moves into its group here, which owns it from now on.
    selected_list->setParent(results_group);
    selected_list->setObjectName(QStringLiteral("selected_list"));
    selected_list->setFont(QFont(font().family(), 8));
    selected_list->setAccessibleName(t(QStringLiteral("start_wyniki"), QStringLiteral("wyniki badania")));
    // The list reports both gestures and the screen acts on them: a double click copies the entry
    // into the manual input, a removal request first goes through a question.
    connect(selected_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { return_selected_entry_to_manual_input(item); });
    connect(selected_list, &FindingsList::removal_requested, this,
            [this](QListWidgetItem* item) { confirm_remove_selected_entry(item); });
    results_layout->addWidget(selected_list);
    layout->addWidget(results_group);

    recommendations_group = new QGroupBox(t(QStringLiteral("start_zalecenia"), QStringLiteral("zalecenia")), panel);
    recommendations_group->setObjectName(QStringLiteral("recommendations_group"));
    auto* rec_layout = new QVBoxLayout(recommendations_group);
    rec_layout->setContentsMargins(0, 8, 0, 0);
    recommendations_group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    recommendations = new QTextEdit(recommendations_group);
    recommendations->setObjectName(QStringLiteral("recommendations_box"));
    recommendations->setAccessibleName(recommendations_group->title());
    // Tab moves on to the visit actions; a tab character serves nobody here.
    recommendations->setTabChangesFocus(true);
    rec_layout->addWidget(recommendations);
    layout->addWidget(recommendations_group);

    layout->addStretch();
    return panel;
}

QWidget* ekran_glowny::_build_right_panel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("right_panel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    right_logo = new QLabel(panel);
    right_logo->setPixmap(logo_pixmap(LOGO_WIDTH));
    right_logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(right_logo, 0, Qt::AlignHCenter);

    search_client_button =
        new QPushButton(t(QStringLiteral("start_wyszukaj_klienta"), QStringLiteral("szukaj klienta")), panel);
    save_button = new QPushButton(t(QStringLiteral("start_zapisz"), QStringLiteral("Save")), panel);
    add_client_button = new QPushButton(t(QStringLiteral("klienci_dodaj"), QStringLiteral("Dodaj klienta")), panel);
    clear_button = new QPushButton(t(QStringLiteral("start_wyczysc"), QStringLiteral("Clear")), panel);
    // This button gets a style sheet of its own, which takes precedence over the screen's sheet
    // where the two conflict.
    clear_button->setStyleSheet(CLEAR_BUTTON_STYLE);
    search_client_button->setObjectName(QStringLiteral("search_client_button"));
    save_button->setObjectName(QStringLiteral("save_button"));
    add_client_button->setObjectName(QStringLiteral("add_client_button"));
    clear_button->setObjectName(QStringLiteral("clear_button"));
    for (QPushButton* b : {search_client_button, save_button, add_client_button, clear_button}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(b);
    }
    connect(search_client_button, &QPushButton::clicked, this, &ekran_glowny::search_client);
    connect(save_button, &QPushButton::clicked, this, &ekran_glowny::save_visit);
    connect(add_client_button, &QPushButton::clicked, this, &ekran_glowny::add_client);
    // Clears at once, without a question. The lambda also drops the checked flag that clicked
    // carries.
    connect(clear_button, &QPushButton::clicked, this, [this] { clear_all(); });

    layout->addStretch();
    return panel;
}

// ---------------------------------------------------------------------------
// State operations and message boxes

void ekran_glowny::clear_all()
{
    current_client_id_.reset();
    current_client_name_.clear();
    // opened_visit_ may keep its old value: save_visit uses it only when its id equals that of the
    // visit being edited, and from here on there is none.
    current_visit_id_.reset();
    client_info_label->setText(client_label_head());
    selected_list->clear_entries();
    recommendations->clear();
    clear_active_field();
    // Sent last, when the widgets are already empty, so that a listener asking the screen for its
    // visit sees the cleared state rather than half of the old one.
    emit visit_changed();
}

// Sets client and visit id together, so the id of an earlier visit is not carried over to another
// client by accident. Findings and recommendations are left alone, which lets the client be chosen
// after the findings have been entered.
void ekran_glowny::set_current_client(qint64 client_id, const QString& first_name, const QString& last_name,
                                      std::optional<qint64> visit_id)
{
    current_client_id_ = client_id;
    current_client_name_ = first_name + QLatin1Char(' ') + last_name;
    current_visit_id_ = visit_id;
    client_info_label->setText(client_label_head() + QLatin1Char(' ') + current_client_name_);
    emit visit_changed();
}

void ekran_glowny::_show_info_message(const QString& title, const QString& text, QMessageBox::Icon icon)
{
    show_message_box(this, icon, title, text, QMessageBox::Ok, QMessageBox::NoButton,
                     fill_template(MESSAGE_BOX_STYLE_TEMPLATE, colors_));
}

// Asks a yes-or-no question that leans towards No: Enter and Escape both give it, and any answer
// other than Yes is returned as No, so callers need to test for Yes alone.
QMessageBox::StandardButton ekran_glowny::_show_confirm_message(const QString& title, const QString& text,
                                                                QMessageBox::Icon icon)
{
    MessageBoxContent box;
    box.icon = icon;
    box.title = title;
    box.text = text;
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    box.default_button = QMessageBox::No;
    box.escape_button = QMessageBox::No;
    box.style_sheet = fill_template(MESSAGE_BOX_STYLE_TEMPLATE, colors_);
    const QMessageBox::StandardButton answer = show_message_box(this, box);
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
    // An id of 0 counts as no client too; toLongLong() in search_client gives 0 when the value is
    // absent or not a number.
    if (!current_client_id_ || *current_client_id_ == 0) {
        warn(QStringLiteral("najpierw_wybierz_klienta"), QStringLiteral("najpierw wybierz klienta"));
        return;
    }
    // Recommendations alone do not make a visit; at least one finding is required.
    if (selected_entries().isEmpty()) {
        warn(QStringLiteral("nie_zapisano_wynikow_badania"), QStringLiteral("nie zapisano zadnych wynikow badania"));
        return;
    }

    // A copy, so that choosing "save as new" can drop the id for this write while
    // current_visit_id_ stays as it is if the write then fails.
    std::optional<qint64> target = current_visit_id_;
    // A visit opened for editing is written only if no other room saved it
    // since it was opened; when one did, the row is read to tell how.
    std::optional<VisitStamp> opened;
    // The stamp counts only for the visit it was read with. If visit 7 was opened earlier and
    // visit 9 is being edited now, opened stays empty and the write goes ahead without the
    // comparison.
    if (target && opened_visit_ && opened_visit_->first == *target)
        opened = opened_visit_->second;
    VisitWriteResult written = write_visit(db, *current_client_id_, selected_entries(), recommendations->toPlainText(),
                                           target, today_(), opened);
    if (written.outcome == VisitWrite::ChangedSince) {
        // Reading *target and *opened relies on write_visit answering ChangedSince only when it
        // was given both a visit and a stamp.
        const VisitSince since = visit_since_opened(db, *target, *opened);
        if (since == VisitSince::Failed)
            return;  // already reported by the database
        // Any other answer means there is no change to ask about, and the write below is repeated
        // without a question.
        if (since == VisitSince::Changed) {
            switch (_ask_changed_visit()) {
            case QMessageBox::Save:  // the later save wins
                break;
            case QMessageBox::SaveAll:  // both versions kept
                // With no target the next write adds a new row, and the version saved elsewhere
                // stays as it is.
                target.reset();
                break;
            default:
                return;
            }
        }
        // Repeated without the stamp, since the user has by now accepted the newer row or asked
        // for a new one; with the stamp the same write would be turned down again.
        written =
            write_visit(db, *current_client_id_, selected_entries(), recommendations->toPlainText(), target, today_());
    }
    switch (written.outcome) {
    case VisitWrite::Failed:
    case VisitWrite::ChangedSince:  // not asked for a second time
        // Already reported by the database; the visit stays on the screen.
        return;
    case VisitWrite::Missing:
        // The visit was deleted while it was open here. Its findings stay on
        // the screen and the edit ends, so the next Save stores a new visit.
        current_visit_id_.reset();
        // Losing the visit id changes what a draft should hold, so listeners are told before the
        // message box waits for the user.
        emit visit_changed();
        warn(QStringLiteral("wizyta_nie_znaleziona"), QStringLiteral("Nie znaleziono wizyty"));
        return;
    case VisitWrite::ClientMissing:
        // The client was erased elsewhere: no visit is stored for them, and
        // the findings stay on the screen for another client.
        warn(QStringLiteral("klient_nie_znaleziony"), QStringLiteral("Nie znaleziono klienta"));
        return;
    case VisitWrite::Inserted:
    case VisitWrite::Updated:
        break;
    }
    _show_info_message(t(QStringLiteral("ok"), QStringLiteral("ok")),
                       t(QStringLiteral("badanie_zapisano"), QStringLiteral("Wyniki badania zapisano.")),
                       QMessageBox::Information);
    // Reached only after an insert or update. Each failure above returns earlier and leaves the
    // findings on the screen for another try.
    clear_all();
}

// Returns Save to overwrite, SaveAll to store a new visit, or Cancel. SaveAll is just a standard
// button borrowed for the third choice and relabelled below. Cancel is both the default and the
// Escape answer, so a hasty key press overwrites nothing.
QMessageBox::StandardButton ekran_glowny::_ask_changed_visit()
{
    MessageBoxContent box;
    box.icon = QMessageBox::Warning;
    box.title = t(QStringLiteral("wizyta_zmieniona_tytul"), QStringLiteral("Wizyta zmieniona"));
    box.text = t(QStringLiteral("wizyta_zmieniona"),
                 QStringLiteral("Od chwili otwarcia tej wizyty ktoś zapisał ją na innym stanowisku. Zapisać ją "
                                "mimo to, zastępując tamte zmiany, czy zapisać ją jako nową wizytę?"));
    box.buttons = QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::Cancel;
    box.button_texts = {
        {QMessageBox::Save, t(QStringLiteral("zapisz_mimo_to"), QStringLiteral("Zapisz mimo to"))},
        {QMessageBox::SaveAll, t(QStringLiteral("zapisz_jako_nowa"), QStringLiteral("Zapisz jako nową wizytę"))},
        {QMessageBox::Cancel, t(QStringLiteral("cancel"), QStringLiteral("Anuluj"))},
    };
    box.default_button = QMessageBox::Cancel;
    box.escape_button = QMessageBox::Cancel;
    box.style_sheet = fill_template(MESSAGE_BOX_STYLE_TEMPLATE, colors_);
    return show_message_box(this, box);
}

// Makes all its checks before touching the screen, so a false return leaves the visit shown there
// unchanged. On success it replaces that visit without asking; a caller that wants a question has
// to put it first.
bool ekran_glowny::load_visit_for_edit(qint64 visit_id)
{
    const auto warn = [this](const QString& key, const QString& fallback) {
        _show_info_message(t(QStringLiteral("blad"), QString::fromUtf8("Błąd")), t(key, fallback),
                           QMessageBox::Warning);
    };
    // One read gives the visit, the row as it is now (to tell at the save
    // whether another room saved it since) and its client's names.
    const ReadResult<StoredVisit> visit = read_visit(db, visit_id);
    // Tested before the check for an empty result: a failed read has been reported already, while
    // a missing row still needs its own message.
    if (visit.is_failed())
        return false;  // already reported by the database
    if (!visit) {
        warn(QStringLiteral("wizyta_nie_znaleziona"), QStringLiteral("Nie znaleziono wizyty"));
        return false;
    }
    if (!visit->client) {
        warn(QStringLiteral("klient_nie_znaleziony"), QStringLiteral("Nie znaleziono klienta"));
        return false;
    }

    // This emits visit_changed while the old findings are still listed. DraftKeeper answers by
    // starting its timer, which cannot fire until control is back in the event loop, so the draft
    // is written with the new findings.
    set_current_client(visit->client->id, visit->client->imie, visit->client->nazwisko, visit_id);
    opened_visit_ = qMakePair(visit_id, visit->stamp);
    selected_list->clear_entries();
    for (const QString& finding : visit->findings)
        add_result_entry(finding);
    recommendations->setPlainText(visit->recommendations);
    // Text left in the manual input belongs to the previous work and must not end up in the opened
    // visit.
    clear_active_field();
    return true;
}

// ---------------------------------------------------------------------------
// Choosing and adding the client

void ekran_glowny::search_client()
{
    SearchClientDialog dialog(jl, db, setup_list, this);
    // Accepting the dialog with no client chosen is treated like cancelling it: the current client
    // stays.
    if (run_dialog_(dialog) != QDialog::Accepted || dialog.selected_client().isEmpty())
        return;
    const QVariantMap& client = dialog.selected_client();
    set_current_client(client.value(SearchClientDialog::ID_KEY).toLongLong(),
                       client.value(SearchClientDialog::IMIE_KEY).toString(),
                       client.value(SearchClientDialog::NAZWISKO_KEY).toString());
}

void ekran_glowny::add_client()
{
    QVariantMap payload;
    {
        // The inner block destroys the dialog before the checks and the database write, so
        // messages appear over the screen and not over a finished form. A refused name therefore
        // means opening the form again.
        AddClientDialog dialog(jl, setup_list, this);
        if (run_dialog_(dialog) != QDialog::Accepted)
            return;
        payload = dialog.get_payload();
    }
    const QString imie = payload.value(QStringLiteral("imie")).toString();
    const QString nazwisko = payload.value(QStringLiteral("nazwisko")).toString();
    // Both names need a count of at least two: "Al" passes, "A" does not.
    if (character_count(imie) < 2 || character_count(nazwisko) < 2) {
        _show_info_message(t(QStringLiteral("blad"), QString::fromUtf8("Błąd")),
                           t(QStringLiteral("klienci_blad_dodania"), QString::fromUtf8("Błąd dodawania klienta")),
                           QMessageBox::Warning);
        return;
    }
    Client client;
    client.imie = imie;
    client.nazwisko = nazwisko;
    client.adres = payload.value(QStringLiteral("adres")).toString();
    client.telefon = payload.value(QStringLiteral("telefon")).toString();
    client.email = payload.value(QStringLiteral("email")).toString();
    client.plec = payload.value(QStringLiteral("plec")).toInt();
    const ClientWriteResult written = write_client(db, client);
    // The new client becomes the current one only after the insert has succeeded, because the id
    // comes from the database.
    if (written.outcome != ClientWrite::Inserted)
        return;  // already reported by the database
    const qint64 client_id = written.client_id;
    set_current_client(client_id, imie, nazwisko);
}

// ---------------------------------------------------------------------------
// Manual input and findings

QStringList ekran_glowny::_manual_lines() const
{
    return manual_input->lines();
}

void ekran_glowny::_append_manual_line(const QString& text)
{
    // With the switch OFF the line is dropped silently. Entries returned from the findings list
    // pass through here as well, so a double click on one then does nothing.
    if (manual_field_active_)
        manual_input->append_line(text);
}

void ekran_glowny::remove_last_manual_line()
{
    if (manual_field_active_)
        manual_input->remove_last_line();
}

void ekran_glowny::clear_active_field()
{
    // Unlike adding or removing a line, clearing does not look at the switch: clear_all and
    // load_visit_for_edit need an empty field even when it is OFF.
    manual_input->clear();
    active_label->setText(
        t(QStringLiteral("start_pozycja"), QStringLiteral("Pozycja zostanie dodana do aktualnie wybranej grupy")));
}

void ekran_glowny::add_manual_result()
{
    if (!manual_field_active_)
        return;
    const QStringList lines = _manual_lines();
    // All lines become a single entry, and an empty input adds none. The input is not cleared
    // afterwards, so the same text can be changed a little and added again.
    if (!lines.isEmpty())
        add_result_entry(FindingsList::lines_to_entry(lines));
}

void ekran_glowny::add_result_entry(const QString& text)
{
    selected_list->add_entry(text);
}

void ekran_glowny::confirm_remove_selected_entry(QListWidgetItem* item)
{
    // row() gives -1 for an item that is not in the list, and then no question is asked.
    if (selected_list->row(item) < 0)
        return;
    const QMessageBox::StandardButton answer =
        _show_confirm_message(t(QStringLiteral("usun"), QStringLiteral("Usuń")),
                              t(QStringLiteral("usun_wynik"), QStringLiteral("Usunąć wynik?")), QMessageBox::Question);
    if (answer == QMessageBox::Yes)
        remove_selected_entry(item);
}

void ekran_glowny::remove_selected_entry(QListWidgetItem* item)
{
    selected_list->remove_entry(item);
}

void ekran_glowny::return_selected_entry_to_manual_input(QListWidgetItem* item)
{
    // Undoes lines_to_entry: the entry is split into its lines, which are added after those
    // already in the input. The entry itself stays in the findings list, so adding the edited text
    // gives a second entry beside it.
    for (const QString& part : FindingsList::entry_to_lines(selected_list->entry_of(item)))
        _append_manual_line(part);
}

void ekran_glowny::_resize_manual_input()
{
    manual_input->fit_height();
}

void ekran_glowny::update_active_field_switch(bool checked)
{
    // The flag is what add_manual_result and the line methods test. It is set before the widgets
    // are updated and does not depend on the manual input being there.
    manual_field_active_ = checked;
    active_field_switch->setText(checked ? QStringLiteral("ON") : QStringLiteral("OFF"));
    active_field_switch->setAccessibleDescription(active_field_switch->text());
    if (manual_input)  // not yet built during the first call
        manual_input->set_active(checked);
}

}  // namespace orvenna
