/*
 * Measures imports into an empty store from two sources, a generated spreadsheet and an exported
 * register. The parent process writes both sources once, then starts this same program again for
 * each import, and the child prints its time and peak memory for the parent to collect. Arguments
 * travel as a plain list whose length tells the child whether to use a server, so import_figures()
 * and import_probe() have to agree on its order. The SQLite figures come first, the PostgreSQL
 * ones after them if a server is running.
 */
#include "bench/bench_import.h"

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "bench/bench_export.h"
#include "bench/bench_figures.h"
#include "bench/bench_setup.h"
#include "core/config.h"
#include "db/baza.h"
#include "documents/import_all.h"
#include "documents/import_likeness.h"
#include "documents/import_read.h"
#include "tools/pg_server/local_pg_server.h"

namespace orvenna::bench {

namespace {

// Has to equal the number of clients fill_export_database() makes, because import_once() checks
// the imports from both sources against it.
constexpr int CLIENTS = 100000;

// Seeds the same two one-entry trees as the database the export was made from.
baza::Options small_catalogue()
{
    baza::Options o;
    o.seed_loader = [] {
        return SeedDocument::parse(R"({"lista_badan_polski": [{"file_name": "pl.json", "tree": ["A"]}],
                                       "lista_badan_english": [{"file_name": "en.json", "tree": ["X"]}]})");
    };
    return o;
}

// Windows-1250 bytes of the few Polish letters the rows hold.
QByteArray cp1250(const char* utf8)
{
    static const QList<QPair<QString, char>> letters = {
        {QStringLiteral("ę"), char(0xEA)}, {QStringLiteral("ł"), char(0xB3)}, {QStringLiteral("ć"), char(0xE6)},
        {QStringLiteral("ś"), char(0x9C)}, {QStringLiteral("Ł"), char(0xA3)}, {QStringLiteral("ó"), char(0xF3)},
        {QStringLiteral("ź"), char(0x9F)},
    };
    QByteArray out;
    for (const QChar c : QString::fromUtf8(utf8)) {
        const auto it = std::find_if(letters.begin(), letters.end(), [&](const auto& l) { return l.first == c; });
        // ASCII passes through as its own byte and "ę" becomes 0xEA. A letter outside the table
        // stops the run, so new sample text may need a new entry above.
        if (it == letters.end() && c.unicode() > 0x7F)
            fail("a letter of the spreadsheet has no Windows-1250 byte here");
        out += it != letters.end() ? it->second : char(c.unicode());
    }
    return out;
}

void write_spreadsheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail("the spreadsheet cannot be written");
    QByteArray bytes = cp1250("Imię;Nazwisko;Data urodzenia;Adres;Telefon;E-mail;Płeć\r\n");
    const QByteArray first = cp1250("Małgorzata;Wiśniewska-");
    const QByteArray street = cp1250(";17.05.1980;ul. Długa ");
    const QByteArray town = cp1250(", Łódź;+48 600 ");
    for (int i = 1; i <= CLIENTS; ++i) {
        const QByteArray n = QByteArray::number(i);
        bytes += first + n + street + n + town + n + ";klient" + n + "@example.pl;" + (i % 2 ? "K" : "M") + "\r\n";
    }
    // write() may only fill a buffer, so a full disk can first show at flush().
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail("the spreadsheet cannot be written");
}

}  // namespace

void write_import_sources(const QString& work_dir)
{
    write_spreadsheet(QDir(work_dir).filePath(QStringLiteral("clients.csv")));
    const QString source = QDir(work_dir).filePath(QStringLiteral("source"));
    QDir().mkpath(source);
    fill_export_database(source);
    export_all_once(source);
    // Only the exported folder is kept; the register it came from is deleted below, once the
    // export has been moved out of it.
    if (!QDir().rename(QDir(source).filePath(QStringLiteral("out")), QDir(work_dir).filePath(QStringLiteral("export"))))
        fail("the export cannot be moved into place");
    QDir(source).removeRecursively();
}

