/*
 * Draws the clients screen and keeps it in step with the database. The constructor builds the
 * widgets, then loads a page. A change of the phrase or the page runs _load_clients(), which fills
 * the list, selects its first row and passes it to _show_client_details(); that sets
 * current_client_id_ and draws the details and the visit cards. Edit and course read the client
 * anew by that id, while the card signals carry a visit id to the preview, the deletion or the
 * on_edit_visit callback. The form on the right holds the typed values and the view writes them.
 */
#include "screens/clients/clients_view.h"
#include "ui/pager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/style.h"
#include "db/visit_record.h"
#include "screens/clients/client_form.h"
#include "screens/clients/course_dialog.h"
#include "screens/clients/clients_style.h"
#include "screens/clients/visit_cards.h"
#include "screens/clients/visit_preview_dialog.h"
#include "ui/message_box_style.h"
#include "ui/message_boxes.h"
#include "ui/setup_header.h"

namespace orvenna {

namespace {

// Starting colours for the header's constructor; _apply_header_gradient() replaces both before the
// header enters the layout.
const QString HEADER_FIRST = QStringLiteral("#df00ff63");
const QString HEADER_SECOND = QStringLiteral("#ff66ef");

// The left and centre builders cast panel->layout() to QVBoxLayout without a check, so the layout
// made here has to stay of that type.
QWidget* make_panel(QWidget* parent, const QString& object_name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(object_name);
    panel->setMinimumWidth(0);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return panel;
}

}  // namespace

// Members are initialised in the order the header declares them, so setup_list_ is ready when
// theme_colors() reads it for palette_. The on_edit_visit being moved is the parameter, which
// hides the member of the same name. _build_ui() has to run before _load_clients(), which writes
// to the pager, the list and the header.
ClientsView::ClientsView(const Translations& jezyk_list, const ConfigMap& setup_list, baza& db,
                         std::function<void(qint64)> on_edit_visit, QWidget* parent)
    : QWidget(parent)
    , on_edit_visit(std::move(on_edit_visit))
    , jl_(jezyk_list)
    , setup_list_(setup_list)
    , db_(db)
    , palette_(theme_colors(setup_list_))
{
    // Messages sent through this callback get the screen's own box style. The lambda keeps a bare
    // this, which holds because the view owns the helper; the preview and the course dialog borrow
    // the same one.
    report_actions_ = std::make_unique<VisitReportActions>(
        jl_, palette_, this,
        [this](const QString& title, const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
               QMessageBox::StandardButton default_button,
               const QString& details) { return _show_popup(title, text, icon, buttons, default_button, details); });
    _build_ui();
    _load_clients();
}

// Defined here because the header only forward-declares VisitReportActions, and unique_ptr needs
// the complete type to delete it.
ClientsView::~ClientsView() = default;

// Keys are plain ASCII, while the fallbacks hold Polish letters and so have to be read as UTF-8.
QString ClientsView::t(const char* key, const char* fallback) const
{
    return jl_.text(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

void ClientsView::_build_ui()
{
    setObjectName(QStringLiteral("clients_view"));
    // A QWidget subclass does not paint a style-sheet background by itself; without this attribute
    // the #clients_view background rule would not show.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        fill_template(CLIENTS_STYLE_TEMPLATE, palette_)
        + disabled_buttons_rule({QStringLiteral("clients_edit_button"), QStringLiteral("clients_export_button"),
                                 QStringLiteral("clients_erase_button"), QStringLiteral("visit_icon_button")}));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 12, 16, 16);
    root->setSpacing(12);

    header_ = new SetupHeader(t("klienci", "Klienci"), HEADER_FIRST, HEADER_SECOND, this);
    header_->title_label()->setObjectName(QStringLiteral("clients_header_title"));
    _apply_header_gradient();
    root->addWidget(header_);

    auto* titles = new QHBoxLayout();
    titles->setSpacing(18);
    // Equal stretch and the same spacing of 18 as the columns below keep each title over its own
    // panel.
    for (const auto& [key, fallback] :
         {std::pair{"lista_klienci", "Lista klientów"}, std::pair{"informacje_klienci", "Informacje klientów"},
          std::pair{"obsluga_klienci", "Obsługa klientów"}}) {
        auto* title = new QLabel(t(key, fallback), this);
        title->setObjectName(QStringLiteral("clients_section_title"));
        titles->addWidget(title, 1);
    }
    root->addLayout(titles);

    auto* columns = new QHBoxLayout();
    columns->setSpacing(18);
    columns->addWidget(_build_left_panel(), 1);
    columns->addWidget(_build_center_panel(), 1);
    columns->addWidget(_build_right_panel(), 1);
    root->addLayout(columns, 1);
}

void ClientsView::_apply_header_gradient()
{
    // The raw configured colours of the chosen scheme (else "primary", else
    // the defaults): the header makes them opaque itself.
    const SchemeColors scheme = palette_selection(setup_list_);
    header_->update_colors(scheme.first, scheme.second);
}

QWidget* ClientsView::_build_left_panel()
{
    QWidget* panel = make_panel(this, QStringLiteral("clients_left_panel"));
    auto* layout = static_cast<QVBoxLayout*>(panel->layout());

    pager_ = new Pager(jl_, panel);
    layout->addWidget(pager_);

    clients_list_ = new QListWidget(panel);
    clients_list_->setObjectName(QStringLiteral("clients_list"));
    clients_list_->setAccessibleName(t("lista_klienci", "Lista klientów"));
    layout->addWidget(clients_list_, 1);

    search_input_ = new QLineEdit(panel);
    search_input_->setObjectName(QStringLiteral("search_input"));
    search_input_->setPlaceholderText(t("klienci_szukaj_nazwiska", "Szukaj po nazwisku"));
    search_input_->setAccessibleName(search_input_->placeholderText());
    layout->addWidget(search_input_);

    connect(pager_, &Pager::previous_clicked, this, &ClientsView::_prev_page);
    connect(pager_, &Pager::next_clicked, this, &ClientsView::_next_page);
    // Only a click shows a client; moving the selection with the keys does not.
    connect(clients_list_, &QListWidget::itemClicked, this, &ClientsView::_show_client_details);
    // The signal's text is not taken, because _load_clients() reads the phrase itself, trimmed.
    connect(search_input_, &QLineEdit::textChanged, this, [this] { _load_clients(); });
    return panel;
}

QWidget* ClientsView::_build_center_panel()
{
    QWidget* panel = make_panel(this, QStringLiteral("clients_center_panel"));
    auto* layout = static_cast<QVBoxLayout*>(panel->layout());

    // The client's own record actions stand before the edit button, in its style.
    auto* actions = new QHBoxLayout();
    actions->setSpacing(8);
    actions->addStretch();
    // The object name is more than a label: it picks the smaller button rule in
    // CLIENTS_STYLE_TEMPLATE and the disabled rule added in _build_ui().
    const auto action_button = [panel, actions](const QString& text, const QString& object_name) {
        auto* button = new QPushButton(text, panel);
        button->setObjectName(object_name);
        button->setAccessibleName(text);
        actions->addWidget(button);
        return button;
    };
    export_button_ = action_button(t("klienci_eksport", "Eksport danych"), QStringLiteral("clients_export_button"));
    erase_button_ = action_button(t("klienci_usun", "Usuń klienta"), QStringLiteral("clients_erase_button"));
    edit_button_ = action_button(t("edit", "edit"), QStringLiteral("clients_edit_button"));
    layout->addLayout(actions);
    connect(edit_button_, &QPushButton::clicked, this, &ClientsView::_copy_current_client_to_form);
    connect(export_button_, &QPushButton::clicked, this, &ClientsView::_export_client);
    connect(erase_button_, &QPushButton::clicked, this, &ClientsView::_erase_client);

    client_info_ = new QTextEdit(panel);
    client_info_->setObjectName(QStringLiteral("clients_info_box"));
    client_info_->setReadOnly(true);
    client_info_->setFixedHeight(145);
    client_info_->setAccessibleName(t("informacje_klienci", "Informacje klientów"));
    layout->addWidget(client_info_);

    auto* visits_title = new QLabel(t("klienci_wizyty", "Wizyty"), panel);
    visits_title->setObjectName(QStringLiteral("clients_section_title"));
    auto* visits_row = new QHBoxLayout();
    visits_row->addWidget(visits_title, 1);
    course_button_ = make_course_button(jl_, palette_, panel);
    visits_row->addWidget(course_button_);
    layout->addLayout(visits_row);
    connect(course_button_, &QPushButton::clicked, this, &ClientsView::_show_course);

    visits_scroll_ = new QScrollArea(panel);
    visits_scroll_->setObjectName(QStringLiteral("visits_scroll"));
    visits_scroll_->setAccessibleName(visits_title->text());
    visits_scroll_->setWidgetResizable(true);
    visits_scroll_->setFrameShape(QFrame::NoFrame);
    visits_scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    // Made without a parent because the scroll area takes ownership in setWidget().
    visits_widget_ = new VisitCards(jl_, palette_.value(QStringLiteral("second")));
    visits_scroll_->setWidget(visits_widget_);
    visits_widget_->follow_scroll(visits_scroll_);
    // setWidget turns the background fill on; the area stays see-through.
    visits_widget_->setAutoFillBackground(false);
    visits_scroll_->viewport()->setAutoFillBackground(false);
    layout->addWidget(visits_scroll_, 1);
    connect(visits_widget_, &VisitCards::edit_requested, this, &ClientsView::_edit_visit);
    connect(visits_widget_, &VisitCards::preview_requested, this, &ClientsView::_print_visit);
    connect(visits_widget_, &VisitCards::delete_requested, this, &ClientsView::_delete_visit);
    return panel;
}

// The form is itself the right column. It only lends its two buttons; checking the outcome and
// writing to the database happen in the view's slots.
QWidget* ClientsView::_build_right_panel()
{
    form_ = new ClientForm(jl_, palette_, this);
    connect(form_->add_button(), &QPushButton::clicked, this, &ClientsView::_add_client);
    connect(form_->save_button(), &QPushButton::clicked, this, &ClientsView::_save_client_changes);
    return form_;
}

QString ClientsView::phrase() const
{
    return search_input_->text().trimmed();
}

// Lists the wanted page again and always puts the selection back on its first row, so a caller
// that wants another client shown has to select it afterwards, as show_client_after_reload() does.
void ClientsView::_load_clients()
{
    const ClientFilter filter = client_search_filter(phrase());
    clients_list_->clear();
    const ClientList listed = client_list(db_, filter, page_, page_size_);
    total_clients_ = listed.matching;
    // Rounds up, with at least one page: 0 clients give 9 / 10 = 0, raised to 1; 10 give 19 / 10 =
    // 1; 11 give 20 / 10 = 2.
    total_pages_ = std::max(1, (total_clients_ + page_size_ - 1) / page_size_);
    // The page that was really listed replaces the one asked for, so that page_ matches the names
    // on screen.
    page_ = listed.page;
    for (const ClientName& client : listed.names) {
        auto* item = new QListWidgetItem(client.nazwisko + QLatin1Char(' ') + client.imie, clients_list_);
        // The id travels with the row, since two clients may share a name; clicks and reloads find
        // the client by it.
        item->setData(Qt::UserRole, client.id);
    }
    pager_->show_page(page_);
    header_->title_label()->setText(t("klienci", "Klienci") + QStringLiteral(" (") + QString::number(total_clients_)
                                    + QLatin1Char(')'));
    if (clients_list_->count() > 0) {
        clients_list_->setCurrentRow(0);
        // setCurrentRow() does not emit itemClicked, so the details have to be drawn by an
        // explicit call.
        _show_client_details(clients_list_->item(0));
    } else {
        current_client_id_.reset();
        show_details_empty();
    }
}

// Leaves current_client_id_ alone: _load_clients() resets it for an empty list, while after a
// failed read it still names the chosen client.
void ClientsView::show_details_empty()
{
    client_info_->clear();
    visits_widget_->_render_visits({});
    course_button_->setEnabled(false);
}

void ClientsView::_show_client_details(QListWidgetItem* item)
{
    if (!item)
        return;
    current_client_id_ = item->data(Qt::UserRole).toLongLong();
    // A failed read has been reported; the details show the empty state.
    const ReadResult<ClientDetails> details = read_client_details(db_, *current_client_id_);
    if (!details) {
        show_details_empty();
        return;
    }
    // Set as plain text, so that angle brackets in a stored name or address appear as typed
    // instead of being read as markup.
    client_info_->setPlainText(details_lines(details->client).join(QLatin1Char('\n')));
    visits_widget_->_render_visits(details->visits);
    course_button_->setEnabled(!details->visits.isEmpty());
}

// Also supplies the client's lines for the RTF export, so a change here alters that document too.
// An empty field still gets its label.
QStringList ClientsView::details_lines(const Client& client) const
{
    return {
        client.imie + QLatin1Char(' ') + client.nazwisko,
        t("klienci_email", "Email") + QStringLiteral(": ") + client.email,
        t("klienci_telefon", "Telefon") + QStringLiteral(": ") + client.telefon,
        t("klienci_dob", "Data urodzenia") + QStringLiteral(": ") + client.data_urodzenia,
        t("klienci_adres", "Adres") + QStringLiteral(": ") + client.adres,
    };
}

void ClientsView::show_client_after_reload(qint64 client_id)
{
    _load_clients();
    for (int i = 0; i < clients_list_->count(); ++i) {
        QListWidgetItem* item = clients_list_->item(i);
        if (item->data(Qt::UserRole).toLongLong() == client_id) {
            clients_list_->setCurrentRow(i);
            _show_client_details(item);
            return;
        }
    }
}

// Reads the client from the database instead of reusing the drawn details, so the form starts from
// the current record. If the read gives no client, the form stays untouched.
void ClientsView::_copy_current_client_to_form()
{
    if (!current_client_id_)
        return;
    if (const ReadResult<Client> client = read_client(db_, *current_client_id_)) {
        form_->fill_from(*client);
        // Kept as read, so that "Zapisz zmiany" can tell whether another room
        // changed the client since.
        form_->set_copied(*client);
    }
}

void ClientsView::_prev_page()
{
    if (total_pages_ <= 1)
        return;
    // Pages count from 0 and wrap around. Adding total_pages_ keeps the left side of % from going
    // negative: with 3 pages, page 0 gives (0 - 1 + 3) % 3 = 2. _next_page() goes from 2 back to
    // 0.
    page_ = (page_ - 1 + total_pages_) % total_pages_;
    _load_clients();
}

void ClientsView::_next_page()
{
    if (total_pages_ <= 1)
        return;
    page_ = (page_ + 1) % total_pages_;
    _load_clients();
}

// An add always writes a new client, even while a copied one is in the form. The notes are hidden
// first so that an earlier result is not taken for this one.
void ClientsView::_add_client()
{
    form_->hide_notes();
    const std::optional<Client> client = form_->client_from_fields();
    if (!client) {
        form_->show_error();
        return;
    }
    // A refused insert has been reported by the database object and rolled
    // back; the form keeps what was typed.
    if (write_client(db_, *client).outcome != ClientWrite::Inserted) {
        form_->show_error();
        return;
    }
    // Clearing hides both notes, so it has to come before show_ok().
    form_->_clear_form();
    form_->show_ok();
    _load_clients();
}

QMessageBox::StandardButton ClientsView::_show_popup(const QString& title, const QString& text, QMessageBox::Icon icon,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton default_button, const QString& details)
{
    return show_message_box(this, icon, title, text, buttons, default_button,
                            fill_template(MESSAGE_BOX_STYLE_TEMPLATE, palette_), details);
}

void ClientsView::_edit_visit(qint64 visit_id)
{
    // Calling an empty std::function would throw, so a view built without a callback ignores the
    // request.
    if (on_edit_visit)
        on_edit_visit(visit_id);
}

void ClientsView::_print_visit(qint64 visit_id)
{
    _show_visit_preview(visit_id);
}

void ClientsView::_delete_visit(qint64 visit_id)
{
    // No is the default button, and any answer but Yes leaves the visit stored.
    const QMessageBox::StandardButton answer =
        _show_popup(t("klienci_wizyty", "Wizyty"), t("usun_wizyte", "Usunac wizyte?"), QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // A refused delete has been reported by the database object; the cards
    // are drawn again from what is stored either way.
    delete_visit(db_, visit_id);
    if (QListWidgetItem* item = clients_list_->currentItem())
        _show_client_details(item);
}

void ClientsView::_show_visit_preview(qint64 visit_id)
{
    // The read has three outcomes: failed, which ends silently here, read but not found, which
    // gets a message, and found, which opens the preview.
    const ReadResult<VisitReportRow> row = read_visit_report(db_, visit_id);
    if (row.is_failed())
        return;  // already reported by the database
    if (!row) {
        _show_popup(t("klienci_wizyty", "Wizyty"), t("wizyta_nie_znaleziona", "Nie znaleziono wizyty"),
                    QMessageBox::Warning);
        return;
    }
    const QStringList findings = _parse_visit_results(row->wynik);
    VisitPreviewDialog dialog(jl_, palette_, *row, findings, *report_actions_, this);
    dialog.exec();
}

void ClientsView::_show_course()
{
    if (!current_client_id_)
        return;
    const ReadResult<Client> client = read_client(db_, *current_client_id_);
    if (!client)
        return;
    // The dialog is built before its visits are counted, because it supplies the count; it is
    // shown only when there is at least one.
    CourseDialog dialog(jl_, palette_, db_, client->id, client->imie + QLatin1Char(' ') + client->nazwisko,
                        *report_actions_, this);
    if (dialog.total_visits() == 0) {
        // Deleted elsewhere since the details were drawn.
        _show_popup(t("klienci_wizyty", "Wizyty"), t("wizyta_nie_znaleziona", "Nie znaleziono wizyty"),
                    QMessageBox::Warning);
        if (QListWidgetItem* item = clients_list_->currentItem())
            _show_client_details(item);
        return;
    }
    dialog.exec();
}

}  // namespace orvenna
