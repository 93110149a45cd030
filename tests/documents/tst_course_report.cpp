// A client's course: the grid built from the visits' findings (ordering,
// new and gone, exact labels, empty visits) and its RTF and HTML documents.

#include <QtTest>

#include "documents/course_grid.h"
#include "documents/course_report.h"

using namespace orvenna;

namespace {

// Checks the grid that sets a client's findings against the dates of the visits, and the texts,
// RTF and HTML made from it. A grid case gives only the wynik texts; visits_of turns them into
// dated visits, build_course_grid makes the rows, and describe flattens each row into a short
// string to compare. Rows with more visits come first, and a row's change depends on whether the
// finding is in the last visit and in earlier ones. The document tests build small grids the same
// way and pass the summary and the accent colour separately.
const QString SEP = QStringLiteral("\n---ORVENNA_RESULT---\n");

// Visits dated one a day from 2024-01-01, oldest first.
QList<VisitListRow> visits_of(const QStringList& wyniki)
{
    QList<VisitListRow> visits;
    for (int i = 0; i < wyniki.size(); ++i)
        visits.append({i + 1, QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate), wyniki[i], QString()});
    return visits;
}

// "label|X.X|change": X for present, . for absent, the change as new, gone or
// nothing.
QStringList describe(const CourseGrid& grid)
{
    QStringList out;
    for (const CourseRow& row : grid.rows) {
        QString marks;
        for (const bool present : row.present)
            marks += present ? QLatin1Char('X') : QLatin1Char('.');
        const QString change = row.change == CourseChange::New ? QStringLiteral("new")
            : row.change == CourseChange::Gone                 ? QStringLiteral("gone")
                                                               : QString();
        out << row.label + QLatin1Char('|') + marks + QLatin1Char('|') + change;
    }
    return out;
}

// Without translations the texts fall back to the built-in Polish wording, as the expected strings
// below show.
CourseTexts polish_texts()
{
    return CourseTexts::from(Translations{});
}

}  // namespace

class TestCourseReport : public QObject {
    Q_OBJECT
private slots:
    void grid_data();
    void grid();
    void cellTextsAndSummary();
    void rtfOfSmallGrid();
    void htmlEscapesAndMarks();
};

void TestCourseReport::grid_data()
{
    QTest::addColumn<QStringList>("wyniki");
    QTest::addColumn<QStringList>("rows");
    // Each finding of a lone visit is there for the first time, yet none is marked new, since that
    // takes an earlier visit to compare with. Equal counts put A before B although B was stored
    // first.
    QTest::newRow("one visit: nothing new without a visit before")
        << QStringList{QStringLiteral("B") + SEP + "A"} << QStringList{"A|X|", "B|X|"};
    // The counts are 3, 2 and 1, which sets the order. B missed the middle visit but is in the
    // last, so it has no change; C is missing from the last and is gone.
    QTest::newRow("most visits first, then gone") << QStringList{"B" + SEP + "A", "A" + SEP + "C", "A" + SEP + "B"}
                                                  << QStringList{"A|XXX|", "B|X.X|", "C|.X.|gone"};
    QTest::newRow("new at the last visit") << QStringList{"A", "A" + SEP + "N"} << QStringList{"A|XX|", "N|.X|new"};
    // N was already in the first visit, so its return in the third doesn't count as new.
    QTest::newRow("back after a gap is not new") << QStringList{"N", "A", "N"} << QStringList{"N|X.X|", "A|.X.|gone"};
    QTest::newRow("equal counts by label, code unit order")
        << QStringList{QStringLiteral("b") + SEP + "\u0104" + SEP + "a" + SEP + "B"}
        << QStringList{"B|X|", "a|X|", "b|X|", QStringLiteral("\u0104|X|")};
    // Labels must match exactly to share a row: a different first letter or one more inner blank
    // makes another finding. All counts are 1, and a blank sorts before g, so the label with two
    // blanks precedes the one with one.
    QTest::newRow("case and inner blanks make rows")
        << QStringList{QStringLiteral("B\u00f3l"),
                       QStringLiteral("b\u00f3l") + SEP + QStringLiteral("B\u00f3l  g") + SEP
                           + QStringLiteral("B\u00f3l g")}
        << QStringList{QStringLiteral("B\u00f3l|X.|gone"), QStringLiteral("B\u00f3l  g|.X|new"),
                       QStringLiteral("B\u00f3l g|.X|new"), QStringLiteral("b\u00f3l|.X|new")};
    // The reader trims every finding, as the visit's report shows it.
    QTest::newRow("blanks at the ends as the reader reads them")
        << QStringList{"A " + SEP + " B", "A" + SEP + "B"} << QStringList{"A|XX|", "B|XX|"};
    // The middle visit keeps its column, hence X.X and not XX. Dropping it would put the marks
    // under the wrong dates.
    QTest::newRow("visit without findings is an empty column")
        << QStringList{"A", QString(), "A"} << QStringList{"A|X.X|"};
    // A wynik of blanks alone yields no findings, yet the visit still counts as the last one, so
    // whatever came before is gone.
    QTest::newRow("empty last visit: all gone")
        << QStringList{"A" + SEP + "B", "  "} << QStringList{"A|X.|gone", "B|X.|gone"};
    // A has one visit and B two, so B leads. If the repeated A were counted twice, the counts
    // would tie and A would come first by label.
    QTest::newRow("named twice in a visit counts once")
        << QStringList{"A" + SEP + "A" + SEP + "B", "B"} << QStringList{"B|XX|", "A|X.|gone"};
    // The hyphens are stripped by the line reader, so "- A" of the first visit and "A" of the
    // second share one row.
    QTest::newRow("older line form") << QStringList{QStringLiteral("- Z\n- A"), QStringLiteral("A")}
                                     << QStringList{"A|XX|", "Z|X.|gone"};
}

