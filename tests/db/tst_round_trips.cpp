// What a screen action costs in statements sent to the store, each of which
// is a round trip to a server across the practice's network: the path of a
// search hit is read in one statement, and a visit opened for editing is
// saved without a read of its own, its check riding on the update. The
// results stay what they were when each step was a statement of its own.

#include <QtTest>

#include "common/db_fixtures.h"
#include "common/pg_server.h"
#include "db/baza.h"
#include "db/catalogue.h"
#include "db/visit_history.h"
#include "db/visit_record.h"
#include "db/visit_stamp.h"

using namespace orvenna;

Q_DECLARE_METATYPE(orvenna::VisitSince)

namespace {

const QString POLSKI = QStringLiteral("lista_badan_polski");

// Serce > Zastawka > Płatek > Brzeg, and Nerki beside Serce.
baza::Options deep_catalogue()
{
    return test::small_catalogue(QByteArrayLiteral(
        "[{\"label\": \"Serce\", \"children\": [{\"label\": \"Zastawka\", \"children\": [{\"label\": \"Płatek\", "
        "\"children\": [\"Brzeg\"]}]}]}, \"Nerki\"]"));
}

qint64 catalogue_id(baza& db, const QString& nazwa)
{
    return db.query(QStringLiteral("SELECT id FROM lista_badan_polski WHERE nazwa = ?"), {nazwa})
        .fetchone()
        .value_or(Row())[0]
        .toLongLong();
}

// The visit's client, findings and recommendations as stored, NULL kept
// apart from the empty text; empty when the row is gone.
QStringList visit_row(baza& db, qint64 id)
{
    const std::optional<Row> row =
        db.query(QStringLiteral("SELECT klient, wynik, zalecenia FROM wizyty WHERE id = ?"), {id}).fetchone();
    QStringList values;
    for (int i = 0; row && i < 3; ++i)
        values << ((*row)[i].isNull() ? QStringLiteral("NULL") : (*row)[i].toString());
    return values;
}

}  // namespace

class TestRoundTrips : public QObject {
    Q_OBJECT
private slots:
    void pathOfReadsTheAncestorsAtOnce_data();
    void pathOfReadsTheAncestorsAtOnce();
    void openedVisitSavedWhileUnchanged_data();
    void openedVisitSavedWhileUnchanged();
    void openedVisitChangedElsewhereIsNotWritten_data();
    void openedVisitChangedElsewhereIsNotWritten();
    void clientDetailsReadAtOnce_data();
    void clientDetailsReadAtOnce();
};

void TestRoundTrips::pathOfReadsTheAncestorsAtOnce_data()
{
    QTest::addColumn<QString>("hit");
    QTest::addColumn<QString>("damage");  // a statement run first, with ? for Zastawka's id
    QTest::addColumn<QStringList>("path");
    QTest::newRow("four levels") << "Brzeg" << QString() << QStringList{"Serce", "Zastawka", "Płatek", "Brzeg"};
    QTest::newRow("top level") << "Nerki" << QString() << QStringList{"Nerki"};
    QTest::newRow("parent missing") << "Brzeg"
                                    << "DELETE FROM lista_badan_polski WHERE id = ?" << QStringList{"Płatek", "Brzeg"};
    // A damaged catalogue that leads in a circle: each row is named once on
    // the way up, then the walk ends.
    QTest::newRow("circle")
        << "Brzeg"
        << "UPDATE lista_badan_polski SET nadrzedny = (SELECT id FROM lista_badan_polski WHERE nazwa = 'Płatek') "
           "WHERE id = ?"
        << QStringList{"Zastawka", "Płatek", "Brzeg"};
}

void TestRoundTrips::pathOfReadsTheAncestorsAtOnce()
{
    QFETCH(QString, hit);
    QFETCH(QString, damage);
    QFETCH(QStringList, path);
    test::WorkDir dir(false);
    baza db({}, deep_catalogue());
    if (!damage.isEmpty()) {
        QVERIFY(db.query(damage, {catalogue_id(db, QStringLiteral("Zastawka"))}).ok);
        QVERIFY(db.conn.commit());
    }
    Catalogue catalogue(db, POLSKI);
    const std::optional<CatalogueItem> item = catalogue.row(catalogue_id(db, hit));
    QVERIFY(item);
    QCOMPARE(catalogue.path_of(*item), path);
    // Again, its statement prepared on a server by now: however deep the
    // hit, its ancestors come in one statement; a top-level hit has none.
    const quint64 sent = db.round_trips();
    QCOMPARE(catalogue.path_of(*item), path);
    QCOMPARE(db.round_trips() - sent, quint64(item->nadrzedny == 0 ? 0 : 1));
}

