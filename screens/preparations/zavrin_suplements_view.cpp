/*
 * Keeps three things in step: one page of database rows, the form's fields and an optional record
 * id. Paging, searching, resizing, saving and deleting reload the list through _load_preparaty,
 * which counts the matches, settles the page index and fills the list. A click copies a list item
 * into the form and stores its id in current_preparat_id_; that id decides whether a save updates
 * or inserts, and whether a delete does anything. Reloading leaves the id and the form alone, so
 * an edit in progress survives a change of page or phrase.
 */
#include "screens/preparations/zavrin_suplements_view.h"
#include "ui/pager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/style.h"
#include "db/preparations.h"
#include "screens/preparations/preparation_form.h"
#include "screens/preparations/preparations_list_panel.h"
#include "screens/preparations/zavrin_suplements_style.h"
#include "ui/message_box_style.h"
#include "ui/message_boxes.h"
#include "ui/setup_header.h"

namespace orvenna {

namespace {

// Each list item carries its record's id and description under these roles, so a click fills the
// form without reading the database.
constexpr int ID_ROLE = Qt::UserRole;
constexpr int DESCRIPTION_ROLE = Qt::UserRole + 1;

// A row height to divide by while the list is empty.
constexpr int EMPTY_ROW_HEIGHT = 34;

}  // namespace

// The member order in the header matters: colors_ is computed from setup_list_, which has to be
// initialised first. The two calls at the end need the header, the pager, the list and the form to
// exist already.
ZavrinSuplementsView::ZavrinSuplementsView(const Translations& jezyk_list, const ConfigMap& setup_list, baza& db,
                                           QWidget* parent)
    : QWidget(parent), jl_(jezyk_list), setup_list_(setup_list), db_(db), colors_(theme_colors(setup_list_))
{
    setObjectName(QStringLiteral("zavrin_view"));
    // A plain QWidget subclass paints a style sheet's background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(fill_template(ZAVRIN_STYLE_TEMPLATE, colors_) + disabled_buttons_rule());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 12, 16, 16);
    root->setSpacing(12);

    const QString title = t(QStringLiteral("preparaty"), QStringLiteral("Preparaty"));
    header_ = new SetupHeader(title, QStringLiteral("#df00ff63"), QStringLiteral("#ff66ef"), this);
    header_->title_label()->setObjectName(QStringLiteral("zavrin_header_title"));
    _apply_header_gradient();
    root->addWidget(header_);

    auto* titles = new QHBoxLayout();
    titles->setSpacing(18);
    for (const auto& [key, fallback] :
         {std::pair{QStringLiteral("lista_preparatow"), QStringLiteral("Lista preparatów")},
          std::pair{QStringLiteral("obsluga_preparaty"), QStringLiteral("Dodaj/edytuj preparat")}}) {
        // Equal stretch here and in the columns below, with the same spacing of 18, keeps each
        // title above its column.
        auto* label = new QLabel(t(key, fallback), this);
        label->setObjectName(QStringLiteral("zavrin_section_title"));
        titles->addWidget(label, 1);
    }
    root->addLayout(titles);

    list_panel_ = new PreparationsListPanel(jl_, this);
    form_ = new PreparationForm(jl_, this);
    auto* columns = new QHBoxLayout();
    columns->setSpacing(18);
    columns->addWidget(list_panel_, 1);
    columns->addWidget(form_, 1);
    root->addLayout(columns, 1);

    preparaty_list_ = list_panel_->preparaty_list();
    search_input_ = list_panel_->search_input();
    pager_ = list_panel_->pager();
    name_input_ = form_->name_input();
    description_input_ = form_->description_input();

    connect(pager_, &Pager::previous_clicked, this, &ZavrinSuplementsView::_prev_page);
    connect(pager_, &Pager::next_clicked, this, &ZavrinSuplementsView::_next_page);
    // itemClicked comes from the mouse only, so the selection made in code by _select_current_item
    // does not load the form again.
    connect(preparaty_list_, &QListWidget::itemClicked, this, &ZavrinSuplementsView::_load_selected_to_form);
    connect(search_input_, &QLineEdit::textChanged, this, &ZavrinSuplementsView::_handle_search_changed);
    connect(list_panel_, &PreparationsListPanel::list_resized, this, &ZavrinSuplementsView::_recompute_page_size);
    connect(form_->clear_button(), &QPushButton::clicked, this, &ZavrinSuplementsView::_clear_form);
    connect(form_->delete_button(), &QPushButton::clicked, this, &ZavrinSuplementsView::_delete_preparat);
    connect(form_->save_button(), &QPushButton::clicked, this, &ZavrinSuplementsView::_save_preparat);

    _update_form_mode();
    _load_preparaty();
}

void ZavrinSuplementsView::refresh()
{
    _load_preparaty();
}

void ZavrinSuplementsView::_apply_header_gradient()
{
    // The chosen scheme's entry, else the one under "primary", else the defaults.
    const SchemeColors scheme = palette_selection(setup_list_);
    header_->update_colors(scheme.first, scheme.second);
}

int ZavrinSuplementsView::_visible_page_size() const
{
    if (!preparaty_list_)
        return page_size_;
    int row = preparaty_list_->sizeHintForRow(0);
    if (row <= 0)
        row = EMPTY_ROW_HEIGHT;
    // With a viewport of 500 px and rows of 34 px, (500 - 8) / 34 gives 14 rows. At 300 px the
    // division gives 8, which is raised to MIN_PAGE_SIZE, so a low list holds more rows than it
    // can show at once.
    const int available = qMax(preparaty_list_->viewport()->height() - 8, row);
    return qMax(MIN_PAGE_SIZE, available / row);
}

void ZavrinSuplementsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _recompute_page_size();
}