void TestCourseReport::grid()
{
    QFETCH(QStringList, wyniki);
    QFETCH(QStringList, rows);
    const CourseGrid g = build_course_grid(visits_of(wyniki));
    // One date for each visit, including those without findings.
    QCOMPARE(g.dates.size(), wyniki.size());
    QCOMPARE(g.dates.first(), QStringLiteral("2024-01-01"));
    QCOMPARE(describe(g), rows);
    // The count that orders the rows must agree with the marks shown.
    for (const CourseRow& row : g.rows)
        QCOMPARE(row.count, int(row.present.count(true)));
}

void TestCourseReport::cellTextsAndSummary()
{
    const CourseTexts pl = polish_texts();
    QCOMPARE(course_cell_text(QStringLiteral("Serce"), QStringLiteral("2024-03-05"), true, pl),
             QStringLiteral("Serce, 2024-03-05: obecny"));
    QCOMPARE(course_cell_text(QStringLiteral("Serce"), QStringLiteral("2024-03-05"), false, pl),
             QStringLiteral("Serce, 2024-03-05: nieobecny"));
    // Four keys are replaced to show that the words come from the translations while the
    // punctuation around them stays the same.
    const CourseTexts en = CourseTexts::from(
        Translations(QHash<QString, QString>{{QStringLiteral("przebieg_obecny"), QStringLiteral("present")},
                                             {QStringLiteral("przebieg_nieobecny"), QStringLiteral("absent")},
                                             {QStringLiteral("przebieg_liczba_wizyt"), QStringLiteral("Visits")},
                                             {QStringLiteral("przebieg_okres"), QStringLiteral("Period")}}));
    QCOMPARE(course_cell_text(QStringLiteral("Heart"), QStringLiteral("2024-03-05"), false, en),
             QStringLiteral("Heart, 2024-03-05: absent"));
    QCOMPARE(course_summary_line(
                 {QStringLiteral("Jan Nowak"), 4, QStringLiteral("2024-01-05"), QStringLiteral("2024-03-05")}, en),
             QStringLiteral("Visits: 4 \u00b7 Period: 2024-01-05 \u2013 2024-03-05"));
    // With equal first and last dates the period is written as one date, without the dash.
    QCOMPARE(course_summary_line(
                 {QStringLiteral("Jan Nowak"), 1, QStringLiteral("2024-01-05"), QStringLiteral("2024-01-05")}, pl),
             QStringLiteral("Liczba wizyt: 1 \u00b7 Okres: 2024-01-05"));
    QCOMPARE(course_change_text(CourseChange::Gone, pl), QStringLiteral("ust\u0105pi\u0142"));
    // No change gives an empty text, which leaves the cell in the last column blank.
    QCOMPARE(course_change_text(CourseChange::None, pl), QString());
    QCOMPARE(default_course_file_name({QStringLiteral("Jan Maria Nowak"), 1, {}, {}}),
             QStringLiteral("przebieg_Jan_Maria_Nowak.doc"));
}

