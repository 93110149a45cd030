// The preparations screen's list: pages of the default preparations, paging,
// searching, the page size following the list's height, the header band.

#include <QtTest>

#include "common/other_connection.h"
#include "db/default_preparaty.h"
#include "preparations_fixture.h"
#include "ui/setup_header.h"

using namespace orvenna;

// Drives the preparations screen through its widgets and compares the list, header, page label and
// form with what the database should yield. The shared fixture f holds the database, the view and
// the message box answers. Qt Test runs init() and cleanup() around each test and each data row,
// so rows written by one do not reach the next. Tests that need their own names call f.close() and
// f.open_db() with a list before f.show(). The default catalogue has 66 names at 13 to a page, so
// it fills five pages and leaves one row on a sixth.
class TestPreparationsList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void defaultsInPagesOfThirteen();
    void rowsCarryIdAndDescription();
    void paging_data();
    void paging();
    void onePageButtonsDoNothing();
    void deletingOnlyRowOfLastPageShowsFirstPage();
    void search_data();
    void search();
    void searchFoldsCaseAndMarks_data();
    void searchFoldsCaseAndMarks();
    void searchStartsAtFirstPage();
    void noMatch();
    void loadKeepsFormAndDropsSelection();
    void refreshShowsRowsAddedElsewhere();
    void searchSeesOtherConnectionsRows_data();
    void searchSeesOtherConnectionsRows();
    void tallerListRaisesPageSize();
    void headerColours_data();
    void headerColours();
    void layoutAndAccessibleNames();

private:
    test::PreparationsFixture f;
};

void TestPreparationsList::init()
{
    f.open_db();
    // A new BoxAnswers for each run, so an answer left unused by one test cannot confirm a
    // question in the next.
    f.boxes = std::make_unique<test::BoxAnswers>();
}

void TestPreparationsList::cleanup()
{
    f.close();
}

void TestPreparationsList::defaultsInPagesOfThirteen()
{
    ZavrinSuplementsView& v = f.show();
    QCOMPARE(DEFAULT_PREPARATY.size(), 66);
    // The expected order is worked out apart from the screen, by sorting the same names without
    // regard to case; the pages are then compared with slices of it.
    const QStringList sorted = test::nocase_sorted(DEFAULT_PREPARATY);

    QCOMPARE(v.page_size(), 13);
    QCOMPARE(f.header(), QStringLiteral("Preparaty (66)"));
    QCOMPARE(v.total_pages(), 6);
    QCOMPARE(f.page_label(), QStringLiteral("1"));
    QCOMPARE(f.names(), sorted.mid(0, 13));

    for (int page = 2; page <= 6; ++page) {
        f.click("next_button");
        QCOMPARE(f.page_label(), QString::number(page));
        // mid() stops at the end of the list, so the same formula serves the short page: for page
        // 6 it is mid(65, 13), which yields one name.
        QCOMPARE(f.names(), sorted.mid((page - 1) * 13, 13));
    }
    QCOMPARE(f.names(), QStringList{sorted.last()});
    QCOMPARE(f.header(), QStringLiteral("Preparaty (66)"));
    QVERIFY(f.db_errors.isEmpty());
}

void TestPreparationsList::rowsCarryIdAndDescription()
{
    f.db->query(QStringLiteral("INSERT INTO preparaty (nazwa, opis) VALUES ('Aa z opisem', 'dwa razy dziennie')"));
    f.db->conn.commit();
    f.show();
    QListWidgetItem* described = f.list()->item(0);
    QCOMPARE(described->text(), QStringLiteral("Aa z opisem"));
    QCOMPARE(described->data(Qt::UserRole + 1).toString(), QStringLiteral("dwa razy dziennie"));
    // The defaults take ids 1 to 66, so the first row inserted after them gets 67. The name starts
    // with "Aa" to come first in the list, where item(0) finds it.
    QCOMPARE(described->data(Qt::UserRole).toLongLong(), 67);

    // Seeded rows hold NULL: the row carries an empty text.
    QListWidgetItem* seeded = f.list()->item(1);
    const QVariant opis = seeded->data(Qt::UserRole + 1);
    // The type is checked as well as the text, because an unset QVariant also converts to an empty
    // string and would pass the next comparison.
    QCOMPARE(opis.metaType().id(), QMetaType::QString);
    QCOMPARE(opis.toString(), QString());
    // Ids start at 1 and follow the order of DEFAULT_PREPARATY, so id - 1 is the index of the
    // name. This breaks if seeding changes its order or skips an id.
    QCOMPARE(seeded->text(), DEFAULT_PREPARATY.at(seeded->data(Qt::UserRole).toInt() - 1));
}

