// The course of a client from the clients screen's details: the button, the
// grid the dialog shows (newest visits, paging back), what a screen reader
// reads of its cells, the keys, and the grid saved as RTF or printed.

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "common/filling_device.h"
#include "common/screen_fixture.h"
#include "common/testutil.h"
#include "db/visit_history.h"
#include "documents/visit_report.h"
#include "screens/clients/clients_view.h"
#include "screens/clients/course_dialog.h"
#include "screens/clients/course_model.h"
#include "screens/clients/visit_preview_dialog.h"
#include "ui/file_dialogs.h"

using namespace orvenna;

namespace {
// Seeds visits whose result text holds several findings joined by this separator, then opens the
// course dialog with a real click and checks its grid, keys, accessible names and output. The
// dialog is modal, so with_course() runs the checks from a timer while the click is still waiting
// for it to close. Grid positions follow from the seeded visits: columns are visits from old to
// new with a change column last, and rows are findings, those in more visits first and ties by
// label. Save and print dialogs are replaced by answerers, which cleanup() takes out again.
const QString SEP = QStringLiteral("\n---ORVENNA_RESULT---\n");
}

// Message boxes are answered and recorded by the fixture's `boxes`, so tests can count them and
// look at their icon and text without a box waiting for a user.
class TestCourseDialog : public QObject, private test::ScreenFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buttonFollowsVisits();
    void newestWindowAndPagingBack();
    void accessibleTexts_data();
    void accessibleTexts();
    void keysMoveThroughCellsAndEscapeCloses();
    void savesRtfTable();
    void replaceQuestionAndFailedWrite_data();
    void replaceQuestionAndFailedWrite();
    void printedPdfHoldsGrid();

private:
    ConfigMap config;
    // Both ids are set anew by init(). Visits are only ever given to Anna, which leaves Jan as the
    // client with an empty history.
    qint64 anna = 0;
    qint64 jan = 0;

    // An empty Translations leaves the screen on its built-in Polish texts, which most tests here
    // compare with.
    std::unique_ptr<ClientsView> view(const Translations& jl = {});
    // Clicks the course button and hands the open dialog to `inspect`; the
    // dialog is closed afterwards unless `inspect` closed it.
    static void with_course(ClientsView& v, const std::function<void(CourseDialog&)>& inspect);
    static QPushButton* course_button(ClientsView& v)
    {
        return v.findChild<QPushButton*>(QStringLiteral("clients_course_button"));
    }
    static QStringList dates(const CourseDialog& d);
    static QString label(const CourseDialog& d, const char* name)
    {
        return d.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    static void click(CourseDialog& d, const char* name)
    {
        QTest::mouseClick(d.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
};

// Runs before each data row too. The surnames put Anna at index 0 of the list and Jan at index 1,
// and Anna is therefore the client shown when the screen opens.
void TestCourseDialog::init()
{
    open_database();
    config = test::polish_primary_config();
    anna = test::insert_client(*db, QStringLiteral("Anna"), QStringLiteral("Abacka"));
    jan = test::insert_client(*db, QStringLiteral("Jan"), QStringLiteral("Babacki"));
}

// The answerers and the device wrapper are set through free or static functions and outlast a
// test. Some capture its local variables by reference, so they must be emptied before the next
// test runs.
void TestCourseDialog::cleanup()
{
    set_save_file_answerer({});
    VisitReportActions::set_print_dialog_answerer({});
    set_report_device_wrapper({});
    close_database();
}

std::unique_ptr<ClientsView> TestCourseDialog::view(const Translations& jl)
{
    auto v = std::make_unique<ClientsView>(jl, config, *db, [](qint64) {});
    v->resize(1100, 800);
    v->show();
    return v;
}

// A click on the course button does not return while the dialog is open, so code placed after it
// would come too late to inspect anything. The order here matters: the timer is set first, then
// the click starts the dialog's own event loop, in which the timer fires.
void TestCourseDialog::with_course(ClientsView& v, const std::function<void(CourseDialog&)>& inspect)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        // Only the modal window on top is accepted. If another one is there or none, the cast
        // gives null, `seen` stays false and the check at the end fails as well.
        auto* dialog = qobject_cast<CourseDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        inspect(*dialog);
        // A failed check inside `inspect` leaves only that function, so control still gets here
        // and closes the dialog. Otherwise the click would never return and the run would hang.
        // After Escape the dialog is already hidden and must not be clicked again.
        if (dialog->isVisible())
            dialog->findChild<QPushButton*>(QStringLiteral("course_close"))->click();
    });
    QTest::mouseClick(course_button(v), Qt::LeftButton);
    // Catches the case where the timer never met a dialog, in which none of the checks in
    // `inspect` would have run.
    QVERIFY(seen);
}

