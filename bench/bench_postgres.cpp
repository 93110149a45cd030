#include "bench/bench_postgres.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

#include "app/index.h"
#include "bench/bench_catalogue.h"
#include "bench/bench_clients.h"
#include "bench/bench_clients_screen.h"
#include "bench/bench_network.h"
#include "db/baza.h"
#include "db/catalogue.h"
#include "db/client_record.h"
#include "screens/examination/ekran_glowny.h"
#include "tools/pg_server/local_pg_server.h"

namespace orvenna::bench {

namespace {

constexpr int VISITS = 1000000;
// The clients screen reads its list a page of ten at a time.
constexpr int CLIENT_PAGE = 10;

void set_session(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery q(db);
    if (!q.exec(statement))
        fail(qPrintable(QStringLiteral("%1: %2").arg(statement, q.lastError().text())));
}

// Runs `work` as the program runs it again and again (five runs first, after
// which the server may keep a generic plan of a prepared statement), then
// once more with auto_explain on, and appends what the server logged of that
// run, under `title`, to `out`.
void log_plans(QSqlDatabase& session, const QString& log_path, QFile& out, const QString& title,
               const std::function<void()>& work)
{
    set_session(session, QStringLiteral("SET auto_explain.log_min_duration = -1"));
    for (int i = 0; i < 5; ++i)
        work();
    QFile log(log_path);
    if (!log.open(QIODevice::ReadOnly))
        fail("the server log cannot be read");
    const qint64 from = log.size();
    set_session(session, QStringLiteral("SET auto_explain.log_min_duration = 0"));
    work();
    set_session(session, QStringLiteral("SET auto_explain.log_min_duration = -1"));
    log.seek(from);
    out.write("=== " + title.toUtf8() + " ===\n" + log.readAll() + "\n");
}

// EXPLAIN (ANALYZE, BUFFERS) of the statements behind the figures, as the
// program's own prepared statements run them: auto_explain logs each plan in
// the server's log, from which it is copied.
void write_plans(const LocalPgServer& server, const baza::Options& options, const QString& table, const QString& path)
{
    baza db(ProgressCallback{}, options);
    QSqlDatabase& session = db.conn.database();
    set_session(session, QStringLiteral("LOAD 'auto_explain'"));
    set_session(session, QStringLiteral("SET auto_explain.log_analyze = on"));
    set_session(session, QStringLiteral("SET auto_explain.log_buffers = on"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("the plans file cannot be written");

    // One letter (the most matches), two letters (the slowest), names late in the order by
    // name, one word, two words (two of them short), no match.
    for (const QString& phrase :
         {QStringLiteral("a"), QStringLiteral("N"), QStringLiteral("no"), QStringLiteral("ko"), QStringLiteral("ew"),
          QStringLiteral("kr"), QStringLiteral("pi"), QStringLiteral("Zu"), QStringLiteral("nowa"),
          QStringLiteral("kowal"), QStringLiteral("kowalska"), QStringLiteral("Nowak Anna"), QStringLiteral("an s"),
          QStringLiteral("zz")}) {
        log_plans(session, server.log_file(), out,
                  QStringLiteral("clients screen: count and first page, phrase \"%1\"").arg(phrase),
                  [&] { client_list(db, client_search_filter(phrase), 0, CLIENT_PAGE); });
        log_plans(session, server.log_file(), out, QStringLiteral("pick-client filter, phrase \"%1\"").arg(phrase),
                  [&] { pick_clients(db, phrase); });
    }
    Catalogue catalogue(db, table);
    for (const QString& phrase : {QStringLiteral("ana"), QStringLiteral("brzoza brodawkowata"), QStringLiteral("xqzwv"),
                                  QStringLiteral("e – "), QStringLiteral("żół")})
        log_plans(session, server.log_file(), out, QStringLiteral("catalogue search, phrase \"%1\"").arg(phrase),
                  [&] { catalogue.search(phrase); });
    const LargestLevel largest = find_largest_level(db, table);
    log_plans(session, server.log_file(), out, QStringLiteral("largest level (%1 rows)").arg(largest.rows),
              [&] { catalogue.level(largest.group_id); });
    if (!out.flush() || out.error() != QFileDevice::NoError)
        fail("the plans file cannot be written");
    std::fprintf(stderr, "PostgreSQL plans written to %s\n", qPrintable(path));
}

}  // namespace

void postgres_figures(const QString& data_dir, int runs, const QString& plans_path, const FigureSink& print,
                      bool searches_only, bool network_only)
{
    LocalPgServer server;
    if (server.state() == LocalPgServer::State::Missing) {
        std::fprintf(stderr, "orvenna_bench: PostgreSQL figures skipped: %s\n", qPrintable(server.problem()));
        return;
    }
    if (server.state() != LocalPgServer::State::Running)
        fail(qPrintable(QStringLiteral("the PostgreSQL server did not start: ") + server.problem()));

    const QString previous = QDir::currentPath();
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    baza::Options options;
    options.store = server.create_database();
    prepare_working_directory(data_dir, options.store);
    {
        QElapsedTimer timer;
        timer.start();
        // A first start seeds the catalogue; then the register of a busy practice.
        baza db(ProgressCallback{}, options);
        fill_clients_on_server(db, VISITS);
        QString error;
        if (!server.exec(options.store.name, QStringLiteral("VACUUM ANALYZE"), &error))
            fail(qPrintable(QStringLiteral("VACUUM ANALYZE: ") + error));
        std::fprintf(stderr, "PostgreSQL: catalogue, %d clients and %d visits stored in %.1f s\n", CLIENTS, VISITS,
                     timer.nsecsElapsed() / 1e9);
    }

    if (network_only) {
        network_figures(server, options.store, data_dir, runs, print);
        QDir::setCurrent(previous);
        return;
    }
    QString table;
    {
        orvenna::index window;
        wait_until_shown(window);
        settle();
        ekran_glowny& screen = *window.examination_view();
        table = screen.table_name();
        if (!searches_only) {
            const LevelSamples level = largest_level_samples(screen, *window.database(), runs);
            print(QStringLiteral("pg_level_open_largest_ms"), level.open_ms);
            print(QStringLiteral("pg_level_back_ms"), level.back_ms);
        }
        print_search_figures(QStringLiteral("pg_search_keystroke_ms"), search_keystroke_samples(screen), print);
    }
    {
        baza db(ProgressCallback{}, options);
        print_search_figures(QStringLiteral("pg_client_filter_100k_ms"), client_filter_samples(db), print);
        print_search_figures(QStringLiteral("pg_clients_search_100k_ms"), clients_search_samples(db), print);
    }
    write_plans(server, options, table, plans_path);
    if (!searches_only)
        network_figures(server, options.store, data_dir, runs, print);
    QDir::setCurrent(previous);
}

}  // namespace orvenna::bench
