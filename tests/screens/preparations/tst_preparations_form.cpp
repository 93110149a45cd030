// The preparations screen's form: taking a row in, saving, clearing,
// deleting, the status notes, refused statements, and the defaults coming
// back after everything was deleted.

#include <QtTest>

#include <QStackedWidget>

#include "app/index.h"
#include "common/window_parts.h"
#include "db/default_preparaty.h"
#include "preparations_fixture.h"

using namespace orvenna;
namespace win = orvenna::test::win;

// Each test works on a fresh database of 66 default preparations, which is where the counts 65, 66
// and 67 come from. Most actions are checked three ways: the form and its mode, the list with its
// header and page, and the row in the table. The one fixture f is rebuilt by init() and torn down
// by cleanup() around every test function and every data row, so no test depends on another.
class TestPreparationsForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void clickTakesRowKeyboardDoesNot();
    void saveWithBlankName_data();
    void saveWithBlankName();
    void insertThenUpdateSameRow();
    void saveWhileAnotherPageShown();
    void successNoteHidden_data();
    void successNoteHidden();
    void clearKeepsSearchAndPage();
    void deleteAsksAndDeletes();
    void deleteNotConfirmed_data();
    void deleteNotConfirmed();
    void deleteInAddModeDoesNothing();
    void refusedStatement_data();
    void refusedStatement();
    void failedReadReportedOnce();
    void mainWindowWarnsOfRefusedSave();
    void allDeletedSeededAgainAtNextStart();

private:
    test::PreparationsFixture f;
    // Both the save button's text and the delete button's state must agree. A half-switched form
    // is neither in edit mode nor in add mode, so !edit_mode() proves less than add_mode().
    bool edit_mode() const
    {
        return f.button("save_button")->text() == QStringLiteral("zapisz zmiany")
            && f.button("delete_button")->isEnabled();
    }
    bool add_mode() const
    {
        return f.button("save_button")->text() == QStringLiteral("Dodaj preparat")
            && !f.button("delete_button")->isEnabled();
    }
};

void TestPreparationsForm::init()
{
    // No names are given, so the table holds the defaults. The box answers are installed before
    // any screen is shown.
    f.open_db();
    f.boxes = std::make_unique<test::BoxAnswers>();
}

void TestPreparationsForm::cleanup()
{
    // Qt Test calls this even after a failed check, so a test that returns early still releases
    // its window and database.
    f.close();
}

void TestPreparationsForm::clickTakesRowKeyboardDoesNot()
{
    // Inserted before show(), so the view's first read finds it. It sorts ahead of the defaults
    // and gets id 67, the next after the 66 seeded rows.
    f.db->query(QStringLiteral("INSERT INTO preparaty (nazwa, opis) VALUES ('Aa pierwszy', 'rano i wieczorem')"));
    f.db->conn.commit();
    ZavrinSuplementsView& v = f.show();
    QVERIFY(add_mode());

    f.list()->setFocus();
    // Neither setting the current row from code nor moving it with the keyboard may fill the form:
    // the current row goes from 0 to 1 while the form stays empty and no id is taken.
    f.list()->setCurrentRow(0);
    QTest::keyClick(f.list(), Qt::Key_Down);
    QCOMPARE(f.list()->currentRow(), 1);
    QVERIFY(!v.current_preparat_id());
    QCOMPARE(f.name()->text(), QString());

    f.click_row(0);
    QCOMPARE(v.current_preparat_id(), std::optional<qint64>(67));
    QCOMPARE(f.name()->text(), QStringLiteral("Aa pierwszy"));
    QCOMPARE(f.description()->toPlainText(), QStringLiteral("rano i wieczorem"));
    QVERIFY(edit_mode());

    f.click_row(1);
    QCOMPARE(f.name()->text(), f.names().at(1));
    QCOMPARE(f.description()->toPlainText(), QString());
    // The form keeps the clicked row's data although the list's current row moves on, so a save
    // would still go to the preparation that was clicked.
    QTest::keyClick(f.list(), Qt::Key_Down);
    QCOMPARE(f.name()->text(), f.names().at(1));
}