// The change column comes right after the visits, so its index equals the number of visits shown:
// with 12 visits it is 12, and the headers 0 to 11 are dates.
QStringList TestCourseDialog::dates(const CourseDialog& d)
{
    QStringList out;
    const CourseModel& m = d.model();
    for (int c = 0; c < m.change_column(); ++c)
        out << m.headerData(c, Qt::Horizontal).toString();
    return out;
}

void TestCourseDialog::buttonFollowsVisits()
{
    test::insert_visit(*db, anna, QStringLiteral("2024-03-05"), QStringLiteral("A"), QString());
    auto v = view();
    QCOMPARE(course_button(*v)->text(), QStringLiteral("Przebieg"));
    QCOMPARE(course_button(*v)->accessibleName(), QStringLiteral("Przebieg"));
    QVERIFY(course_button(*v)->isEnabled());
    auto* list = v->findChild<QListWidget*>(QStringLiteral("clients_list"));
    // Row 1 is Babacki, who has no visits. The click goes to the viewport because that is where
    // the list takes its mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(v->current_client_id(), std::optional<qint64>(jan));
    QVERIFY(!course_button(*v)->isEnabled());
    // Going back to Anna must enable the button again, so its state follows the current client in
    // both directions.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QVERIFY(course_button(*v)->isEnabled());

    // Its visits deleted elsewhere after the details were drawn: a warning,
    // no dialog, and the button follows.
    db->query(QStringLiteral("DELETE FROM wizyty"));
    QVERIFY(db->conn.commit());
    QTest::mouseClick(course_button(*v), Qt::LeftButton);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    // After finding no visits, the failed opening also corrects the button that was drawn while
    // they still existed.
    QVERIFY(!course_button(*v)->isEnabled());
}

