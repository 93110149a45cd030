// Benchmark: prints one line per figure,
//   <name> <median> <unit> min=<min> max=<max> n=<runs>
// measured on the real program (main window, shipped configuration and
// language files, the full seeded catalogue) in a temporary working directory.
//
// Usage: orvenna_bench [data-dir] [--runs N] [--baseline-runs N] [--no-postgres | --postgres-only]
//                      [--searches-only | --course-only | --drafts-only | --export-only | --client-erase-only |
//                       --offsite-only | --import-only | --network-only | --visit-cards-only]
// data-dir defaults to the source tree's data/. The figures named "pg_" are
// measured on a PostgreSQL server the program starts itself, when the server
// programs are installed; --no-postgres leaves them out, --postgres-only
// measures them alone. The plans of their statements go to pg_plans.txt beside
// the program. --searches-only measures the three searches alone (the
// catalogue's, the pick-client dialog's and the clients screen's), each also
// as its slowest phrase ("_worst_phrase_ms", the phrase on stderr);
// --course-only, --drafts-only, --export-only, --client-erase-only,
// --offsite-only, --import-only and --visit-cards-only measure their own
// figures alone. The server's figures end
// with the same screens across the practice's network ("pg_lan1_", "pg_lan5_":
// a round trip of 1 and of 5 ms added by a relay, bench/delay_relay.h), each
// beside the statements it sent ("_round_trips"); --network-only measures
// those alone.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/index.h"
#include "bench/bench_catalogue.h"
#include "bench/bench_clients.h"
#include "bench/bench_clients_screen.h"
#include "bench/bench_drafts.h"
#include "bench/bench_export.h"
#include "bench/bench_figures.h"
#include "bench/bench_import.h"
#include "bench/bench_language.h"
#include "bench/bench_offsite.h"
#include "bench/bench_postgres.h"
#include "bench/bench_preparations.h"
#include "bench/bench_startup.h"
#include "db/baza.h"
#include "db/catalogue.h"
#include "screens/examination/catalogue_row.h"
#include "screens/examination/ekran_glowny.h"
#include "core/config.h"
#include "core/data_folder.h"

using namespace orvenna;

