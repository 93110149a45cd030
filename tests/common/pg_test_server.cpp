// The one PostgreSQL server of a test run: "start FILE" starts it before the
// suites (a CTest fixture), with a template database every suite's databases
// are made from, and saves where it is to FILE; "stop FILE" stops it after
// them. Should the run be cut short, the server goes with the run.
//
// Without the server programs, "start" says so and saves nothing: each suite
// then skips its server tests itself, with the same reason.

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <exception>

#include <unistd.h>

#include "db/baza.h"
#include "db/schema.h"
#include "tools/pg_server/local_pg_server.h"

using namespace orvenna;

namespace {

const QString k_template = QStringLiteral("orvenna_template");

int fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    return 1;
}

// What opening a store makes on a new database that depends on nothing in
// its tables (the fold function, the trigram extension): made once here, by
// the program's own opening, then the tables taken away again, so that every
// database made from the template still starts as a first start does.
bool make_template(LocalPgServer& server, QString* error)
{
    if (!server.exec(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE ") + k_template, error))
        return false;
    StoreOptions store;
    store.driver = StoreOptions::Driver::Postgres;
    store.host = server.socket_dir();
    store.port = server.port();
    store.user = LocalPgServer::superuser();
    store.name = k_template;
    try {
        baza::Options options;
        options.store = store;
        options.seed_loader = [] {
            return SeedDocument::parse(R"({"lista_badan_polski": [{"file_name": "pl.json", "tree": ["X"]}],
                                          "lista_badan_english": [{"file_name": "en.json", "tree": ["X"]}]})");
        };
        options.preparaty = QStringList();
        baza db({}, options);
        for (const schema::Table& table : schema::tables())
            db.query(QStringLiteral("DROP TABLE IF EXISTS %1 CASCADE").arg(table.qname()));
        db.query(QStringLiteral("DROP SCHEMA IF EXISTS temp CASCADE"));
        if (!db.cursor.ok || !db.conn.commit()) {
            *error = db.cursor.error;
            return false;
        }
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
    // Only the template's own administration connection may remain; it goes
    // with the database it is on.
    return server.exec(QStringLiteral("postgres"),
                       QStringLiteral("ALTER DATABASE %1 WITH IS_TEMPLATE true").arg(k_template), error);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("start") && args[1] != QLatin1String("stop")))
        return fail(QStringLiteral("usage: %1 start|stop STATE_FILE").arg(args.value(0)));
    const QString state_file = args[2];

    if (args[1] == QLatin1String("stop")) {
        if (!QFile::exists(state_file))
            return 0;
        QString error;
        return LocalPgServer::stop_saved(state_file, &error) ? 0 : fail(error);
    }

    QFile::remove(state_file);
    // Watched: the test run that started this program (CTest).
    LocalPgServer server(LocalPgServer::Lasting{state_file, qint64(::getppid())});
    if (server.state() == LocalPgServer::State::Missing) {
        std::printf("No test server: %s\n", qPrintable(server.problem()));
        return 0;
    }
    if (server.state() != LocalPgServer::State::Running)
        return fail(server.problem());
    QString error;
    if (!server.save(&error))
        return fail(error);
    if (!make_template(server, &error)) {
        LocalPgServer::stop_saved(state_file, &error);
        return fail(QStringLiteral("cannot make the template database: ") + error);
    }
    server.set_template(k_template);
    if (!server.save(&error))
        return fail(error);
    std::printf("Test server on %s, port %d\n", qPrintable(server.socket_dir()), server.port());
    return 0;
}
