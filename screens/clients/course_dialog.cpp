/*
 * Shows one client's findings as a grid over a window of at most WINDOW_SIZE visits, with buttons
 * to page, save and print. The constructor builds the widgets and then calls load, which reads a
 * window from the database, hands its grid to the model and refreshes the labels and paging
 * buttons. The paging buttons only work out a new skip and call load again. summary_, skip_ and
 * the model's grid are the shared state: the RTF and HTML documents are made from what load last
 * put there.
 */
#include "screens/clients/course_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/images.h"
#include "core/style.h"
#include "db/visit_history.h"
#include "screens/clients/course_model.h"
#include "screens/clients/visit_preview_dialog.h"

namespace orvenna {

namespace {

// Beside the preview's own rules: the page without a scroll area, its lines,
// and the grid.
const QString COURSE_STYLE =
    QStringLiteral("QWidget#course_page { background: #ffffff; border: 1px solid #c6c6c6; border-radius: 4px; }"
                   "QLabel#course_header { font-size: 24px; font-weight: 700; color: #333333; }"
                   "QLabel#course_client { font-size: 18px; font-weight: 600; color: #333333; }"
                   "QLabel#course_summary, QLabel#course_window { font-size: 14px; color: #333333; }"
                   "QTableView#course_table { background: #ffffff; color: #333333; border: 1px solid $border;"
                   " gridline-color: $item_border; selection-background-color: $soft; selection-color: #333333; }"
                   "QTableView#course_table:focus { border: 1px solid $second; }"
                   "QTableView#course_table QHeaderView { background: #ffffff; }"
                   "QTableView#course_table QTableCornerButton::section { background: #ffffff; border: none; }"
                   "QHeaderView::section { background: $soft; color: #333333; border: none;"
                   " border-right: 1px solid $item_border; border-bottom: 1px solid $item_border; padding: 4px 6px; }");

// Pixels. The headers use fixed sections, so the user cannot drag them to another size.
constexpr int DATE_COLUMN_WIDTH = 96;
constexpr int CHANGE_COLUMN_WIDTH = 110;
constexpr int ROW_HEIGHT = 28;

// The object name is what the style rules select by, so it must agree with them. Auto-default is
// off because a dialog otherwise lets Enter press such a button while the focus is elsewhere.
QPushButton* dialog_button(const QString& text, const char* object_name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(object_name));
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    return button;
}

// Plain text keeps a client's name or a translation that holds characters such as < from being
// read as markup.
QLabel* page_label(const QString& text, const char* object_name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(object_name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// The style sits on the button itself, so its look does not depend on the style sheet of the
// screen that takes it. The name in the rules must stay the same as the name given to the button.
QPushButton* make_course_button(const Translations& jl, const Palette& palette, QWidget* parent)
{
    auto* button = dialog_button(jl.text(QStringLiteral("klienci_przebieg"), QStringLiteral("Przebieg")),
                                 "clients_course_button", parent);
    // The look of the details' small edit button.
    button->setStyleSheet(fill_template(
        QStringLiteral("QPushButton#clients_course_button { padding: 4px 10px; border: 1px solid $border;"
                       " border-radius: 6px; background: $soft; color: #333333; font-size: 12px; }"
                       "QPushButton#clients_course_button:hover { border: 1px solid $second; background: $soft_hover; }"
                       "QPushButton#clients_course_button:disabled { background: #f2f2f2; color: #9a9a9a;"
                       " border: 1px solid #dddddd; }"),
        palette));
    button->setEnabled(false);
    return button;
}

// `db` and `actions` are kept by reference, here and in the click handlers, so both must outlive
// the dialog. `screen` must not be null, as its top-level window gives the size.
CourseDialog::CourseDialog(const Translations& jl, const Palette& palette, baza& db, qint64 client_id,
                           const QString& client, const VisitReportActions& actions, QWidget* screen)
    : QDialog(screen)
    , db_(db)
    , client_id_(client_id)
    , texts_(CourseTexts::from(jl))
    , mark_color_(palette.value(QStringLiteral("second")))
{
    // Set once: load replaces only the total and the dates, so the client's name stays through
    // paging.
    summary_.client = client;
    // %1 is the first visit shown, %2 the last and %3 the total; a translation has to keep all
    // three, since load fills them in that order.
    window_format_ = jl.text(QStringLiteral("przebieg_okno"), QStringLiteral("Wizyty %1\u2013%2 z %3"));
    setObjectName(QStringLiteral("course_dialog"));
    setWindowTitle(texts_.title + QStringLiteral(": ") + client);
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setSizeGripEnabled(false);
    // Where two rules are equally specific the later one wins, so the course rules can override
    // those of the preview.
    setStyleSheet(visit_preview_style(palette) + fill_template(COURSE_STYLE, palette) + disabled_buttons_rule());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(18, 18, 18, 18);
    root->setSpacing(12);

    auto* toolbar = new QHBoxLayout();
    toolbar->addStretch();
    auto* download =
        dialog_button(jl.text(QStringLiteral("download"), QStringLiteral("download")), "course_download", this);
    auto* print = dialog_button(jl.text(QStringLiteral("print"), QStringLiteral("print")), "course_print", this);
    toolbar->addWidget(download);
    toolbar->addWidget(print);
    root->addLayout(toolbar);
    // Both documents hold the window on show, as the grid does.
    connect(download, &QPushButton::clicked, this,
            [this, &actions] { actions.download_rtf_document(default_course_file_name(summary_), rtf()); });
    connect(print, &QPushButton::clicked, this, [this, &actions] { actions.print_html_document(html()); });

    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("course_page"));
    // A plain QWidget may not draw the border and rounded corners of its style rule without this
    // attribute.
    page->setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(10);
    layout->addWidget(page_label(texts_.title, "course_header", page));
    layout->addWidget(page_label(client, "course_client", page));
    summary_label_ = page_label(QString(), "course_summary", page);
    layout->addWidget(summary_label_);

    auto* paging = new QHBoxLayout();
    earlier_ =
        dialog_button(jl.text(QStringLiteral("przebieg_wczesniej"), QStringLiteral("\u00ab Wcześniejsze wizyty")),
                      "course_earlier", page);
    window_label_ = page_label(QString(), "course_window", page);
    later_ = dialog_button(jl.text(QStringLiteral("przebieg_pozniej"), QStringLiteral("Późniejsze wizyty \u00bb")),
                           "course_later", page);
    paging->addWidget(earlier_);
    paging->addWidget(window_label_, 1);
    paging->addWidget(later_);
    layout->addLayout(paging);
    // Back by a whole window, the oldest window always full.
    connect(earlier_, &QPushButton::clicked, this,
            [this] { load(qMin(skip_ + WINDOW_SIZE, qMax(0, summary_.total - WINDOW_SIZE))); });
    // With 30 visits, paging back gives the skips 0, 12 and 18, the last capped at 30 - 12. Paging
    // forward from 18 gives 6 and then 0, so the windows need not be the ones seen on the way
    // back.
    connect(later_, &QPushButton::clicked, this, [this] { load(qMax(0, skip_ - WINDOW_SIZE)); });

    // The view does not take ownership of its model, so the dialog is made the parent.
    model_ = new CourseModel(texts_, this);
    table_ = new QTableView(page);
    table_->setObjectName(QStringLiteral("course_table"));
    table_->setAccessibleName(texts_.title);
    table_->setModel(model_);
    // The delegate is not owned by the view either, hence the table as its parent. The colour
    // stays a string in mark_color_ because both documents take it in that form.
    table_->setItemDelegate(new CourseMarkDelegate(QColor(mark_color_), table_));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid for the buttons; the arrow keys, Home, End and the
    // page keys move through the cells.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideRight);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setDefaultSectionSize(DATE_COLUMN_WIDTH);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    table_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(table_, 1);
    root->addWidget(page, 1);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    auto* close = dialog_button(jl.text(QStringLiteral("zamknij"), QStringLiteral("Zamknij")), "course_close", this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close);
    root->addLayout(bottom);

    // The size must be fixed before the steps below, which take the background's and the row
    // header's measures from it. Fractions are cut: a 1366 x 768 window gives 1229 x 691.
    const QWidget* window = screen->window();
    setFixedSize(int(window->width() * 0.9), int(window->height() * 0.9));
    // The preview's faded photograph, with the fade already in its pixels so
    // that no opacity effect repaints it offscreen.
    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("course_background"));
    background->setPixmap(QPixmap::fromImage(faded_background_overlay(size(), BACKGROUND_OPACITY)));
    // The label is in no layout; placing it once is enough because the dialog cannot be resized.
    // It was created last and would cover the page if it were not lowered.
    background->setGeometry(rect());
    background->lower();
    // A long finding is cut in its header (the tooltip and the cells' texts
    // hold it whole) so that the visits keep their room.
    table_->verticalHeader()->setMaximumWidth(width() * 2 / 5);

    // Comes after all the widgets are made, because load writes to the labels, the buttons and the
    // table without checking them.
    load(0);
    table_->setFocus();
}

// Leaves out the `skip` newest visits and shows the window before them. The caller keeps `skip` in
// range, as both paging handlers do. The total is read anew each time, so the labels and buttons
// follow visits added or erased meanwhile.
void CourseDialog::load(int skip)
{
    // A failed read has been reported; the grid shows no visits.
    const VisitWindow window = read_visit_window(db_, client_id_, skip, WINDOW_SIZE).value_or({});
    skip_ = skip;
    summary_.total = window.total;
    summary_.first_date = window.first_date;
    summary_.last_date = window.last_date;
    model_->set_grid(build_course_grid(window.visits));
    // The change column's index is the number of visits on show, so its width is set again after
    // each new grid.
    table_->horizontalHeader()->resizeSection(model_->change_column(), CHANGE_COLUMN_WIDTH);

    const int shown = int(window.visits.size());
    summary_label_->setText(course_summary_line(summary_, texts_));
    // Visits counted from the oldest: the window shows the newest but `skip`.
    const int last = summary_.total - skip_;
    // With 30 visits, 12 skipped and 12 shown, `last` is 18 and the text gives 7 to 18 of 30.
    // After a failed read the range would come out as 1 to 0, so the label is left empty.
    window_label_->setText(shown == 0 ? QString() : window_format_.arg(last - shown + 1).arg(last).arg(summary_.total));
    window_label_->setAccessibleName(window_label_->text());
    // Older visits remain while skipped and shown together fall short of the total: 12 + 12 < 30
    // allows another step, 18 + 12 does not. After a failed read the total is 0, which disables
    // this button, while a skip above 0 still leaves the way to newer visits.
    earlier_->setEnabled(skip_ + shown < summary_.total);
    later_->setEnabled(skip_ > 0);
    // The model's reset dropped the current cell, so one is chosen again: the first finding in the
    // last visit column. Visits without findings give no rows and so no cell to choose.
    if (model_->rowCount() > 0 && shown > 0)
        table_->setCurrentIndex(model_->index(0, shown - 1));
}

// Takes the grid held by the model without a new read, so a visit changed since the last load is
// not in the document.
QString CourseDialog::rtf() const
{
    return _course_rtf(model_->grid(), summary_, texts_, mark_color_);
}

QString CourseDialog::html() const
{
    return _course_html(model_->grid(), summary_, texts_, mark_color_);
}

}  // namespace orvenna
