/*
 * Measures how the program behaves when its PostgreSQL server lies a network round trip away, and
 * reports a duration and a statement count for actions a user would perform. One relay stands
 * between the program and the server; its delay is set anew for each pass, and the same scenarios
 * then run under a different figure prefix. Setup and cleanup go straight to the server and so
 * bypass the delay. The passes share one database, so the visits that the window scenario adds
 * must be deleted before the client scenario, which expects exactly 1,000.
 */
#include "bench/bench_network.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <functional>

#include "app/index.h"
#include "bench/bench_catalogue.h"
#include "bench/bench_clients.h"
#include "bench/bench_clients_screen.h"
#include "bench/delay_relay.h"
#include "db/baza.h"
#include "screens/clients/clients_view.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/examination/search_client_dialog.h"
#include "tools/pg_server/local_pg_server.h"
#include "ui/message_boxes.h"

namespace orvenna::bench {

namespace {

// The "AAA" prefix puts both names at the head of the list, and "Druga" sorts before "Pierwsza".
// The client without visits is therefore row 0 and the one with 1,000 visits row 1, which
// client_figures checks before it clicks on them.
const QString MANY_VISITS = QStringLiteral("AAA Pierwsza");
const QString NO_VISITS = QStringLiteral("AAA Druga");

// Times and statements sent of one action, run `runs` times after one that warms up.
struct ActionSamples {
    // Both lists grow together, so the same index in `ms` and `trips` belongs to the same run.
    QList<double> ms;
    QList<double> trips;
};

// Runs `before`, `action` and `check` in turn, timing `action` alone. `before` and `check` may be
// empty and are then skipped. The loop makes runs + 1 passes and drops the first: with runs = 5
// the action happens six times and five samples come back. An action that writes to the store
// therefore leaves one more change than there are samples.
ActionSamples measure(const baza& db, int runs, const std::function<void()>& before,
                      const std::function<void()>& action, const std::function<void()>& check = {})
{
    ActionSamples samples;
    for (int run = 0; run < 1 + runs; ++run) {
        if (before)
            before();
        // Read after `before` has finished, and subtracted before `check` starts, so statements
        // sent by either of them do not count towards the action.
        const quint64 sent = db.round_trips();
        QElapsedTimer timer;
        timer.start();
        action();
        // Taken ahead of the counter so that reading it is not timed. Nanoseconds are divided as
        // floating point, which keeps fractions: 1,250,000 ns gives 1.25 ms.
        const double ms = timer.nsecsElapsed() / 1e6;
        const quint64 trips = db.round_trips() - sent;
        if (check)
            check();
        if (run > 0) {
            samples.ms << ms;
            samples.trips << double(trips);
        }
    }
    return samples;
}

// Turns one action into two figures: "pg_lan1_visit_open" becomes "pg_lan1_visit_open_ms" and
// "pg_lan1_visit_open_round_trips".
void print_action(const FigureSink& print, const QString& name, const ActionSamples& samples)
{
    print(name + QStringLiteral("_ms"), samples.ms);
    print(name + QStringLiteral("_round_trips"), samples.trips);
}

// Brings the deletions and layouts an action has posted into its measured time, where they would
// otherwise wait for the event loop. Deletions go first because removing a widget can post a
// layout request, which the second call then delivers. Other kinds of posted events stay queued.
void flush_events()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The two clients of the client figures, first in the order by name: one
// with 1,000 visits, one a day backwards from 2024-12-31, and one without.
void add_bench_clients(LocalPgServer& server, const QString& database)
{
    QString error;
    const auto exec = [&](const QString& sql) {
        if (!server.exec(database, sql, &error))
            fail(qPrintable(QStringLiteral("adding the clients with visits: ") + error));
    };
    exec(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) VALUES "
                        "('Anna', '%1', '0000-00-00', '', '', '', 2), ('Jan', '%2', '0000-00-00', '', '', '', 1)")
             .arg(MANY_VISITS, NO_VISITS));
    // generate_series(0, 999) yields 1,000 rows, dated from 2024-12-31 (g = 0) back to 2022-04-07
    // (g = 999). Each result joins two findings, "Serce" and "Nerki", with the separator line,
    // which is why window_figures expects two selected entries after opening a visit.
    exec(QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) SELECT k.id, "
                        "to_char(DATE '2024-12-31' - g, 'YYYY-MM-DD'), 'Serce' || E'\\n---ORVENNA_RESULT---\\n' || "
                        "'Nerki', 'Dużo wody' FROM klienci k CROSS JOIN generate_series(0, 999) g "
                        "WHERE k.nazwisko = '%1'")
             .arg(MANY_VISITS));
    // Refreshes the planner's statistics, so that the plans measured later take the added rows
    // into account.
    exec(QStringLiteral("ANALYZE"));
}

