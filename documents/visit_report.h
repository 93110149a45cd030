#pragma once
// The visit report: the consultation summary of one visit as an HTML document
// (laid out by Qt's rich-text engine for printing) and as an RTF document
// (saved with the extension ".doc"). Widget-free.

#include <QString>
#include <QStringList>

#include "db/visit_history.h"
#include "core/config.h"

#include <functional>
#include <memory>

class QIODevice;

namespace orvenna {

// The report's own texts, looked up once in the translation map.
struct VisitReportTexts {
    QString title;  // podsumowanie_konsultacji
    QString date_label;  // data_badania
    QString findings_heading;  // wyniki
    QString recommendations_heading;  // start_zalecenia

    static VisitReportTexts from(const Translations& jl);
};

// The five characters & < > " ' as HTML entities.
QString html_escape(const QString& text);

QString _visit_preview_html(const VisitReportRow& row, const QStringList& findings, const VisitReportTexts& texts);

// RTF escaping, UTF-16 code unit by code unit: \ { } as escapes, line feed as
// \line{}, everything from 128 up as \uN? (negative N from 32768 up).
QString _rtf_escape(const QString& text);

// The RTF document's opening lines (up to the body's font), and the lines of
// one visit's report within it; a document of several visits puts \page
// between their sections.
QStringList _visit_report_rtf_head();
QStringList _visit_report_rtf_section(const VisitReportRow& row, const QStringList& findings,
                                      const VisitReportTexts& texts);

// The RTF document: lines joined by CR LF, no line end after the closing brace.
QString _visit_preview_rtf(const VisitReportRow& row, const QStringList& findings, const VisitReportTexts& texts);

// Writes the RTF document's bytes (ASCII only) to an open device; false when a
// write fails, with the device's error text in *error.
bool write_visit_preview_rtf(QIODevice* device, const VisitReportRow& row, const QStringList& findings,
                             const VisitReportTexts& texts, QString* error = nullptr);

// Writes a document's text as bytes to an open device: the text must be ASCII
// (the RTF escaping leaves nothing else). False when a write fails, with the
// device's error text in *error.
bool write_ascii_document(QIODevice* device, const QString& text, QString* error = nullptr);

// Saves an RTF document's text through QSaveFile: an old file at the path
// stays whole unless every byte was written, flushed and committed. On
// failure *error gets the path and the system's reason.
bool save_rtf_document(const QString& path, const QString& rtf, FileError* error);

// The client line and the date line of the report.
QString report_client_line(const VisitReportRow& row);
QString report_date_line(const VisitReportRow& row, const VisitReportTexts& texts);

// Saves the RTF document through QSaveFile: an old file at the path stays whole
// unless every byte was written, flushed and committed. On failure *error gets
// the path and the system's reason.
bool save_visit_report(const QString& path, const VisitReportRow& row, const QStringList& findings,
                       const VisitReportTexts& texts, FileError* error);

// Test hook: while set, the document's bytes go to the device it returns for
// the opened file instead of the file itself.
using ReportDeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice* file)>;
void set_report_device_wrapper(ReportDeviceWrapper wrapper);

// podsumowanie_konsultacji_<first name>_<surname>_<date>.doc, blanks as "_".
QString default_report_file_name(const VisitReportRow& row);

// The path with ".doc" appended unless it already ends so (any case).
QString with_doc_suffix(const QString& path);

}  // namespace orvenna
