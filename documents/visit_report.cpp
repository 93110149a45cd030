/*
 * Builds the summary of a visit as HTML and as RTF from the same row, findings and texts, and
 * saves the RTF to disk. Text from the row, the findings and the translations is escaped for its
 * format before it is joined to markup, and missing findings or recommendations show as a dash.
 * The RTF is a list of lines: the head opens a group, a section adds the visit, and a last brace
 * closes the group. As the escaping leaves only ASCII, the text goes out byte for byte into a
 * QSaveFile, which replaces the target only on commit. The device wrapper is shared by the whole
 * process and read at each save.
 */
#include "documents/visit_report.h"
#include "core/write_all.h"

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>

#include "core/private_files.h"

namespace orvenna {

VisitReportTexts VisitReportTexts::from(const Translations& jl)
{
    // Each lookup passes a translation key and a Polish default text. The result holds plain text,
    // which the HTML and RTF builders escape for themselves.
    VisitReportTexts t;
    t.title = jl.text(QStringLiteral("podsumowanie_konsultacji"), QStringLiteral("Podsumowanie konsultacji"));
    t.date_label = jl.text(QStringLiteral("data_badania"), QStringLiteral("Data badania"));
    t.findings_heading = jl.text(QStringLiteral("wyniki"), QStringLiteral("Wyniki"));
    t.recommendations_heading = jl.text(QStringLiteral("start_zalecenia"), QStringLiteral("Rekomendacje"));
    return t;
}

QString html_escape(const QString& text)
{
    // Works in one pass over the source, so the ampersand of an entity it has just written is not
    // escaped again: a<b gives a&lt;b. The extra eighth in reserve is only room for some entities,
    // and the string still grows if there are more.
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#x27;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString report_client_line(const VisitReportRow& row)
{
    return row.imie + QLatin1Char(' ') + row.nazwisko;
}

QString report_date_line(const VisitReportRow& row, const VisitReportTexts& texts)
{
    return texts.date_label + QStringLiteral(": ") + row.data;
}

namespace {

const QString DASH = QStringLiteral("-");

const char* const HTML_STYLE = "body { color: #333333; font-family: Arial, sans-serif; font-size: 12pt; }\n"
                               ".page { padding: 24px 34px; }\n"
                               "h1 { text-align: center; font-size: 22pt; margin: 0 0 12px 0; }\n"
                               ".client { text-align: center; font-size: 16pt; font-weight: 700; margin: 0 0 8px 0; }\n"
                               ".date { text-align: center; margin: 0 0 34px 0; }\n"
                               "h2 { font-size: 15pt; margin: 22px 0 10px 0; }\n"
                               ".results { margin: 0 0 22px 22px; padding: 0; }\n"
                               ".result-item { margin-bottom: 8px; line-height: 1.35; }\n"
                               ".recommendations { line-height: 1.45; white-space: normal; }\n";

}  // namespace

QString _visit_preview_html(const VisitReportRow& row, const QStringList& findings, const VisitReportTexts& texts)
{
    QString html;
    html += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<style>\n");
    html += QLatin1String(HTML_STYLE);
    html += QLatin1String("</style>\n</head>\n<body>\n<div class=\"page\">\n");
    html += QLatin1String("<h1>") + html_escape(texts.title) + QLatin1String("</h1>\n");
    html += QLatin1String("<p class=\"client\">") + html_escape(report_client_line(row)) + QLatin1String("</p>\n");
    html += QLatin1String("<p class=\"date\">") + html_escape(report_date_line(row, texts)) + QLatin1String("</p>\n");
    html += QLatin1String("<h2>") + html_escape(texts.findings_heading) + QLatin1String("</h2>\n");
    html += QLatin1String("<div class=\"results\">");
    // The dash stands in as an ordinary finding, so the loop below needs no case for an empty
    // list.
    const QStringList shown = findings.isEmpty() ? QStringList{DASH} : findings;
    for (const QString& finding : shown)
        html += QLatin1String("<div class=\"result-item\">") + html_escape(finding) + QLatin1String("</div>");
    html += QLatin1String("</div>\n");
    html += QLatin1String("<h2>") + html_escape(texts.recommendations_heading) + QLatin1String("</h2>\n");
    // Escape first, then turn line feeds into br tags. The other way round, the tags would be
    // escaped too and show up as text.
    QString recommendations = html_escape(row.zalecenia.isEmpty() ? DASH : row.zalecenia);
    recommendations.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    html += QLatin1String("<div class=\"recommendations\">") + recommendations + QLatin1String("</div>\n");
    html += QLatin1String("</div>\n</body>\n</html>\n");
    return html;
}

// The result may stand only where RTF expects text, since braces and backslashes in it no longer
// act as markup. Callers put a space after the control word before it; the reader takes that space
// as the end of the word, not as text.
QString _rtf_escape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The empty group after \line ends the control word. Without it, a following letter would
        // be read as part of the word, as in \lineabc.
        if (u == '\\')
            out += QLatin1String("\\\\");
        else if (u == '{')
            out += QLatin1String("\\{");
        else if (u == '}')
            out += QLatin1String("\\}");
        else if (u == '\n')
            out += QLatin1String("\\line{}");
        else if (u >= 128) {
            const int value = u < 32768 ? int(u) : int(u) - 65536;
            out += QLatin1String("\\u") + QString::number(value) + QLatin1Char('?');
        } else
            out += c;
    }
    return out;
}

