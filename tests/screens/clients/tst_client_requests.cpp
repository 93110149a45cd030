// A client's requests about their record on the clients screen: "Zapisz
// zmiany" after Edit (with another room's change since the copy), the export
// of their data as JSON and RTF, and their erasure, which every screen of the
// program follows.

#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "common/examination_parts.h"
#include "common/filling_device.h"
#include "common/other_connection.h"
#include "common/screen_fixture.h"
#include "common/testutil.h"
#include "db/client_record.h"
#include "db/visit_record.h"
#include "documents/client_export.h"
#include "screens/clients/clients_view.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/examination/search_client_dialog.h"
#include "ui/file_dialogs.h"

using namespace orvenna;
namespace exam = orvenna::test::exam;

// Lets a whole Client be a column of a test table, so that addColumn and QFETCH can carry the
// stored and the expected record.
Q_DECLARE_METATYPE(orvenna::Client)

class TestClientRequests : public QObject, private test::ScreenFixture {
    Q_OBJECT
private slots:
    // Qt Test runs init before and cleanup after every row of a data table, not just once for each
    // test function, so each row starts from the same two clients and two visits.
    void init();
    void cleanup();

    void saveChangesEnabledOnlyForCopiedClient();
    void correctionShowsEverywhereAtOnce();
    void correctionValidation_data();
    void correctionValidation();
    void correctionWritesOnlyWhatWasChanged_data();
    void correctionWritesOnlyWhatWasChanged();
    void addAfterEditKeepsNoBirthDate();
    void otherRoomsChangeAsked_data();
    void otherRoomsChangeAsked();
    void correctionOfErasedClientRefused();
    void exportWritesBothFiles();
    void exportAsksBeforeReplacing_data();
    void exportAsksBeforeReplacing();
    void exportFailingHalfWayLeavesNothing_data();
    void exportFailingHalfWayLeavesNothing();
    void eraseQuestion_data();
    void eraseQuestion();
    void eraseClearsExaminationScreen();
    void otherRoomsSaveForErasedClientRefused();

private:
    ConfigMap config;
    // Zofia's id, set afresh by init. She is the client that view() selects and most checks are
    // about.
    qint64 client_id = 0;

    std::unique_ptr<ClientsView> view();
    // Looks a widget up by its object name. A missing one ends the run with qFatal, since QVERIFY
    // cannot be used in a function that returns a value, and a null pointer would crash later
    // without naming the child.
    template <typename T> static T* child(QWidget& w, const char* name)
    {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    static QStringList rows(ClientsView& v);
    static void type(ClientsView& v, const char* field, const QString& text);
    // Sends mouse events instead of calling the slot, so a disabled button does not react, as for
    // a user.
    static void click(ClientsView& v, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(v, button), Qt::LeftButton);
    }
    int count(const char* table);
};

namespace {

// Read or write rights for anyone but the file's owner.
constexpr QFileDevice::Permissions ANYONE_ELSE(QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                               | QFileDevice::WriteOther);

}  // namespace

// The values are picked to be awkward: quotes and a line break in the address, Polish letters in
// the names, a bullet and an emoji in the findings, and one visit without recommendations. The
// correction and export tests rely on them coming through unchanged.
void TestClientRequests::init()
{
    open_database();
    config = test::polish_primary_config();
    Client c;
    c.imie = QStringLiteral("Zofia");
    c.nazwisko = QStringLiteral("Łęcka");
    c.data_urodzenia = QStringLiteral("1990-04-05");
    c.adres = QStringLiteral("ul. \"Długa\" 1\nWarszawa");
    c.telefon = QStringLiteral("600 100 200");
    c.email = QStringLiteral("z@example.org");
    c.plec = WOMAN;
    client_id = write_client(*db, c).client_id;
    // Two findings are joined into one stored string. The first has a bullet of its own, and the
    // export test expects two findings back, so that bullet must not count as a border between
    // them.
    test::insert_visit(*db, client_id, QStringLiteral("2024-01-02"),
                       join_visit_results({QStringLiteral("Serce • Płuca"), QStringLiteral("Wątroba 😀")}),
                       QStringLiteral("Pić wodę"));
    test::insert_visit(*db, client_id, QStringLiteral("2024-03-04"), QStringLiteral("Nerki"), QString());
    // Adam is added right after Zofia and so gets the next id, which the test with two examination
    // screens uses. By surname he comes before her in the list.
    test::insert_client(*db, QStringLiteral("Adam"), QStringLiteral("Abacki"));
}

// Runs after a failed test too. The answerer and the device wrapper outlive a test function, while
// their lambdas hold references to its local variables, so they must be taken out before another
// test could call them.
void TestClientRequests::cleanup()
{
    set_save_file_answerer({});
    set_client_export_device_wrapper({});
    close_database();
}