void TestPreparationsForm::saveWithBlankName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("editing");
    QTest::newRow("empty, adding") << "" << false;
    QTest::newRow("blanks, adding") << "   " << false;
    QTest::newRow("blanks, editing") << "  " << true;
}

// A name that is empty or only blanks stops the save: the error note appears, the table keeps its
// 66 rows, and the form stays in the mode it was in. When editing, the stored name must also be
// the one read from the list beforehand.
void TestPreparationsForm::saveWithBlankName()
{
    QFETCH(QString, name);
    QFETCH(bool, editing);
    ZavrinSuplementsView& v = f.show();
    QString before;
    if (editing) {
        f.click_row(0);
        before = f.names().at(0);
    }
    // The description is filled in, so the name alone can be the reason for the refusal.
    f.fill_form(name, QStringLiteral("opis"));
    f.click("save_button");
    QVERIFY(f.error_shown());
    QVERIFY(!f.ok_shown());
    QCOMPARE(f.count_rows(), 66);
    QCOMPARE(edit_mode(), editing);
    if (editing)
        QCOMPARE(f.stored(*v.current_preparat_id())->values().value(0).toString(), before);
}

void TestPreparationsForm::insertThenUpdateSameRow()
{
    ZavrinSuplementsView& v = f.show();
    // Outer blanks are cut from both fields: "  Aa nowy  " is stored as "Aa nowy", and the three
    // blanks of the description become an empty text.
    f.fill_form(QStringLiteral("  Aa nowy  "), QStringLiteral("   "));
    f.click("save_button");

    QVERIFY(f.ok_shown());
    QVERIFY(!f.error_shown());
    QCOMPARE(f.count_rows(), 67);
    const std::optional<qint64> id = v.current_preparat_id();
    QVERIFY(id);
    const std::optional<Row> row = f.stored(*id);
    QVERIFY(row);
    QCOMPARE((*row)[0].toString(), QStringLiteral("Aa nowy"));
    // An empty description is stored as an empty text, not as NULL.
    QVERIFY(!(*row)[1].isNull());
    QCOMPARE((*row)[1].toString(), QString());
    // After an insert the form stays on the new row in edit mode, which is what makes the next
    // save an update rather than a second insert.
    QVERIFY(edit_mode());
    QCOMPARE(f.header(), QStringLiteral("Preparaty (67)"));
    QCOMPARE(f.list()->currentItem()->text(), QStringLiteral("Aa nowy"));
    QVERIFY(f.list()->currentItem()->isSelected());

    // Only the ends are trimmed. The blanks around the line break stay, so " dwa razy \n dziennie
    // " is stored as "dwa razy \n dziennie".
    f.fill_form(QStringLiteral("Aa nowy forte"), QStringLiteral(" dwa razy \n dziennie "));
    f.click("save_button");
    QVERIFY(f.ok_shown());
    QCOMPARE(f.count_rows(), 67);
    // The same id and an unchanged count of 67 together show that the row was updated in place.
    QCOMPARE(v.current_preparat_id(), id);
    QCOMPARE(f.stored(*id)->values().value(0).toString(), QStringLiteral("Aa nowy forte"));
    QCOMPARE(f.stored(*id)->values().value(1).toString(), QStringLiteral("dwa razy \n dziennie"));
    QCOMPARE(f.list()->currentItem()->text(), QStringLiteral("Aa nowy forte"));

    // A duplicate name is a preparation of its own.
    f.click("clear_button");
    f.fill_form(QStringLiteral("Aa nowy forte"), QString());
    f.click("save_button");
    QCOMPARE(f.count_rows(), 68);
    // Two optionals are compared here. An empty one is less than any value, so this also fails if
    // the save left no current id.
    QVERIFY(v.current_preparat_id() > id);
}

