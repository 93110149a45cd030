// `orvenna --migrate-to-postgres`: the practice's file moved to the server
// that data/setup.json names, once; the second run finds the server in use.

#include <QtTest>

#include "app/migrate_command.h"
#include "common/pg_server.h"
#include "common/testutil.h"
#include "db/baza.h"

using namespace orvenna;

class TestMigrateCommand : public QObject {
    Q_OBJECT
private slots:
    void movesOnceThenRefuses();
};

void TestMigrateCommand::movesOnceThenRefuses()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir;
    {
        baza db({}, test::small_catalogue());
        test::insert_client(db, "Anna", "Kowalska", "1980-02-03", 2);
        test::insert_client(db, "Jan", "Nowak");
    }
    const StoreOptions target = test::PgServer::instance().create_database();
    test::point_setup_at(dir, target);
    QCOMPARE(run_migrate_command(), 0);
    QCOMPARE(test::PgServer::instance().scalar(target.name, "SELECT count(*) FROM klienci").toInt(), 2);
    QCOMPARE(run_migrate_command(), 1);  // the second time the database is no longer empty
}

QTEST_MAIN(TestMigrateCommand)
#include "tst_migrate_command.moc"
