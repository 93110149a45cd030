// The records on a PostgreSQL server: the test server itself, the schema and
// first start, matching and ordering as on SQLite, failures, and two rooms on
// one server.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <thread>

#include "common/pg_server.h"
#include "common/testutil.h"
#include "db/baza.h"
#include "db/pg_schema.h"
#include "db/store_options.h"
#include "db/visit_record.h"

using namespace orvenna;

namespace {

baza::Options small_options()
{
    return test::small_catalogue(QByteArrayLiteral(R"([{"label": "A", "children": ["A1", "A2"]}, "B"])"),
                                 {QStringLiteral("P1"), QStringLiteral("P2")});
}

int scalar(baza& db, const QString& sql, const QVariantList& params = {})
{
    const std::optional<Row> row = db.query(sql, params).fetchone();
    return row ? (*row)[0].toInt() : -1;
}

QStringList column(baza& db, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    for (const Row& row : db.query(sql, params).fetchall())
        out << row[0].toString();
    return out;
}

}  // namespace

class TestPgStore : public QObject {
    Q_OBJECT
private slots:
    void serverRunsForTheSuite();
    void opensWithoutLocalFile();
    void schemaOnServer();
    void twoRoomsStartingAtOnceSeedOnce();
};

void TestPgStore::serverRunsForTheSuite()
{
    ORVENNA_REQUIRE_PG();
    auto& server = test::PgServer::instance();
    QVERIFY(QFileInfo::exists(server.socket_dir() + QStringLiteral("/.s.PGSQL.%1").arg(server.port())));
    QCOMPARE(server.scalar(QStringLiteral("postgres"), QStringLiteral("SELECT 40 + 2")).toInt(), 42);
    // No TCP port is open.
    QCOMPARE(server.scalar(QStringLiteral("postgres"), QStringLiteral("SHOW listen_addresses")).toString(), QString());
}

void TestPgStore::opensWithoutLocalFile()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    const baza::Options o = test::options_for_store(QStringLiteral("postgres"), small_options());
    baza db({}, o);
    QVERIFY(db.is_postgres());
    QVERIFY(!QFileInfo::exists(QStringLiteral("data")));
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski"), 4);
    QCOMPARE(scalar(db, "SELECT count(*) FROM preparaty"), 2);
}

void TestPgStore::schemaOnServer()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    const baza::Options o = test::options_for_store(QStringLiteral("postgres"), small_options());
    baza db({}, o);
    QCOMPARE(column(db,
                    "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                    "ORDER BY table_name"),
             (QStringList{"klienci", "lista_badan_english", "lista_badan_polski", "preparaty", "wizyty"}));
    QCOMPARE(column(db,
                    "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() "
                    "AND indexname LIKE 'idx%' ORDER BY indexname"),
             (QStringList{"idx_lista_badan_english_nadrzedny", "idx_lista_badan_english_nazwa",
                          "idx_lista_badan_polski_nadrzedny", "idx_lista_badan_polski_nazwa"}));
    // Every id is an identity column, every text column sorts by bytes.
    QCOMPARE(scalar(db,
                    "SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                    "AND column_name = 'id' AND is_identity = 'YES'"),
             5);
    QCOMPARE(scalar(db,
                    "SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                    "AND data_type = 'text' AND collation_name IS DISTINCT FROM 'C'"),
             0);
}

void TestPgStore::twoRoomsStartingAtOnceSeedOnce()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    const baza::Options o = test::options_for_store(QStringLiteral("postgres"), small_options());
    QStringList errors;
    std::mutex m;
    auto room = [&] {
        try {
            baza db({}, o);
        } catch (const DbError& e) {
            std::lock_guard<std::mutex> lock(m);
            errors << e.text;
        }
    };
    std::thread a(room), b(room), c(room);
    a.join();
    b.join();
    c.join();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    baza db({}, o);
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski"), 4);
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_english"), 1);
    QCOMPARE(scalar(db, "SELECT count(*) FROM preparaty"), 2);
}

QTEST_GUILESS_MAIN(TestPgStore)
#include "tst_pg_store.moc"