void TestCourseDialog::newestWindowAndPagingBack()
{
    // 30 visits a day apart; each holds "Serce" and its own finding, every
    // third one "Nerki" too.
    const QDate first(2024, 1, 1);
    // The finding's number is i + 1, so F01 belongs to January 1 and F30 to January 30. It is
    // padded so that labels sort in the order of their visits.
    for (int i = 0; i < 30; ++i) {
        QString wynik = QStringLiteral("Serce") + SEP + QStringLiteral("F%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        // True for i = 0, 3, ... 27, which are the visits numbered 1, 4, ... 28.
        if (i % 3 == 0)
            wynik += SEP + QStringLiteral("Nerki");
        test::insert_visit(*db, anna, first.addDays(i).toString(Qt::ISODate), wynik, QString());
    }
    auto v = view();
    with_course(*v, [&](CourseDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Przebieg: Anna Abacka"));
        QCOMPARE(label(d, "course_summary"),
                 QStringLiteral("Liczba wizyt: 30 \u00b7 Okres: 2024-01-01 \u2013 2024-01-30"));
        QCOMPARE(label(d, "course_window"), QStringLiteral("Wizyty 19\u201330 z 30"));
        QCOMPARE(dates(d).size(), 12);
        // Columns run from old to new although the window is counted from the newest visit.
        QCOMPARE(dates(d).first(), QStringLiteral("2024-01-19"));
        QCOMPARE(dates(d).last(), QStringLiteral("2024-01-30"));
        const CourseModel& m = d.model();
        QCOMPARE(m.headerData(m.change_column(), Qt::Horizontal).toString(), QStringLiteral("Zmiana"));
        // Serce in all 12, Nerki in 4 (19, 22, 25, 28), then F19..F30 by label.
        QCOMPARE(m.rowCount(), 14);
        QCOMPARE(m.headerData(0, Qt::Vertical).toString(), QStringLiteral("Serce"));
        QCOMPARE(m.headerData(1, Qt::Vertical).toString(), QStringLiteral("Nerki"));
        // Findings seen once follow the more frequent ones by label. F19 takes row 2, so F30 is at
        // 2 + 11 = 13.
        QCOMPARE(m.headerData(2, Qt::Vertical).toString(), QStringLiteral("F19"));
        QCOMPARE(m.headerData(13, Qt::Vertical).toString(), QStringLiteral("F30"));
        // F30 came at the last visit, F29 went; Nerki was absent at both.
        QCOMPARE(m.index(13, m.change_column()).data().toString(), QStringLiteral("nowy"));
        QCOMPARE(m.index(12, m.change_column()).data().toString(), QStringLiteral("ust\u0105pi\u0142"));
        // The change column compares only the last two visits. A finding missing from both has no
        // change, even though it occurs earlier in the window.
        QCOMPARE(m.index(1, m.change_column()).data().toString(), QString());
        // Column 0 is visit 19, where i = 18 is divisible by 3, so Nerki is present. Column 1 is
        // visit 20 and lacks it.
        QVERIFY(m.index(1, 0).data(CourseModel::PRESENT_ROLE).toBool());
        QVERIFY(!m.index(1, 1).data(CourseModel::PRESENT_ROLE).toBool());
        // Both pointers are used again after paging, so the dialog must keep these buttons and
        // only switch them on and off.
        auto* later = d.findChild<QPushButton*>(QStringLiteral("course_later"));
        auto* earlier = d.findChild<QPushButton*>(QStringLiteral("course_earlier"));
        // The dialog opens on the newest window, so there is nothing later to go to.
        QVERIFY(!later->isEnabled());
        QVERIFY(earlier->isEnabled());

        click(d, "course_earlier");
        // skipped() counts the visits left out at the new end. With 12 left out, the window ends
        // at 30 - 12 = 18 and starts at 7.
        QCOMPARE(d.skipped(), 12);
        QCOMPARE(label(d, "course_window"), QStringLiteral("Wizyty 7\u201318 z 30"));
        QCOMPARE(dates(d).first(), QStringLiteral("2024-01-07"));
        QCOMPARE(dates(d).last(), QStringLiteral("2024-01-18"));
        // The whole history's count and span stay above the grid.
        QCOMPARE(label(d, "course_summary"),
                 QStringLiteral("Liczba wizyt: 30 \u00b7 Okres: 2024-01-01 \u2013 2024-01-30"));
        // The oldest window is a full one.
        click(d, "course_earlier");
        // A full step would skip 24 visits and leave only 6 to show. The skip stops at 30 - 12 =
        // 18 instead, so this window shares visits 7 to 12 with the one before.
        QCOMPARE(label(d, "course_window"), QStringLiteral("Wizyty 1\u201312 z 30"));
        QCOMPARE(dates(d).first(), QStringLiteral("2024-01-01"));
        QVERIFY(!earlier->isEnabled());
        QVERIFY(later->isEnabled());
        click(d, "course_later");
        // Going forward subtracts 12 from the 18 skipped, which leaves 6 and ends the window at
        // visit 24. The way forward therefore passes other windows than the way back.
        QCOMPARE(label(d, "course_window"), QStringLiteral("Wizyty 13\u201324 z 30"));
        click(d, "course_later");
        // Here 6 - 12 would fall below zero, so the skip stops at 0 and the newest window is full
        // again.
        QCOMPARE(label(d, "course_window"), QStringLiteral("Wizyty 19\u201330 z 30"));
        QVERIFY(!later->isEnabled());
    });
}

void TestCourseDialog::accessibleTexts_data()
{
    QTest::addColumn<Translations>("jl");
    QTest::addColumn<QStringList>("texts");  // present cell, absent cell, change cell
    // Without translations the words are Polish. The finding and the date stay the same in both
    // rows of the table, because they are data and not interface text.
    QTest::newRow("polski") << Translations{}
                            << QStringList{"Serce, 2024-03-05: obecny", "W\u0105troba, 2024-03-05: nieobecny",
                                           "W\u0105troba, Zmiana: ust\u0105pi\u0142"};
    QTest::newRow("english") << Translations(QHash<QString, QString>{{"przebieg_obecny", "present"},
                                                                     {"przebieg_nieobecny", "absent"},
                                                                     {"przebieg_zmiana", "Change"},
                                                                     {"przebieg_ustapil", "gone"}})
                             << QStringList{"Serce, 2024-03-05: present", "W\u0105troba, 2024-03-05: absent",
                                            "W\u0105troba, Change: gone"};
}

void TestCourseDialog::accessibleTexts()
{
    QFETCH(Translations, jl);
    QFETCH(QStringList, texts);
    test::insert_visit(*db, anna, QStringLiteral("2024-01-05"), QStringLiteral("Serce") + SEP + "W\u0105troba",
                       QString());
    test::insert_visit(*db, anna, QStringLiteral("2024-03-05"), QStringLiteral("Serce"), QString());
    auto v = view(jl);
    with_course(*v, [&](CourseDialog& d) {
        auto* table = d.findChild<QTableView*>(QStringLiteral("course_table"));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(table);
        QVERIFY(iface && iface->tableInterface());
        QAccessibleTableInterface* t = iface->tableInterface();
        // The accessible table leaves the headers out: two findings give two rows, and two visits
        // plus the change column give three columns.
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(t->columnCount(), 3);
        // Column 1 is the newest visit. The name must carry row, column and state together,
        // because the state of a cell is otherwise only visible.
        QCOMPARE(t->cellAt(0, 1)->text(QAccessible::Name), texts[0]);
        QCOMPARE(t->cellAt(1, 1)->text(QAccessible::Name), texts[1]);
        QCOMPARE(t->cellAt(1, 2)->text(QAccessible::Name), texts[2]);
        QVERIFY(!iface->text(QAccessible::Name).isEmpty());
        // Covers whatever buttons the dialog has, so one added later without an accessible name
        // fails here.
        for (auto* button : d.findChildren<QPushButton*>())
            QVERIFY(!button->accessibleName().isEmpty());
    });
}

void TestCourseDialog::keysMoveThroughCellsAndEscapeCloses()
{
    // A is in three visits, B and C in one each, so the rows are A, B, C. The columns are 0 to 2
    // for the visits and 3 for the change.
    test::insert_visit(*db, anna, QStringLiteral("2024-01-05"), QStringLiteral("A") + SEP + "B", QString());
    test::insert_visit(*db, anna, QStringLiteral("2024-02-05"), QStringLiteral("A"), QString());
    test::insert_visit(*db, anna, QStringLiteral("2024-03-05"), QStringLiteral("A") + SEP + "C", QString());
    auto v = view();
    with_course(*v, [&](CourseDialog& d) {
        auto* table = d.findChild<QTableView*>(QStringLiteral("course_table"));
        // focusWidget() is null while no window of the application is active, so the focus checks
        // have to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // The grid has the focus on the newest visit of the first row.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(table));
        QCOMPARE(table->currentIndex(), d.model().index(0, 2));
        QTest::keyClick(table, Qt::Key_Left);
        QCOMPARE(table->currentIndex(), d.model().index(0, 1));
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        // Two steps down from row 0 reach the last of the three rows, and the column chosen with
        // Left is kept.
        QCOMPARE(table->currentIndex(), d.model().index(2, 1));
        QTest::keyClick(table, Qt::Key_Down);  // stays on the last row
        QCOMPARE(table->currentIndex(), d.model().index(2, 1));
        // End goes to the change column at index 3, not to the newest visit, so that column can be
        // reached by keyboard too.
        QTest::keyClick(table, Qt::Key_End);
        QCOMPARE(table->currentIndex().column(), d.model().change_column());
        QTest::keyClick(table, Qt::Key_Home);
        QCOMPARE(table->currentIndex().column(), 0);
        // Tab leaves the grid for the buttons.
        QTest::keyClick(table, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != table);
        // Focus is given back to the grid so that Escape is tested from there, where the table
        // sees the key before the dialog does.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Escape);
        // The dialog object still exists at this point because the click that opened it has not
        // returned, so its state can be read.
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    });
    QCOMPARE(boxes->count(), 0);
}

void TestCourseDialog::savesRtfTable()
{
    // Braces and the backslash are syntax in RTF, and the Polish letters lie outside ASCII. Each
    // has to be escaped in the file.
    test::insert_visit(*db, anna, QStringLiteral("2024-01-05"),
                       QStringLiteral("\u017b\u00f3\u0142\u0107 {x}") + SEP + "a\\b", QString());
    test::insert_visit(*db, anna, QStringLiteral("2024-03-05"), QStringLiteral("\u017b\u00f3\u0142\u0107 {x}"),
                       QString());
    auto v = view();
    QStringList offered;
    // Takes the place of the save dialog: it notes what the dialog would have offered and returns
    // the chosen path, here without an extension.
    set_save_file_answerer([&](const QString& caption, const QString& name, const QString& filter) {
        offered = QStringList{caption, name, filter};
        return dir->file(QStringLiteral("przebieg"));
    });
    with_course(*v, [](CourseDialog& d) { click(d, "course_download"); });
    QCOMPARE(offered, (QStringList{"Zapisz dokument", "przebieg_Anna_Abacka.doc", "Word document (*.doc)"}));
    // The answer was "przebieg", so the ".doc" in this name was added by the code under test.
    const QByteArray bytes = dir->read(QStringLiteral("przebieg.doc"));
    QVERIFY(bytes.startsWith("{\\rtf1\\ansi"));
    // The file has to be plain 7-bit text, which means that an unescaped Polish letter fails here
    // whatever its encoding.
    for (const char b : bytes)
        QVERIFY(static_cast<unsigned char>(b) < 128);
    // The counts are equal only if every line feed has a carriage return before it.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.back(), '}');
    QVERIFY(bytes.contains("\\pard\\intbl\\ql \\u379?\\u243?\\u322?\\u263? \\{x\\}\\cell"));
    // The C++ literal doubles each backslash once more. In the file the name a\b stands as a\\b.
    QVERIFY(bytes.contains("\\pard\\intbl\\ql a\\\\b\\cell"));
    QVERIFY(bytes.contains("\\red255\\green102\\blue239;"));
    // One header row and one row for each of the two findings.
    QCOMPARE(bytes.count("\\row"), 3);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().text, QStringLiteral("Dokument zapisany"));
    QCOMPARE(boxes->last().icon, QMessageBox::Information);
}