void TestPreparationsForm::saveWhileAnotherPageShown()
{
    ZavrinSuplementsView& v = f.show();
    f.click("next_button");
    f.click("next_button");
    // With 13 rows a page, the third page holds sorted positions 26 to 38.
    const QStringList third_page = f.names();
    f.fill_form(QStringLiteral("Aa pierwszy"), QString());
    f.click("save_button");

    QVERIFY(f.ok_shown());
    QVERIFY(edit_mode());
    QCOMPARE(f.page_label(), QStringLiteral("3"));
    // The new row sorts onto the first page; this page moved on by one row
    // and nothing on it is current.
    QCOMPARE(f.names().first(), test::nocase_sorted(DEFAULT_PREPARATY).at(25));
    // The insert at position 0 pushes each row down by one. Old position 25 now opens the page,
    // old 26 to 37 follow, and old 38 has moved to page four, hence 12 rows and not 13.
    QCOMPARE(f.names().mid(1), third_page.mid(0, 12));
    QVERIFY(!f.list()->currentItem());
    QVERIFY(f.list()->selectedItems().isEmpty());

    f.click("prev_button");
    f.click("prev_button");
    QCOMPARE(f.names().first(), QStringLiteral("Aa pierwszy"));
    // Each list item carries its database id in Qt::UserRole, which ties the row on page one to
    // the preparation the form is still editing.
    QCOMPARE(f.list()->item(0)->data(Qt::UserRole).toLongLong(), *v.current_preparat_id());
}

void TestPreparationsForm::successNoteHidden_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("a click on a row") << "row";
    QTest::newRow("clearing the form") << "clear";
    QTest::newRow("the next save") << "save";
}

// Every case starts from a successful save with its note showing, then performs one action that
// must take the note away.
void TestPreparationsForm::successNoteHidden()
{
    QFETCH(QString, action);
    f.show();
    f.fill_form(QStringLiteral("Aa"), QString());
    f.click("save_button");
    QVERIFY(f.ok_shown());

    if (action == QLatin1String("row")) {
        f.click_row(3);
    } else if (action == QLatin1String("clear")) {
        f.click("clear_button");
    } else {
        // A save that stops at the name shows only its own note.
        f.name()->clear();
        f.click("save_button");
        QVERIFY(f.error_shown());
    }
    QVERIFY(!f.ok_shown());
    // The error note is expected only in the save case, where the emptied name is refused.
    if (action != QLatin1String("save"))
        QVERIFY(!f.error_shown());
}

// Clearing resets the form, the id and the selection, but not where the user is in the list: page
// 2 stays page 2, and the search text survives.
void TestPreparationsForm::clearKeepsSearchAndPage()
{
    ZavrinSuplementsView& v = f.show();
    f.click("next_button");
    f.click_row(1);
    QVERIFY(f.list()->currentItem());
    f.click("clear_button");
    QVERIFY(add_mode());
    QVERIFY(!v.current_preparat_id());
    QCOMPARE(f.name()->text(), QString());
    QCOMPARE(f.description()->toPlainText(), QString());
    QVERIFY(f.list()->selectedItems().isEmpty());
    QCOMPARE(f.page_label(), QStringLiteral("2"));

    f.type_search(QStringLiteral("zav"));
    f.click("clear_button");
    QCOMPARE(f.search()->text(), QStringLiteral("zav"));
}

void TestPreparationsForm::deleteAsksAndDeletes()
{
    ZavrinSuplementsView& v = f.show();
    f.click_row(0);
    const qint64 id = *v.current_preparat_id();
    // The answer is queued before the click, because the box is opened and answered while the
    // click is still being handled.
    f.boxes->push(QMessageBox::Yes);
    f.click("delete_button");

    QCOMPARE(f.boxes->count(), 1);
    const ShownBox& box = f.boxes->last();
    QCOMPARE(box.title, QStringLiteral("usun preparat"));
    QCOMPARE(box.text, QStringLiteral("Na pewno chcesz usunac preparat?"));
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No}));
    // No is the default, so pressing Enter by reflex does not delete.
    QCOMPARE(box.default_button, QMessageBox::No);
    QVERIFY(box.style_sheet.contains(QStringLiteral("#d3d3d3")));
    QVERIFY(box.style_sheet.contains(QStringLiteral("min-width: 72px")));
    // This is the second colour of the "primary" entry in the fixture's config, so the box has to
    // take its colours from the configuration.
    QVERIFY(box.style_sheet.contains(QStringLiteral("background: #ff66ef")));

    QVERIFY(!f.stored(id));
    QCOMPARE(f.count_rows(), 65);
    QVERIFY(add_mode());
    QCOMPARE(f.name()->text(), QString());
    // A deletion reports through neither note; the emptied form and the lower count in the header
    // are the visible result.
    QVERIFY(!f.ok_shown());
    QVERIFY(!f.error_shown());
    QCOMPARE(f.header(), QStringLiteral("Preparaty (65)"));

    // Ids are never given again.
    f.fill_form(QStringLiteral("Nowy"), QString());
    f.click("save_button");
    // Ids up to 66 may have been given out at seeding, so only a higher one proves that the
    // deleted id was not taken again.
    QVERIFY(*v.current_preparat_id() > 66);
}

