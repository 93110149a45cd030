// Two rooms editing the same visit, each with its own database connection to
// one store: the later save wins, and the room saving second is asked first.

#include <QtTest>

#include <QFrame>
#include <QListWidget>
#include <QTextEdit>

#include "common/examination_parts.h"
#include "common/pg_server.h"
#include "common/testutil.h"
#include "db/baza.h"
#include "db/visit_record.h"
#include "screens/clients/clients_view.h"
#include "screens/examination/ekran_glowny.h"

using namespace orvenna;
namespace exam = orvenna::test::exam;

// Opens two `baza` connections from the same store options, so that what one room writes has to be
// read through the other. The save tests open the visit with edit(), call save_visit(), then
// compare the boxes caught by BoxAnswers with the rows that all_visits() reads back. The
// clients-screen test writes in one room and refreshes a view in the other. Each test fetches its
// store name from the rows of its _data slot.
class TestVisitRooms : public QObject {
    Q_OBJECT
private slots:
    void secondSaveAsked_data();
    void secondSaveAsked();
    void unchangedVisitNotAsked_data();
    void unchangedVisitNotAsked();
    void visitShowsOnOtherRoomsClientsScreen_data();
    void visitShowsOnOtherRoomsClientsScreen();
};

namespace {

const ConfigMap CONFIG = ConfigMap::parse(R"({"jezyk": {"value": "polski"}})");

// Opens visit `id` on a room's screen and replaces its findings.
void edit(ekran_glowny& s, qint64 id, const QStringList& findings, const QString& recommendations)
{
    QVERIFY(s.load_visit_for_edit(id));
    // add_result_entry() adds to what is already listed, so the findings loaded with the visit
    // have to go first; otherwise "A" would be saved along with "B1".
    exam::selected_list(s)->clear_entries();
    for (const QString& f : findings)
        s.add_result_entry(f);
    exam::recommendations(s)->setPlainText(recommendations);
}

// Two rooms' connections to one store, and a client with a visit of theirs
// written in room 1.
struct RoomsWithVisit {
    explicit RoomsWithVisit(const baza::Options& options) : room1({}, options), room2({}, options) { }

    // Members are initialised in the order they are declared, so both connections must stay above
    // `client` and `visit`, whose initialisers already write through room1.
    baza room1;
    baza room2;
    const qint64 client = test::insert_client(room1, "Anna", "Kowalska");
    const qint64 visit = write_visit(room1, client, {"A"}, "", std::nullopt, QDate(2026, 1, 2)).visit_id;
};

QStringList all_visits(baza& db)
{
    QStringList out;
    // One string per visit, with several findings joined by '+': visit 1 with finding B2 and
    // recommendations "room 2" reads "1:B2:room 2". Ordering by id lets the tests compare with a
    // fixed list.
    for (const Row& r : db.query("SELECT id, wynik, zalecenia FROM wizyty ORDER BY id").fetchall())
        out << QStringLiteral("%1:%2:%3").arg(r[0].toString(), _parse_visit_results(r[1]).join('+'), r[2].toString());
    return out;
}

}  // namespace

void TestVisitRooms::secondSaveAsked_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expected");
    for (const char* store : {"sqlite", "postgres"}) {
        const QString st = QString::fromLatin1(store);
        // Saving anyway keeps id 1 and replaces what room 1 stored.
        QTest::addRow("%s: save anyway", store) << st << int(QMessageBox::Save) << QStringList{"1:B2:room 2"};
        // Saving as new leaves room 1's text under id 1 and puts room 2's under id 2.
        QTest::addRow("%s: save as new", store)
            << st << int(QMessageBox::SaveAll) << QStringList{"1:B1:room 1", "2:B2:room 2"};
        QTest::addRow("%s: cancel", store) << st << int(QMessageBox::Cancel) << QStringList{"1:B1:room 1"};
    }
}