void TestCourseReport::rtfOfSmallGrid()
{
    // The labels hold the characters RTF needs escaped: Polish letters, braces and a backslash.
    // The first is in both visits and so makes the upper row; the second is only in the first
    // visit and ends as gone.
    QList<VisitListRow> visits = visits_of({QStringLiteral("\u017b\u00f3\u0142\u0107 {x}") + SEP + "B\\c",
                                            QStringLiteral("\u017b\u00f3\u0142\u0107 {x}")});
    // Replaces the dates made by visits_of, so that the heading cells carry the same dates as the
    // summary, which is not derived from the grid.
    visits[0].data = QStringLiteral("2024-01-05");
    visits[1].data = QStringLiteral("2024-03-05");
    const CourseGrid g = build_course_grid(visits);
    const CourseSummary s{QStringLiteral("Jan Nowak"), 2, QStringLiteral("2024-01-05"), QStringLiteral("2024-03-05")};
    const QByteArray bytes = _course_rtf(g, s, polish_texts(), QStringLiteral("#ff66ef")).toLatin1();

    const QByteArray b = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                         "\\clbrdrr\\brdrs\\brdrw10";
    // \cellx gives the right edge of a cell, not its width. The label column ends at 4200, and the
    // two dates and the change column follow at 1500 each: 5700, 7200, 8700.
    const QByteArray cells = b + "\\cellx4200" + b + "\\cellx5700" + b + "\\cellx7200" + b + "\\cellx8700";
    // 9679 is U+25CF, the filled circle for a present finding. \cf1 switches to the accent colour
    // and \cf0 back, or the text after it would be coloured too.
    const QByteArray mark = "\\pard\\intbl\\qc \\cf1 \\u9679?\\cf0\\cell";
    // One entry for each line of the document. The accent #ff66ef becomes red 255, green 102, blue
    // 239, and it is colour 1 because the entry before the first semicolon, the default colour, is
    // left empty. Only the heading row has \trhdr, which repeats it on each page.
    const QList<QByteArray> want{
        "{\\rtf1\\ansi\\deff0\\uc1",
        "{\\fonttbl{\\f0\\fswiss Arial;}}",
        "{\\colortbl;\\red255\\green102\\blue239;}",
        "\\viewkind4",
        "\\paperw16838\\paperh11906\\landscape",
        "\\margl1080\\margr1080\\margt1080\\margb1080",
        "\\f0\\fs20",
        "\\pard\\qc\\b\\fs36 Przebieg\\b0\\fs20\\par",
        "\\pard\\qc\\b\\fs28 Jan Nowak\\b0\\fs20\\par",
        "\\pard\\qc Liczba wizyt: 2 \\u183? Okres: 2024-01-05 \\u8211? 2024-03-05\\par",
        "\\pard\\par",
        "\\trowd\\trgaph60\\trleft0\\trhdr" + cells,
        "\\pard\\intbl\\ql \\b Wyniki\\b0\\cell\\pard\\intbl\\qc \\b\\fs16 2024-01-05\\b0\\fs20\\cell"
        "\\pard\\intbl\\qc \\b\\fs16 2024-03-05\\b0\\fs20\\cell\\pard\\intbl\\qc \\b Zmiana\\b0\\cell\\row",
        "\\trowd\\trgaph60\\trleft0" + cells,
        "\\pard\\intbl\\ql \\u379?\\u243?\\u322?\\u263? \\{x\\}\\cell" + mark + mark + "\\pard\\intbl\\qc \\cell\\row",
        "\\trowd\\trgaph60\\trleft0" + cells,
        "\\pard\\intbl\\ql B\\\\c\\cell" + mark
            + "\\pard\\intbl\\qc \\cell\\pard\\intbl\\qc \\b ust\\u261?pi\\u322?\\b0\\cell\\row",
        "\\pard\\par",
        "}"};
    // Comparing the number of lines first makes a missing or extra line plain before the long
    // comparison of the whole text.
    QCOMPARE(bytes.split('\n').size(), want.size());
    QCOMPARE(bytes, want.toList().join(QByteArrayLiteral("\r\n")));
    for (const char c : bytes)
        QVERIFY(static_cast<unsigned char>(c) < 128);
}

void TestCourseReport::htmlEscapesAndMarks()
{
    // Each finding is in one of the two visits: "A & <b>" only in the first, so it is gone, and
    // the quoted q only in the last, so it is new.
    const CourseGrid g = build_course_grid(visits_of({QStringLiteral("A & <b>"), QStringLiteral("\"q\"")}));
    const QString html =
        _course_html(g, {QStringLiteral("Jan <Nowak>"), 2, QStringLiteral("2024-01-01"), QStringLiteral("2024-01-02")},
                     polish_texts(), QStringLiteral("#3fa28c"));
    QVERIFY(html.contains(QStringLiteral("<td>A &amp; &lt;b&gt;</td>")));
    QVERIFY(html.contains(QStringLiteral("<td>&quot;q&quot;</td>")));
    QVERIFY(html.contains(QStringLiteral("Jan &lt;Nowak&gt;")));
    QVERIFY(!html.contains(QStringLiteral("<b>\"")));
    // Two findings seen once each give two circles; absent cells must not carry the coloured mark.
    QCOMPARE(html.count(QStringLiteral("style=\"color: #3fa28c\">\u25cf</td>")), 2);
    QCOMPARE(html.count(QStringLiteral("<b>nowy</b>")), 1);
    QCOMPARE(html.count(QStringLiteral("<b>ust\u0105pi\u0142</b>")), 1);
}

QTEST_MAIN(TestCourseReport)
#include "tst_course_report.moc"