void TestRoundTrips::openedVisitSavedWhileUnchanged_data()
{
    QTest::addColumn<QString>("stored");  // how the opened row was written
    QTest::newRow("findings and recommendations")
        << "INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, '2024-05-01', 'Serce', 'woda')";
    // Empty texts are compared as texts, not as missing values.
    QTest::newRow("no recommendations")
        << "INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, '2024-05-01', 'Serce', '')";
    QTest::newRow("no findings")
        << "INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, '2024-05-01', '', '')";
}

void TestRoundTrips::openedVisitSavedWhileUnchanged()
{
    QFETCH(QString, stored);
    test::WorkDir dir(false);
    baza db({}, test::small_catalogue());
    const qint64 client = test::insert_client(db, QStringLiteral("Ewa"), QStringLiteral("Zielna"));
    QVERIFY(db.query(stored, {client}).ok);
    QVERIFY(db.conn.commit());
    const qint64 visit = db.query(QStringLiteral("SELECT max(id) FROM wizyty")).fetchone().value()[0].toLongLong();
    const ReadResult<StoredVisit> opened = read_visit(db, visit);
    QVERIFY(opened);

    const VisitWriteResult written = write_visit(db, client, {QStringLiteral("Nerki"), QStringLiteral("Płuca")},
                                                 QStringLiteral("  sen  "), visit, QDate(2024, 6, 1), opened->stamp);
    QCOMPARE(written.outcome, VisitWrite::Updated);
    QCOMPARE(written.visit_id, visit);
    QCOMPARE(
        visit_row(db, visit),
        (QStringList{QString::number(client), join_visit_results({QStringLiteral("Nerki"), QStringLiteral("Płuca")}),
                     QStringLiteral("sen")}));
    QCOMPARE(visit_since_opened(db, visit, opened->stamp), VisitSince::Changed);

    // Saved once more from what it holds now, its statements prepared on a
    // server by now: the transaction, the update that checks the row, the
    // client's claim and the commit, with no read of the row before them.
    const ReadResult<StoredVisit> reopened = read_visit(db, visit);
    QVERIFY(reopened);
    const quint64 sent = db.round_trips();
    QCOMPARE(write_visit(db, client, {QStringLiteral("Nerki")}, QString(), visit, QDate(2024, 6, 2), reopened->stamp)
                 .outcome,
             VisitWrite::Updated);
    QCOMPARE(db.round_trips() - sent, quint64(4));
    QCOMPARE(visit_row(db, visit), (QStringList{QString::number(client), QStringLiteral("Nerki"), QString()}));
}

void TestRoundTrips::openedVisitChangedElsewhereIsNotWritten_data()
{
    QTest::addColumn<QString>("elsewhere");  // with ? for the visit's id
    QTest::addColumn<VisitSince>("since");
    QTest::newRow("saved") << "UPDATE wizyty SET wynik = 'Wątroba' WHERE id = ?" << VisitSince::Changed;
    QTest::newRow("recommendations") << "UPDATE wizyty SET zalecenia = '' WHERE id = ?" << VisitSince::Changed;
    QTest::newRow("deleted") << "DELETE FROM wizyty WHERE id = ?" << VisitSince::Missing;
}