void TestPreparationsList::paging_data()
{
    // Each character of clicks is one press: "<" for the previous button, ">" for the next. The
    // column page is the number on the label, counted from 1.
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("page");

    QTest::newRow("< on the first page shows the last") << "<" << 6;
    // Five presses lead from page 1 to page 6 and the sixth wraps round to page 1.
    QTest::newRow("> on the last page shows the first") << ">>>>>>" << 1;
    QTest::newRow("forward two") << ">>" << 3;
    QTest::newRow("forward and back") << "><" << 1;
    QTest::newRow("back twice") << "<<" << 5;
    // Seven presses back go 6, 5, 4, 3, 2, 1 and then 6 again, so the wrap happens twice.
    QTest::newRow("back past the first twice") << "<<<<<<<" << 6;
}

void TestPreparationsList::paging()
{
    QFETCH(QString, clicks);
    QFETCH(int, page);
    ZavrinSuplementsView& v = f.show();
    for (const QChar c : clicks)
        f.click(c == QLatin1Char('<') ? "prev_button" : "next_button");
    QCOMPARE(f.page_label(), QString::number(page));
    // page() counts from 0 while the label counts from 1, so label 6 goes with page() 5.
    QCOMPARE(v.page(), page - 1);
    QCOMPARE(f.names(), test::nocase_sorted(DEFAULT_PREPARATY).mid((page - 1) * 13, 13));
    // Since paging wraps round, neither button is disabled at the ends.
    QVERIFY(f.button("prev_button")->isEnabled());
    QVERIFY(f.button("next_button")->isEnabled());
}

void TestPreparationsList::onePageButtonsDoNothing()
{
    // init() has already opened the default catalogue, so it is closed before the three-name one
    // takes its place.
    f.close();
    f.open_db(QStringList{"Beta", "alfa", "Gamma"});
    ZavrinSuplementsView& v = f.show();
    QCOMPARE(v.total_pages(), 1);
    // The order ignores case: a plain byte order would put "alfa" after "Gamma".
    const QStringList shown{"alfa", "Beta", "Gamma"};
    QCOMPARE(f.names(), shown);
    f.click("next_button");
    QCOMPARE(f.page_label(), QStringLiteral("1"));
    QCOMPARE(f.names(), shown);
    f.click("prev_button");
    QCOMPARE(f.page_label(), QStringLiteral("1"));
    QCOMPARE(f.names(), shown);
}

void TestPreparationsList::deletingOnlyRowOfLastPageShowsFirstPage()
{
    ZavrinSuplementsView& v = f.show();
    // One step back from the first page wraps to the last, which holds the single row 66.
    f.click("prev_button");
    QCOMPARE(f.page_label(), QStringLiteral("6"));
    QCOMPARE(f.list()->count(), 1);
    f.click_row(0);
    // The answer has to be queued before the click, since the question is asked and answered while
    // the click is being handled.
    f.boxes->push(QMessageBox::Yes);
    f.click("delete_button");

    QCOMPARE(f.count_rows(), 65);
    QCOMPARE(f.header(), QStringLiteral("Preparaty (65)"));
    // 65 rows fill exactly five pages of 13, so page 6 no longer exists. The screen then goes to
    // the first page, not to the new last one.
    QCOMPARE(v.total_pages(), 5);
    QCOMPARE(f.page_label(), QStringLiteral("1"));
    QCOMPARE(f.names(), test::nocase_sorted(DEFAULT_PREPARATY).mid(0, 13));
    // The deleted preparation must not stay current, or a later save would be aimed at a row that
    // is gone.
    QVERIFY(!v.current_preparat_id());
    QVERIFY(!f.ok_shown());
    QVERIFY(!f.error_shown());
}