// Opens the clients screen on the fixture's database with Zofia selected. The window is really
// shown, because mouse clicks need a laid-out widget and isVisible() on the status labels is false
// inside a hidden window.
std::unique_ptr<ClientsView> TestClientRequests::view()
{
    auto v = std::make_unique<ClientsView>(Translations{}, config, *db, [](qint64) {});
    v->resize(1100, 700);
    v->show();
    // Zofia Łęcka, the second row by surname, is the one shown.
    auto* list = child<QListWidget>(*v, "clients_list");
    // List items are not widgets, so the click goes to the viewport at the middle of the item's
    // rectangle. The row is fixed at 1: a test that adds clients before calling view() must give
    // them surnames that sort after Łęcka, as Zielna does.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    return v;
}

// The texts in the order shown, surname first, so a comparison checks the sorting as well as the
// names.
QStringList TestClientRequests::rows(ClientsView& v)
{
    QStringList out;
    auto* list = child<QListWidget>(v, "clients_list");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Replaces the whole text. Inserting without clearing first would add to the value that Edit has
// put into the field.
void TestClientRequests::type(ClientsView& v, const char* field, const QString& text)
{
    auto* edit = child<QLineEdit>(v, field);
    edit->clear();
    edit->insert(text);  // as typed: keyClicks knows no letter outside Latin-1
}

// The table name is joined into the statement, since a placeholder can stand for a value but not
// for a table; callers pass fixed literals. The fixture itself accounts for two clients and two
// visits.
int TestClientRequests::count(const char* table)
{
    return db->query(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).fetchone().value()[0].toInt();
}

// Follows the save button through the form's states. It depends on whether a client has been
// copied into the form by Edit, not on whether the fields hold text.
void TestClientRequests::saveChangesEnabledOnlyForCopiedClient()
{
    auto v = view();
    auto* save = child<QPushButton>(*v, "save_changes_button");
    QCOMPARE(save->text(), QStringLiteral("Zapisz zmiany"));
    QVERIFY(!save->isEnabled());
    type(*v, "first_name", QStringLiteral("Ewa"));
    QVERIFY(!save->isEnabled());  // typed, not copied
    click(*v, "clients_edit_button");
    QVERIFY(save->isEnabled());
    // Edit replaces what was typed before with the stored value.
    QCOMPARE(child<QLineEdit>(*v, "first_name")->text(), QStringLiteral("Zofia"));
    // Clearing the form also drops the link to the copied client, so a later save cannot write
    // emptied fields over the record.
    click(*v, "clear_button");
    QVERIFY(!save->isEnabled());
    // "Dodaj klienta" after Edit still adds a second client.
    click(*v, "clients_edit_button");
    click(*v, "add_button");
    QVERIFY(!save->isEnabled());
    // The two clients of the fixture and the added one. Values identical to an existing client do
    // not stop the add.
    QCOMPARE(count("klienci"), 3);
    QCOMPARE(read_client(*db, client_id)->telefon, QStringLiteral("600 100 200"));
}

// The examination screen and the pick dialog are open before the correction and share the database
// object with the clients screen. They have to follow the change without being built again.
void TestClientRequests::correctionShowsEverywhereAtOnce()
{
    auto v = view();
    ConfigMap exam_config = config;
    ekran_glowny screen(Translations{}, *db, exam_config);
    screen.set_current_client(client_id, QStringLiteral("Zofia"), QStringLiteral("Łęcka"));
    SearchClientDialog pick(Translations{}, *db, config);

    click(*v, "clients_edit_button");
    type(*v, "last_name", QStringLiteral("Nowacka"));
    type(*v, "phone", QStringLiteral("601 999 888"));
    click(*v, "save_changes_button");

    const ReadResult<Client> now = read_client(*db, client_id);
    QCOMPARE(now->nazwisko, QStringLiteral("Nowacka"));
    QCOMPARE(now->telefon, QStringLiteral("601 999 888"));
    // Fields that were not touched must come back exactly, down to the quotes and the line break
    // in the address.
    QCOMPARE(now->adres, QStringLiteral("ul. \"Długa\" 1\nWarszawa"));
    QCOMPARE(now->data_urodzenia, QStringLiteral("1990-04-05"));
    QCOMPARE(now->plec, int(WOMAN));
    QCOMPARE(count("klienci"), 2);
    QCOMPARE(count("wizyty"), 2);
    // The visits still point to the same id, so the correction changed the row in place. A delete
    // followed by an insert could give the same client count yet lose them.
    QCOMPARE(db->query("SELECT COUNT(*) FROM wizyty WHERE klient = ?", {client_id}).fetchone().value()[0].toInt(), 2);

    QCOMPARE(rows(*v), (QStringList{"Abacki Adam", "Nowacka Zofia"}));
    QCOMPARE(child<QLabel>(*v, "clients_header_title")->text(), QStringLiteral("Klienci (2)"));
    // The list has been filled again with the new name, and the selection must still be on the
    // corrected client, not on the row that happens to come first.
    QCOMPARE(v->current_client_id(), std::optional<qint64>(client_id));
    const QString details = child<QTextEdit>(*v, "clients_info_box")->toPlainText();
    QVERIFY2(details.startsWith("Zofia Nowacka\n") && details.contains("Telefon: 601 999 888"), qPrintable(details));
    QVERIFY(child<QLabel>(*v, "clients_status_ok")->isVisible());
    QCOMPARE(child<QLabel>(*v, "clients_status_ok")->text(), QStringLiteral("Zapisano zmiany"));
    QVERIFY(!child<QPushButton>(*v, "save_changes_button")->isEnabled());
    // A successful save empties the form and ends the copy, so a second click cannot repeat the
    // write.
    QCOMPARE(child<QLineEdit>(*v, "last_name")->text(), QString());
    // The open pick dialog and the examination screen show the new name.
    QStringList picked;
    // The dialog was filled before the save, so the new surname can be here only if its list was
    // refreshed while open.
    for (int i = 0; i < exam::clients_list(pick)->count(); ++i)
        picked << exam::clients_list(pick)->item(i)->text();
    QCOMPARE(exam::client_info_label(screen)->text(), QStringLiteral("klient: Zofia Nowacka"));
    QCOMPARE(picked, (QStringList{"Abacki Adam", "Nowacka Zofia"}));
}

// Each row breaks the name rules in a single field: a given name that is too short, and a surname
// that is blank or empty. Blanks alone do not count as a name.
void TestClientRequests::correctionValidation_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("one-letter first name") << "Z"
                                           << "Łęcka";
    QTest::newRow("surname of blanks") << "Zofia"
                                       << "   ";
    QTest::newRow("empty surname") << "Zofia"
                                   << "";
}