// The examination screen through the relay: the catalogue search, opening a
// visit and saving it, and the pick dialog opened.
void window_figures(const QString& prefix, const QString& data_dir, const StoreOptions& through, qint64 visit_id,
                    qint64 client_id, int runs, const FigureSink& print)
{
    const QString previous = QDir::currentPath();
    // Declared outside the block that holds the window, so the folder outlives it and is removed
    // only on return, after the previous current directory is back in place.
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    prepare_working_directory(data_dir, through);
    {
        orvenna::index window;
        wait_until_shown(window);
        settle();
        ekran_glowny& screen = *window.examination_view();
        baza& db = *window.database();
        print_search_figures(prefix + QStringLiteral("search_keystroke_ms"), search_keystroke_samples(screen, &db),
                             print, true);

        // Message boxes are answered with their default button while visits are opened and saved,
        // so the run needs nobody at the screen. The empty answerer set after the visit figures
        // ends this.
        set_message_box_answerer([](const ShownBox& box) { return box.default_button; });
        print_action(print, prefix + QStringLiteral("visit_open"),
                     measure(
                         db, runs,
                         [&] {
                             // Without clearing, every run after the first would open a visit that
                             // is already on the screen.
                             screen.clear_all();
                             settle();
                         },
                         [&] {
                             if (!screen.load_visit_for_edit(visit_id))
                                 fail("the visit could not be opened");
                             flush_events();
                             screen.repaint();
                         },
                         [&] {
                             if (screen.current_visit_id() != visit_id || screen.selected_entries().size() != 2)
                                 fail("the visit was not opened with its findings");
                         }));
        print_action(print, prefix + QStringLiteral("visit_save"),
                     measure(
                         db, runs,
                         [&] {
                             // A successful save leaves the screen without a current visit, as the
                             // check below requires, so the visit has to be loaded again for each
                             // run. Loading stays outside the measured time.
                             screen.load_visit_for_edit(visit_id);
                             settle();
                         },
                         [&] {
                             screen.save_visit();
                             flush_events();
                             screen.repaint();
                         },
                         [&] {
                             if (screen.current_visit_id())
                                 fail("the opened visit was not saved");
                         }));
        // Each pass stores one more visit for the client, the warm-up included. network_figures
        // deletes them afterwards by their higher ids.
        print_action(print, prefix + QStringLiteral("visit_save_new"),
                     measure(
                         db, runs,
                         [&] {
                             screen.set_current_client(client_id, QStringLiteral("Anna"), MANY_VISITS);
                             screen.add_result_entry(QStringLiteral("Serce"));
                             settle();
                         },
                         [&] {
                             screen.save_visit();
                             flush_events();
                             screen.repaint();
                         },
                         [&] {
                             if (screen.current_client_id())
                                 fail("the new visit was not saved");
                         }));
        set_message_box_answerer({});

        // The dialog lives inside the action, so the figures cover its construction, first
        // painting and destruction. The row count is checked there too, since the dialog is gone
        // by the time a separate check would run.
        print_action(print, prefix + QStringLiteral("pick_dialog_open"), measure(db, runs, settle, [&] {
                         SearchClientDialog dialog(Translations{}, db, screen_config(), &screen);
                         dialog.show();
                         dialog.repaint();
                         if (dialog.findChild<QListWidget*>(QStringLiteral("clients_list"))->count()
                             != SearchClientDialog::MAX_ROWS)
                             fail("the pick dialog did not list its clients");
                     }));
    }
    // Handles what the closed window left in the event queue while the temporary folder is still
    // the current directory.
    settle();
    QDir::setCurrent(previous);
}

