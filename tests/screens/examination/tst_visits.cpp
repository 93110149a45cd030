// Saving and reopening visits on the examination screen, and choosing or
// adding the client of a visit.

#include <QtTest>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/index.h"
#include "screens/clients/clients_view.h"
#include "common/examination_parts.h"
#include "common/screen_fixture.h"
#include "common/testutil.h"
#include "common/window_parts.h"
#include "db/baza.h"
#include "db/visit_record.h"
#include "screens/examination/add_client_dialog.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/examination/search_client_dialog.h"
#include "ui/setup_dropdown.h"

using namespace orvenna;
namespace exam = orvenna::test::exam;
namespace win = orvenna::test::win;

// Drives the examination screen as a user would and checks three things after each step: the rows
// in `wizyty` and `klienci`, the message boxes shown, and what is left on the screen. init() opens
// a new database for each test and screen() builds the widget on it, so rows are added first and
// the screen then loads or saves them. Whether save_visit() updates a row or inserts one depends
// on current_visit_id(), so many tests check when that id is set and when it is dropped. Dialogs
// are answered by a function given to set_run_dialog(), or by a timer when the real modal dialog
// runs.
class TestVisits : public QObject, private test::ScreenFixture {
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, and again for each data
    // row, so no test sees another's visits or clients.
    void init();
    void cleanup();

    // Saving.
    void saveWithoutClientWarnsFirst_data();
    void saveWithoutClientWarnsFirst();
    void saveWithoutFindingsIgnoresManualLines();
    void saveNewVisitStoresAndClears();
    void saveRecordsFindingsFromManualInput();
    void saveRefusedByDatabaseKeepsVisit();
    void pastedTextSavedAndReopenedExactly();

    // Reopening and saving again.
    void reopenShowsSameVisit();
    void reopenedVisitSavedUnchanged();
    void dateKeptOnLaterSave();
    void newVisitDatedToday();
    void reopenOlderLineForm();
    void reopenReplacesUnsavedWork();
    void reopenMissingVisitWarns();
    void reopenVisitWithoutClientWarns();
    void reopenTranslatedWarnings();
    void deletedVisitKeptAndSavedAsNew();
    void mainWindowShowsVisitOnlyWhenLoaded();

    // Ending an edit.
    void clearEndsEdit();
    void choosingClientEndsEdit();
    void addingClientEndsEdit();

    // Choosing a client.
    void searchClientSetsClient();
    void searchClientCancelledChangesNothing();
    void searchClientDialogGetsScreenMaps();

    // Adding a client.
    void addClientWithShortNameWarns_data();
    void addClientWithShortNameWarns();
    void addClientStores_data();
    void addClientStores();
    void addClientCancelledStoresNothing();
    void addClientDialogIsFixedWidth();

private:
    // Set again by init() for each test; a test that needs other settings assigns it before it
    // calls screen().
    ConfigMap config;

    // Without an argument the screen gets empty translations, and the tests then expect its
    // built-in Polish texts.
    std::unique_ptr<ekran_glowny> screen(const Translations& jl = Translations{});
    qint64 add_client_row(const QString& imie, const QString& nazwisko);
    qint64 add_visit_row(qint64 client, const QString& date, const QString& wynik, const QString& zalecenia);
    // Gives an empty Row when no visit has that id.
    Row visit(qint64 id);
    int count(const QString& table);
    static QString label(const ekran_glowny& s) { return exam::client_info_label(s)->text(); }
    // Answers the add-client dialog: fills the names (and the gender when
    // given) and accepts.
    static std::function<int(QDialog&)> fill_add_form(const QString& first, const QString& last,
                                                      const QString& gender = QString());
};

namespace {

// Stands between two findings in the `wynik` column: findings A and B are stored as "A" + SEP +
// "B". It is spelled out here, so a change of the stored form makes these tests fail.
const QString SEP = QStringLiteral("\n---ORVENNA_RESULT---\n");

}  // namespace

void TestVisits::init()
{
    // The catalogue has two top entries: a group with two children, and "Toksyny", which has none.
    open_database("[{\"label\": \"Narządy\", \"children\": [\"Serce\", \"Wątroba\"]}, \"Toksyny\"]");
    config = test::polish_primary_config();
}

void TestVisits::cleanup()
{
    close_database();
}

std::unique_ptr<ekran_glowny> TestVisits::screen(const Translations& jl)
{
    // Uses the fixture's database, so init() must have run, and `config` as it stands at this
    // moment.
    auto s = std::make_unique<ekran_glowny>(jl, *db, config);
    s->resize(1200, 800);
    return s;
}

qint64 TestVisits::add_client_row(const QString& imie, const QString& nazwisko)
{
    return test::insert_client(*db, imie, nazwisko, QStringLiteral("1980-01-01"), 2);
}

qint64 TestVisits::add_visit_row(qint64 client, const QString& date, const QString& wynik, const QString& zalecenia)
{
    return test::insert_visit(*db, client, date, wynik, zalecenia);
}

Row TestVisits::visit(qint64 id)
{
    return db->query(QStringLiteral("SELECT * FROM wizyty WHERE id = ?"), {id}).fetchone().value_or(Row());
}

int TestVisits::count(const QString& table)
{
    // A table name cannot be bound to a placeholder, so it is joined into the statement; the
    // callers pass fixed names. COUNT(*) gives one row even for an empty table.
    return db->query(QStringLiteral("SELECT COUNT(*) FROM ") + table).fetchone().value_or(Row())[0].toInt();
}

// ---------------------------------------------------------------------------
// Saving

void TestVisits::saveWithoutClientWarnsFirst_data()
{
    // -1: no client chosen; 0: a client id that names no client.
    QTest::addColumn<qint64>("client");
    QTest::newRow("no client") << qint64(-1);
    // Zero is set as a client and still has to be refused like no client at all, so having some id
    // on the screen is not enough for a save.
    QTest::newRow("client zero") << qint64(0);
}