void ZavrinSuplementsView::_recompute_page_size()
{
    if (!preparaty_list_)
        return;
    const int size = _visible_page_size();
    // Most steps of a resize leave the number of rows as it was; returning here spares them a
    // count and a page query.
    if (size == page_size_)
        return;
    page_size_ = size;
    _load_preparaty();
}

void ZavrinSuplementsView::_load_preparaty()
{
    const QString phrase = search_input_->text().trimmed();
    // Measured before the list is cleared, because the row height is taken from the first item and
    // an empty list falls back to EMPTY_ROW_HEIGHT.
    page_size_ = _visible_page_size();
    preparaty_list_->clear();

    // A failed statement has been reported by the database; the list stays
    // empty and nothing else is read.
    const ReadResult<int> counted = count_preparations(db_, phrase);
    if (!counted)
        return;
    total_ = *counted;
    // Rounds up: 27 matches at 13 a page give (27 + 12) / 13 = 3 pages. No match still counts as
    // one page, which keeps page_ at 0.
    total_pages_ = qMax(1, (total_ + page_size_ - 1) / page_size_);
    // The index can fall off the end when rows are deleted or the page grows; the list then starts
    // again from the first page, not from the nearest one.
    if (page_ >= total_pages_)
        page_ = 0;

    // The offset is in rows: page_ 2 at 13 a page skips 26. A failed read counts as an empty page,
    // while the pager and the total in the title are still updated.
    const QList<Preparation> rows = read_preparations_page(db_, phrase, page_size_, page_ * page_size_).value_or({});
    for (const Preparation& p : rows) {
        auto* item = new QListWidgetItem(p.nazwa);
        item->setData(ID_ROLE, p.id);
        item->setData(DESCRIPTION_ROLE, p.opis.isNull() ? QStringLiteral("") : p.opis);
        preparaty_list_->addItem(item);
    }
    pager_->show_page(page_);
    header_->title_label()->setText(t(QStringLiteral("preparaty"), QStringLiteral("Preparaty"))
                                    + QStringLiteral(" (%1)").arg(total_));
}