void TestPreparationsList::search_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("expected");

    // The order is part of the expectation. ASCII letters compare without case, so "Zavrin Magnez
    // B6" precedes "ZAVRIN Omega"; names starting with Ż or ż come after the ASCII ones, the
    // capital first.
    const QStringList all{"A_B",          "AxB",      "Cynk 100", "Cynk 100%", "Witamina C", "Zavrin Magnez B6",
                          "ZAVRIN Omega", "Żeń-szeń", "żeń-szeń"};
    QTest::newRow("lower case finds upper case") << "omega" << QStringList{"ZAVRIN Omega"};
    QTest::newRow("ASCII letters in any case") << "zAvRiN" << QStringList{"Zavrin Magnez B6", "ZAVRIN Omega"};
    QTest::newRow("other letters in any case") << "ŻEń" << QStringList{"Żeń-szeń", "żeń-szeń"};
    QTest::newRow("other letters in another case") << "żEŃ" << QStringList{"Żeń-szeń", "żeń-szeń"};
    QTest::newRow("lower-case non-ASCII") << "żeń" << QStringList{"Żeń-szeń", "żeń-szeń"};
    QTest::newRow("letters without their marks") << "zen-SZEN" << QStringList{"Żeń-szeń", "żeń-szeń"};
    QTest::newRow("blanks list everything") << "   " << all;
    QTest::newRow("surrounding blanks trimmed") << "  omega  " << QStringList{"ZAVRIN Omega"};
    // Only the ends of the phrase are trimmed. The blank inside must match, as it does between the
    // "n" and "M" of "Zavrin Magnez".
    QTest::newRow("inner blank counts") << "n m" << QStringList{"Zavrin Magnez B6"};
    QTest::newRow("percent sign matches every name") << "%" << all;
    // The sign stands for any run of characters, even an empty one, so "100%" also finds "Cynk
    // 100". A search that escaped it would find only "Cynk 100%".
    QTest::newRow("percent sign keeps its meaning") << "100%" << QStringList{"Cynk 100", "Cynk 100%"};
    QTest::newRow("underscore matches any one character") << "_" << all;
    // The underscore stands for exactly one character, so it accepts both the "_" of "A_B" and the
    // "x" of "AxB".
    QTest::newRow("underscore inside a phrase") << "A_B" << QStringList{"A_B", "AxB"};
    // A quote must reach the query as data; if it ended a string in the SQL, db_errors would not
    // stay empty.
    QTest::newRow("quote is plain text") << "'" << QStringList{};
}

void TestPreparationsList::search()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, expected);
    f.close();
    // The names go in unsorted, so a list in the expected order shows that the screen sorted them.
    f.open_db(QStringList{"Żeń-szeń", "Zavrin Magnez B6", "Cynk 100%", "AxB", "ZAVRIN Omega", "żeń-szeń", "A_B",
                          "Witamina C", "Cynk 100"});
    f.show();
    f.type_search(phrase);
    QCOMPARE(f.names(), expected);
    QCOMPARE(f.header(), QStringLiteral("Preparaty (%1)").arg(expected.size()));
    QCOMPARE(f.page_label(), QStringLiteral("1"));
    QVERIFY(f.db_errors.isEmpty());
}

void TestPreparationsList::searchFoldsCaseAndMarks_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("expected");

    // Folding serves matching only, not sorting: "Łukasz" stands last because Ł sorts after the
    // ASCII letters, although a search treats it as L.
    const QStringList all{"A_B", "Lukas", "OGNISKA ZAKAŹNE", "Rtęć", "Straße", "ZAKAZ", "zakaz 1", "Łukasz"};
    QTest::newRow("small with marks") << "zakaź" << QStringList{"OGNISKA ZAKAŹNE", "ZAKAZ", "zakaz 1"};
    QTest::newRow("capitals with marks") << "ZAKAŹ" << QStringList{"OGNISKA ZAKAŹNE", "ZAKAZ", "zakaz 1"};
    QTest::newRow("without marks") << "zakaz" << QStringList{"OGNISKA ZAKAŹNE", "ZAKAZ", "zakaz 1"};
    QTest::newRow("phrase that matched before") << "zakaz 1" << QStringList{"zakaz 1"};
    QTest::newRow("small stroke") << "łukasz" << QStringList{"Łukasz"};
    QTest::newRow("capitals without stroke") << "LUKASZ" << QStringList{"Łukasz"};
    QTest::newRow("as stored") << "Łukasz" << QStringList{"Łukasz"};
    // The phrase is spelt with Ł, yet "Lukas" comes first: results keep the order of the names and
    // are not ranked by how closely they match.
    QTest::newRow("order of the names kept") << "ŁUKAS" << QStringList{"Lukas", "Łukasz"};
    QTest::newRow("no Polish letters") << "rtec" << QStringList{"Rtęć"};
    QTest::newRow("sharp s as ss") << "STRASSE" << QStringList{"Straße"};
    // Folding turns ß into two letters, but a wildcard counts characters of the stored name, so
    // one underscore is enough for "Straße".
    QTest::newRow("underscore is one stored character") << "stra_e" << QStringList{"Straße"};
    QTest::newRow("underscore between folded letters") << "l_kasz" << QStringList{"Łukasz"};
    // The wildcard keeps working next to folded letters: the "O" of "OGNISKA" matches "o", the
    // sign covers the middle, and "Ź" matches "ź".
    QTest::newRow("percent sign inside") << "o%ź" << QStringList{"OGNISKA ZAKAŹNE"};
    QTest::newRow("percent sign alone") << "%" << all;
    QTest::newRow("underscore alone") << "_" << all;
    // One letter more than "zakaz" rules out the three names that "zakaz" finds, so the whole
    // phrase has to match.
    QTest::newRow("no match") << "zakazy" << QStringList{};
}