void TestVisitRooms::secondSaveAsked()
{
    QFETCH(QString, store);
    QFETCH(int, answer);
    QFETCH(QStringList, expected);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, test::small_catalogue());
    RoomsWithVisit rooms(o);
    const qint64 id = rooms.visit;
    // The expected strings are written with id 1, so check that first.
    QCOMPARE(id, 1);
    test::BoxAnswers boxes;
    ConfigMap config = CONFIG;
    ekran_glowny screen1(Translations{}, rooms.room1, config);
    ekran_glowny screen2(Translations{}, rooms.room2, config);
    // Both screens load the visit before either saves, so room 2 still holds the state from before
    // room 1's save.
    edit(screen1, id, {"B1"}, "room 1");
    edit(screen2, id, {"B2"}, "room 2");

    screen1.save_visit();
    QCOMPARE(boxes.count(), 1);  // saved
    QCOMPARE(boxes.last().icon, QMessageBox::Information);
    // From here on the count covers room 2's save alone.
    boxes.clear();

    // The answer has to be queued before save_visit(), which asks and acts on it within the one
    // call.
    boxes.push(QMessageBox::StandardButton(answer));
    screen2.save_visit();
    QVERIFY(boxes.count() >= 1);
    // The question comes first; after Save or SaveAll a confirmation follows it, so last() would
    // be the wrong box.
    const ShownBox asked = boxes.shown().first();
    QCOMPARE(asked.icon, QMessageBox::Warning);
    QVERIFY2(asked.text.contains("innym stanowisku"), qPrintable(asked.text));
    // With Cancel as the default, a stray Enter does not overwrite the other room's work.
    QCOMPARE(asked.default_button, QMessageBox::Cancel);
    QCOMPARE(all_visits(rooms.room1), expected);
    if (answer == QMessageBox::Cancel) {
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(screen2.selected_entries(), QStringList{"B2"});  // nothing lost on the screen
        QCOMPARE(screen2.current_visit_id(), std::optional<qint64>(id));
    } else {
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.last().icon, QMessageBox::Information);
        QVERIFY(screen2.selected_entries().isEmpty());
    }
}

void TestVisitRooms::unchangedVisitNotAsked_data()
{
    test::add_store_rows();
}

void TestVisitRooms::unchangedVisitNotAsked()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, test::small_catalogue());
    RoomsWithVisit rooms(o);
    test::BoxAnswers boxes;
    ConfigMap config = CONFIG;
    ekran_glowny screen2(Translations{}, rooms.room2, config);
    edit(screen2, rooms.visit, {"B2"}, "");
    // Another visit saved in room 1 meanwhile does not count.
    write_visit(rooms.room1, rooms.client, {"X"}, "", std::nullopt, QDate(2026, 1, 2));
    screen2.save_visit();
    // The only box is the confirmation, so no question was asked.
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Information);
    QCOMPARE(all_visits(rooms.room2), (QStringList{"1:B2:", "2:X:"}));
}

void TestVisitRooms::visitShowsOnOtherRoomsClientsScreen_data()
{
    test::add_store_rows();
}

void TestVisitRooms::visitShowsOnOtherRoomsClientsScreen()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, test::small_catalogue());
    baza room1({}, o);
    baza room2({}, o);
    test::BoxAnswers boxes;
    ConfigMap config = CONFIG;
    ClientsView clients2(Translations{}, config, room2, [](qint64) {});
    clients2.resize(1100, 800);
    clients2.show();
    auto* list = clients2.findChild<QListWidget*>(QStringLiteral("clients_list"));
    QVERIFY(list);
    QCOMPARE(list->count(), 0);

    // Room 1 adds a client and records a visit on its examination screen.
    const qint64 client = test::insert_client(room1, "Anna", "Kowalska");
    ekran_glowny screen1(Translations{}, room1, config);
    screen1.set_current_client(client, "Anna", "Kowalska");
    screen1.add_result_entry("Serce");
    screen1.save_visit();
    QCOMPARE(boxes.last().icon, QMessageBox::Information);

    // Looks the cards up anew on each call, as refresh() and the click may replace them.
    const auto cards = [&] {
        return clients2.findChild<QWidget*>(QStringLiteral("visits_widget"))
            ->findChildren<QFrame*>(QStringLiteral("visit_card"), Qt::FindDirectChildrenOnly);
    };
    clients2.refresh();
    QCOMPARE(list->count(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(clients2.current_client_id(), std::optional<qint64>(client));
    // A widget released with deleteLater() stays a child until its event is handled; delivering
    // those events now keeps replaced cards out of the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(cards().size(), 1);
}

QTEST_MAIN(TestVisitRooms)
#include "tst_visit_rooms.moc"