void TestPreparationsForm::deleteNotConfirmed_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(QMessageBox::No);
    // NoButton stands for a box that was closed without choosing, which must count as a refusal
    // just like No.
    QTest::newRow("box closed") << int(QMessageBox::NoButton);
}

// The box is shown once, and afterwards nothing may differ: the row is still stored, and the form
// keeps its id, name and edit mode.
void TestPreparationsForm::deleteNotConfirmed()
{
    QFETCH(int, answer);
    ZavrinSuplementsView& v = f.show();
    f.click_row(2);
    const std::optional<qint64> id = v.current_preparat_id();
    const QString name = f.name()->text();
    f.boxes->push(QMessageBox::StandardButton(answer));
    f.click("delete_button");
    QCOMPARE(f.boxes->count(), 1);
    QCOMPARE(f.count_rows(), 66);
    QVERIFY(f.stored(*id));
    QCOMPARE(v.current_preparat_id(), id);
    QCOMPARE(f.name()->text(), name);
    QVERIFY(edit_mode());
}

void TestPreparationsForm::deleteInAddModeDoesNothing()
{
    f.show();
    QVERIFY(!f.button("delete_button")->isEnabled());
    // Qt does not deliver mouse clicks to a disabled button. No answer is queued, and the box
    // count of 0 shows that no question was asked.
    f.click("delete_button");
    QCOMPARE(f.boxes->count(), 0);
    QCOMPARE(f.count_rows(), 66);
}

void TestPreparationsForm::refusedStatement_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("deleting");
    QTest::newRow("insert") << "BEFORE INSERT" << false << false;
    QTest::newRow("update") << "BEFORE UPDATE" << true << false;
    // Deleting also needs editing set, since the delete button is enabled only with a row in the
    // form.
    QTest::newRow("delete") << "BEFORE DELETE" << true << true;
}

// When the database refuses a statement, the failure must reach the error handler exactly once,
// and the screen must stay as it was, with the same id and mode, so the user can try again.
void TestPreparationsForm::refusedStatement()
{
    QFETCH(QString, trigger);
    QFETCH(bool, editing);
    QFETCH(bool, deleting);
    ZavrinSuplementsView& v = f.show();
    QVERIFY(test::refuse_statements(*f.db, trigger, "preparaty", "odmowa"));
    if (editing)
        f.click_row(0);
    // Empty in the insert case, so the later comparison also proves that a refused insert leaves
    // no id behind.
    const std::optional<qint64> id = v.current_preparat_id();
    const QString before = f.name()->text();

    if (deleting) {
        f.boxes->push(QMessageBox::Yes);
        f.click("delete_button");
    } else {
        f.fill_form(QStringLiteral("Aa odrzucony"), QStringLiteral("opis"));
        f.click("save_button");
    }
    QCOMPARE(f.db_errors.size(), 1);
    QVERIFY(f.db_errors.first().contains(QStringLiteral("odmowa")));
    QVERIFY(!f.ok_shown());
    // The error note belongs to a blank name; a database failure is reported through the handler
    // instead.
    QVERIFY(!f.error_shown());
    QCOMPARE(v.current_preparat_id(), id);
    QCOMPARE(edit_mode(), editing);
    QCOMPARE(f.count_rows(), 66);
    if (editing)
        QCOMPARE(f.stored(*id)->values().value(0).toString(), before);
    // A refused statement must not leave its transaction open, or later writes would become part
    // of it.
    QVERIFY(!f.db->conn.in_transaction());
}