void TestVisits::saveWithoutClientWarnsFirst()
{
    QFETCH(qint64, client);
    auto s = screen();
    if (client >= 0)
        s->set_current_client(client, QStringLiteral("A"), QStringLiteral("B"));
    // The screen is still empty here, without findings as well as without a client; the box must
    // name the client, which shows the order of the checks.
    s->save_visit();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString::fromUtf8("Błąd"));
    QCOMPARE(boxes->last().text, QStringLiteral("najpierw wybierz klienta"));
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QCOMPARE(boxes->last().buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    // The box has to belong to the screen that raised it.
    QCOMPARE(boxes->last().parent, s.get());

    // Findings alone do not help: the client comes first.
    s->add_result_entry(QStringLiteral("Serce"));
    exam::recommendations(*s)->setPlainText(QStringLiteral("rest"));
    s->save_visit();
    QCOMPARE(boxes->count(), 2);
    QCOMPARE(boxes->last().text, QStringLiteral("najpierw wybierz klienta"));
    QCOMPARE(count("wizyty"), 0);
    // A refused save leaves the work in place, so the user can choose a client and save again
    // without typing it twice.
    QCOMPARE(s->selected_entries(), QStringList{"Serce"});
    QCOMPARE(exam::recommendations(*s)->toPlainText(), QStringLiteral("rest"));
}

void TestVisits::saveWithoutFindingsIgnoresManualLines()
{
    auto s = screen();
    const qint64 c = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    s->set_current_client(c, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    // Typed lines become a finding only through add_manual_result(). Here they are left in the
    // field, so the visit counts as having no findings.
    exam::manual_input(*s)->setPlainText(QStringLiteral("Serce\nWątroba"));
    exam::recommendations(*s)->setPlainText(QStringLiteral("rest"));
    s->save_visit();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString::fromUtf8("Błąd"));
    QCOMPARE(boxes->last().text, QStringLiteral("nie zapisano zadnych wynikow badania"));
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QCOMPARE(count("wizyty"), 0);
    // The typed lines survive the refusal, and so does the client, so they can still be turned
    // into a finding.
    QCOMPARE(exam::manual_input(*s)->toPlainText(), QString::fromUtf8("Serce\nWątroba"));
    QCOMPARE(s->current_client_id(), std::optional<qint64>(c));
    QCOMPARE(label(*s), QStringLiteral("klient: Anna Nowak"));
}

void TestVisits::saveNewVisitStoresAndClears()
{
    auto s = screen();
    // Fixes the date the screen takes as today, so the stored text can be compared exactly; a leap
    // day also has to come through unchanged.
    s->set_today([] { return QDate(2024, 2, 29); });
    const qint64 c = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    s->set_current_client(c, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    s->add_result_entry(QString::fromUtf8("Narządy • Serce"));
    s->add_result_entry(QStringLiteral("Toksyny"));
    // The text is trimmed only at its two ends. The blank line and indent before "drink water" go,
    // as do the blanks after "sleep more", while the indent that begins the second line stays.
    exam::recommendations(*s)->setPlainText(QStringLiteral("\n  drink water\n  sleep more  \n\n"));
    exam::manual_input(*s)->setPlainText(QStringLiteral("left over"));
    // Remembered because clearing after a save must not move the catalogue tree: the level and its
    // number of rows are compared again below.
    const qint64 level = s->current_parent_id();
    const int rows = exam::tree(*s)->topLevelItemCount();

    s->save_visit();

    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QStringLiteral("ok"));
    QCOMPARE(boxes->last().text, QStringLiteral("Wyniki badania zapisano."));
    QCOMPARE(boxes->last().icon, QMessageBox::Information);
    QCOMPARE(count("wizyty"), 1);
    const Row row = db->query(QStringLiteral("SELECT * FROM wizyty")).fetchone().value_or(Row());
    QCOMPARE(row["klient"].toLongLong(), c);
    QCOMPARE(row["data"].toString(), QStringLiteral("2024-02-29"));
    // The group name is part of the finding as it was added; the separator stands only between the
    // two findings, not after the last.
    QCOMPARE(row["wynik"].toString(), QString::fromUtf8("Narządy • Serce") + SEP + "Toksyny");
    QCOMPARE(row["zalecenia"].toString(), QStringLiteral("drink water\n  sleep more"));
    // The save has to end its own transaction, or the row would stay uncommitted.
    QVERIFY(!db->conn.in_transaction());

    // The screen is ready for the next visit, with no client chosen.
    QVERIFY(!s->current_client_id());
    QVERIFY(!s->current_visit_id());
    QCOMPARE(label(*s), QStringLiteral("klient:"));
    QVERIFY(s->selected_entries().isEmpty());
    QCOMPARE(exam::selected_list(*s)->count(), 0);
    QCOMPARE(exam::recommendations(*s)->toPlainText(), QString());
    QCOMPARE(exam::manual_input(*s)->toPlainText(), QString());
    QCOMPARE(s->current_parent_id(), level);
    QCOMPARE(exam::tree(*s)->topLevelItemCount(), rows);

    // A second Save now asks for a client again.
    s->save_visit();
    QCOMPARE(boxes->last().text, QStringLiteral("najpierw wybierz klienta"));
    QCOMPARE(count("wizyty"), 1);
}

