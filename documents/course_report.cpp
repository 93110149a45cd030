/*
 * Writes a course grid as a printable table, once as RTF and once as HTML, with the same title,
 * client, summary line and columns. Both writers take their wording from a CourseTexts and share
 * the helpers for the summary line and the change column, so the two cannot differ in text. Each
 * expects every row's present list to have one entry per date, as build_course_grid makes it. Text
 * from the grid, the summary and the translations is escaped at the point where it is put into the
 * markup.
 */
#include "documents/course_report.h"

#include <QColor>
#include <QStringList>

#include "documents/visit_report.h"

namespace orvenna {

namespace {

// A filled circle, escaped as any other text.
const QString MARK = QString(QChar(0x25CF));

// Twips of A4 landscape with margins of 1080 twips (19 mm) all round.
constexpr int PAPER_WIDTH = 16838;
constexpr int PAPER_HEIGHT = 11906;
constexpr int MARGIN = 1080;
// These two fixed columns leave 16838 - 2 * 1080 - 4200 - 1500 = 8978 twips for the dates.
constexpr int FINDING_WIDTH = 4200;
constexpr int CHANGE_WIDTH = 1500;
// Keeps a course of few visits from stretching over the page: up to five dates get the full 1500,
// six get 8978 / 6 = 1496 each.
constexpr int MAX_DATE_WIDTH = 1500;

// Borders belong to the next \cellx only, so this has to be repeated before each cell's edge. The
// width of 10 twips is half a point.
QString cell_borders()
{
    return QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                          "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10");
}

// The row definition: the finding column, one column per date, the change.
QString row_definition(qsizetype dates, bool header)
{
    const int usable = PAPER_WIDTH - 2 * MARGIN - FINDING_WIDTH - CHANGE_WIDTH;
    // Guards the division when there are no dates. Rounding down leaves a few twips unused rather
    // than pushing the table past the margin.
    const int date_width = dates > 0 ? qMin(MAX_DATE_WIDTH, int(usable / dates)) : 0;
    QString line = QStringLiteral("\\trowd\\trgaph60\\trleft0");
    // A row marked \trhdr is repeated at the top of every page the table runs on to.
    if (header)
        line += QStringLiteral("\\trhdr");
    // \cellx takes the position of the cell's right edge, not its width, hence the running sum:
    // two dates give 4200, 5700, 7200 and, for the change column, 8700.
    int right = FINDING_WIDTH;
    line += cell_borders() + QStringLiteral("\\cellx") + QString::number(right);
    for (qsizetype i = 0; i < dates; ++i) {
        right += date_width;
        line += cell_borders() + QStringLiteral("\\cellx") + QString::number(right);
    }
    right += CHANGE_WIDTH;
    line += cell_borders() + QStringLiteral("\\cellx") + QString::number(right);
    return line;
}

// The body is inserted as raw RTF, so callers escape plain text before passing it. \pard drops the
// alignment of the cell before, and the blank ends the last control word so that it does not run
// into the text.
QString cell(const QString& align, const QString& body)
{
    return QStringLiteral("\\pard\\intbl") + align + QLatin1Char(' ') + body + QStringLiteral("\\cell");
}

}  // namespace

CourseTexts CourseTexts::from(const Translations& jl)
{
    CourseTexts t;
    t.title = jl.text(QStringLiteral("klienci_przebieg"), QStringLiteral("Przebieg"));
    t.findings_heading = jl.text(QStringLiteral("wyniki"), QStringLiteral("Wyniki"));
    t.change_heading = jl.text(QStringLiteral("przebieg_zmiana"), QStringLiteral("Zmiana"));
    t.present = jl.text(QStringLiteral("przebieg_obecny"), QStringLiteral("obecny"));
    t.absent = jl.text(QStringLiteral("przebieg_nieobecny"), QStringLiteral("nieobecny"));
    t.new_finding = jl.text(QStringLiteral("przebieg_nowy"), QStringLiteral("nowy"));
    t.gone_finding = jl.text(QStringLiteral("przebieg_ustapil"), QStringLiteral("ustąpił"));
    t.visits_label = jl.text(QStringLiteral("przebieg_liczba_wizyt"), QStringLiteral("Liczba wizyt"));
    t.span_label = jl.text(QStringLiteral("przebieg_okres"), QStringLiteral("Okres"));
    return t;
}

