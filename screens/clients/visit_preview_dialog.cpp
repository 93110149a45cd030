/*
 * Shows one visit's report in a modal dialog and sends the same report to a printer or to a
 * document on disk. The dialog lays the report out from labels, while its two buttons hand the row
 * and findings to VisitReportActions, which renders them anew, as HTML for printing and as RTF for
 * saving. Both paths ask the user first, end silently on cancel and report a failure through the
 * host's popup. The print and save methods below them take finished text, so they serve other
 * documents too. A process-wide answerer can take the place of the print dialog.
 */
#include "screens/clients/visit_preview_dialog.h"

#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/images.h"
#include "ui/file_dialogs.h"

namespace orvenna {

namespace {

// The # selectors match the object names given in add_page, so a widget renamed there loses its
// look without any error. Only the button colours come from the palette; the page stays dark on
// white whatever the scheme.
const QString PREVIEW_STYLE = QStringLiteral(
    "QDialog { background: #ffffff; color: #333333; }"
    "QLabel { color: #333333; background: transparent; }"
    "QScrollArea { border: none; background: #ffffff; }"
    "QScrollArea QWidget { background: #ffffff; }"
    "QWidget#visit_preview_page { background: #ffffff; border: 1px solid #c6c6c6; border-radius: 4px; }"
    "QLabel#visit_preview_header { font-size: 24px; font-weight: 700; color: #333333; }"
    "QLabel#visit_preview_client { font-size: 18px; font-weight: 600; color: #333333; }"
    "QLabel#visit_preview_date { font-size: 14px; color: #333333; }"
    "QLabel#visit_preview_section { font-size: 16px; font-weight: 700; color: #333333; margin-top: 8px; }"
    "QLabel#visit_preview_text { font-size: 13px; line-height: 1.35; color: #333333; }"
    "QPushButton { color: $button_text; background: $second; border: 1px solid $second; border-radius: 6px;"
    " padding: 6px 18px; min-width: 90px; }"
    "QPushButton:hover { background: $soft_hover; color: #333333; }");

// Matters only where Qt draws the print dialog itself; a native dialog ignores style sheets.
const QString PRINT_DIALOG_STYLE =
    QStringLiteral("QPrintDialog { background: #d3d3d3; color: #333333; }"
                   "QPrintDialog QLabel { color: #333333; }"
                   "QPrintDialog QPushButton { color: $button_text; background: $second; border: 1px solid $second;"
                   " border-radius: 6px; padding: 4px 12px; min-width: 72px; }"
                   "QPrintDialog QPushButton:hover { background: $soft_hover; color: #333333; }");

// One answerer shared by all VisitReportActions objects. It is handed out by reference so that the
// setter can replace it, and starts as an empty function, which tests as false and so leads to the
// real dialog.
VisitReportActions::PrintDialogAnswerer& print_answerer()
{
    static VisitReportActions::PrintDialogAnswerer instance;
    return instance;
}

// Push buttons in a dialog are auto-default unless told otherwise, and Enter could then start a
// download or a print. Switching that off on each button leaves the preview without a default
// button.
QPushButton* named_button(const QString& text, const QString& object_name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(object_name);
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

QString visit_preview_style(const Palette& palette)
{
    return fill_template(PREVIEW_STYLE, palette);
}

// Passing an empty function brings the real print dialog back. The answerer outlives the object or
// test that set it, so it has to be reset explicitly.
void VisitReportActions::set_print_dialog_answerer(PrintDialogAnswerer answerer)
{
    print_answerer() = std::move(answerer);
}

void VisitReportActions::_print_visit_preview_document(const VisitReportRow& row, const QStringList& findings) const
{
    print_html_document(_visit_preview_html(row, findings, VisitReportTexts::from(jl_)));
}

void VisitReportActions::print_html_document(const QString& html) const
{
    // Created before the question is asked, because the dialog or the answerer writes the chosen
    // printer, page range and other settings into this very object, which then does the printing.
    QPrinter printer(QPrinter::HighResolution);
    bool accepted = false;
    if (print_answerer()) {
        accepted = print_answerer()(printer);
    } else {
        QPrintDialog dialog(&printer, screen_);
        dialog.setStyleSheet(fill_template(PRINT_DIALOG_STYLE, palette_));
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return;
    // No page size is set on the document, so print() breaks it into pages to fit the printer's
    // own page.
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
    // QTextDocument::print returns nothing, so the printer's state is the only sign of failure
    // here. The details name the output file when printing to a file, otherwise the printer.
    if (printer.printerState() == QPrinter::Error) {
        const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        popup_(jl_.text(QStringLiteral("print"), QStringLiteral("print")),
               jl_.text(QStringLiteral("drukowanie_blad"), QStringLiteral("Nie udało się wydrukować dokumentu.")),
               QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, QStringLiteral("Printer error: ") + target);
    }
}

void VisitReportActions::_download_visit_preview_document(const VisitReportRow& row, const QStringList& findings) const
{
    download_rtf_document(default_report_file_name(row),
                          _visit_preview_rtf(row, findings, VisitReportTexts::from(jl_)));
}

void VisitReportActions::download_rtf_document(const QString& default_name, const QString& rtf) const
{
    const QString title = jl_.text(QStringLiteral("zapisz_dokument"), QStringLiteral("Zapisz dokument"));
    const QString chosen = get_save_file_name(screen_, title, default_name, QStringLiteral("Word document (*.doc)"));
    // An empty name means the save dialog was cancelled.
    if (chosen.isEmpty())
        return;
    const QString path = with_doc_suffix(chosen);
    // The dialog asked about the name chosen in it only; a name that gained
    // ".doc" afterwards may name another file that exists.
    if (path != chosen && QFileInfo::exists(path)) {
        // For example, "anna" chosen in the dialog becomes "anna.doc" here. If that file exists,
        // the user is asked about it by its bare file name, without the folder.
        const QString question =
            jl_.text(QStringLiteral("dokument_zastapic"), QStringLiteral("Plik już istnieje. Zastąpić go?"))
            + QLatin1Char('\n') + QFileInfo(path).fileName();
        // Only an explicit Yes goes on to overwrite. No is the default button, and any other
        // answer ends the whole save without reopening the file dialog.
        if (popup_(title, question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                   QString())
            != QMessageBox::Yes)
            return;
    }
    // Read only after a failed save, to put the file and the reason into the popup's details.
    FileError error;
    if (!save_rtf_document(path, rtf, &error)) {
        popup_(
            title, jl_.text(QStringLiteral("dokument_blad_zapisu"), QStringLiteral("Nie udało się zapisać dokumentu.")),
            QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, error.file + QStringLiteral(": ") + error.reason);
        return;
    }
    popup_(title, jl_.text(QStringLiteral("dokument_zapisany"), QStringLiteral("Dokument zapisany")),
           QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, QString());
}

// The row and findings are copied into the button handlers, but actions is held by reference and
// must outlive the dialog. The screen must not be null, since its top-level window gives the size.
VisitPreviewDialog::VisitPreviewDialog(const Translations& jl, const Palette& palette, const VisitReportRow& row,
                                       const QStringList& findings, const VisitReportActions& actions, QWidget* screen)
    : QDialog(screen)
{
    const VisitReportTexts texts = VisitReportTexts::from(jl);
    setObjectName(QStringLiteral("visit_preview_dialog"));
    setWindowTitle(texts.title);
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setSizeGripEnabled(false);
    setStyleSheet(visit_preview_style(palette));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(18, 18, 18, 18);
    root->setSpacing(12);

    // The background is left out of the layout, so that it can lie under all the other widgets;
    // its geometry is therefore set by hand at the end. It takes ownership of the fade effect.
    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("visit_preview_background"));
    background->setScaledContents(true);
    background->setPixmap(QPixmap::fromImage(faded_background_image()));
    auto* fade = new QGraphicsOpacityEffect(background);
    fade->setOpacity(0.2);
    background->setGraphicsEffect(fade);
    background->lower();

    auto* toolbar = new QHBoxLayout();
    toolbar->addStretch();
    auto* download = named_button(jl.text(QStringLiteral("download"), QStringLiteral("download")),
                                  QStringLiteral("visit_preview_download"), this);
    auto* print = named_button(jl.text(QStringLiteral("print"), QStringLiteral("print")),
                               QStringLiteral("visit_preview_print"), this);
    toolbar->addWidget(download);
    toolbar->addWidget(print);
    root->addLayout(toolbar);
    // The row and findings as read at opening serve every later action.
    connect(download, &QPushButton::clicked, this,
            [&actions, row, findings] { actions._download_visit_preview_document(row, findings); });
    connect(print, &QPushButton::clicked, this,
            [&actions, row, findings] { actions._print_visit_preview_document(row, findings); });

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("visit_preview_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #ffffff; border: none; }"));
    scroll->viewport()->setStyleSheet(QStringLiteral("background: #ffffff;"));
    // The page is filled once, at opening; nothing updates its labels later.
    add_page(scroll, texts, row, findings);
    root->addWidget(scroll, 1);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    auto* close = named_button(jl.text(QStringLiteral("zamknij"), QStringLiteral("Zamknij")),
                               QStringLiteral("visit_preview_close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close);
    root->addLayout(bottom);

    const QWidget* window = screen->window();
    // The fraction is cut off: a window of 1366 x 768 gives 1229 x 691.
    setFixedSize(int(window->width() * 0.9), int(window->height() * 0.9));
    // Must follow setFixedSize, as rect() only then has the final size. Since the size is fixed,
    // once is enough and no resize handling is needed.
    background->setGeometry(rect());
}

// Builds the page from top to bottom in the order of the calls to label, which appends each text
// to the layout. The centred lines use the label it returns.
void VisitPreviewDialog::add_page(QScrollArea* scroll, const VisitReportTexts& texts, const VisitReportRow& row,
                                  const QStringList& findings)
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("visit_preview_page"));
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(52, 42, 52, 42);
    layout->setSpacing(14);

    auto label = [page, layout](const QString& text, const char* name, bool wrap_and_select) {
        auto* l = new QLabel(text, page);
        // Plain text shows characters such as < and & in the client's data as typed; by default
        // QLabel may take such text for HTML.
        l->setTextFormat(Qt::PlainText);
        l->setObjectName(QString::fromLatin1(name));
        // For long free text: wrapping keeps it within the page's width, and the mouse can select
        // it for copying.
        if (wrap_and_select) {
            l->setWordWrap(true);
            l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        layout->addWidget(l);
        return l;
    };
    label(texts.title, "visit_preview_header", false)->setAlignment(Qt::AlignCenter);
    label(report_client_line(row), "visit_preview_client", false)->setAlignment(Qt::AlignCenter);
    label(report_date_line(row, texts), "visit_preview_date", false)->setAlignment(Qt::AlignCenter);
    layout->addSpacing(18);
    label(texts.findings_heading, "visit_preview_section", false);
    // A dash keeps the section from looking cut off when there are no findings; empty
    // recommendations get the same below.
    if (findings.isEmpty())
        label(QStringLiteral("-"), "visit_preview_text", false);
    for (const QString& finding : findings)
        label(finding, "visit_preview_text", true);
    layout->addSpacing(14);
    label(texts.recommendations_heading, "visit_preview_section", false);
    label(row.zalecenia.isEmpty() ? QStringLiteral("-") : row.zalecenia, "visit_preview_text", true);
    // The scroll area stretches a short page to its own height; this takes up the spare space so
    // that the lines stay together at the top.
    layout->addStretch();
    // Comes last because a scroll area expects the widget's layout to be in place. From here the
    // scroll area owns the page, which was created without a parent.
    scroll->setWidget(page);
}

}  // namespace orvenna
