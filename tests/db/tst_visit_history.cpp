// A window of a client's visits for the course grid: which visits, in which
// order, and the count and span of the whole history, read in one statement.

#include <QtTest>

#include "common/db_fixtures.h"
#include "db/baza.h"
#include "db/visit_history.h"

using namespace orvenna;

// Fills a database with two clients' visits, asks read_visit_window for one client's part and
// compares the rows, the total and the date span that come back. Each row of window_data gives a
// skip and a limit, and window() builds the same history anew for it. The visits carry their own
// label in wynik, so one list of labels shows both which rows were chosen and in what order. A
// client without visits is tried apart from the table.
class TestVisitHistory : public QObject {
    Q_OBJECT
private slots:
    void window_data();
    void window();
    void clientWithoutVisits();
};

void TestVisitHistory::window_data()
{
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("wyniki");  // the window's visits, oldest first
    QTest::newRow("all") << 0 << 12 << QStringList{"v1", "v2", "v3", "v4", "v5"};
    QTest::newRow("newest two") << 0 << 2 << QStringList{"v4", "v5"};
    // The skip counts from the newest visit: leaving out v5 and v4 and taking two gives v3 and v2,
    // which are then returned oldest first. On their shared date the one stored later counts as
    // the newer.
    QTest::newRow("one date, stored order") << 2 << 2 << QStringList{"v2", "v3"};
    QTest::newRow("oldest, short window") << 4 << 12 << QStringList{"v1"};
    QTest::newRow("past the oldest") << 5 << 12 << QStringList{};
}

void TestVisitHistory::window()
{
    QFETCH(int, skip);
    QFETCH(int, limit);
    QFETCH(QStringList, wyniki);
    test::WorkDir dir(false);
    baza db({}, test::small_catalogue());
    const qint64 anna = test::insert_client(db, QStringLiteral("Anna"), QStringLiteral("Abacka"));
    const qint64 jan = test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Babacki"));
    // Stored out of date order; v2 and v3 share a date and come in the order stored.
    test::insert_visit(db, anna, QStringLiteral("2024-05-01"), QStringLiteral("v5"), QString());
    // Jan's two dates lie beyond both ends of Anna's, so a read that mixed up the clients would
    // change the total, first_date and last_date as well as the rows.
    test::insert_visit(db, jan, QStringLiteral("2030-01-01"), QStringLiteral("other"), QString());
    test::insert_visit(db, anna, QStringLiteral("2023-12-31"), QStringLiteral("v1"), QString());
    test::insert_visit(db, anna, QStringLiteral("2024-02-01"), QStringLiteral("v2"), QString());
    test::insert_visit(db, anna, QStringLiteral("2024-02-01"), QStringLiteral("v3"), QString());
    test::insert_visit(db, jan, QStringLiteral("2000-01-01"), QStringLiteral("other"), QString());
    test::insert_visit(db, anna, QStringLiteral("2024-03-01"), QStringLiteral("v4"), QString());

    const VisitWindow w = *read_visit_window(db, anna, skip, limit);
    QStringList got;
    for (const VisitListRow& v : w.visits)
        got << v.wynik;
    QCOMPARE(got, wyniki);
    if (wyniki.isEmpty()) {
        // A window past the oldest visit reports a total of 0, not 5: the size of the history is
        // known only when at least one row comes back.
        QCOMPARE(w.total, 0);
        return;
    }
    QCOMPARE(w.total, 5);
    QCOMPARE(w.first_date, QStringLiteral("2023-12-31"));
    QCOMPARE(w.last_date, QStringLiteral("2024-05-01"));
    // Looking the date up by label proves that each row carries the date stored with its own text.
    const QHash<QString, QString> dates{
        {"v1", "2023-12-31"}, {"v2", "2024-02-01"}, {"v3", "2024-02-01"}, {"v4", "2024-03-01"}, {"v5", "2024-05-01"}};
    for (const VisitListRow& v : w.visits)
        QCOMPARE(v.data, dates.value(v.wynik));
}

void TestVisitHistory::clientWithoutVisits()
{
    test::WorkDir dir(false);
    baza db({}, test::small_catalogue());
    const qint64 anna = test::insert_client(db, QStringLiteral("Anna"), QStringLiteral("Abacka"));
    const VisitWindow w = *read_visit_window(db, anna, 0, 12);
    QVERIFY(w.visits.isEmpty());
    QCOMPARE(w.total, 0);
    QVERIFY(w.first_date.isEmpty());
}

QTEST_MAIN(TestVisitHistory)
#include "tst_visit_history.moc"