namespace {

using bench::Figure;
using bench::median;
using bench::peak_rss_mb;
using bench::print_figure;

double time_ms(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

using bench::fail;
using bench::find_largest_level;
using bench::first_paint;
using bench::item_with_id;
using bench::LargestLevel;
using bench::settle;
using bench::wait_until_shown;

// Run in a child process so that the peak covers nothing but a warm start
// and, after it, the largest level: prints both peaks on one line.
int rss_probe(const QString& work_dir)
{
    QDir::setCurrent(work_dir);
    orvenna::index window;
    wait_until_shown(window);
    window.repaint();
    settle();
    const double after_start = peak_rss_mb();
    ekran_glowny& screen = *window.examination_view();
    const LargestLevel largest = find_largest_level(*window.database(), screen.table_name());
    screen.load_tree_level(largest.outer_level);
    QTreeWidgetItem* group = item_with_id(bench::screen_tree(screen), largest.group_id);
    if (!group)
        fail("the group row of the largest level is not on show");
    screen.handle_tree_activation(group);
    window.repaint();
    settle();
    std::printf("%.2f %.2f\n", after_start, peak_rss_mb());
    return 0;
}

// Run in a child process so that the peak covers the export alone (and the
// program around it): prints the time and the peak on one line.
int export_probe(const QString& work_dir)
{
    const double ms = bench::export_all_once(work_dir);
    std::printf("%.2f %.2f\n", ms, peak_rss_mb());
    return 0;
}

// Everything of 100,000 clients and 1,000,000 visits exported, each run a
// process of its own.
void export_figures(int runs)
{
    QTemporaryDir work;
    bench::fill_export_database(work.path());
    Figure time{QStringLiteral("export_all_100k_ms"), QStringLiteral("ms"), {}};
    Figure rss{QStringLiteral("export_all_peak_rss_mb"), QStringLiteral("MB"), {}};
    for (int i = 0; i < runs; ++i) {
        QProcess probe;
        probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--export-probe"), work.path()});
        if (!probe.waitForFinished(600000) || probe.exitCode() != 0)
            fail("the export probe failed");
        const QList<QByteArray> figures = probe.readAllStandardOutput().trimmed().split(' ');
        time.samples << figures.value(0).toDouble();
        rss.samples << figures.value(1).toDouble();
    }
    print_figure(time);
    print_figure(rss, 1);
}

// Run in a child process so that the peak covers one encrypted copy alone
// (and the program around it).
int offsite_probe(const QString& work_dir)
{
    bench::offsite_copy_once(work_dir);
    std::printf("%.2f\n", peak_rss_mb());
    return 0;
}

// The copy kept outside the computer of 100,000 clients and 1,000,000
// visits, and its restore, each beside SQLite's plain backup-API copy of the
// same store into the same folder, in one run; the ratios are taken run by
// run.
void offsite_figures(int runs)
{
    QTemporaryDir work;
    bench::fill_offsite_database(work.path());
    const QString ms = QStringLiteral("ms");
    Figure copy{QStringLiteral("offsite_copy_100k_ms"), ms, {}};
    Figure plain_copy{QStringLiteral("offsite_plain_copy_100k_ms"), ms, {}};
    Figure copy_ratio{QStringLiteral("offsite_copy_ratio_x"), QStringLiteral("x"), {}};
    Figure restore{QStringLiteral("offsite_restore_100k_ms"), ms, {}};
    Figure plain_restore{QStringLiteral("offsite_plain_restore_100k_ms"), ms, {}};
    Figure restore_ratio{QStringLiteral("offsite_restore_ratio_x"), QStringLiteral("x"), {}};
    Figure kdf{QStringLiteral("offsite_argon2id_ms"), ms, {}};
    Figure rss{QStringLiteral("offsite_copy_peak_rss_mb"), QStringLiteral("MB"), {}};
    bench::offsite_run_once(work.path());  // warms the page cache for both
    for (int i = 0; i < runs; ++i) {
        const bench::OffsiteRun r = bench::offsite_run_once(work.path());
        copy.samples << r.copy_ms;
        plain_copy.samples << r.plain_copy_ms;
        copy_ratio.samples << r.copy_ms / r.plain_copy_ms;
        restore.samples << r.restore_ms;
        plain_restore.samples << r.plain_restore_ms;
        restore_ratio.samples << r.restore_ms / r.plain_restore_ms;
        kdf.samples << r.kdf_ms;
    }
    for (int i = 0; i < runs; ++i) {
        QProcess probe;
        probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--offsite-probe"), work.path()});
        if (!probe.waitForFinished(600000) || probe.exitCode() != 0)
            fail("the offsite probe failed");
        rss.samples << probe.readAllStandardOutput().trimmed().toDouble();
    }
    QDir::setCurrent(QDir::tempPath());
    for (const Figure* f : {&copy, &plain_copy, &copy_ratio, &restore, &plain_restore, &restore_ratio, &kdf})
        print_figure(*f);
    print_figure(rss, 1);
}

// A figure of times in milliseconds, or of statements sent to the store
// when its name ends in "_round_trips".
void print_ms(const QString& name, const QList<double>& samples)
{
    if (name.endsWith(QLatin1String("_round_trips")))
        print_figure(Figure{name, QStringLiteral("trips"), samples}, 0);
    else
        print_figure(Figure{name, QStringLiteral("ms"), samples});
}

// The same screens with the records on a PostgreSQL server of 100,000
// clients and 1,000,000 visits.
void postgres_figures(const QString& data_dir, int runs, bool searches_only, bool network_only = false)
{
    bench::postgres_figures(data_dir, runs, QCoreApplication::applicationDirPath() + QStringLiteral("/pg_plans.txt"),
                            print_ms, searches_only, network_only);
}

// The three searches on SQLite: the catalogue's in the main window, the
// clients' among 100,000 clients.
void sqlite_search_figures(const QString& data_dir)
{
    {
        QTemporaryDir work;
        QDir::setCurrent(work.path());
        bench::prepare_working_directory(data_dir);
        {
            baza seeded;
        }
        orvenna::index window;
        wait_until_shown(window);
        settle();
        bench::print_search_figures(QStringLiteral("search_keystroke_ms"),
                                    bench::search_keystroke_samples(*window.examination_view()), print_ms);
        QDir::setCurrent(QDir::tempPath());
    }
    bench::print_search_figures(QStringLiteral("client_filter_100k_ms"), bench::client_filter_100k_samples(), print_ms);
    bench::print_search_figures(QStringLiteral("clients_search_100k_ms"), bench::clients_search_100k_samples(),
                                print_ms);
}

// The draft of the visit in progress: writing it, and typing beside it.
void draft_figures(int runs)
{
    print_figure(
        Figure{QStringLiteral("draft_write_ms"), QStringLiteral("ms"), bench::draft_write_samples(qMax(21, runs))}, 3);
    print_figure(Figure{QStringLiteral("typing_latency_ms"), QStringLiteral("ms"),
                        bench::typing_latency_samples(qMax(50, 3 * runs), true)},
                 3);
    print_figure(Figure{QStringLiteral("typing_latency_no_draft_ms"), QStringLiteral("ms"),
                        bench::typing_latency_samples(qMax(50, 3 * runs), false)},
                 3);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--rss-probe")
        return rss_probe(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--export-probe")
        return export_probe(QString::fromLocal8Bit(argv[2]));
    if (argc >= 4 && QByteArray(argv[1]) == "--import-probe")
        return bench::import_probe(app.arguments().mid(2));
    if (argc == 3 && QByteArray(argv[1]) == "--offsite-probe")
        return offsite_probe(QString::fromLocal8Bit(argv[2]));

    QString data_dir = QStringLiteral(ORVENNA_SOURCE_DIR "/data");
    int runs = 21;
    int baseline_runs = 3;
    bool postgres = true;
    bool postgres_only = false;
    QString only;
    bool drafts_only = false;
    bool export_only = false;
    bool client_erase_only = false;
    bool searches_only = false;
    bool offsite_only = false;
    bool import_only = false;
    bool network_only = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--baseline-runs") && i + 1 < args.size())
            baseline_runs = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--no-postgres"))
            postgres = false;
        else if (args[i] == QLatin1String("--postgres-only"))
            postgres_only = true;
        else if (args[i] == QLatin1String("--course-only"))
            only = QStringLiteral("course");
        else if (args[i] == QLatin1String("--visit-cards-only"))
            only = QStringLiteral("visit-cards");
        else if (args[i] == QLatin1String("--drafts-only"))
            drafts_only = true;
        else if (args[i] == QLatin1String("--export-only"))
            export_only = true;
        else if (args[i] == QLatin1String("--import-only"))
            import_only = true;
        else if (args[i] == QLatin1String("--client-erase-only"))
            client_erase_only = true;
        else if (args[i] == QLatin1String("--searches-only"))
            searches_only = true;
        else if (args[i] == QLatin1String("--offsite-only"))
            offsite_only = true;
        else if (args[i] == QLatin1String("--network-only"))
            network_only = true;
        else
            data_dir = QFileInfo(args[i]).absoluteFilePath();
    }

    const auto course_figure = [runs] {
        print_figure(Figure{QStringLiteral("course_1000_visits_ms"), QStringLiteral("ms"),
                            bench::course_1000_visits_samples(runs)});
    };
    const auto visit_cards_figures = [runs] {
        print_figure(Figure{QStringLiteral("visit_cards_1000_ms"), QStringLiteral("ms"),
                            bench::visit_cards_samples(1000, runs)});
        print_figure(Figure{QStringLiteral("visit_cards_10000_ms"), QStringLiteral("ms"),
                            bench::visit_cards_samples(10000, runs)});
    };
    if (only == QLatin1String("visit-cards")) {
        visit_cards_figures();
        return 0;
    }
    if (only == QLatin1String("course")) {
        QTemporaryDir work;
        QDir::setCurrent(work.path());
        course_figure();
        return 0;
    }

    const auto client_erase = [runs] {
        print_figure(Figure{QStringLiteral("client_erase_1000_visits_ms"), QStringLiteral("ms"),
                            bench::client_erase_1000_visits_samples(runs)});
    };
    if (client_erase_only) {
        client_erase();
        return 0;
    }
    if (searches_only) {
        if (!postgres_only)
            sqlite_search_figures(data_dir);
        if (postgres || postgres_only)
            postgres_figures(data_dir, runs, true);
        return 0;
    }
    if (postgres_only || network_only) {
        postgres_figures(data_dir, runs, false, network_only);
        return 0;
    }
    if (drafts_only) {
        draft_figures(runs);
        return 0;
    }
    if (export_only) {
        export_figures(qMax(3, runs / 7));
        return 0;
    }
    if (offsite_only) {
        offsite_figures(qMax(3, runs / 7));
        return 0;
    }
    if (import_only) {
        bench::import_figures(3, postgres);
        return 0;
    }

    // --- start-up as a whole process against a bare window ---
    for (const bool first : {false, true}) {
        const bench::StartupSamples s = bench::startup_samples(data_dir, first, qMax(5, runs));
        const QString kind = first ? QStringLiteral("first") : QStringLiteral("warm");
        print_figure(Figure{QStringLiteral("start_%1_process_ms").arg(kind), QStringLiteral("ms"), s.program_ms});
        print_figure(Figure{QStringLiteral("start_%1_bare_window_ms").arg(kind), QStringLiteral("ms"), s.bare_ms});
        print_figure(Figure{QStringLiteral("start_%1_ratio_x").arg(kind), QStringLiteral("x"), s.ratio});
    }

    // --- first start: a new working directory until the database is ready ---
    Figure first_start{QStringLiteral("first_start_ms"), QStringLiteral("ms"), {}};
    for (int run = 0; run < 1 + qMax(3, runs / 3); ++run) {
        QTemporaryDir fresh;
        QDir::setCurrent(fresh.path());
        FileError error;
        if (!prepare_data_folder(data_dir, QDir::currentPath(), &error))
            fail(qPrintable(error.file + QStringLiteral(": ") + error.reason));
        const double t = time_ms([] { baza db; });
        if (run > 0)
            first_start.samples << t;
        QDir::setCurrent(QDir::tempPath());
    }
    print_figure(first_start);

    QTemporaryDir work;
    QDir::setCurrent(work.path());
    bench::prepare_working_directory(data_dir);
    {
        baza seeded;
    }

    // --- warm start: main window construction until the examination screen is painted ---
    Figure warm_start{QStringLiteral("warm_start_ms"), QStringLiteral("ms"), {}};
    for (int run = 0; run < 1 + qMax(3, runs / 3); ++run) {
        std::unique_ptr<orvenna::index> window;
        const double t = time_ms([&] {
            window = std::make_unique<orvenna::index>();
            if (window->startup_exit_code() != 0
                || qobject_cast<QStackedWidget*>(window->centralWidget())->currentWidget()
                    != window->examination_view())
                fail("the main window did not start on the examination screen");
            window->repaint();
        });
        window.reset();
        settle();
        if (run > 0)
            warm_start.samples << t;
    }
    print_figure(warm_start);

    orvenna::index window;
    wait_until_shown(window);
    settle();
    ekran_glowny& screen = *window.examination_view();
    QTreeWidget* tree = bench::screen_tree(screen);

    // --- opening the largest level and going back ---
    const QString table = screen.table_name();
    const LargestLevel largest = find_largest_level(*window.database(), screen.table_name());
    const qint64 group_id = largest.group_id;
    const bench::LevelSamples level = bench::largest_level_samples(screen, *window.database(), runs);
    const Figure open{QStringLiteral("level_open_largest_ms"), QStringLiteral("ms"), level.open_ms};
    print_figure(open);
    print_figure(Figure{QStringLiteral("level_back_ms"), QStringLiteral("ms"), level.back_ms});

    // --- a search keystroke (three characters and more) ---
    bench::print_search_figures(QStringLiteral("search_keystroke_ms"), bench::search_keystroke_samples(screen),
                                print_ms);

    // --- baseline: the same level as one widget per row, each set as its row is added ---
    Figure baseline{QStringLiteral("baseline_row_widgets_ms"), QStringLiteral("ms"), {}};
    const QList<CatalogueItem> rows = Catalogue(*window.database(), table).level(group_id);
    const QString row_widget_rules =
        QStringLiteral(
            "QWidget#tree_item_content { background: transparent; }"
            "QLabel#tree_item_label { color: #333333; font-size: 10pt; background: transparent; }"
            "QLabel#tree_item_arrow { min-width: 18px; max-width: 18px; min-height: 18px; max-height: 18px;"
            " border-radius: 9px; background: %1; color: %2; font-size: 10pt; font-weight: 700; padding: 0px; }")
            .arg(screen.colors().value(QStringLiteral("second")), screen.colors().value(QStringLiteral("button_text")));
    for (int run = 0; run < baseline_runs; ++run) {
        // Inside the screen, so that the screen's style sheet applies, in the list's place.
        auto* slow = new QTreeWidget(tree->parentWidget());
        slow->setObjectName(QStringLiteral("badania_tree"));
        slow->setStyleSheet(row_widget_rules);
        slow->setHeaderHidden(true);
        slow->setRootIsDecorated(false);
        slow->setIndentation(0);
        slow->setUniformRowHeights(true);
        slow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        slow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        slow->setGeometry(tree->geometry());
        slow->show();
        slow->raise();
        settle();
        const double t = time_ms([&] {
            for (const CatalogueItem& r : rows) {
                auto* item = new QTreeWidgetItem(slow);
                item->setData(0, Qt::UserRole, catalogue_row::data(r.id, r.has_children));
                item->setData(0, ekran_glowny::TREE_LABEL_ROLE, r.nazwa);
                item->setText(0, QString());
                auto* content = new QWidget();
                content->setObjectName(QStringLiteral("tree_item_content"));
                content->setMinimumWidth(0);
                content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                auto* layout = new QHBoxLayout(content);
                layout->setContentsMargins(6, 0, 6, 0);
                layout->setSpacing(6);
                auto* label = new QLabel(r.nazwa, content);
                label->setObjectName(QStringLiteral("tree_item_label"));
                label->setMinimumWidth(0);
                label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
                layout->addWidget(label, 1);
                if (r.has_children) {
                    auto* arrow = new QLabel(QStringLiteral("\u203A"), content);
                    arrow->setObjectName(QStringLiteral("tree_item_arrow"));
                    arrow->setAlignment(Qt::AlignCenter);
                    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
                    layout->addWidget(arrow, 0, Qt::AlignRight);
                }
                slow->setItemWidget(item, 0, content);
            }
            slow->setCurrentItem(slow->topLevelItem(0));
            first_paint(slow);
        });
        baseline.samples << t;
        delete slow;
        settle();
    }
    print_figure(baseline);

    // --- speed-up of the painted rows over the widget per row ---
    const auto [open_lo, open_hi] = std::minmax_element(open.samples.begin(), open.samples.end());
    const auto [base_lo, base_hi] = std::minmax_element(baseline.samples.begin(), baseline.samples.end());
    print_figure(QStringLiteral("level_speedup_x"), median(baseline.samples) / median(open.samples),
                 *base_lo / *open_hi, *base_hi / *open_lo, baseline.samples.size(), QStringLiteral("x"), 1);

    // --- peak resident memory, each probe a process of its own ---
    Figure rss_start{QStringLiteral("rss_after_start_mb"), QStringLiteral("MB"), {}};
    Figure rss_level{QStringLiteral("rss_after_largest_level_mb"), QStringLiteral("MB"), {}};
    for (int run = 0; run < 3; ++run) {
        QProcess probe;
        probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--rss-probe"), work.path()});
        if (!probe.waitForFinished(120000) || probe.exitCode() != 0)
            fail("the memory probe failed");
        const QList<QByteArray> peaks = probe.readAllStandardOutput().trimmed().split(' ');
        if (peaks.size() != 2)
            fail("the memory probe printed no figures");
        rss_start.samples << peaks[0].toDouble();
        rss_level.samples << peaks[1].toDouble();
    }
    print_figure(rss_start, 1);
    print_figure(rss_level, 1);

    // --- reading a language file of 100,000 keys ---
    print_figure(Figure{QStringLiteral("language_parse_100k_keys_ms"), QStringLiteral("ms"),
                        bench::language_parse_100k_samples(qMax(3, runs / 3))});

    // --- a keystroke in the pick-client dialog among 100,000 clients ---
    bench::print_search_figures(QStringLiteral("client_filter_100k_ms"), bench::client_filter_100k_samples(), print_ms);

    // --- a keystroke in the preparations search among 10,000 preparations ---
    print_figure(Figure{QStringLiteral("preparations_search_10k_ms"), QStringLiteral("ms"),
                        bench::preparations_search_10k_samples(1 + qMax(1, runs / 7))});

    // --- the clients screen: a search keystroke among 100,000, a client with 1,000 visits ---
    bench::print_search_figures(QStringLiteral("clients_search_100k_ms"), bench::clients_search_100k_samples(),
                                print_ms);
    print_figure(Figure{QStringLiteral("clients_search_after_other_write_100k_ms"), QStringLiteral("ms"),
                        bench::clients_search_after_other_write_100k_samples(qMax(10, runs))});
    visit_cards_figures();
    course_figure();

    // --- the draft of the visit in progress: writing it, and typing beside it ---
    draft_figures(runs);

    // --- everything exported: 100,000 clients and 1,000,000 visits ---
    export_figures(qMax(3, runs / 7));
    client_erase();

    // --- the copy kept outside the computer, beside a plain copy of the same store ---
    offsite_figures(qMax(3, runs / 7));

    // --- moving in: a spreadsheet of clients, and another installation's export ---
    bench::import_figures(3, postgres);

    if (postgres)
        postgres_figures(data_dir, runs, false);
    return 0;
}