QStringList _visit_report_rtf_head()
{
    // The first line opens the group of the whole document and leaves it open: whoever uses these
    // lines must add the closing brace after the last section. Font sizes are in half-points, so
    // \fs24 is 12 pt, and page size and margins are in twips, 1440 to the inch.
    return {QStringLiteral("{\\rtf1\\ansi\\deff0\\uc1"),
            QStringLiteral("{\\fonttbl{\\f0\\fswiss Arial;}}"),
            QStringLiteral("\\viewkind4"),
            QStringLiteral("\\paperw11906\\paperh16838"),
            QStringLiteral("\\margl1440\\margr1440\\margt1200\\margb1200"),
            QStringLiteral("\\f0\\fs24")};
}

QStringList _visit_report_rtf_section(const VisitReportRow& row, const QStringList& findings,
                                      const VisitReportTexts& texts)
{
    // \pard resets only paragraph settings such as alignment and indent. Bold and size carry on
    // into the next paragraph, so each heading ends with \b0\fs24 to return to the body font set
    // in the head.
    QStringList lines;
    lines << QStringLiteral("\\pard\\qc\\b\\fs44 ") + _rtf_escape(texts.title) + QStringLiteral("\\b0\\fs24\\par");
    lines << QStringLiteral("\\pard\\qc\\par");
    lines << QStringLiteral("\\pard\\qc\\b\\fs32 ") + _rtf_escape(report_client_line(row))
            + QStringLiteral("\\b0\\fs24\\par");
    lines << QStringLiteral("\\pard\\qc ") + _rtf_escape(report_date_line(row, texts)) + QStringLiteral("\\par");
    lines << QStringLiteral("\\pard\\par\\par");
    lines << QStringLiteral("\\pard\\ql\\b\\fs30 ") + _rtf_escape(texts.findings_heading)
            + QStringLiteral("\\b0\\fs24\\par");
    lines << QStringLiteral("\\pard\\par");
    // This dash is written out with the markup, as the loop below adds nothing for an empty list.
    // The HTML version gets the same result by replacing the list.
    if (findings.isEmpty())
        lines << QStringLiteral("\\pard\\li360 -\\par");
    for (const QString& finding : findings)
        lines << QStringLiteral("\\pard\\li360 ") + _rtf_escape(finding) + QStringLiteral("\\par");
    lines << QStringLiteral("\\pard\\par\\par");
    lines << QStringLiteral("\\pard\\ql\\b\\fs30 ") + _rtf_escape(texts.recommendations_heading)
            + QStringLiteral("\\b0\\fs24\\par");
    lines << QStringLiteral("\\pard\\par");
    lines << QStringLiteral("\\pard\\ql ") + _rtf_escape(row.zalecenia.isEmpty() ? DASH : row.zalecenia)
            + QStringLiteral("\\par");
    return lines;
}