// A refused correction must leave three things alone: the stored record, the typed text, and the
// link to the copied client that lets the user try again.
void TestClientRequests::correctionValidation()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    auto v = view();
    click(*v, "clients_edit_button");
    type(*v, "first_name", first);
    type(*v, "last_name", last);
    click(*v, "save_changes_button");
    QVERIFY(child<QLabel>(*v, "clients_status_error")->isVisible());
    QVERIFY(!child<QLabel>(*v, "clients_status_ok")->isVisible());
    // Both names are read back, since the valid one of the two must not be written either.
    QCOMPARE(read_client(*db, client_id)->imie, QStringLiteral("Zofia"));
    QCOMPARE(read_client(*db, client_id)->nazwisko, QStringLiteral("Łęcka"));
    // The form keeps what was typed and the copy, to be mended.
    QCOMPARE(child<QLineEdit>(*v, "first_name")->text(), first);
    QVERIFY(child<QPushButton>(*v, "save_changes_button")->isEnabled());
    // The refusal is shown in the form's own error label, without a message box to close.
    QVERIFY(boxes->shown().isEmpty());
}

// A correction writes what the user changed and nothing else: a client
// added on the examination screen has no date of birth, which the form
// shows as "brak" and keeps unless a date is chosen; a date can be taken
// away again; and values the form shows otherwise than stored (blanks
// around a name, a gender or a date it has no choice for) stay as stored.
void TestClientRequests::correctionWritesOnlyWhatWasChanged_data()
{
    QTest::addColumn<Client>("stored");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Client>("expected");
    // The date is left at the value a new Client starts with, which these rows use for "no date of
    // birth".
    Client no_date;
    no_date.imie = QStringLiteral("Ewa");
    no_date.nazwisko = QStringLiteral("Zielna");
    no_date.plec = WOMAN;
    Client phone = no_date;
    phone.telefon = QStringLiteral("222 444");
    QTest::newRow("no date, phone corrected") << no_date << "phone" << phone;
    Client typed = no_date;
    const QDate today = QDate::currentDate();
    // Typing four digits changes the year and leaves today's month and day. 1984 is a leap year,
    // so the expected date is valid even when the test runs on 29 February.
    typed.data_urodzenia = QDate(1984, today.month(), today.day()).toString(Qt::ISODate);
    QTest::newRow("no date, a year typed") << no_date << "type 1984" << typed;
    Client stepped = no_date;
    // The first step up from no date gives today itself, not the day after it.
    stepped.data_urodzenia = today.toString(Qt::ISODate);
    QTest::newRow("no date, arrow up") << no_date << "arrow up" << stepped;
    Client dated = no_date;
    dated.data_urodzenia = QStringLiteral("1990-04-05");
    // Taking the date away has to store the same value as for a client who had none from the
    // start, not an empty or a current date.
    QTest::newRow("date taken away") << dated << "clear date" << no_date;
    // Writing the whole form back would alter each of these values: the blanks round the name, the
    // gender without a choice, the date without leading zeros and the line break at the end of the
    // address. The phone is the one difference allowed in the result.
    Client odd = no_date;
    odd.imie = QStringLiteral(" Ewa ");
    odd.plec = 0;
    odd.data_urodzenia = QStringLiteral("1990-4-5");
    odd.adres = QStringLiteral("ul. Polna 2\n");
    Client odd_phone = odd;
    odd_phone.telefon = QStringLiteral("222 444");
    QTest::newRow("values the form cannot show") << odd << "phone" << odd_phone;
}

