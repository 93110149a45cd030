#pragma once
// The report preview of one visit, and the two ways out of it: printing
// through the print dialog and saving as an RTF document named ".doc".

#include <QDialog>
#include <QMessageBox>
#include <QStringList>

#include <functional>

#include "db/visit_history.h"
#include "core/config.h"
#include "core/palette.h"
#include "documents/visit_report.h"

class QPrinter;
class QScrollArea;

namespace orvenna {

// The host screen's message box: title, text, icon, buttons, default button,
// details; returns the button that closed the box.
using PopupFn = std::function<QMessageBox::StandardButton(
    const QString& title, const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton default_button, const QString& details)>;

// Printing and saving of a report row, with the host screen as the parent of
// every dialog.
class VisitReportActions {
public:
    VisitReportActions(const Translations& jl, const Palette& palette, QWidget* screen, PopupFn popup)
        : jl_(jl), palette_(palette), screen_(screen), popup_(std::move(popup))
    {
    }

    void _print_visit_preview_document(const VisitReportRow& row, const QStringList& findings) const;
    void _download_visit_preview_document(const VisitReportRow& row, const QStringList& findings) const;

    // The same two paths for any document: the print dialog, then the HTML
    // laid out and printed; the save dialog (".doc" appended, the replace
    // question), then the RTF text written through the save path.
    void print_html_document(const QString& html) const;
    void download_rtf_document(const QString& default_name, const QString& rtf) const;

    // Test hook: while set, no print dialog opens; the answerer may set up the
    // printer and returns whether the dialog was accepted.
    using PrintDialogAnswerer = std::function<bool(QPrinter& printer)>;
    static void set_print_dialog_answerer(PrintDialogAnswerer answerer);

private:
    const Translations& jl_;
    Palette palette_;
    QWidget* screen_;
    PopupFn popup_;
};

// The preview's style sheet with the palette filled in; the course dialog
// wears it too.
QString visit_preview_style(const Palette& palette);

class VisitPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Fixed at 90 % of the host's top-level window in each direction.
    VisitPreviewDialog(const Translations& jl, const Palette& palette, const VisitReportRow& row,
                       const QStringList& findings, const VisitReportActions& actions, QWidget* screen);

private:
    void add_page(QScrollArea* scroll, const VisitReportTexts& texts, const VisitReportRow& row,
                  const QStringList& findings);
};

}  // namespace orvenna
