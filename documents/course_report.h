#pragma once
// The course of a client as a document: the grid of findings by visit as an
// RTF table (saved with the extension ".doc") and as an HTML table (printed
// through Qt's rich-text engine), with the same escaping as the visit report.

#include <QString>

#include "core/config.h"
#include "documents/course_grid.h"

namespace orvenna {

// The course's texts, looked up once in the translation map.
struct CourseTexts {
    QString title;  // klienci_przebieg
    QString findings_heading;  // wyniki
    QString change_heading;  // przebieg_zmiana
    QString present;  // przebieg_obecny
    QString absent;  // przebieg_nieobecny
    QString new_finding;  // przebieg_nowy
    QString gone_finding;  // przebieg_ustapil
    QString visits_label;  // przebieg_liczba_wizyt
    QString span_label;  // przebieg_okres

    static CourseTexts from(const Translations& jl);
};

// What the history holds, for the line above the grid.
struct CourseSummary {
    QString client;  // first name, a blank, surname
    int total = 0;  // all visits of the client
    QString first_date;
    QString last_date;
};

// "Liczba wizyt: 4 · Okres: 2024-01-05 – 2024-03-05"; one date when the span
// is a single day.
QString course_summary_line(const CourseSummary& summary, const CourseTexts& texts);

// "<finding>, <date>: present" (or absent), in the interface's language.
QString course_cell_text(const QString& finding, const QString& date, bool present, const CourseTexts& texts);

// The word for a row's change; empty for none.
QString course_change_text(CourseChange change, const CourseTexts& texts);

// The RTF document: A4 landscape, the title, client and summary lines, then
// one table with a header row (findings, the dates, the change) and one row
// per finding, a filled mark in `mark_color` (#rrggbb) where present. Lines
// joined by CR LF, no line end after the closing brace; ASCII only.
QString _course_rtf(const CourseGrid& grid, const CourseSummary& summary, const CourseTexts& texts,
                    const QString& mark_color);

// The same table as an HTML document for printing.
QString _course_html(const CourseGrid& grid, const CourseSummary& summary, const CourseTexts& texts,
                     const QString& mark_color);

// przebieg_<first name>_<surname>.doc, blanks as "_".
QString default_course_file_name(const CourseSummary& summary);

}  // namespace orvenna