void TestClientRequests::correctionWritesOnlyWhatWasChanged()
{
    QFETCH(Client, stored);
    QFETCH(QString, action);
    QFETCH(Client, expected);
    // Inserted with plain SQL, so that the odd values reach the table exactly as the row gives
    // them.
    const qint64 id = db->query("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                                {stored.imie, stored.nazwisko, stored.data_urodzenia, stored.adres, stored.telefon,
                                 stored.email, stored.plec})
                          .lastrowid;
    db->conn.commit();
    // The id is known only after the insert, and the comparison at the end covers the whole
    // Client, id included.
    expected.id = id;
    auto v = view();
    auto* list = child<QListWidget>(*v, "clients_list");
    // Matched by the start of the text, because the given name that follows may have blanks around
    // it. If nothing matches, value(0) is null and the next check stops the test.
    const QListWidgetItem* item = list->findItems(QStringLiteral("Zielna"), Qt::MatchStartsWith).value(0);
    QVERIFY(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    click(*v, "clients_edit_button");
    auto* dob = child<QDateEdit>(*v, "dob");
    auto* clear = child<QPushButton>(*v, "dob_clear");
    // The length is checked besides the parsing, so "1990-4-5", with eight characters, counts as
    // no date whatever the parser makes of it. The form is expected to show such a value as "brak"
    // while the stored text stays.
    const bool has_date =
        QDate::fromString(stored.data_urodzenia, Qt::ISODate).isValid() && stored.data_urodzenia.size() == 10;
    // No date is shown as none, not as today, and cannot be taken away again.
    QCOMPARE(dob->text() == QStringLiteral("brak"), !has_date);
    QCOMPARE(clear->isEnabled(), has_date);

    // One action per row, done the way a user would do it, so that the form itself has to notice
    // which field was changed.
    if (action == "phone") {
        type(*v, "phone", QStringLiteral("222 444"));
    } else if (action == "type 1984") {
        dob->setFocus();
        QTest::keyClicks(dob, QStringLiteral("1984"));
    } else if (action == "arrow up") {
        dob->setFocus();
        QTest::keyClick(dob, Qt::Key_Up);
    } else if (action == "clear date") {
        QTest::mouseClick(clear, Qt::LeftButton);
        // The form shows the removal at once, before anything is saved, and there is then no date
        // left to clear.
        QCOMPARE(dob->text(), QStringLiteral("brak"));
        QVERIFY(!clear->isEnabled());
    }
    click(*v, "save_changes_button");
    QCOMPARE(child<QLabel>(*v, "clients_status_ok")->text(), QStringLiteral("Zapisano zmiany"));
    // Comparing the complete record catches a field that was written although nobody touched it,
    // which a check of the phone or the date alone would miss.
    QCOMPARE(read_client(*db, id).value(), expected);
    // The details line shows what is stored.
    QVERIFY(child<QTextEdit>(*v, "clients_info_box")
                ->toPlainText()
                .contains(QStringLiteral("Data urodzenia: ") + expected.data_urodzenia));
}