// work_dir has to be an absolute path, since the current directory changes to the into folder
// before the source paths are used.
double import_once(const QString& work_dir, ImportSource source, const StoreOptions& store)
{
    const QDir work(work_dir);
    const QString into = work.filePath(QStringLiteral("into"));
    // Removes the local store of an earlier run, which would otherwise add its clients to the
    // register being compared with.
    QDir(into).removeRecursively();
    QDir().mkpath(into);
    QDir::setCurrent(into);
    baza::Options options = small_catalogue();
    options.store = store;
    baza db({}, options);

    // The store is already created and seeded here, so neither step is part of the time.
    QElapsedTimer timer;
    timer.start();
    ClientLikeness likeness;
    QList<QVariantList> preparations;
    if (!likeness.read_register(db) || !read_present_preparations(db, preparations))
        fail("the empty register cannot be read");
    ImportPlan plan;
    FileFault fault;
    bool read = false;
    if (source == ImportSource::Spreadsheet) {
        const QString path = work.filePath(QStringLiteral("clients.csv"));
        SpreadsheetLook look;
        if (!look_at_spreadsheet(path, look, fault))
            fail(qPrintable(
                QStringLiteral("the spreadsheet is refused (%1): %2").arg(int(fault.problem)).arg(fault.detail)));
        // What the look found is taken over unchanged, so the detected encoding, separator, header
        // and fields decide how the rows are read.
        SpreadsheetChoice choice;
        choice.encoding = look.encoding;
        choice.separator = look.separator;
        choice.header = look.header;
        choice.fields = look.fields;
        read = read_spreadsheet(path, choice, likeness, plan, fault);
    } else {
        read = read_export_folder(work.filePath(QStringLiteral("export")), likeness, preparations, plan, fault);
    }
    if (!read)
        fail(qPrintable(QStringLiteral("the import is refused: ") + fault.file + QStringLiteral(": ") + fault.detail));
    ImportCounts counts;
    if (import_plan(db, plan, false, {}, &fault, &counts) != ImportOutcome::Written)
        fail(qPrintable(QStringLiteral("the import failed: ") + fault.file + QStringLiteral(": ") + fault.detail));
    // Taken before the counts are checked. The spreadsheet brings no visits, so 0 are expected
    // from it and 1000000 from the export; a row left out fails the run instead of making it look
    // faster.
    const double ms = timer.nsecsElapsed() / 1e6;
    const qint64 visits = source == ImportSource::Export ? 1000000 : 0;
    if (counts.clients != CLIENTS || counts.visits != visits)
        fail("the import did not bring every row in");
    return ms;
}

namespace {

// One import by a child process; the time and the peak it reported.
QPair<double, double> probe_import(const QStringList& args)
{
    QProcess probe;
    // Standard output carries the figures alone, while the child's error messages go straight to
    // this program's standard error.
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--import-probe")} + args);
    // Waits at most ten minutes; a child that cannot be started ends up here as well.
    if (!probe.waitForFinished(600000) || probe.exitCode() != 0)
        fail("the import probe failed");
    // An output of "5321.50 812.25" becomes the pair 5321.5 and 812.25; a missing number would
    // read as 0.
    const QList<QByteArray> figures = probe.readAllStandardOutput().trimmed().split(' ');
    return {figures.value(0).toDouble(), figures.value(1).toDouble()};
}

}  // namespace

void import_figures(int runs, bool postgres)
{
    QTemporaryDir work;
    write_import_sources(work.path());
    std::unique_ptr<LocalPgServer> server;
    if (postgres) {
        server = std::make_unique<LocalPgServer>();
        // Server programs that are not installed only drop the "pg_" figures, whereas a server
        // that is there and does not start stops the benchmark.
        if (server->state() == LocalPgServer::State::Missing) {
            std::fprintf(stderr, "orvenna_bench: PostgreSQL import figures skipped: %s\n",
                         qPrintable(server->problem()));
            server.reset();
        } else if (server->state() != LocalPgServer::State::Running) {
            fail(qPrintable(QStringLiteral("the PostgreSQL server did not start: ") + server->problem()));
        }
    }
    for (const bool on_server : {false, true}) {
        if (on_server && !server)
            break;
        const QString prefix = on_server ? QStringLiteral("pg_") : QString();
        Figure clients{prefix + QStringLiteral("import_clients_100k_ms"), QStringLiteral("ms"), {}};
        Figure everything{prefix + QStringLiteral("import_everything_1m_visits_ms"), QStringLiteral("ms"), {}};
        Figure rss{prefix + QStringLiteral("import_peak_rss_mb"), QStringLiteral("MB"), {}};
        for (int i = 0; i < runs; ++i) {
            // One peak is kept per run: 300 MB for the spreadsheet and 900 MB for the export give
            // a single sample of 900.
            double peak = 0;
            for (Figure* f : {&clients, &everything}) {
                QStringList args{f == &clients ? QStringLiteral("spreadsheet") : QStringLiteral("export"), work.path()};
                if (on_server) {
                    // Into an empty database each time, as into an empty store on the computer.
                    const StoreOptions store = server->create_database();
                    // With these three the list has five entries, which is how import_probe()
                    // recognises a server. The user name is not sent, as the child asks
                    // LocalPgServer for it.
                    args << store.host << QString::number(store.port) << store.name;
                }
                const auto [ms, mb] = probe_import(args);
                f->samples << ms;
                peak = qMax(peak, mb);
            }
            rss.samples << peak;
        }
        print_figure(clients);
        print_figure(everything);
        print_figure(rss, 1);
    }
}

int import_probe(const QStringList& args)
{
    // Any first argument other than "export" selects the spreadsheet.
    const auto source = args.value(0) == QLatin1String("export") ? ImportSource::Export : ImportSource::Spreadsheet;
    StoreOptions store;
    if (args.size() == 5) {
        store.driver = StoreOptions::Driver::Postgres;
        store.host = args[2];
        store.port = args[3].toInt();
        store.name = args[4];
        store.user = LocalPgServer::superuser();
    }
    const double ms = import_once(args.value(1), source, store);
    // The peak is read after the import has returned, so it includes the import's memory.
    std::printf("%.2f %.2f\n", ms, peak_rss_mb());
    return 0;
}

}  // namespace orvenna::bench