void TestVisits::saveRecordsFindingsFromManualInput()
{
    auto s = screen();
    const qint64 c = add_client_row(QStringLiteral("Jan"), QStringLiteral("Kowal"));
    s->set_current_client(c, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    // One call makes one finding out of all the lines: blank lines are dropped, each line is
    // trimmed, and the rest are joined with " • ", giving "Serce • Wątroba".
    exam::manual_input(*s)->setPlainText(QStringLiteral("Serce\n\n  Wątroba  "));
    s->add_manual_result();
    // A second call adds a second finding. Its leading dash is part of the text and must not be
    // taken for a list mark.
    exam::manual_input(*s)->setPlainText(QStringLiteral("-5 units"));
    s->add_manual_result();
    s->save_visit();
    const Row row = db->query(QStringLiteral("SELECT * FROM wizyty")).fetchone().value_or(Row());
    QCOMPARE(row["wynik"].toString(), QString::fromUtf8("Serce • Wątroba") + SEP + "-5 units");
    QCOMPARE(row["zalecenia"].toString(), QString());
    // Reading the column back gives the same two findings, so neither the " • " inside the first
    // nor the dash of the second is treated as a separator.
    QCOMPARE(_parse_visit_results(row["wynik"]), (QStringList{QString::fromUtf8("Serce • Wątroba"), "-5 units"}));
}

void TestVisits::saveRefusedByDatabaseKeepsVisit()
{
    auto s = screen();
    const qint64 c = add_client_row(QStringLiteral("Jan"), QStringLiteral("Kowal"));
    s->set_current_client(c, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    s->add_result_entry(QStringLiteral("Serce"));
    exam::recommendations(*s)->setPlainText(QStringLiteral("rest"));
    // Makes the database itself refuse the insert, after the screen's own checks on client and
    // findings have passed.
    QVERIFY(test::refuse_statements(*db, "BEFORE INSERT", "wizyty", "refused"));
    // Ends this transaction before the save, so undoing the failed insert cannot also undo the
    // setup.
    db->conn.commit();

    s->save_visit();

    // The failure arrives through the fixture's list of database errors and not as a message box
    // of the screen.
    QCOMPARE(db_errors.size(), 1);
    QCOMPARE(boxes->count(), 0);  // no confirmation of a save that did not happen
    QCOMPARE(count("wizyty"), 0);
    // The screen may be cleared only after the row is stored; here client, findings and
    // recommendations must all still be there for another try.
    QCOMPARE(s->current_client_id(), std::optional<qint64>(c));
    QCOMPARE(s->selected_entries(), QStringList{"Serce"});
    QCOMPARE(exam::recommendations(*s)->toPlainText(), QStringLiteral("rest"));
}

// Text pasted from another program, beginning with U+FFFE (which a UTF-16
// reader takes for a byte-order mark): "Zapisz wynik", "Save", and the
// visit reopened shows exactly what was saved.
void TestVisits::pastedTextSavedAndReopenedExactly()
{
    const QString finding = QChar(0xFFFE) + QString::fromUtf8("Ból głowy");
    // The recommendations also carry U+FEFF in front and U+FFFF at the end, so trimming the text
    // must not take either for a blank.
    const QString advice = QChar(0xFEFF) + QString::fromUtf8("Pić wodę") + QChar(0xFFFF);
    const qint64 c = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    auto s = screen();
    s->show();
    // The focus, key and mouse events below are meant for a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    s->set_current_client(c, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    // Both fields are filled through the clipboard and Ctrl+V, because setPlainText() would bypass
    // the widget's handling of pasted text.
    for (const auto& [field, text] : {std::pair<QWidget*, QString>{exam::manual_input(*s), finding},
                                      std::pair<QWidget*, QString>{exam::recommendations(*s), advice}}) {
        QGuiApplication::clipboard()->setText(text);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    // Checked before anything is saved, so a character lost while pasting can be told from one
    // lost on the way to the database.
    QCOMPARE(exam::manual_input(*s)->toPlainText(), finding);
    QTest::mouseClick(exam::save_result_button(*s), Qt::LeftButton);
    QCOMPARE(s->selected_entries(), QStringList{finding});
    QTest::mouseClick(exam::save_button(*s), Qt::LeftButton);
    QCOMPARE(boxes->last().text, QStringLiteral("Wyniki badania zapisano."));

    const qint64 id =
        db->query(QStringLiteral("SELECT MAX(id) FROM wizyty")).fetchone().value_or(Row())[0].toLongLong();
    // The stored columns are checked apart from the reopened screen; two errors that cancel each
    // other out would otherwise go unseen.
    QCOMPARE(visit(id)["wynik"].toString(), finding);
    QCOMPARE(visit(id)["zalecenia"].toString(), advice);
    QVERIFY(s->load_visit_for_edit(id));
    QCOMPARE(s->selected_entries(), QStringList{finding});
    QCOMPARE(exam::recommendations(*s)->toPlainText(), advice);
    QVERIFY(db_errors.isEmpty());
}

// ---------------------------------------------------------------------------
// Reopening

void TestVisits::reopenShowsSameVisit()
{
    const qint64 c = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    auto s = screen();
    s->set_current_client(c, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    s->add_result_entry(QStringLiteral("Gamma"));
    // The findings are out of alphabetical order, one starts with a dash and one contains " • ",
    // so sorting, stripping or splitting on reopening would show.
    s->add_result_entry(QStringLiteral("-Alpha"));
    s->add_result_entry(QString::fromUtf8("Beta • Delta"));
    exam::recommendations(*s)->setPlainText(QStringLiteral("line one\nline two"));
    s->save_visit();
    // The save has cleared the screen and with it the visit id, so the id is taken from the table,
    // where the new row has the highest one.
    const qint64 id =
        db->query(QStringLiteral("SELECT MAX(id) FROM wizyty")).fetchone().value_or(Row())[0].toLongLong();
    boxes->clear();

    // Text typed but not yet added belongs to no visit; loading one has to empty the field.
    exam::manual_input(*s)->setPlainText(QStringLiteral("pending"));
    QVERIFY(s->load_visit_for_edit(id));
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(s->current_client_id(), std::optional<qint64>(c));
    QCOMPARE(s->current_visit_id(), std::optional<qint64>(id));
    QCOMPARE(label(*s), QStringLiteral("klient: Anna Nowak"));
    QCOMPARE(s->selected_entries(), (QStringList{"Gamma", "-Alpha", QString::fromUtf8("Beta • Delta")}));
    QCOMPARE(exam::selected_list(*s)->count(), 3);
    QCOMPARE(exam::recommendations(*s)->toPlainText(), QStringLiteral("line one\nline two"));
    QCOMPARE(exam::manual_input(*s)->toPlainText(), QString());
}

void TestVisits::reopenedVisitSavedUnchanged()
{
    const qint64 c = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    // The middle finding contains " • ", which must come back as one finding and be written again
    // in the same form.
    const QString wynik = QStringLiteral("A") + SEP + QString::fromUtf8("B • C") + SEP + "D";
    const qint64 id = add_visit_row(c, QStringLiteral("2021-06-01"), wynik, QStringLiteral("  take care \n"));
    // A second visit of the same client shows that the save updates by visit id and not by client.
    const qint64 other = add_visit_row(c, QStringLiteral("2021-06-02"), QStringLiteral("X"), QStringLiteral("y"));
    auto s = screen();
    // Differs from the stored date, so a save that dated the visit anew would be caught below.
    s->set_today([] { return QDate(2025, 1, 1); });
    QVERIFY(s->load_visit_for_edit(id));
    s->save_visit();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().text, QStringLiteral("Wyniki badania zapisano."));
    QCOMPARE(count("wizyty"), 2);
    const Row row = visit(id);
    QCOMPARE(row["klient"].toLongLong(), c);
    QCOMPARE(row["data"].toString(), QStringLiteral("2021-06-01"));
    QCOMPARE(row["wynik"].toString(), wynik);
    QCOMPARE(row["zalecenia"].toString(), QStringLiteral("take care"));  // only the blanks around it go
    QCOMPARE(visit(other)["wynik"].toString(), QStringLiteral("X"));
    // After an update the screen is cleared just as after a new visit, so the next save cannot
    // write to this row again.
    QVERIFY(!s->current_visit_id());
    QVERIFY(!s->current_client_id());
    QCOMPARE(label(*s), QStringLiteral("klient:"));
}

void TestVisits::dateKeptOnLaterSave()
{
    const qint64 c = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    auto s = screen();
    QDate day(2024, 12, 31);
    // Captures `day` by reference, so changing the variable later moves the date for the same
    // screen.
    s->set_today([&day] { return day; });
    s->set_current_client(c, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    s->add_result_entry(QStringLiteral("First"));
    s->save_visit();
    const qint64 id =
        db->query(QStringLiteral("SELECT MAX(id) FROM wizyty")).fetchone().value_or(Row())[0].toLongLong();
    QCOMPARE(visit(id)["data"].toString(), QStringLiteral("2024-12-31"));

    // Two days later, in a new year: the reopened visit must keep 2024-12-31 although the screen
    // now takes another day as today.
    day = QDate(2025, 1, 2);
    QVERIFY(s->load_visit_for_edit(id));
    s->add_result_entry(QStringLiteral("Second"));
    s->save_visit();
    // One row is left, so the second save updated the visit; "Second" was added after the finding
    // that had been loaded.
    QCOMPARE(count("wizyty"), 1);
    QCOMPARE(visit(id)["data"].toString(), QStringLiteral("2024-12-31"));
    QCOMPARE(visit(id)["wynik"].toString(), QStringLiteral("First") + SEP + "Second");
}

void TestVisits::newVisitDatedToday()
{
    const qint64 c = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    // set_today() is not called here, so this is the test that covers the screen's own default for
    // today.
    ekran_glowny s(Translations{}, *db, config);
    s.set_current_client(c, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    s.add_result_entry(QStringLiteral("First"));
    // The date is read on both sides of the save, because midnight may pass in between; either day
    // is then right.
    const QString before = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    s.save_visit();
    const QString after = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString stored =
        db->query(QStringLiteral("SELECT data FROM wizyty")).fetchone().value_or(Row())[0].toString();
    QVERIFY2(stored == before || stored == after, qPrintable(stored));
    // Holds the stored text to four-, two- and two-digit parts, independent of how QDate formats
    // it.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(stored).hasMatch());
}

void TestVisits::reopenOlderLineForm()
{
    // The older form has one finding per line, with or without "- " in front. This text mixes
    // "\r\n", U+2028 and "\n" as line ends and has a blank line in the middle, yet only "first",
    // "second" and "third" may come out.
    const qint64 c = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    const qint64 id =
        add_visit_row(c, QStringLiteral("2019-05-05"),
                      QStringLiteral("- first\r\n\r\n- second") + QChar(0x2028) + "third\n", QStringLiteral("r"));
    auto s = screen();
    QVERIFY(s->load_visit_for_edit(id));
    QCOMPARE(s->selected_entries(), (QStringList{"first", "second", "third"}));
    QCOMPARE(exam::selected_list(*s)->count(), 3);
    // Saving without a change rewrites the older lines with the separator, while the visit keeps
    // its date.
    s->save_visit();
    QCOMPARE(visit(id)["wynik"].toString(), QStringLiteral("first") + SEP + "second" + SEP + "third");
    QCOMPARE(visit(id)["data"].toString(), QStringLiteral("2019-05-05"));
}

void TestVisits::reopenReplacesUnsavedWork()
{
    const qint64 a = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    const qint64 b = add_client_row(QStringLiteral("Jan"), QStringLiteral("Kowal"));
    // The stored recommendations are empty on purpose: loading must still wipe the unsaved ones,
    // not just skip an empty value.
    const qint64 id = add_visit_row(a, QStringLiteral("2020-01-01"), QStringLiteral("Stored"), QString());
    auto s = screen();
    s->set_current_client(b, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    s->add_result_entry(QStringLiteral("Unsaved"));
    exam::recommendations(*s)->setPlainText(QStringLiteral("unsaved"));
    exam::search_input(*s)->setText(QStringLiteral("Ser"));
    // Read back from the field and not taken from the literal, so the later check compares with
    // what the field really held.
    const QString search = exam::search_input(*s)->text();
    const bool switch_on = exam::active_field_switch(*s)->isChecked();
    QVERIFY(s->load_visit_for_edit(id));
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(s->current_client_id(), std::optional<qint64>(a));
    QCOMPARE(s->selected_entries(), QStringList{"Stored"});
    QCOMPARE(exam::selected_list(*s)->count(), 1);
    QCOMPARE(exam::recommendations(*s)->toPlainText(), QString());
    // The search text and the switch are settings of the screen and not of a visit, so loading one
    // leaves both alone.
    QCOMPARE(exam::search_input(*s)->text(), search);
    QCOMPARE(exam::active_field_switch(*s)->isChecked(), switch_on);
}

void TestVisits::reopenMissingVisitWarns()
{
    const qint64 c = add_client_row(QStringLiteral("Jan"), QStringLiteral("Kowal"));
    auto s = screen();
    s->set_current_client(c, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    s->add_result_entry(QStringLiteral("Mine"));
    exam::recommendations(*s)->setPlainText(QStringLiteral("mine"));
    exam::manual_input(*s)->setPlainText(QStringLiteral("typing"));
    // No visit has been stored, so 999 cannot exist. load_visit_for_edit() returns false and must
    // do so before it changes the screen, as the unchanged fields below show.
    QVERIFY(!s->load_visit_for_edit(999));
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString::fromUtf8("Błąd"));
    QCOMPARE(boxes->last().text, QStringLiteral("Nie znaleziono wizyty"));
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QCOMPARE(s->current_client_id(), std::optional<qint64>(c));
    QVERIFY(!s->current_visit_id());
    QCOMPARE(label(*s), QStringLiteral("klient: Jan Kowal"));
    QCOMPARE(s->selected_entries(), QStringList{"Mine"});
    QCOMPARE(exam::recommendations(*s)->toPlainText(), QStringLiteral("mine"));
    QCOMPARE(exam::manual_input(*s)->toPlainText(), QStringLiteral("typing"));
}

void TestVisits::reopenVisitWithoutClientWarns()
{
    const qint64 c = add_client_row(QStringLiteral("Jan"), QStringLiteral("Kowal"));
    const qint64 gone = add_client_row(QStringLiteral("Gone"), QStringLiteral("Client"));
    const qint64 id = add_visit_row(gone, QStringLiteral("2020-01-01"), QStringLiteral("Stored"), QStringLiteral("r"));
    // Deletes only the client's row, directly in the table, so a visit remains that points to a
    // client who is gone.
    db->query(QStringLiteral("DELETE FROM klienci WHERE id = ?"), {gone});
    db->conn.commit();
    auto s = screen();
    s->set_current_client(c, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    s->add_result_entry(QStringLiteral("Mine"));
    exam::recommendations(*s)->setPlainText(QStringLiteral("mine"));
    // The visit itself is found, so the failure comes at a later step than for a missing visit;
    // even then nothing of it may have reached the screen.
    QVERIFY(!s->load_visit_for_edit(id));
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString::fromUtf8("Błąd"));
    QCOMPARE(boxes->last().text, QStringLiteral("Nie znaleziono klienta"));
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QCOMPARE(s->current_client_id(), std::optional<qint64>(c));
    QVERIFY(!s->current_visit_id());
    QCOMPARE(label(*s), QStringLiteral("klient: Jan Kowal"));
    // The entries kept by the screen and the rows of its list widget are compared separately,
    // since both have to stay as they were.
    QCOMPARE(s->selected_entries(), QStringList{"Mine"});
    QCOMPARE(exam::selected_list(*s)->count(), 1);
    QCOMPARE(exam::recommendations(*s)->toPlainText(), QStringLiteral("mine"));
}

void TestVisits::reopenTranslatedWarnings()
{
    const Translations jl(QHash<QString, QString>{{"blad", "Error"},
                                                  {"wizyta_nie_znaleziona", "Visit not found"},
                                                  {"klient_nie_znaleziony", "Client not found"},
                                                  {"najpierw_wybierz_klienta", "Choose a client first"},
                                                  {"ok", "Done"},
                                                  {"badanie_zapisano", "Saved."}});
    // The visit names client 12345, and `klienci` is empty. So `id` fails on the client, while `id
    // + 1` fails on the visit.
    const qint64 id = add_visit_row(12345, QStringLiteral("2020-01-01"), QStringLiteral("S"), QString());
    auto s = screen(jl);
    QVERIFY(!s->load_visit_for_edit(id + 1));
    QCOMPARE(boxes->last().title, QStringLiteral("Error"));
    QCOMPARE(boxes->last().text, QStringLiteral("Visit not found"));
    QVERIFY(!s->load_visit_for_edit(id));
    QCOMPARE(boxes->last().text, QStringLiteral("Client not found"));
    // Neither failed load has set a client, so this save is refused with the translated request to
    // choose one.
    s->save_visit();
    QCOMPARE(boxes->last().text, QStringLiteral("Choose a client first"));
    const qint64 c = add_client_row(QStringLiteral("Jan"), QStringLiteral("Kowal"));
    s->set_current_client(c, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    s->add_result_entry(QStringLiteral("S"));
    s->save_visit();
    QCOMPARE(boxes->last().title, QStringLiteral("Done"));
    QCOMPARE(boxes->last().text, QStringLiteral("Saved."));
}

// A visit opened for editing and deleted meanwhile from the clients screen:
// the findings must not vanish behind a confirmation.
void TestVisits::deletedVisitKeptAndSavedAsNew()
{
    const qint64 c = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    const qint64 id =
        add_visit_row(c, QStringLiteral("2020-03-03"), QStringLiteral("A") + SEP + "B", QStringLiteral("rest"));
    auto s = screen();
    s->set_today([] { return QDate(2024, 7, 1); });
    QVERIFY(s->load_visit_for_edit(id));
    // Changes made after loading are part of what has to survive the failed save.
    s->add_result_entry(QStringLiteral("C"));
    exam::recommendations(*s)->setPlainText(QStringLiteral("rest more"));

    // Deleted by a direct statement, so the screen is not told and still holds the id.
    db->query(QStringLiteral("DELETE FROM wizyty WHERE id = ?"), {id});
    db->conn.commit();

    // The update finds no row to change. That must be reported as a missing visit and not
    // confirmed as a save.
    s->save_visit();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString::fromUtf8("Błąd"));
    QCOMPARE(boxes->last().text, QStringLiteral("Nie znaleziono wizyty"));
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QCOMPARE(count("wizyty"), 0);
    // A missing row is an ordinary outcome and not a database error, and the attempt must not
    // leave a transaction open.
    QVERIFY(db_errors.isEmpty());
    QVERIFY(!db->conn.in_transaction());

    // Client, findings and recommendations stay; the edit is over.
    QCOMPARE(s->current_client_id(), std::optional<qint64>(c));
    // Dropping the visit id while keeping the client is what lets the next save insert a new row
    // instead of failing the same way again.
    QVERIFY(!s->current_visit_id());
    QCOMPARE(label(*s), QStringLiteral("klient: Anna Nowak"));
    QCOMPARE(s->selected_entries(), (QStringList{"A", "B", "C"}));
    QCOMPARE(exam::selected_list(*s)->count(), 3);
    QCOMPARE(exam::recommendations(*s)->toPlainText(), QStringLiteral("rest more"));

    // The next Save stores them as a new visit dated today.
    s->save_visit();
    QCOMPARE(boxes->count(), 2);
    QCOMPARE(boxes->last().text, QStringLiteral("Wyniki badania zapisano."));
    QCOMPARE(count("wizyty"), 1);
    const Row row = db->query(QStringLiteral("SELECT * FROM wizyty")).fetchone().value_or(Row());
    // The table was empty before this insert, and still the deleted visit's id must not be given
    // out again.
    QVERIFY(row["id"].toLongLong() != id);
    QCOMPARE(row["klient"].toLongLong(), c);
    // The new row takes the date set as today; the 2020 date of the deleted visit is not carried
    // over.
    QCOMPARE(row["data"].toString(), QStringLiteral("2024-07-01"));
    QCOMPARE(row["wynik"].toString(), QStringLiteral("A") + SEP + "B" + SEP + "C");
    QCOMPARE(row["zalecenia"].toString(), QStringLiteral("rest more"));
    QVERIFY(!s->current_client_id());
    QVERIFY(s->selected_entries().isEmpty());
}

void TestVisits::mainWindowShowsVisitOnlyWhenLoaded()
{
    test::WorkDir data;
    orvenna::index w;
    // The rows below go in through the window's own connection; the helpers add_client_row() and
    // add_visit_row() write to the fixture's `db` instead.
    baza& wdb = *w.database();
    const qint64 client =
        wdb.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                                 "VALUES ('Anna', 'Nowak', '0000-00-00', '', '', '', 2)"))
            .lastrowid;
    const qint64 id =
        wdb.query(
               QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, '2022-02-02', ?, 'r')"),
               {client, QStringLiteral("A") + SEP + "B"})
            .lastrowid;
    QVERIFY(wdb.conn.commit());

    w.pokaz_klientow();
    // `id` is the only visit, so `id + 1` does not exist. The warning must leave the clients
    // screen in front, or the user would land on an examination screen without the visit.
    w.edytuj_wizyte(id + 1);
    QCOMPARE(boxes->last().text, QStringLiteral("Nie znaleziono wizyty"));
    // QCOMPARE needs the same type on both sides, so the view is cast to the pointer type that
    // currentWidget() returns.
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.clients_view()));

    boxes->clear();
    // The same call with an existing visit switches the window to the examination screen and shows
    // no box.
    w.edytuj_wizyte(id);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(win::stack(w)->currentWidget(), static_cast<QWidget*>(w.examination_view()));
    QCOMPARE(w.examination_view()->current_visit_id(), std::optional<qint64>(id));
    QCOMPARE(w.examination_view()->selected_entries(), (QStringList{"A", "B"}));
    QCOMPARE(exam::client_info_label(*w.examination_view())->text(), QStringLiteral("klient: Anna Nowak"));
}

// ---------------------------------------------------------------------------
// Ending an edit

void TestVisits::clearEndsEdit()
{
    const qint64 c = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    const qint64 id = add_visit_row(c, QStringLiteral("2020-03-03"), QStringLiteral("Old"), QStringLiteral("old"));
    auto s = screen();
    s->set_today([] { return QDate(2024, 7, 1); });
    QVERIFY(s->load_visit_for_edit(id));
    // Uses the real button, so its connection to the clearing code is tested too.
    QTest::mouseClick(exam::clear_button(*s), Qt::LeftButton);
    QVERIFY(!s->current_visit_id());
    QVERIFY(!s->current_client_id());
    QVERIFY(s->selected_entries().isEmpty());

    // The same client is chosen again on purpose: if the edit were still open, the save below
    // would overwrite "Old" instead of adding a row.
    s->set_current_client(c, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    s->add_result_entry(QStringLiteral("New"));
    s->save_visit();
    QCOMPARE(count("wizyty"), 2);
    QCOMPARE(visit(id)["wynik"].toString(), QStringLiteral("Old"));
    QCOMPARE(visit(id)["zalecenia"].toString(), QStringLiteral("old"));
    // Two visits exist by now, so leaving out the old id picks the new one.
    const Row row = db->query(QStringLiteral("SELECT * FROM wizyty WHERE id <> ?"), {id}).fetchone().value_or(Row());
    QCOMPARE(row["wynik"].toString(), QStringLiteral("New"));
    QCOMPARE(row["data"].toString(), QStringLiteral("2024-07-01"));
}

void TestVisits::choosingClientEndsEdit()
{
    const qint64 a = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    const qint64 b = add_client_row(QStringLiteral("Jan"), QStringLiteral("Kowal"));
    const qint64 id = add_visit_row(a, QStringLiteral("2020-03-03"), QStringLiteral("Old"), QStringLiteral("old"));
    auto s = screen();
    QVERIFY(s->load_visit_for_edit(id));
    // The function stands in for running the dialog: it gets the dialog the screen has built, acts
    // on it, and its return value is taken as the result.
    s->set_run_dialog([](QDialog& d) {
        auto& pick = static_cast<SearchClientDialog&>(d);
        // The search is in lower case with the surname first, and must still find Jan Kowal; row 0
        // is then his.
        exam::search_input(pick)->setText(QStringLiteral("kowal jan"));
        exam::clients_list(pick)->setCurrentRow(0);
        pick.accept_selected();
        return pick.result();
    });
    s->search_client();
    QVERIFY(!s->current_visit_id());
    QCOMPARE(s->current_client_id(), std::optional<qint64>(b));
    QCOMPARE(label(*s), QStringLiteral("klient: Jan Kowal"));
    // The findings of the opened visit stay on the screen, but saving them
    // now records a new visit for the newly chosen client.
    QCOMPARE(s->selected_entries(), QStringList{"Old"});
    s->save_visit();
    // Old visit plus new one: the first still belongs to Anna, and the one saved now belongs to
    // Jan.
    QCOMPARE(count("wizyty"), 2);
    QCOMPARE(visit(id)["klient"].toLongLong(), a);
    QCOMPARE(db->query(QStringLiteral("SELECT klient FROM wizyty WHERE id <> ?"), {id})
                 .fetchone()
                 .value_or(Row())[0]
                 .toLongLong(),
             b);
}

void TestVisits::addingClientEndsEdit()
{
    const qint64 a = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    const qint64 id = add_visit_row(a, QStringLiteral("2020-03-03"), QStringLiteral("Old"), QStringLiteral("old"));
    auto s = screen();
    QVERIFY(s->load_visit_for_edit(id));
    // The form is filled and accepted, so the client added becomes the current one, just as if
    // chosen from the list.
    s->set_run_dialog(fill_add_form(QStringLiteral("Ola"), QStringLiteral("Lis")));
    s->add_client();
    QVERIFY(!s->current_visit_id());
    QCOMPARE(label(*s), QStringLiteral("klient: Ola Lis"));
    // The findings loaded from the old visit are still on the screen, which is why this save is
    // not refused; it adds a row and leaves Anna's visit with her.
    s->save_visit();
    QCOMPARE(count("wizyty"), 2);
    QCOMPARE(visit(id)["klient"].toLongLong(), a);
}

// ---------------------------------------------------------------------------
// Choosing a client

void TestVisits::searchClientSetsClient()
{
    add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    const qint64 b = add_client_row(QStringLiteral("Łucja"), QStringLiteral("Żak"));
    auto s = screen();
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    // The real dialog, run modally and answered by a double click.
    QTimer::singleShot(0, this, [] {
        auto* pick = qobject_cast<SearchClientDialog*>(QApplication::activeModalWidget());
        QVERIFY(pick);
        QCOMPARE(exam::clients_list(*pick)->count(), 2);
        QListWidget* list = exam::clients_list(*pick);
        // Row 1 and not row 0, so a dialog that simply returned its first entry would fail the
        // test.
        const QRect rect = list->visualItemRect(list->item(1));
        // Item rectangles are given in viewport coordinates, so the mouse events go to the
        // viewport and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        // If the double click did not close the dialog, reject it here; the test then fails on the
        // checks below instead of hanging in the modal loop.
        if (pick->isVisible())
            pick->reject();
    });
    QTest::mouseClick(exam::search_client_button(*s), Qt::LeftButton);
    QCOMPARE(s->current_client_id(), std::optional<qint64>(b));
    QVERIFY(!s->current_visit_id());
    QCOMPARE(label(*s), QString::fromUtf8("klient: Łucja Żak"));
    QCOMPARE(boxes->count(), 0);
}

void TestVisits::searchClientCancelledChangesNothing()
{
    const qint64 a = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    const qint64 id = add_visit_row(a, QStringLiteral("2020-03-03"), QStringLiteral("Old"), QStringLiteral("old"));
    auto s = screen();
    QVERIFY(s->load_visit_for_edit(id));
    s->set_run_dialog([](QDialog& d) {
        auto& pick = static_cast<SearchClientDialog&>(d);
        // A row is selected before the dialog is rejected, so the selection alone must not be
        // enough to change the client.
        exam::clients_list(pick)->setCurrentRow(0);
        pick.reject();
        return pick.result();
    });
    s->search_client();
    QCOMPARE(s->current_visit_id(), std::optional<qint64>(id));
    QCOMPARE(s->current_client_id(), std::optional<qint64>(a));
    QCOMPARE(label(*s), QStringLiteral("klient: Anna Nowak"));
    // Accepted without a client chosen: nothing either.
    s->set_run_dialog([](QDialog& d) {
        // accept() is called directly and no row is selected, so the dialog reports success
        // without having a client to give.
        d.accept();
        return d.result();
    });
    s->search_client();
    // With no client to take over, the edit of the visit goes on as after a cancel.
    QCOMPARE(s->current_visit_id(), std::optional<qint64>(id));
}

void TestVisits::searchClientDialogGetsScreenMaps()
{
    // The settings hold two different colour pairs and name one of them in "kolor", so a dialog
    // that ignored that choice would get other colours than theme_colors(config).
    config = ConfigMap::parse(R"({"jezyk": {"value": "polski"}, "kolor": "orvenna",
        "primary": {"first": "#df00ff63", "second": "#ff66ef"}, "orvenna": {"first": "#112233", "second": "#3366aa"}})");
    const Translations jl(QHash<QString, QString>{{"start_wyszukaj_klienta", "find"}, {"klienci_dodaj", "add"}});
    auto s = screen(jl);
    QWidget* parent = nullptr;
    QString title;
    Palette colors;
    // Only looks at the dialog and returns Rejected, so the screen keeps its state. The values are
    // copied out here because the dialog need not outlive the call.
    s->set_run_dialog([&](QDialog& d) {
        parent = d.parentWidget();
        title = d.windowTitle();
        colors = static_cast<SearchClientDialog&>(d).colors();
        return int(QDialog::Rejected);
    });
    s->search_client();
    QCOMPARE(parent, s.get());
    QCOMPARE(title, QStringLiteral("find"));
    QCOMPARE(colors, theme_colors(config));
    // The same checks for the add-client dialog, which needs a function of its own because of the
    // cast to its class.
    s->set_run_dialog([&](QDialog& d) {
        parent = d.parentWidget();
        title = d.windowTitle();
        colors = static_cast<AddClientDialog&>(d).colors();
        return int(QDialog::Rejected);
    });
    s->add_client();
    QCOMPARE(parent, s.get());
    QCOMPARE(title, QStringLiteral("add"));
    QCOMPARE(colors, theme_colors(config));
}

// ---------------------------------------------------------------------------
// Adding a client

std::function<int(QDialog&)> TestVisits::fill_add_form(const QString& first, const QString& last, const QString& gender)
{
    // Captures the texts by value: the parameters are references, and the function is called only
    // after fill_add_form() has returned.
    return [first, last, gender](QDialog& d) {
        auto& form = static_cast<AddClientDialog&>(d);
        exam::first_name(form)->setText(first);
        exam::last_name(form)->setText(last);
        // E-mail, phone and address are given with blanks around them, so a test that stores the
        // client can check that they are trimmed.
        exam::email(form)->setText(QStringLiteral(" al@example.com "));
        exam::phone(form)->setText(QStringLiteral(" 600 100 200 "));
        exam::address(form)->setPlainText(QStringLiteral("  Main 1\nTown  "));
        // Without a gender the dropdown is left alone, so the client is stored with the form's own
        // initial value.
        if (!gender.isEmpty())
            exam::gender(form)->set_current_value(gender);
        // accept() sets the result code that the next line hands back to the screen; the form is
        // filled before it, as its values are read on success.
        form.accept();
        return form.result();
    };
}

void TestVisits::addClientWithShortNameWarns_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("one-letter first name") << "A"
                                           << "Nowak";
    QTest::newRow("one-letter last name") << "Anna"
                                          << "N";
    // Five characters as typed but one after trimming, so the length must be taken from the
    // trimmed name.
    QTest::newRow("first name short once trimmed") << "  B  "
                                                   << "Nowak";
    // "Ł" is one letter but two bytes in UTF-8, so counting bytes would let it pass as long
    // enough.
    QTest::newRow("last name short once trimmed") << "Anna" << QString::fromUtf8(" Ł ");
}