// Any letter matches whatever its case and marks; the wildcards and the
// order of the names stay as they were.
void TestPreparationsList::searchFoldsCaseAndMarks()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, expected);
    f.close();
    f.open_db(QStringList{"Rtęć", "ZAKAZ", "Łukasz", "OGNISKA ZAKAŹNE", "A_B", "zakaz 1", "Straße", "Lukas"});
    f.show();
    f.type_search(phrase);
    QCOMPARE(f.names(), expected);
    QCOMPARE(f.header(), QStringLiteral("Preparaty (%1)").arg(expected.size()));
    QVERIFY(f.db_errors.isEmpty());
}

void TestPreparationsList::searchStartsAtFirstPage()
{
    ZavrinSuplementsView& v = f.show();
    f.click("next_button");
    f.click("next_button");
    // The search must begin away from the first page, otherwise the return to page 0 checked below
    // would prove nothing.
    QCOMPARE(v.page(), 2);
    QTest::keyClicks(f.search(), QStringLiteral("z"));
    QCOMPARE(v.page(), 0);
    QCOMPARE(f.page_label(), QStringLiteral("1"));
    QCOMPARE(f.names(), test::nocase_sorted(DEFAULT_PREPARATY).mid(0, 13));

    // Every change counts, taking a character away too.
    f.click("next_button");
    QTest::keyClick(f.search(), Qt::Key_Backspace);
    QCOMPARE(f.page_label(), QStringLiteral("1"));
    QCOMPARE(f.header(), QStringLiteral("Preparaty (66)"));
}

void TestPreparationsList::noMatch()
{
    ZavrinSuplementsView& v = f.show();
    f.click("next_button");
    f.type_search(QStringLiteral("nie ma takiego"));
    QCOMPARE(f.list()->count(), 0);
    QCOMPARE(f.header(), QStringLiteral("Preparaty (0)"));
    QCOMPARE(f.page_label(), QStringLiteral("1"));
    // An empty result still counts as one page. Rounding 0 / 13 up would give 0 pages, and the
    // wrap-round of the buttons needs at least one.
    QCOMPARE(v.total_pages(), 1);
    f.click("next_button");
    f.click("prev_button");
    QCOMPARE(f.page_label(), QStringLiteral("1"));
}

void TestPreparationsList::loadKeepsFormAndDropsSelection()
{
    ZavrinSuplementsView& v = f.show();
    f.click_row(2);
    const QString picked = f.names().at(2);
    // The id is kept as an optional, so the later comparisons fail both when the form moves to
    // another preparation and when it loses the current one.
    const std::optional<qint64> id = v.current_preparat_id();
    QVERIFY(id);
    QCOMPARE(f.list()->selectedItems().size(), 1);
    // This text is typed but not saved, so only the form holds it. A reload that filled the form
    // again from the database would lose it.
    QTest::keyClicks(f.description(), QStringLiteral("dopisane"));

    // The second step returns to the page of the picked row. The row is in view again, yet it is
    // not selected anew, while the form stays in editing mode.
    for (const char* action : {"next_button", "prev_button"}) {
        f.click(action);
        QCOMPARE(f.list()->selectedItems().size(), 0);
        QCOMPARE(v.current_preparat_id(), id);
        QCOMPARE(f.name()->text(), picked);
        QCOMPARE(f.description()->toPlainText(), QStringLiteral("dopisane"));
        QCOMPARE(f.button("save_button")->text(), QStringLiteral("zapisz zmiany"));
    }
    f.type_search(QStringLiteral("zav"));
    QCOMPARE(v.current_preparat_id(), id);
    QCOMPARE(f.name()->text(), picked);
}