QString course_summary_line(const CourseSummary& summary, const CourseTexts& texts)
{
    // A window whose first and last dates are equal shows that date once, without a dash.
    QString span = summary.first_date;
    if (summary.last_date != summary.first_date)
        span += QStringLiteral(" \u2013 ") + summary.last_date;
    return texts.visits_label + QStringLiteral(": ") + QString::number(summary.total) + QStringLiteral(" \u00b7 ")
        + texts.span_label + QStringLiteral(": ") + span;
}

QString course_cell_text(const QString& finding, const QString& date, bool present, const CourseTexts& texts)
{
    return finding + QStringLiteral(", ") + date + QStringLiteral(": ") + (present ? texts.present : texts.absent);
}

QString course_change_text(CourseChange change, const CourseTexts& texts)
{
    // There is no default branch, so a compiler can warn when a new CourseChange value is not
    // handled here.
    switch (change) {
    case CourseChange::New:
        return texts.new_finding;
    case CourseChange::Gone:
        return texts.gone_finding;
    case CourseChange::None:
        break;
    }
    return QString();
}

QString _course_rtf(const CourseGrid& grid, const CourseSummary& summary, const CourseTexts& texts,
                    const QString& mark_color)
{
    // A colour name that Qt cannot read gives an invalid QColor, whose components are all 0, so
    // the marks come out black.
    const QColor color(mark_color);
    QStringList lines;
    lines << QStringLiteral("{\\rtf1\\ansi\\deff0\\uc1") << QStringLiteral("{\\fonttbl{\\f0\\fswiss Arial;}}")
          << QStringLiteral("{\\colortbl;\\red%1\\green%2\\blue%3;}")
                 .arg(color.red())
                 .arg(color.green())
                 .arg(color.blue())
          << QStringLiteral("\\viewkind4")
          << QStringLiteral("\\paperw%1\\paperh%2\\landscape").arg(PAPER_WIDTH).arg(PAPER_HEIGHT)
          << QStringLiteral("\\margl%1\\margr%1\\margt%1\\margb%1").arg(MARGIN) << QStringLiteral("\\f0\\fs20");
    // Sizes are in half points: 36 is 18 points for the title and 28 is 14 for the client, the
    // same as in the HTML style sheet. Each line returns to 10 points itself, since \pard would
    // not do it.
    lines << QStringLiteral("\\pard\\qc\\b\\fs36 ") + _rtf_escape(texts.title) + QStringLiteral("\\b0\\fs20\\par");
    lines << QStringLiteral("\\pard\\qc\\b\\fs28 ") + _rtf_escape(summary.client) + QStringLiteral("\\b0\\fs20\\par");
    lines << QStringLiteral("\\pard\\qc ") + _rtf_escape(course_summary_line(summary, texts)) + QStringLiteral("\\par");
    lines << QStringLiteral("\\pard\\par");

    // The definition must announce as many cells as the row then holds: the finding, one for each
    // date, and the change.
    lines << row_definition(grid.dates.size(), true);
    QString header = cell(QStringLiteral("\\ql"),
                          QStringLiteral("\\b ") + _rtf_escape(texts.findings_heading) + QStringLiteral("\\b0"));
    for (const QString& date : grid.dates)
        header += cell(QStringLiteral("\\qc"),
                       QStringLiteral("\\b\\fs16 ") + _rtf_escape(date) + QStringLiteral("\\b0\\fs20"));
    header += cell(QStringLiteral("\\qc"),
                   QStringLiteral("\\b ") + _rtf_escape(texts.change_heading) + QStringLiteral("\\b0"));
    lines << header + QStringLiteral("\\row");

    for (const CourseRow& row : grid.rows) {
        // In RTF every row carries its own definition, so the widths are written again for each
        // finding.
        lines << row_definition(grid.dates.size(), false);
        QString cells = cell(QStringLiteral("\\ql"), _rtf_escape(row.label));
        // An absent finding still gets its empty cell; leaving it out would shift the later marks
        // under the wrong dates. \cf0 returns to the automatic colour after the mark.
        for (const bool present : row.present)
            cells += cell(QStringLiteral("\\qc"),
                          present ? QStringLiteral("\\cf1 ") + _rtf_escape(MARK) + QStringLiteral("\\cf0") : QString());
        const QString change = course_change_text(row.change, texts);
        cells +=
            cell(QStringLiteral("\\qc"),
                 change.isEmpty() ? QString() : QStringLiteral("\\b ") + _rtf_escape(change) + QStringLiteral("\\b0"));
        lines << cells + QStringLiteral("\\row");
    }
    // A paragraph without \intbl ends the table before the document's group is closed.
    lines << QStringLiteral("\\pard\\par");
    lines << QStringLiteral("}");
    return lines.join(QStringLiteral("\r\n"));
}