// "Dodaj klienta" after Edit still adds a second client with what the form
// shows: a client without a date of birth gives one without a date too.
void TestClientRequests::addAfterEditKeepsNoBirthDate()
{
    // "0000-00-00" is how a client without a date of birth is stored in this table.
    const qint64 first =
        test::insert_client(*db, QStringLiteral("Ewa"), QStringLiteral("Zielna"), QStringLiteral("0000-00-00"), 2);
    auto v = view();
    auto* list = child<QListWidget>(*v, "clients_list");
    const QListWidgetItem* item = list->findItems(QStringLiteral("Zielna Ewa"), Qt::MatchExactly).value(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    click(*v, "clients_edit_button");
    // Another given name tells the added client from the one that was copied.
    type(*v, "first_name", QStringLiteral("Ewelina"));
    click(*v, "add_button");
    // Zofia, Adam, Ewa and the new Ewelina.
    QCOMPARE(count("klienci"), 4);
    // The highest id belongs to the row inserted last.
    const Row added = db->query("SELECT imie, data_urodzenia FROM klienci ORDER BY id DESC").fetchone().value();
    QCOMPARE(added["imie"].toString(), QStringLiteral("Ewelina"));
    // The copied client's missing date must carry over. Taking the date editor's value as it is
    // could store a real day as the new client's birth date.
    QCOMPARE(added["data_urodzenia"].toString(), QStringLiteral("0000-00-00"));
    QCOMPARE(read_client(*db, first)->imie, QStringLiteral("Ewa"));
    // The form is cleared to today's date for the next new client.
    QCOMPARE(child<QDateEdit>(*v, "dob")->date(), QDate::currentDate());
}

// Each answer is tried with two kinds of writer, which makes six rows. The expected lists are in
// id order, so a client added as new comes last, behind Adam, who has no phone.
void TestClientRequests::otherRoomsChangeAsked_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("stored");  // surname:phone of every client, by id
    for (const char* writer : {"second baza", "sqlite3"}) {
        // Saving anyway puts this room's 601 over the other room's 700.
        QTest::addRow("%s: save anyway", writer)
            << writer << int(QMessageBox::Save) << QStringList{"Nowacka:601", "Abacki:"};
        // SaveAll stands for the button that adds a new client: the old record keeps the surname
        // and the other room's phone, and this room's values go into a record of their own.
        QTest::addRow("%s: add as new", writer)
            << writer << int(QMessageBox::SaveAll) << QStringList{"Łęcka:700", "Abacki:", "Nowacka:601"};
        QTest::addRow("%s: cancel", writer)
            << writer << int(QMessageBox::Cancel) << QStringList{"Łęcka:700", "Abacki:"};
    }
}

void TestClientRequests::otherRoomsChangeAsked()
{
    ORVENNA_FETCH_WRITER(writer);
    QFETCH(int, answer);
    QFETCH(QStringList, stored);
    auto v = view();
    // The order matters: Edit takes its copy first and the other connection writes afterwards. The
    // other way round, the copy would already hold the 700 and there would be nothing to ask
    // about.
    click(*v, "clients_edit_button");
    {
        // The inner block closes the other connection before this room saves.
        test::OtherConnection other(test::OtherConnection::kind_of(writer), test::small_catalogue());
        QVERIFY(other.write(QStringLiteral("UPDATE klienci SET telefon = '700' WHERE id = ?"), {client_id}));
    }
    type(*v, "last_name", QStringLiteral("Nowacka"));
    type(*v, "phone", QStringLiteral("601"));
    // The answer is queued before the click, because the box is asked for and answered while the
    // click is still being handled.
    boxes->push(QMessageBox::StandardButton(answer));
    click(*v, "save_changes_button");

    QVERIFY(boxes->count() >= 1);
    const ShownBox& asked = boxes->shown().first();
    QCOMPARE(asked.icon, QMessageBox::Warning);
    QCOMPARE(asked.title, QStringLiteral("Klient zmieniony"));
    QVERIFY2(asked.text.contains("innym stanowisku"), qPrintable(asked.text));
    QCOMPARE(asked.button_texts, (QStringList{"Zapisz mimo to", "Dodaj jako nowego klienta", "Anuluj"}));
    // With Cancel as the default, a hasty Enter neither overwrites the other room's change nor
    // adds a second record.
    QCOMPARE(asked.default_button, QMessageBox::Cancel);
    QCOMPARE(boxes->count(), 1);

    // Reads every client, not just the edited one, so that an extra record or a change to Adam
    // shows up too.
    QStringList now;
    for (const Row& r : db->query("SELECT nazwisko, telefon FROM klienci ORDER BY id").fetchall())
        now << r[0].toString() + QLatin1Char(':') + r[1].toString();
    QCOMPARE(now, stored);
    // After Cancel the form keeps the typed values and the copy, so the user can still choose
    // otherwise. The other two answers report success and show the new surname in the list.
    if (answer == QMessageBox::Cancel) {
        QCOMPARE(child<QLineEdit>(*v, "last_name")->text(), QStringLiteral("Nowacka"));
        QVERIFY(child<QPushButton>(*v, "save_changes_button")->isEnabled());
        QVERIFY(!child<QLabel>(*v, "clients_status_ok")->isVisible());
    } else {
        QVERIFY(child<QLabel>(*v, "clients_status_ok")->isVisible());
        QVERIFY(rows(*v).contains(QStringLiteral("Nowacka Zofia")));
    }
}