void TestPreparationsList::refreshShowsRowsAddedElsewhere()
{
    ZavrinSuplementsView& v = f.show();
    f.db->query(QStringLiteral("INSERT INTO preparaty (nazwa) VALUES ('0 nowy')"));
    f.db->conn.commit();
    // The insert alone changes nothing on the screen: the header keeps the old count until
    // refresh() reads the rows again.
    QCOMPARE(f.header(), QStringLiteral("Preparaty (66)"));
    v.refresh();
    QCOMPARE(f.header(), QStringLiteral("Preparaty (67)"));
    // The leading "0" sorts before letters, which puts the new row on the first page.
    QCOMPARE(f.names().first(), QStringLiteral("0 nowy"));
}

void TestPreparationsList::searchSeesOtherConnectionsRows_data()
{
    test::add_writer_rows();
}

// Preparations that another program adds, renames or deletes are found, or
// no longer found, at the next keystroke of the search.
void TestPreparationsList::searchSeesOtherConnectionsRows()
{
    ORVENNA_FETCH_WRITER(writer);
    f.close();
    f.open_db(QStringList{"Zavrin Magnez B6", "Cynk"});
    f.show();
    // A search runs before the other connection writes, so whatever the screen keeps from it is
    // already out of date when the next key is pressed.
    f.type_search(QStringLiteral("pokrzyw"));
    QCOMPARE(f.header(), QStringLiteral("Preparaty (0)"));

    test::OtherConnection other(test::OtherConnection::kind_of(writer), test::small_catalogue());
    QVERIFY(other.write(QStringLiteral("INSERT INTO preparaty (nazwa, opis) VALUES (?, ?)"),
                        {QStringLiteral("Pokrzywa Żółta"), QStringLiteral("")}));
    // The key makes the phrase "pokrzywa", which the new row matches. The phrase has to change,
    // because the search runs on a change of the text.
    QTest::keyClick(f.search(), Qt::Key_A);
    QCOMPARE(f.names(), QStringList{QString::fromUtf8("Pokrzywa Żółta")});
    QCOMPARE(f.header(), QStringLiteral("Preparaty (1)"));

    QVERIFY(other.write(QStringLiteral("UPDATE preparaty SET nazwa = ? WHERE nazwa = ?"),
                        {QStringLiteral("Skrzyp"), QString::fromUtf8("Pokrzywa Żółta")}));
    // Back to "pokrzyw", which would match the old name. The empty list shows that the rename was
    // noticed.
    QTest::keyClick(f.search(), Qt::Key_Backspace);
    QCOMPARE(f.names(), QStringList{});
    f.type_search(QStringLiteral("skrzy"));
    QCOMPARE(f.names(), QStringList{"Skrzyp"});

    QVERIFY(other.write(QStringLiteral("DELETE FROM preparaty WHERE nazwa = ?"), {QStringLiteral("Skrzyp")}));
    // "skrzyp" would still match the deleted name, so a count of 0 can come only from the deletion
    // having been seen.
    QTest::keyClick(f.search(), Qt::Key_P);
    QCOMPARE(f.header(), QStringLiteral("Preparaty (0)"));
    QVERIFY(f.db_errors.isEmpty());
}

