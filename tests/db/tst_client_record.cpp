// Client rows: writing and reading them back, and the clients screen's
// filter, count and pages over a small table.

#include <QtTest>

#include "common/fold_cases.h"
#include "common/db_fixtures.h"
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
    void listAgreesWithCountAndPage_data();
    void listAgreesWithCountAndPage();
    void listOfMostOfALargeRegister();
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
    const ReadResult<Client> back = read_client(other, written.client_id);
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

void TestClientRecord::listAgreesWithCountAndPage_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("matching");
    QTest::addColumn<int>("page_read");
    // 10,500 clients hold "zz", more than the screen gathers before it walks
    // the names in order instead; 300 of the rest are "Yyona".
    QTest::newRow("many, first page") << "zz" << 0 << 10500 << 0;
    QTest::newRow("many, deep page") << "bZZ" << 150 << 10500 << 150;
    QTest::newRow("many, last page") << "zz" << 209 << 10500 << 209;
    QTest::newRow("many, past the last") << "zz" << 210 << 10500 << 0;
    QTest::newRow("two words") << "ola bzz" << 3 << 3500 << 3;
    QTest::newRow("few") << "yyona" << 0 << 300 << 0;
    QTest::newRow("few, second page") << "yyona" << 1 << 300 << 1;
    QTest::newRow("few, past the last") << "yyona" << 6 << 300 << 0;
    QTest::newRow("wildcard reads the stored names") << "y_ona" << 5 << 300 << 5;
    QTest::newRow("none") << "qqq" << 2 << 0 << 0;
    QTest::newRow("all") << "" << 239 << 12000 << 239;
}

// The screen's one read of a page and its count gives what the count and
// the page read apart give, in the same order (equal names in the order they
// were stored), whether the matches were sorted or the names walked; so
// does the pick dialog's list.
void TestClientRecord::listAgreesWithCountAndPage()
{
    QFETCH(QString, phrase);
    QFETCH(int, page);
    QFETCH(int, matching);
    QFETCH(int, page_read);
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    // 12,000 clients in one statement: 10,500 "Ola", "Ala" or "Ela" "Bzz.."
    // and 1,500 "Yyona" (every fifth) or "Iga" "Kowal..", each surname ending
    // in two letters that repeat every 7 and 13 rows.
    QVERIFY(db.query(QStringLiteral(
                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 11999) "
                         "INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                         "SELECT CASE WHEN i >= 10500 THEN CASE WHEN i % 5 = 0 THEN 'Yyona' ELSE 'Iga' END "
                         "WHEN i % 3 = 0 THEN 'Ola' WHEN i % 3 = 1 THEN 'Ala' ELSE 'Ela' END, "
                         "CASE WHEN i < 10500 THEN 'Bzz' ELSE 'Kowal' END || substr('abcdefghijklm', i % 7 + 1, 1) "
                         "|| substr('abcdefghijklm', i % 13 + 1, 1), '0000-00-00', '', '', '', 2 FROM n"))
                .ok);
    QVERIFY(db.conn.commit());

    const ClientFilter filter = client_search_filter(phrase);
    const ClientList list = client_list(db, filter, page, 50);
    QVERIFY(db.cursor.ok);
    QCOMPARE(list.matching, matching);
    QCOMPARE(count_clients(db, filter), matching);
    QCOMPARE(list.page, page_read);
    const QList<ClientName> expected = client_page(db, filter, page_read, 50);
    QCOMPARE(list.names.size(), expected.size());
    QCOMPARE(list.names.size(), qBound(0, matching - 50 * page_read, 50));
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(list.names.at(i).id, expected.at(i).id);

    // The pick dialog's statement orders by the names alone: the names come
    // in its order; where the matches are walked or sorted apart from it (a
    // phrase without wildcards), equal names in the order they were stored.
    const ClientQuery pick = pick_client_query(phrase);
    QStringList picked_expected;
    for (const Row& row : db.query(pick.sql, pick.params).fetchall())
        picked_expected << row[2].toString() + QLatin1Char(' ') + row[1].toString();
    const QList<ClientName> picked = pick_clients(db, phrase);
    QCOMPARE(full_names(picked), picked_expected);
    const bool own_order = !phrase.isEmpty() && !phrase.contains(QLatin1Char('_'));
    for (qsizetype i = 1; own_order && i < picked.size(); ++i) {
        if (picked.at(i).nazwisko == picked.at(i - 1).nazwisko && picked.at(i).imie == picked.at(i - 1).imie)
            QVERIFY(picked.at(i).id > picked.at(i - 1).id);
    }
}

// A phrase that more clients match than either store gathers before it
// counts them all and walks the names instead: the same list, number and
// order as the count and the page read apart.
void TestClientRecord::listOfMostOfALargeRegister()
{
    test::WorkDir wd;
    baza db({}, test::small_catalogue());
    QVERIFY(db.query(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 25999) "
                                    "INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, "
                                    "plec) SELECT 'Ola', 'Qx' || (i % 97), '0000-00-00', '', '', '', 2 FROM n"))
                .ok);
    test::insert_client(db, QStringLiteral("Iga"), QStringLiteral("Kowal"));
    QVERIFY(db.conn.commit());

    const ClientFilter filter = client_search_filter(QStringLiteral("qx"));
    const QList<QPair<int, int>> pages{{0, 0}, {300, 300}, {519, 519}, {520, 0}};
    for (const auto& [page, page_read] : pages) {
        const ClientList list = client_list(db, filter, page, 50);
        QVERIFY(db.cursor.ok);
        QCOMPARE(list.matching, 26000);
        QCOMPARE(list.page, page_read);
        const QList<ClientName> expected = client_page(db, filter, page_read, 50);
        QCOMPARE(list.names.size(), 50);
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(list.names.at(i).id, expected.at(i).id);
    }

    const ClientQuery pick = pick_client_query(QStringLiteral("qx"));
    QStringList picked_expected;
    for (const Row& row : db.query(pick.sql, pick.params).fetchall())
        picked_expected << row[2].toString() + QLatin1Char(' ') + row[1].toString();
    const QList<ClientName> picked = pick_clients(db, QStringLiteral("qx"));
    QCOMPARE(full_names(picked), picked_expected);
    for (qsizetype i = 1; i < picked.size(); ++i) {
        if (picked.at(i).nazwisko == picked.at(i - 1).nazwisko)
            QVERIFY(picked.at(i).id > picked.at(i - 1).id);
    }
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