// The client disappears between Edit and the save. The correction must not bring them back as a
// new record, nor end quietly as if it had been written.
void TestClientRequests::correctionOfErasedClientRefused()
{
    auto v = view();
    click(*v, "clients_edit_button");
    {
        test::OtherConnection other(test::OtherConnection::Kind::SecondBaza, test::small_catalogue());
        QVERIFY(other.write(QStringLiteral("DELETE FROM klienci WHERE id = ?"), {client_id}));
    }
    type(*v, "phone", QStringLiteral("601"));
    click(*v, "save_changes_button");
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().text, QStringLiteral("Nie znaleziono klienta"));
    // Adam alone is left, so the save inserted nothing.
    QCOMPARE(count("klienci"), 1);
    // The typed text stays in the form, but its copy is given up: with the record gone there is
    // nothing left to correct, and the save button goes off.
    QCOMPARE(child<QLineEdit>(*v, "phone")->text(), QStringLiteral("601"));
    QVERIFY(!child<QPushButton>(*v, "save_changes_button")->isEnabled());
    // The refused save also refreshes the list, which still showed the erased client until then.
    QCOMPARE(rows(*v), QStringList{"Abacki Adam"});
}

void TestClientRequests::exportWritesBothFiles()
{
    auto v = view();
    QStringList offered;
    // Stands in for the file dialog: it notes what the dialog would have offered and returns a
    // chosen path. That path names the JSON file, and the RTF file takes the same name with its
    // own suffix.
    set_save_file_answerer([&](const QString& caption, const QString& name, const QString& filter) {
        offered = QStringList{caption, name, filter};
        return dir->file(QStringLiteral("zofia.json"));
    });
    click(*v, "clients_export_button");
    // The offered name has no suffix, since it serves two files, and it keeps its Polish letters.
    QCOMPARE(offered, (QStringList{"Eksport danych", QString::fromUtf8("Zofia_Łęcka"), "JSON + RTF (*.json *.rtf)"}));
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().icon, QMessageBox::Information);
    QVERIFY(boxes->last().text.contains("zofia.json") && boxes->last().text.contains("zofia.rtf"));

    const QByteArray json = dir->read(QStringLiteral("zofia.json"));
    const QJsonObject doc = QJsonDocument::fromJson(json).object();
    QCOMPARE(doc["klient"].toObject()["nazwisko"].toString(), QString::fromUtf8("Łęcka"));
    const QJsonArray visits = doc["wizyty"].toArray();
    QCOMPARE(visits.size(), 2);
    QCOMPARE(visits[0].toObject()["data"].toString(), QStringLiteral("2024-03-04"));  // newest first
    // The January visit is second here. Its two findings come back as separate entries even though
    // the first contains a bullet.
    QCOMPARE(visits[1].toObject()["wyniki"].toArray().size(), 2);
    QCOMPARE(visits[1].toObject()["wyniki"].toArray()[1].toString(), QString::fromUtf8("Wątroba 😀"));
    const QByteArray rtf = dir->read(QStringLiteral("zofia.rtf"));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    // As many page breaks as there are visits.
    QCOMPARE(rtf.count("\\page"), 2);
    for (const char* name : {"zofia.json", "zofia.rtf"})
        QCOMPARE(QFileInfo(dir->file(QString::fromLatin1(name))).permissions() & ANYONE_ELSE,
                 QFileDevice::Permissions());
}

// One of the two files being there is enough to ask, whichever it is. The rows differ in that file
// as well as in the answer.
void TestClientRequests::exportAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("answer");
    QTest::newRow("json there, replaced") << "dane.json" << int(QMessageBox::Yes);
    QTest::newRow("rtf there, kept") << "dane.rtf" << int(QMessageBox::No);
}

void TestClientRequests::exportAsksBeforeReplacing()
{
    QFETCH(QString, existing);
    QFETCH(int, answer);
    dir->write(existing, QByteArrayLiteral("old"));
    auto v = view();
    // The name chosen may end in either suffix or none: both files are named from it.
    set_save_file_answerer([&](const QString&, const QString&, const QString&) { return dir->file("dane.RTF"); });
    boxes->push(QMessageBox::StandardButton(answer));
    click(*v, "clients_export_button");
    // Takes the first box, not the last: after Yes the export goes on, and its closing message
    // follows the question.
    const ShownBox asked = boxes->shown().first();
    QCOMPARE(asked.icon, QMessageBox::Question);
    QCOMPARE(asked.default_button, QMessageBox::No);
    QVERIFY2(asked.text.contains(existing), qPrintable(asked.text));
    if (answer == QMessageBox::Yes) {
        // Both files are new, also the one that had not existed before.
        QVERIFY(dir->read(QStringLiteral("dane.json")).startsWith("{\n  \"klient\""));
        QVERIFY(dir->read(QStringLiteral("dane.rtf")).startsWith("{\\rtf1"));
    } else {
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(dir->read(existing), QByteArrayLiteral("old"));
        // After No the other file must not appear either, since the export writes both or none.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{existing});
    }
}