void TestPreparationsForm::failedReadReportedOnce()
{
    ZavrinSuplementsView& v = f.show();
    // With the table gone every read of it fails, which gives a refresh that cannot succeed.
    QVERIFY(f.db->query(QStringLiteral("DROP TABLE preparaty")).ok);
    v.refresh();
    QCOMPARE(f.db_errors.size(), 1);
    QCOMPARE(f.list()->count(), 0);
    // One report for each action, not one for each statement.
    f.type_search(QStringLiteral("z"));
    // The search field was empty, so clearing it signals no change, and the single key "z" makes
    // one search. That gives one more report, from 1 to 2.
    QCOMPARE(f.db_errors.size(), 2);
}

void TestPreparationsForm::mainWindowWarnsOfRefusedSave()
{
    // The fixture's directory, database and box answers are released first, because this test sets
    // up its own for the complete main window.
    f.close();
    test::WorkDir dir;
    test::BoxAnswers boxes;
    // Declared after dir and boxes, so it is destroyed before them and can still use both while
    // shutting down.
    orvenna::index w;
    QCOMPARE(w.startup_exit_code(), 0);
    w.pokaz_zavrin_suplements();
    ZavrinSuplementsView* v = w.preparations_view();
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(v));
    QVERIFY(test::refuse_statements(*w.database(), "BEFORE INSERT", "preparaty", "odmowa"));
    v->findChild<QLineEdit*>(QStringLiteral("name_input"))->setText(QStringLiteral("Nowy"));
    QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("save_button")), Qt::LeftButton);

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QStringLiteral("Błąd"));
    QCOMPARE(boxes.last().icon, QMessageBox::Warning);
    // The reason may appear in the main text or in the details; either one is enough.
    QVERIFY(boxes.last().text.contains(QStringLiteral("odmowa")) || boxes.last().details.contains("odmowa"));
    // The test never shows the window, and isVisible() is false for anything inside a hidden
    // window. isVisibleTo(v) asks whether the label would show if v did, so the check still means
    // something.
    QVERIFY(!v->findChild<QLabel*>(QStringLiteral("zavrin_status_ok"))->isVisibleTo(v));
    QVERIFY(!v->current_preparat_id());
    QCOMPARE(
        w.database()->query(QStringLiteral("SELECT COUNT(*) FROM preparaty")).fetchone()->values().value(0).toInt(),
        66);
}

void TestPreparationsForm::allDeletedSeededAgainAtNextStart()
{
    ZavrinSuplementsView& v = f.show();
    // Row 0 is deleted again and again, so later pages have to move up to fill the first one. The
    // total goes from 66 to 65 in the first round and from 1 to 0 in the last, with one answer
    // queued for each box.
    for (int left = 66; left > 0; --left) {
        f.click_row(0);
        f.boxes->push(QMessageBox::Yes);
        f.click("delete_button");
        QCOMPARE(v.total(), left - 1);
    }
    QCOMPARE(f.list()->count(), 0);
    QCOMPARE(f.header(), QStringLiteral("Preparaty (0)"));
    // An empty list still counts as page 1, not page 0.
    QCOMPARE(f.page_label(), QStringLiteral("1"));
    QCOMPARE(f.count_rows(), 0);

    // The next start seeds the defaults again.
    f.view = nullptr;
    // f.close() would also drop the directory, and the new database would then start somewhere
    // else. Resetting only the window and the database keeps the emptied table for open_db() to
    // find.
    f.host.reset();
    f.db.reset();
    f.open_db();
    QCOMPARE(f.count_rows(), 66);
    f.show();
    QCOMPARE(f.header(), QStringLiteral("Preparaty (66)"));
    // The first page is again the first 13 defaults in sorted order, so the names themselves came
    // back and not just their number.
    QCOMPARE(f.names(), test::nocase_sorted(DEFAULT_PREPARATY).mid(0, 13));
}

// Creates the application object and runs the private slots as tests. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPreparationsForm)
#include "tst_preparations_form.moc"