void TestVisits::addClientWithShortNameWarns()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    auto s = screen();
    s->set_run_dialog(fill_add_form(first, last));
    // The dialog was accepted, and still the short name stops the client from being stored; the
    // warning is the only effect.
    s->add_client();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString::fromUtf8("Błąd"));
    QCOMPARE(boxes->last().text, QString::fromUtf8("Błąd dodawania klienta"));
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QCOMPARE(count("klienci"), 0);
    QVERIFY(!s->current_client_id());
    QCOMPARE(label(*s), QStringLiteral("klient:"));
}

void TestVisits::addClientStores_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("gender");  // empty: left unchanged
    QTest::addColumn<QString>("imie");
    QTest::addColumn<QString>("nazwisko");
    QTest::addColumn<int>("plec");
    // Two letters are the shortest name accepted. The blanks around "Al" are dropped, and an
    // untouched gender is stored as 1.
    QTest::newRow("two letters, gender unchanged")
        << " Al " << QString::fromUtf8("Łę") << QString() << "Al" << QString::fromUtf8("Łę") << 1;
    // Choosing "kobieta" in the dropdown is stored as 2.
    QTest::newRow("woman") << "Ewa"
                           << "Lis"
                           << "kobieta"
                           << "Ewa"
                           << "Lis" << 2;
}