QString _course_html(const CourseGrid& grid, const CourseSummary& summary, const CourseTexts& texts,
                     const QString& mark_color)
{
    // The name is read by QColor and written back as #rrggbb, so the attribute holds a plain
    // colour value whatever text was passed in.
    const QString mark_style =
        QStringLiteral(" style=\"color: ") + html_escape(QColor(mark_color).name()) + QStringLiteral("\"");
    QString html;
    html += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<style>\n"
                          "body { color: #333333; font-family: Arial, sans-serif; font-size: 10pt; }\n"
                          "h1 { text-align: center; font-size: 18pt; margin: 0 0 8px 0; }\n"
                          ".client { text-align: center; font-size: 14pt; font-weight: 700; margin: 0 0 6px 0; }\n"
                          ".summary { text-align: center; margin: 0 0 18px 0; }\n"
                          "th { font-size: 8pt; }\n"
                          "td.mark, td.change { text-align: center; }\n"
                          "</style>\n</head>\n<body>\n");
    html += QLatin1String("<h1>") + html_escape(texts.title) + QLatin1String("</h1>\n");
    html += QLatin1String("<p class=\"client\">") + html_escape(summary.client) + QLatin1String("</p>\n");
    html += QLatin1String("<p class=\"summary\">") + html_escape(course_summary_line(summary, texts))
        + QLatin1String("</p>\n");
    html += QLatin1String("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">\n<tr><th>")
        + html_escape(texts.findings_heading) + QLatin1String("</th>");
    for (const QString& date : grid.dates)
        html += QLatin1String("<th>") + html_escape(date) + QLatin1String("</th>");
    html += QLatin1String("<th>") + html_escape(texts.change_heading) + QLatin1String("</th></tr>\n");
    for (const CourseRow& row : grid.rows) {
        html += QLatin1String("<tr><td>") + html_escape(row.label) + QLatin1String("</td>");
        for (const bool present : row.present) {
            // The tag is left open here, and each branch below closes it, with the colour style
            // added only for a present finding.
            html += QLatin1String("<td class=\"mark\"");
            if (present)
                html += mark_style + QLatin1Char('>') + MARK;
            else
                html += QLatin1Char('>');
            html += QLatin1String("</td>");
        }
        html += QLatin1String("<td class=\"change\"><b>") + html_escape(course_change_text(row.change, texts))
            + QLatin1String("</b></td></tr>\n");
    }
    html += QLatin1String("</table>\n</body>\n</html>\n");
    return html;
}

QString default_course_file_name(const CourseSummary& summary)
{
    QString name = summary.client.trimmed();
    // Only blanks are replaced, one for one: " Anna Nowak " is trimmed first and gives
    // "przebieg_Anna_Nowak.doc".
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral("przebieg_") + name + QStringLiteral(".doc");
}

}  // namespace orvenna