void TestCourseDialog::replaceQuestionAndFailedWrite_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("failing");
    QTest::newRow("yes replaces") << QMessageBox::Yes << false;
    QTest::newRow("no keeps") << QMessageBox::No << false;
    // The failure comes after the user agreed to replace the file, which is when the old content
    // is most at risk.
    QTest::newRow("yes, disk full half-way: old file kept") << QMessageBox::Yes << true;
}

void TestCourseDialog::replaceQuestionAndFailedWrite()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, failing);
    // Six visits with six different findings make the document long enough for the write to break
    // off in the middle.
    for (int i = 0; i < 6; ++i)
        test::insert_visit(*db, anna, QStringLiteral("2024-01-1%1").arg(i), QStringLiteral("Serce%1").arg(i),
                           QString());
    dir->write(QStringLiteral("raport.doc"), QByteArrayLiteral("old"));
    auto v = view();
    // The chosen name has no extension, yet the existing file is "raport.doc". The question must
    // appear all the same, so the check for an existing file has to use the completed name.
    set_save_file_answerer([&](const QString&, const QString&, const QString&) { return dir->file("raport"); });
    if (failing)
        set_report_device_wrapper(
            [](QIODevice* file) { return std::unique_ptr<QIODevice>(new test::FillingDevice(file, 300)); });
    // The answer has to be queued before the click, since the question comes up while the click is
    // being handled.
    boxes->push(answer);
    with_course(*v, [](CourseDialog& d) { click(d, "course_download"); });
    QCOMPARE(boxes->shown().first().icon, QMessageBox::Question);
    // No is the default, so pressing Enter without reading does not replace the file.
    QCOMPARE(boxes->shown().first().default_button, QMessageBox::No);
    QVERIFY(boxes->shown().first().text.contains(QStringLiteral("raport.doc")));
    // Holds for all three cases: neither a temporary file nor one without the extension is left
    // behind.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("raport.doc")});
    if (answer == QMessageBox::No) {
        QCOMPARE(dir->read(QStringLiteral("raport.doc")), QByteArrayLiteral("old"));
        // After No there is just the question: neither a success message nor a warning follows.
        QCOMPARE(boxes->count(), 1);
    } else if (failing) {
        QCOMPARE(dir->read(QStringLiteral("raport.doc")), QByteArrayLiteral("old"));
        // The question and then the warning. The system's reason is in the details of the second
        // box.
        QCOMPARE(boxes->count(), 2);
        QCOMPARE(boxes->last().icon, QMessageBox::Warning);
        QVERIFY(boxes->last().details.contains(QStringLiteral("No space left on device")));
    } else {
        QVERIFY(dir->read(QStringLiteral("raport.doc")).startsWith("{\\rtf1"));
        QCOMPARE(boxes->last().text, QStringLiteral("Dokument zapisany"));
    }
}