QString _visit_preview_rtf(const VisitReportRow& row, const QStringList& findings, const VisitReportTexts& texts)
{
    // Head, section and closing brace must come in this order. The join puts CR LF between lines,
    // which RTF readers ignore; visible breaks come from \par and \line.
    QStringList lines = _visit_report_rtf_head();
    lines << _visit_report_rtf_section(row, findings, texts);
    lines << QStringLiteral("}");
    return lines.join(QStringLiteral("\r\n"));
}

bool write_ascii_document(QIODevice* device, const QString& text, QString* error)
{
    // ASCII only, so Latin-1 is the bytes as they are.
    return write_all(device, text.toLatin1(), error);
}

bool write_visit_preview_rtf(QIODevice* device, const VisitReportRow& row, const QStringList& findings,
                             const VisitReportTexts& texts, QString* error)
{
    return write_ascii_document(device, _visit_preview_rtf(row, findings, texts), error);
}

namespace {
ReportDeviceWrapper& device_wrapper()
{
    // A function-local static is built on first use, so a wrapper can be set at any point of the
    // program's start. It begins as an empty std::function, which tests false and means writing
    // straight to the file.
    static ReportDeviceWrapper instance;
    return instance;
}
}  // namespace

void set_report_device_wrapper(ReportDeviceWrapper wrapper)
{
    // Replaces the wrapper for all later saves; passing an empty function turns it off again.
    device_wrapper() = std::move(wrapper);
}

bool save_rtf_document(const QString& path, const QString& rtf, FileError* error)
{
    QSaveFile file(path);
    // Each failure leaves through here. The reason is taken as an argument, before cancelWriting()
    // runs, so it is the text of the error that caused the exit. Cancelling drops the temporary
    // file and leaves an existing report untouched. The caller may pass a null error.
    auto fail = [&](const QString& reason) {
        if (error)
            *error = FileError{path, reason};
        file.cancelWriting();
        return false;
    };
    // A report holds a client's findings: its owner's alone, like the records.
    if (!file.open(QIODevice::WriteOnly) || !make_file_private(file))
        return fail(file.errorString());
    // Declared after file, so it is destroyed first and the device it was built on outlives it.
    std::unique_ptr<QIODevice> wrapped;
    if (device_wrapper())
        wrapped = device_wrapper()(&file);
    QString reason;
    if (!write_ascii_document(wrapped ? wrapped.get() : &file, rtf, &reason))
        return fail(reason);
    // commit() alone does not notice a buffered write that failed on a full disk.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // The new content takes the place of the old file only here, so each check that can still stop
    // the save has to come before it.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool save_visit_report(const QString& path, const VisitReportRow& row, const QStringList& findings,
                       const VisitReportTexts& texts, FileError* error)
{
    return save_rtf_document(path, _visit_preview_rtf(row, findings, texts), error);
}

QString default_report_file_name(const VisitReportRow& row)
{
    // Trimming works on the joined name, so it removes only blanks before the first name and after
    // the surname. Blanks inside become underscores: "Anna Maria" and "Nowak" with date 2024-05-01
    // give podsumowanie_konsultacji_Anna_Maria_Nowak_2024-05-01.doc.
    QString name = (row.imie + QLatin1Char('_') + row.nazwisko).trimmed();
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral("podsumowanie_konsultacji_") + name + QLatin1Char('_') + row.data + QStringLiteral(".doc");
}

QString with_doc_suffix(const QString& path)
{
    // Another extension is kept and added to: raport.DOC stays as it is, while raport.rtf becomes
    // raport.rtf.doc.
    if (path.endsWith(QStringLiteral(".doc"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".doc");
}

}  // namespace orvenna