void TestClientRequests::exportFailingHalfWayLeavesNothing_data()
{
    QTest::addColumn<int>("fails_at");  // 0: in the JSON file, 1: in the RTF file
    QTest::newRow("disk full in the JSON file") << 0;
    QTest::newRow("disk full in the RTF file") << 1;
}

// Lets one of the two files run out of space and expects the folder to end up empty, whichever of
// them it was.
void TestClientRequests::exportFailingHalfWayLeavesNothing()
{
    QFETCH(int, fails_at);
    auto v = view();
    set_save_file_answerer([&](const QString&, const QString&, const QString&) { return dir->file("dane"); });
    int opened = 0;
    set_client_export_device_wrapper([&](QIODevice* file) -> std::unique_ptr<QIODevice> {
        // The wrapper is called once for each file, JSON first, and the counter tells the calls
        // apart. With fails_at 1 the first call compares 0 with 1 and gets 1048576 bytes; the
        // second compares 1 with 1 and gets 100, too few for the document.
        const qint64 budget = opened++ == fails_at ? 100 : 1 << 20;
        return std::make_unique<test::FillingDevice>(file, budget);
    });
    click(*v, "clients_export_button");
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QCOMPARE(boxes->last().text, QString::fromUtf8("Nie udało się zapisać danych klienta."));
    QVERIFY2(boxes->last().details.contains("No space left on device"), qPrintable(boxes->last().details));
    // The details name the file that failed, not just the reason the device gave.
    QVERIFY(boxes->last().details.contains(fails_at == 0 ? "dane.json" : "dane.rtf"));
    // When the RTF file fails, the JSON file has had all the room it needed, yet it must not stay
    // behind as half an export.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{});
}

// A key of 0 stands for a click on the erase button. The surname may be typed in another case, but
// its Polish marks count: "łęcka" erases and "Lecka" does not.
void TestClientRequests::eraseQuestion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("erased");
    QTest::newRow("surname and Enter") << QString::fromUtf8("Łęcka") << int(Qt::Key_Return) << true;
    QTest::newRow("surname and the erase button") << QString::fromUtf8("Łęcka") << 0 << true;
    QTest::newRow("Enter on an empty field") << "" << int(Qt::Key_Return) << false;
    QTest::newRow("wrong surname, Enter, then Escape") << "Abacki" << int(Qt::Key_Return) << false;
    QTest::newRow("surname, then Escape") << QString::fromUtf8("Łęcka") << int(Qt::Key_Escape) << false;
    QTest::newRow("surname in other case") << QString::fromUtf8("łęcka") << int(Qt::Key_Return) << true;
    QTest::newRow("surname without its marks") << QStringLiteral("Lecka") << int(Qt::Key_Return) << false;
}

void TestClientRequests::eraseQuestion()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(bool, erased);
    auto v = view();
    // The lambda collects what it sees and the checks follow after the click, because QVERIFY and
    // QCOMPARE return without a value and cannot stand in a function that returns the dialog's
    // result.
    QString question;
    bool open_after_key = false;
    bool button_enabled = false;
    // Replaces the running of the dialog, which would otherwise wait for a user. The lambda does
    // the typing itself and returns the result code as exec() would.
    v->set_run_dialog([&](QDialog& d) {
        question = d.findChild<QLabel*>(QStringLiteral("erase_client_question"))->text();
        auto* input = d.findChild<QLineEdit*>(QStringLiteral("erase_client_surname"));
        auto* confirm = d.findChild<QPushButton*>(QStringLiteral("erase_client_confirm"));
        d.show();
        input->insert(typed);
        // Read before the key is sent, while the dialog still waits for its confirmation.
        button_enabled = confirm->isEnabled();
        if (key == 0)
            confirm->click();
        else
            QTest::keyClick(input, Qt::Key(key));
        // Noted before the Escape below, which closes a dialog that a wrong surname has kept open.
        // Enter on an empty field closes it by itself, without erasing.
        open_after_key = d.isVisible();
        if (open_after_key)
            QTest::keyClick(input, Qt::Key_Escape);
        return d.result();
    });
    click(*v, "clients_erase_button");
    // The question names the client and the number of visits that would go too. Its last part
    // depends on whether the database is on a server.
    QVERIFY2(question.contains(QString::fromUtf8("Zofia Łęcka")) && question.contains("liczba wizyt: 2")
                 && question.contains(test::on_server(*db) ? "serwera" : "14 dni"),
             qPrintable(question));
    // The button follows the same rule as Enter: case is ignored, marks are not, and an empty
    // field leaves it disabled.
    QCOMPARE(button_enabled, typed.compare(QString::fromUtf8("Łęcka"), Qt::CaseInsensitive) == 0);
    // Enter on a wrong surname waits for a correction.
    QCOMPARE(open_after_key, key == Qt::Key_Return && !typed.isEmpty() && !erased);
    // Both visits belong to Zofia, so erasing her leaves one client and no visit at all, not
    // visits pointing to nobody.
    QCOMPARE(count("klienci"), erased ? 1 : 2);
    QCOMPARE(count("wizyty"), erased ? 0 : 2);
    QCOMPARE(rows(*v).size(), erased ? 1 : 2);
    QCOMPARE(child<QLabel>(*v, "clients_header_title")->text(),
             erased ? QString("Klienci (1)") : QString("Klienci (2)"));
}