void TestCourseDialog::printedPdfHoldsGrid()
{
    // The ampersand and angle brackets would be lost or read as a tag if the name went into rich
    // text unescaped.
    test::insert_visit(*db, anna, QStringLiteral("2024-01-05"),
                       QStringLiteral("Serce") + SEP + "W\u0105troba & <nerki>", QString());
    test::insert_visit(*db, anna, QStringLiteral("2024-03-05"), QStringLiteral("Serce"), QString());
    auto v = view();
    const QString pdf = dir->file(QStringLiteral("przebieg.pdf"));
    // Takes the place of the print dialog. Returning true means that the user accepted, and the
    // printer is turned to a PDF file so that its content can be read back.
    VisitReportActions::set_print_dialog_answerer([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    with_course(*v, [](CourseDialog& d) { click(d, "course_print"); });
    QCOMPARE(boxes->count(), 0);
    QProcess pdftotext;
    // The last argument "-" sends the text to standard output, and the encoding is fixed so that
    // it can be decoded as UTF-8 whatever the locale.
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // waitForFinished() also returns false when the program could not be started, so a machine
    // without the tool gets this message and not a puzzling text mismatch.
    QVERIFY2(pdftotext.waitForFinished(30000), "pdftotext (poppler-utils) did not run");
    QCOMPARE(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The pieces are looked for one by one because the extracted text depends on the page layout.
    // The whole text is printed with the first that is missing.
    for (const QString& piece :
         {QStringLiteral("Przebieg"), QStringLiteral("Anna Abacka"), QStringLiteral("Liczba wizyt: 2"),
          QStringLiteral("2024-01-05"), QStringLiteral("2024-03-05"), QStringLiteral("Serce"),
          QStringLiteral("W\u0105troba & <nerki>"), QStringLiteral("ust\u0105pi\u0142")})
        QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" missing in:\n") + text));
}

// The tests open real windows and depend on focus, so the main() made here has to create a full
// widget application.
QTEST_MAIN(TestCourseDialog)
#include "tst_course_dialog.moc"