void TestPreparationsList::tallerListRaisesPageSize()
{
    ZavrinSuplementsView& v = f.show();
    QListWidget* list = f.list();
    QCOMPARE(v.page_size(), 13);
    // Fewer than 13 rows fit; the page still has 13 and the list scrolls.
    QVERIFY(list->visualItemRect(list->item(12)).bottom() > list->viewport()->height());

    f.resize(QSize(900, 1400));
    const int tall = v.page_size();
    QVERIFY2(tall > 13, qPrintable(QString::number(tall)));
    QCOMPARE(list->count(), tall);
    // Integer division rounded up. With 20 rows to a page it is 85 / 20 = 4 pages: three full ones
    // and one of 6 rows.
    QCOMPARE(v.total_pages(), (66 + tall - 1) / tall);
    QCOMPARE(f.names(), test::nocase_sorted(DEFAULT_PREPARATY).mid(0, tall));
    // Every row of the page is in sight, and one more would not be.
    const int row_height = list->visualItemRect(list->item(0)).height();
    QVERIFY(list->visualItemRect(list->item(tall - 1)).bottom() <= list->viewport()->height());
    // The other bound: a page size that is too small fails here. With rows 30 pixels high and 20
    // to a page, the viewport must be under 21 * 30 + 8 = 638 pixels.
    QVERIFY(list->viewport()->height() - 8 < (tall + 1) * row_height);

    // Shrinking the window lowers the page size again, but not below 13, however few rows fit.
    f.resize(QSize(test::SMALL_WINDOW.width(), 300));
    QCOMPARE(v.page_size(), 13);
    QCOMPARE(list->count(), 13);
    QCOMPARE(v.total_pages(), 6);
}

void TestPreparationsList::headerColours_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Of an eight-digit colour the first six digits are kept, and capitals come out in lower case.
    QTest::newRow("chosen scheme") << R"({"kolor": "orvenna", "primary": {"first": "#111111", "second": "#222222"},
        "orvenna": {"first": "#33445566", "second": "#ABCDEF"}})"
                                   << "#334455"
                                   << "#abcdef";
    QTest::newRow("missing scheme falls back to primary")
        << R"({"kolor": "nowy", "primary": {"first": "#111111", "second": "#222222"}})"
        << "#111111"
        << "#222222";
    // The "orvenna" entry is ignored because nothing selects it. The missing "second" takes its
    // built-in colour on its own, without discarding the "first" that is given.
    QTest::newRow("no kolor means primary") << R"({"primary": {"first": "#111111"}, "orvenna": {"first": "#999999"}})"
                                            << "#111111"
                                            << "#ff66ef";
    QTest::newRow("no entry at all") << R"({"kolor": "nowy"})"
                                     << "#df00ff"
                                     << "#ff66ef";
}

void TestPreparationsList::headerColours()
{
    QFETCH(QString, config);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // The configuration has to be set before f.show(), which builds the view from it.
    f.config = ConfigMap::parse(config.toStdString());
    f.show();
    auto* band = f.view->findChild<SetupHeader*>();
    QVERIFY(band);
    QCOMPARE(band->first_color(), first);
    QCOMPARE(band->second_color(), second);
}

void TestPreparationsList::layoutAndAccessibleNames()
{
    Translations jl(QHash<QString, QString>{{"preparaty", "Supplements"}, {"szukaj_preparat", "find"}});
    ZavrinSuplementsView& v = f.show(QSize(1100, 800), jl);
    QCOMPARE(v.objectName(), QStringLiteral("zavrin_view"));
    QCOMPARE(f.header(), QStringLiteral("Supplements (66)"));
    QCOMPARE(f.search()->placeholderText(), QStringLiteral("find"));
    QCOMPARE(f.description()->height(), 200);
    QCOMPARE(f.view->findChildren<QLabel*>(QStringLiteral("zavrin_section_title")).size(), 2);
    QVERIFY(!f.ok_shown());
    QVERIFY(!f.error_shown());
    // The two columns share the width alike.
    const int left = f.list()->parentWidget()->width();
    const int right = f.name()->parentWidget()->width();
    // One pixel of difference is allowed, since an odd width cannot be halved evenly.
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    // Line edits are not held at the base style's fixed width.
    QVERIFY(f.name()->width() > 400);

    QList<QWidget*> interactive;
    // findChildren() also returns containers, labels and the inner parts of scrolling widgets, so
    // the casts pick out the controls a user operates.
    for (QWidget* w : v.findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
            || qobject_cast<QListWidget*>(w))
            interactive << w;
    }
    // The exact count keeps the loop below from passing on an empty list. It has to be changed
    // when a control is added or removed.
    QCOMPARE(interactive.size(), 9);
    for (QWidget* w : interactive)
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
}

QTEST_MAIN(TestPreparationsList)
#include "tst_preparations_list.moc"