// Two examination screens are open on the same database object, one holding the client to be
// erased and one holding Adam. The erasure has to empty the first and leave the second alone.
void TestClientRequests::eraseClearsExaminationScreen()
{
    auto v = view();
    ConfigMap exam_config = config;
    ekran_glowny screen(Translations{}, *db, exam_config);
    screen.set_current_client(client_id, QStringLiteral("Zofia"), QStringLiteral("Łęcka"));
    screen.add_result_entry(QStringLiteral("Serce"));
    exam::recommendations(screen)->setPlainText(QStringLiteral("woda"));
    ekran_glowny other_client(Translations{}, *db, exam_config);
    // Adam was inserted right after Zofia, so his id is hers plus one.
    const qint64 adam = read_client(*db, client_id + 1) ? client_id + 1 : 0;
    other_client.set_current_client(adam, QStringLiteral("Adam"), QStringLiteral("Abacki"));
    SearchClientDialog pick(Translations{}, *db, config);
    QCOMPARE(exam::clients_list(pick)->count(), 2);
    // Edit comes before the erasure so that the form holds a copy of the client. The disabled save
    // button at the end shows that the copy went with the record.
    click(*v, "clients_edit_button");

    v->set_run_dialog([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("erase_client_surname"))->insert(QString::fromUtf8("Łęcka"));
        QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("erase_client_surname")), Qt::Key_Return);
        return d.result();
    });
    click(*v, "clients_erase_button");
    // The unsaved finding and recommendations go together with the client. Left in place, they
    // could be saved for whoever is chosen next.
    QVERIFY(!screen.current_client_id());
    QVERIFY(screen.selected_entries().isEmpty());
    QCOMPARE(exam::recommendations(screen)->toPlainText(), QString());
    QCOMPARE(exam::client_info_label(screen)->text(), QString::fromUtf8("klient: (klient usunięty)"));
    QCOMPARE(other_client.current_client_id(), std::optional<qint64>(adam));
    QCOMPARE(exam::clients_list(pick)->count(), 1);
    QVERIFY(!child<QPushButton>(*v, "save_changes_button")->isEnabled());
    QVERIFY(!read_client(*db, client_id));
}

// Another room holds the client on its examination screen while this room
// erases them: its save is refused and its findings stay.
void TestClientRequests::otherRoomsSaveForErasedClientRefused()
{
    // A database object of its own, as another room has. Erasing through the fixture's object
    // tells this one nothing, unlike in the test before, where the screens share it.
    baza other_room({}, test::small_catalogue());
    ConfigMap exam_config = config;
    ekran_glowny screen(Translations{}, other_room, exam_config);
    screen.set_current_client(client_id, QStringLiteral("Zofia"), QStringLiteral("Łęcka"));
    screen.add_result_entry(QStringLiteral("Serce"));
    exam::recommendations(screen)->setPlainText(QStringLiteral("woda"));

    auto v = view();
    v->set_run_dialog([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("erase_client_surname"))->insert(QString::fromUtf8("Łęcka"));
        QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("erase_client_surname")), Qt::Key_Return);
        return d.result();
    });
    click(*v, "clients_erase_button");
    QVERIFY(!read_client(*db, client_id));
    // The other room heard nothing: its screen still holds the client.
    QCOMPARE(screen.current_client_id(), std::optional<qint64>(client_id));

    // The screen still holds an id whose record is gone, so the save itself has to find that out.
    screen.save_visit();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QCOMPARE(boxes->last().text, QStringLiteral("Nie znaleziono klienta"));
    // The findings and the recommendations stay on the screen, so the user does not lose them with
    // the refusal.
    QCOMPARE(screen.selected_entries(), QStringList{"Serce"});
    QCOMPARE(exam::recommendations(screen)->toPlainText(), QStringLiteral("woda"));
    // The two visits of the fixture went with the client, and the refused save added none for the
    // missing id.
    QCOMPARE(count("wizyty"), 0);
}

QTEST_MAIN(TestClientRequests)
#include "tst_client_requests.moc"