void ZavrinSuplementsView::_update_form_mode()
{
    form_->set_edit_mode(current_preparat_id_.has_value());
}

// Looks through the loaded page only. If the held record is on another page or does not match the
// phrase, nothing is selected, yet the form stays in edit mode.
void ZavrinSuplementsView::_select_current_item()
{
    if (!current_preparat_id_)
        return;
    for (int i = 0; i < preparaty_list_->count(); ++i) {
        QListWidgetItem* item = preparaty_list_->item(i);
        if (item->data(ID_ROLE).toLongLong() == *current_preparat_id_) {
            preparaty_list_->setCurrentItem(item);
            return;
        }
    }
}

void ZavrinSuplementsView::_prev_page()
{
    if (total_pages_ <= 1)
        return;
    // Wraps round: from page 0 of 3, (0 - 1 + 3) % 3 is 2, the last page. Adding total_pages_
    // keeps the left side of % from being negative.
    page_ = (page_ - 1 + total_pages_) % total_pages_;
    _load_preparaty();
}

void ZavrinSuplementsView::_next_page()
{
    if (total_pages_ <= 1)
        return;
    page_ = (page_ + 1) % total_pages_;
    _load_preparaty();
}

void ZavrinSuplementsView::_load_selected_to_form(QListWidgetItem* item)
{
    if (!item)
        return;
    current_preparat_id_ = item->data(ID_ROLE).toLongLong();
    name_input_->setText(item->text());
    name_input_->setCursorPosition(0);  // a long name shows from its start
    description_input_->setPlainText(item->data(DESCRIPTION_ROLE).toString());
    form_->hide_notes();
    _update_form_mode();
}

void ZavrinSuplementsView::_handle_search_changed()
{
    page_ = 0;
    _load_preparaty();
}

void ZavrinSuplementsView::_clear_form()
{
    current_preparat_id_.reset();
    name_input_->clear();
    description_input_->clear();
    preparaty_list_->clearSelection();
    form_->hide_notes();
    _update_form_mode();
}

void ZavrinSuplementsView::_save_preparat()
{
    form_->hide_notes();
    // Trimmed first, so a name made of spaces is refused as empty.
    const QString nazwa = name_input_->text().trimmed();
    const QString opis = description_input_->toPlainText().trimmed();
    if (nazwa.isEmpty()) {
        form_->show_error();
        return;
    }

    // A refused statement has been reported and rolled back by the database:
    // no note, and the form keeps what was typed.
    if (current_preparat_id_) {
        if (!update_preparation(db_, *current_preparat_id_, nazwa, opis))
            return;
    } else {
        const std::optional<qint64> id = insert_preparation(db_, nazwa, opis);
        if (!id)
            return;
        // Holding the new id turns the form to edit mode: a second save updates this record
        // instead of inserting another.
        current_preparat_id_ = *id;
    }
    form_->show_success();
    // The reload replaces every item, so the selection has to be made after it.
    _load_preparaty();
    _select_current_item();
    _update_form_mode();
}

void ZavrinSuplementsView::_delete_preparat()
{
    if (!current_preparat_id_)
        return;
    const QMessageBox::StandardButton answer = show_message_box(
        this, QMessageBox::Question, t(QStringLiteral("usun_preparat"), QStringLiteral("usun preparat")),
        t(QStringLiteral("usun_preparat1"), QStringLiteral("Na pewno chcesz usunac preparat?")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, fill_template(MESSAGE_BOX_STYLE_TEMPLATE, colors_));
    if (answer != QMessageBox::Yes)
        return;
    if (!delete_preparation(db_, *current_preparat_id_))
        return;
    // Drops the deleted record's id before the reload, so that a later save inserts instead of
    // updating a row that is gone.
    _clear_form();
    _load_preparaty();
}

}  // namespace orvenna
