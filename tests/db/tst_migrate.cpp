// Moving a practice from its SQLite file to an empty PostgreSQL database.

#include <QtTest>

#include "common/pg_server.h"
#include "common/db_fixtures.h"
#include "db/baza.h"
#include "db/migrate.h"
#include "db/visit_record.h"

using namespace orvenna;

namespace {

baza::Options small_options()
{
    return test::small_catalogue(QByteArrayLiteral(R"([{"label": "A ", "children": ["A1", "Ł2"]}, "B"])"),
                                 {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")});
}

// Every row of a table, its values joined, in id order.
QStringList dump(baza& db, const QString& table)
{
    QStringList out;
    for (const Row& row : db.query(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table)).fetchall()) {
        QStringList values;
        for (const QVariant& v : row.values())
            values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

const QStringList TABLES{"klienci", "wizyty", "preparaty", "lista_badan_polski", "lista_badan_english"};

// A practice's file: clients, visits (one deleted, the newest), a deleted preparation.
void fill_practice()
{
    baza db({}, small_options());
    const qint64 anna = test::insert_client(db, "Anna", "Kowalska", "1980-02-03", 2);
    const qint64 jan = test::insert_client(db, "Jan", "Nowak");
    write_visit(db, anna, {"A", "B"}, "woda\nsen", std::nullopt, QDate(2025, 1, 2));
    write_visit(db, jan, {"C"}, "", std::nullopt, QDate(2025, 2, 3));
    const qint64 dropped = write_visit(db, jan, {"D"}, "", std::nullopt, QDate(2025, 3, 4)).visit_id;
    db.query("DELETE FROM wizyty WHERE id = ?", {dropped});
    db.query("DELETE FROM preparaty WHERE id = 3");
    db.query("UPDATE preparaty SET opis = ? WHERE id = 1", {"opis ze znakami: ąę \"'\\"});
    // Texts that a UTF-16 reader would change: they reach the server as they are.
    db.query("UPDATE klienci SET adres = ? WHERE id = ?",
             {QChar(0xFEFF) + QString::fromUtf8("ul. Łąkowa") + QChar(0xFFFE) + QString::fromUtf8("\U0010FFFF"), anna});
    db.query("UPDATE preparaty SET nazwa = ? WHERE id = 2", {QChar(0xFFFE) + QStringLiteral("P2") + QChar(0xFFFF)});
    QVERIFY(db.conn.commit());
}

}  // namespace

class TestMigrate : public QObject {
    Q_OBJECT
private slots:
    void copiesEveryRowWithItsId();
    void refusesDatabaseInUse();
    void failureLeavesServerEmpty();
};

void TestMigrate::copiesEveryRowWithItsId()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    fill_practice();
    const baza::Options server = test::options_for_store("postgres", small_options());
    QStringList lines;
    const MigrationResult r =
        migrate_to_postgres("data/orvenna.db", server.store, [&](const QString& line) { lines << line; });
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.tables.size(), 5);
    for (const MigratedTable& t : r.tables)
        QCOMPARE(t.copied_rows, t.source_rows);
    QVERIFY(lines.join('\n').contains("wizyty: 2 rows"));

    baza file({}, small_options());
    QList<int> reports;
    baza moved([&](int current, int, const QString&) { reports << current; }, server);
    QCOMPARE(reports, (QList<int>{5, 15, 100}));  // not a first start: nothing seeded again
    for (const QString& table : TABLES)
        QCOMPARE(dump(moved, table), dump(file, table));
    QCOMPARE(dump(moved, "wizyty").size(), 2);

    // Ids once given in the file are not given again on the server.
    QCOMPARE(write_visit(moved, 1, {"E"}, "", std::nullopt, QDate(2025, 4, 5)).visit_id, 4);
    moved.query("INSERT INTO preparaty (nazwa) VALUES (?)", {"P4"});
    QCOMPARE(moved.cursor.lastrowid, 4);
    QVERIFY(moved.conn.commit());
}

void TestMigrate::refusesDatabaseInUse()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    fill_practice();
    const baza::Options server = test::options_for_store("postgres", small_options());
    {
        baza in_use({}, server);
        test::insert_client(in_use, "Ewa", "Serwerowa");
    }
    const MigrationResult r = migrate_to_postgres("data/orvenna.db", server.store);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains("empty"), qPrintable(r.error));
    baza in_use({}, server);
    QCOMPARE(dump(in_use, "klienci").size(), 1);
}

void TestMigrate::failureLeavesServerEmpty()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    fill_practice();
    {
        // SQLite keeps a text where a client id belongs; the server refuses it.
        baza db({}, small_options());
        db.query("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES ('abc', '2025-01-01', 'X', '')");
        QVERIFY(db.conn.commit());
    }
    const baza::Options server = test::options_for_store("postgres", small_options());
    const MigrationResult r = migrate_to_postgres("data/orvenna.db", server.store);
    QVERIFY(!r.ok);
    QVERIFY(r.error.startsWith("wizyty"));
    // The table and column are named, the value never: it may be a client's.
    QVERIFY2(!r.error.contains("abc"), qPrintable(r.error));
    QCOMPARE(test::PgServer::instance()
                 .scalar(server.store.name, "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")
                 .toInt(),
             0);
}

QTEST_MAIN(TestMigrate)
#include "tst_migrate.moc"