void TestVisits::addClientStores()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, gender);
    QFETCH(QString, imie);
    QFETCH(QString, nazwisko);
    QFETCH(int, plec);
    auto s = screen();
    s->set_run_dialog(fill_add_form(first, last, gender));
    s->add_client();
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(count("klienci"), 1);
    const Row row = db->query(QStringLiteral("SELECT * FROM klienci")).fetchone().value_or(Row());
    QCOMPARE(row["imie"].toString(), imie);
    QCOMPARE(row["nazwisko"].toString(), nazwisko);
    // fill_add_form() gives no date of birth, and the column then holds this all-zero date instead
    // of being empty.
    QCOMPARE(row["data_urodzenia"].toString(), QStringLiteral("0000-00-00"));
    // Only the blanks at the two ends are cut; the line break inside the address stays.
    QCOMPARE(row["adres"].toString(), QStringLiteral("Main 1\nTown"));
    QCOMPARE(row["telefon"].toString(), QStringLiteral("600 100 200"));
    QCOMPARE(row["email"].toString(), QStringLiteral("al@example.com"));
    QCOMPARE(row["plec"].toInt(), plec);
    QVERIFY(!db->conn.in_transaction());
    // The new client is chosen at once under the id the database gave, without a search.
    QCOMPARE(s->current_client_id(), std::optional<qint64>(row["id"].toLongLong()));
    QVERIFY(!s->current_visit_id());
    // The label shows the trimmed names as stored, not as typed.
    QCOMPARE(label(*s), QStringLiteral("klient: ") + imie + QLatin1Char(' ') + nazwisko);
}