void TestRoundTrips::openedVisitChangedElsewhereIsNotWritten()
{
    QFETCH(QString, elsewhere);
    QFETCH(VisitSince, since);
    test::WorkDir dir(false);
    baza db({}, test::small_catalogue());
    const qint64 client = test::insert_client(db, QStringLiteral("Ewa"), QStringLiteral("Zielna"));
    const qint64 visit =
        test::insert_visit(db, client, QStringLiteral("2024-05-01"), QStringLiteral("Serce"), QStringLiteral("woda"));
    const ReadResult<StoredVisit> opened = read_visit(db, visit);
    QVERIFY(opened);
    QVERIFY(db.query(elsewhere, {visit}).ok);
    QVERIFY(db.conn.commit());
    const QStringList before = visit_row(db, visit);

    const VisitWriteResult written =
        write_visit(db, client, {QStringLiteral("Nerki")}, QString(), visit, QDate(2024, 6, 1), opened->stamp);
    QCOMPARE(written.outcome, VisitWrite::ChangedSince);
    QCOMPARE(written.visit_id, qint64(0));
    QCOMPARE(visit_row(db, visit), before);
    QCOMPARE(visit_since_opened(db, visit, opened->stamp), since);
    // Nothing is left open: the later save, told to win, goes through.
    const VisitWriteResult again =
        write_visit(db, client, {QStringLiteral("Nerki")}, QString(), visit, QDate(2024, 6, 1));
    QCOMPARE(again.outcome, since == VisitSince::Missing ? VisitWrite::Missing : VisitWrite::Updated);
    if (since != VisitSince::Missing)
        QCOMPARE(visit_row(db, visit).value(1), QStringLiteral("Nerki"));
}

void TestRoundTrips::clientDetailsReadAtOnce_data()
{
    QTest::addColumn<QStringList>("dates");  // of the client's visits, as stored
    QTest::newRow("visits") << QStringList{"2023-01-10", "2024-03-05", "2021-07-01", "2024-03-05"};
    QTest::newRow("one visit") << QStringList{"2024-03-05"};
    QTest::newRow("no visits") << QStringList{};
}

void TestRoundTrips::clientDetailsReadAtOnce()
{
    QFETCH(QStringList, dates);
    test::WorkDir dir(false);
    baza db({}, test::small_catalogue());
    const qint64 other = test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Obok"));
    test::insert_visit(db, other, QStringLiteral("2024-03-06"), QStringLiteral("Nerki"), QString());
    const qint64 client =
        test::insert_client(db, QStringLiteral("Ewa"), QStringLiteral("Zielna"), QStringLiteral("1980-02-03"), 2);
    QVERIFY(db.query(QStringLiteral("UPDATE klienci SET adres = 'Polna 1', telefon = '600', email = 'e@x.pl' "
                                    "WHERE id = ?"),
                     {client})
                .ok);
    QVERIFY(db.conn.commit());
    for (int i = 0; i < dates.size(); ++i)
        test::insert_visit(db, client, dates.at(i), QStringLiteral("W%1").arg(i), QStringLiteral("Z%1").arg(i));

    // The same as the client's row and their visits read apart.
    const ReadResult<Client> alone = read_client(db, client);
    const ReadResult<QList<VisitListRow>> visits = read_client_visits(db, client);
    QVERIFY(alone && visits);
    QCOMPARE(read_client_details(db, client).is_failed(), false);
    const quint64 sent = db.round_trips();
    const ReadResult<ClientDetails> details = read_client_details(db, client);
    QCOMPARE(db.round_trips() - sent, quint64(1));
    QVERIFY(details);
    const Client& c = details->client;
    QCOMPARE((QStringList{QString::number(c.id), c.imie, c.nazwisko, c.data_urodzenia, c.adres, c.telefon, c.email,
                          QString::number(c.plec)}),
             (QStringList{QString::number(alone->id), alone->imie, alone->nazwisko, alone->data_urodzenia, alone->adres,
                          alone->telefon, alone->email, QString::number(alone->plec)}));
    QCOMPARE(c.adres, QStringLiteral("Polna 1"));
    QCOMPARE(details->visits.size(), dates.size());
    QStringList read_together;
    QStringList read_apart;
    for (const VisitListRow& v : details->visits) {
        read_together << QStringLiteral("%1 %2").arg(v.id).arg(v.data);
        // The cards show the date alone: the texts are not read.
        QVERIFY(v.wynik.isEmpty() && v.zalecenia.isEmpty());
    }
    for (const VisitListRow& v : *visits)
        read_apart << QStringLiteral("%1 %2").arg(v.id).arg(v.data);
    // Newest date first; one date keeps the stored order.
    QCOMPARE(read_together, read_apart);

    QVERIFY(!read_client_details(db, other + client + 100));
    QVERIFY(!read_client_details(db, other + client + 100).is_failed());
}

QTEST_MAIN(TestRoundTrips)
#include "tst_round_trips.moc"