// The clients of the register through the relay: the two searches, and a
// client with 1,000 visits opened on the clients screen.
void client_figures(const QString& prefix, const StoreOptions& through, int runs, const FigureSink& print)
{
    baza::Options options;
    options.store = through;
    baza db(ProgressCallback{}, options);
    print_search_figures(prefix + QStringLiteral("client_filter_100k_ms"), client_filter_samples(db), print, true);
    print_search_figures(prefix + QStringLiteral("clients_search_100k_ms"), clients_search_samples(db), print, true);

    ClientsView view(Translations{}, screen_config(), db, [](qint64) {});
    view.resize(1100, 760);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        fail("the clients screen was not shown");
    auto* list = view.findChild<QListWidget*>(QStringLiteral("clients_list"));
    // Clicks go by row number, so the order is verified first; with the rows swapped, the figure
    // would time opening the client without visits.
    if (list->count() < 2 || !list->item(0)->text().startsWith(NO_VISITS)
        || !list->item(1)->text().startsWith(MANY_VISITS))
        fail("the clients with and without visits are not first in the list");
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the list widget itself.
    const auto click = [list](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    print_action(print, prefix + QStringLiteral("client_open_1000_visits"),
                 measure(
                     db, runs,
                     [&] {
                         // Selecting the client without visits first makes the measured click a
                         // real change of client in each run.
                         click(0);
                         settle();
                     },
                     [&] {
                         click(1);
                         flush_events();
                         view.repaint();
                     },
                     [&] {
                         if (shown_visits(view) != 1000)
                             fail("the client's 1,000 visits were not shown");
                     }));
}

}  // namespace

// Expects a database without the two added clients: they are inserted on each call and then looked
// up by surname.
void network_figures(LocalPgServer& server, const StoreOptions& store, const QString& data_dir, int runs,
                     const FigureSink& print)
{
    add_bench_clients(server, store.name);
    const qint64 client_id =
        server.scalar(store.name, QStringLiteral("SELECT id FROM klienci WHERE nazwisko = '%1'").arg(MANY_VISITS))
            .toLongLong();
    // The highest id serves twice: as the visit that is opened and saved again, and as the
    // boundary for the cleanup, where a greater id marks a visit saved during the figures.
    const qint64 visit_id =
        server.scalar(store.name, QStringLiteral("SELECT max(id) FROM wizyty WHERE klient = %1").arg(client_id))
            .toLongLong();
    // toLongLong gives 0 for a value that is not a number, so a lookup that found nothing ends
    // here too.
    if (client_id <= 0 || visit_id <= 0)
        fail("the client with 1,000 visits was not stored");

    DelayRelay::Target target;
    // PostgreSQL names its socket file after its port, so for port 5432 the relay connects to
    // ".s.PGSQL.5432" in the socket folder.
    target.unix_socket = (server.socket_dir() + QStringLiteral("/.s.PGSQL.%1").arg(server.port())).toStdString();
    DelayRelay relay(target);
    if (std::string error; !relay.start(&error))
        fail(("the relay did not start: " + error).c_str());
    // The program reaches the relay over TCP on loopback, without encryption:
    // the records never leave the machine.
    StoreOptions through = store;
    through.host = QStringLiteral("127.0.0.1");
    through.port = relay.port();
    through.sslmode = QStringLiteral("disable");

    for (const int round_trip_ms : {1, 5}) {
        relay.set_round_trip(std::chrono::milliseconds(round_trip_ms));
        const QString prefix = QStringLiteral("pg_lan%1_").arg(round_trip_ms);
        {
            // What one statement costs through the relay: the round trip it adds.
            baza::Options options;
            options.store = through;
            baza db(ProgressCallback{}, options);
            // Nothing to prepare or check here, so `before` is an empty function and `check` keeps
            // its empty default.
            print_action(print, prefix + QStringLiteral("statement"),
                         measure(db, runs, {}, [&db] { db.query(QStringLiteral("SELECT 1")); }));
        }
        window_figures(prefix, data_dir, through, visit_id, client_id, runs, print);
        // The new visits saved go, so that the client has 1,000 again.
        if (QString error; !server.exec(
                store.name,
                QStringLiteral("DELETE FROM wizyty WHERE klient = %1 AND id > %2").arg(client_id).arg(visit_id),
                &error))
            fail(qPrintable(QStringLiteral("removing the visits saved: ") + error));
        client_figures(prefix, through, runs, print);
    }
    // Goes to stderr and not through `print`, so it is not reported as a figure.
    std::fprintf(stderr, "relay: %d connections through it\n", relay.links_accepted());
}

}  // namespace orvenna::bench