void TestVisits::addClientCancelledStoresNothing()
{
    const qint64 a = add_client_row(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    auto s = screen();
    s->set_current_client(a, QStringLiteral("Anna"), QStringLiteral("Nowak"));
    s->set_run_dialog([](QDialog& d) {
        auto& form = static_cast<AddClientDialog&>(d);
        exam::first_name(form)->setText(QStringLiteral("Ewa"));
        exam::last_name(form)->setText(QStringLiteral("Lis"));
        // The names are long enough to be accepted, so only the rejection can keep the client from
        // being stored.
        form.reject();
        return form.result();
    });
    s->add_client();
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(count("klienci"), 1);
    // The client chosen before the dialog stays chosen.
    QCOMPARE(s->current_client_id(), std::optional<qint64>(a));
}

void TestVisits::addClientDialogIsFixedWidth()
{
    auto s = screen();
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    int width = 0;
    // `width` may be captured by reference because the click below blocks until the dialog is
    // closed, so the variable is still alive when the timer fires.
    QTimer::singleShot(0, this, [&width] {
        auto* form = qobject_cast<AddClientDialog*>(QApplication::activeModalWidget());
        QVERIFY(form);
        // Measured while the dialog is open, since the screen gets control back only after it has
        // closed.
        width = form->width();
        exam::first_name(*form)->setText(QStringLiteral("Ola"));
        exam::last_name(*form)->setText(QStringLiteral("Lis"));
        // The dialog's own OK button closes it, which covers the path from the button to the
        // stored client that the other tests shorten with accept().
        QTest::mouseClick(exam::ok_button(*form), Qt::LeftButton);
    });
    QTest::mouseClick(exam::add_client_button(*s), Qt::LeftButton);
    // The screen is 1200 wide; the dialog has to keep its 460 whatever the size of its parent.
    QCOMPARE(width, 460);
    QCOMPARE(count("klienci"), 1);
    QCOMPARE(label(*s), QStringLiteral("klient: Ola Lis"));
}

QTEST_MAIN(TestVisits)
#include "tst_visits.moc"
