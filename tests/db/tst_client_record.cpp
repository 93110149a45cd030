// Client rows: writing and reading them back, and the clients screen's
// filter, count and pages over a small table.

#include <QtTest>

#include "common/fold_cases.h"
#include "common/testutil.h"
#include "db/baza.h"
#include "db/client_record.h"

using namespace orvenna;

class TestClientRecord : public QObject {
    Q_OBJECT
private slots:
    void writesAndReadsEveryColumn();
    void missingClientReadsEmpty();
    void refusedWriteStoresNothing();
    void filterCountAndPage_data();
    void filterCountAndPage();
    void filterFoldsCaseAndMarks_data();
    void filterFoldsCaseAndMarks();
    void pagesFollowEachOther();
    void filterValuesAreBoundParameters();
};

namespace {

QStringList full_names(const QList<ClientName>& names)
{
    QStringList out;
    for (const ClientName& n : names)
        out << n.nazwisko + QLatin1Char(' ') + n.imie;
    return out;
}

}  // namespace

void TestClientRecord::writesAndReadsEveryColumn()
{
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    Client c;
    c.imie = QStringLiteral("Zofia");
    c.nazwisko = QStringLiteral("Łęcka");
    c.data_urodzenia = QStringLiteral("1990-04-05");
    c.adres = QStringLiteral("ul. Długa 1\n00-001 Warszawa");
    c.telefon = QStringLiteral("+48 600 000 000");
    c.email = QStringLiteral("z@example.org");
    c.plec = WOMAN;
    const ClientWriteResult written = write_client(db, c);
    QCOMPARE(written.outcome, ClientWrite::Inserted);
    QVERIFY(written.client_id > 0);

    // Committed: a second connection to the file sees the row.
    baza other({}, test::small_catalogue());
    const std::optional<Client> back = read_client(other, written.client_id);
    QVERIFY(back);
    QCOMPARE(back->id, written.client_id);
    QCOMPARE(back->imie, c.imie);
    QCOMPARE(back->nazwisko, c.nazwisko);
    QCOMPARE(back->data_urodzenia, c.data_urodzenia);
    QCOMPARE(back->adres, c.adres);
    QCOMPARE(back->telefon, c.telefon);
    QCOMPARE(back->email, c.email);
    QCOMPARE(back->plec, 2);
}

void TestClientRecord::missingClientReadsEmpty()
{
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    const qint64 id = test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    QVERIFY(!read_client(db, id + 1));
    QVERIFY(db.cursor.ok);
}

void TestClientRecord::refusedWriteStoresNothing()
{
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    QStringList reported;
    db.set_error_handler([&](const DbFailure& failure) { reported << failure.raw; });
    QVERIFY(test::refuse_statements(db, "BEFORE INSERT", "klienci", "refused"));
    db.conn.commit();
    Client c;
    c.imie = QStringLiteral("Jan");
    c.nazwisko = QStringLiteral("Kowal");
    const ClientWriteResult written = write_client(db, c);
    QCOMPARE(written.outcome, ClientWrite::Failed);
    QCOMPARE(written.client_id, 0);
    QCOMPARE(reported.size(), 1);
    QCOMPARE(count_clients(db, {}), 0);
}

void TestClientRecord::filterCountAndPage_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("empty phrase lists all") << " " << QStringList{"Annowska Ewa", "Kowal Jan", "Nowak Anna Maria"};
    QTest::newRow("one word in either name") << "ann" << QStringList{"Annowska Ewa", "Nowak Anna Maria"};
    QTest::newRow("surname first") << "Nowak Anna" << QStringList{"Nowak Anna Maria"};
    QTest::newRow("first name first") << "Maria Nowak" << QStringList{"Nowak Anna Maria"};
    // Every word is found, but the phrase is in no name nor joined form.
    QTest::newRow("words apart") << "Anna Nowak" << QStringList{};
    QTest::newRow("quote is a value") << "O'Hara" << QStringList{};
}

void TestClientRecord::filterCountAndPage()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, listed);
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    test::insert_client(db, QStringLiteral("Anna Maria"), QStringLiteral("Nowak"));
    test::insert_client(db, QStringLiteral("Ewa"), QStringLiteral("Annowska"));
    const ClientFilter filter = client_search_filter(phrase);
    QCOMPARE(count_clients(db, filter), listed.size());
    QCOMPARE(full_names(client_page(db, filter, 0, 10)), listed);
}

void TestClientRecord::filterFoldsCaseAndMarks_data()
{
    test::add_fold_client_cases();
}

void TestClientRecord::filterFoldsCaseAndMarks()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, listed);
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    for (const auto& [imie, nazwisko] : test::fold_clients())
        test::insert_client(db, imie, nazwisko);
    const ClientFilter filter = client_search_filter(phrase);
    QCOMPARE(count_clients(db, filter), listed.size());
    QCOMPARE(full_names(client_page(db, filter, 0, 10)), listed);
    QVERIFY(db.cursor.ok);
}

void TestClientRecord::pagesFollowEachOther()
{
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    QStringList all;
    for (int i = 0; i < 11; ++i) {
        const QString nazwisko = QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
        test::insert_client(db, QStringLiteral("Im"), nazwisko);
        all << nazwisko + QStringLiteral(" Im");
    }
    QCOMPARE(count_clients(db, {}), 11);
    QCOMPARE(full_names(client_page(db, {}, 0, 10)), all.mid(0, 10));
    QCOMPARE(full_names(client_page(db, {}, 1, 10)), all.mid(10));
    QVERIFY(client_page(db, {}, 2, 10).isEmpty());
}

void TestClientRecord::filterValuesAreBoundParameters()
{
    const ClientFilter f = client_search_filter(QStringLiteral(" Nowak  O'Hara "));
    QVERIFY(!f.condition.contains(QStringLiteral("Nowak")));
    QVERIFY(!f.condition.contains(QStringLiteral("Hara")));
    // The values are the folded words and phrase (search_fold.h).
    const QString phrase = QStringLiteral("%nowak  o'hara%");
    QCOMPARE(f.params, (QVariantList{"%nowak%", "%nowak%", "%o'hara%", "%o'hara%", phrase, phrase, phrase, phrase}));
    QCOMPARE(f.condition.count(QLatin1Char('?')), f.params.size());
    QVERIFY(client_search_filter(QStringLiteral(" \t ")).condition.isEmpty());
}

QTEST_GUILESS_MAIN(TestClientRecord)
#include "tst_client_record.moc"
