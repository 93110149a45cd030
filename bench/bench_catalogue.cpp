/*
 * Measures how fast the catalogue list of the examination screen opens a level, goes back and
 * searches, by driving the real widgets. Every timed span covers the action and a forced paint,
 * and settle() runs between spans so that leftover events do not count in the next one. Code after
 * a fail() call uses the checked value at once, so it relies on fail() not returning.
 */
#include "bench/bench_catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include "app/index.h"
#include "bench/bench_clients.h"
#include "db/baza.h"
#include "screens/examination/catalogue_row.h"
#include "screens/examination/ekran_glowny.h"
#include "core/config.h"
#include "core/data_folder.h"

namespace orvenna::bench {

// Deferred deletions are sent by hand, since processEvents() alone does not deliver them outside
// an event loop.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// repaint() draws at once, where update() would only queue the drawing and leave it out of the
// measured time.
void first_paint(QTreeWidget* tree)
{
    tree->viewport()->repaint();
}

QTreeWidgetItem* item_with_id(QTreeWidget* tree, qint64 id)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        if (catalogue_row::id(item->data(0, Qt::UserRole)) == id)
            return item;
    }
    return nullptr;
}

// Found by object name, so renaming the widget in the screen ends the benchmark here.
QTreeWidget* screen_tree(const ekran_glowny& screen)
{
    auto* tree = screen.findChild<QTreeWidget*>(QStringLiteral("badania_tree"));
    if (!tree)
        fail("the examination screen has no catalogue list");
    return tree;
}

QLineEdit* screen_search_input(const ekran_glowny& screen)
{
    auto* search = screen.findChild<QLineEdit*>(QStringLiteral("left_search_input"));
    if (!search)
        fail("the examination screen has no search field");
    return search;
}

void prepare_working_directory(const QString& data_dir, const StoreOptions& store)
{
    FileError error;
    if (!prepare_data_folder(data_dir, QDir::currentPath(), &error))
        fail(qPrintable(error.file + QStringLiteral(": ") + error.reason));
    ConfigMap config;
    if (!read_json_file(QStringLiteral("data/setup.json"), config, nullptr))
        fail("the shipped configuration cannot be read");
    config["website"] = {{"value", "http://127.0.0.1:9/"}};
    if (store.is_postgres()) {
        config["baza"] = {{"driver", "postgres"},
                          {"host", store.host.toStdString()},
                          {"port", store.port},
                          {"name", store.name.toStdString()},
                          {"user", store.user.toStdString()}};
        // An unset sslmode is left out of the file rather than written as an empty string.
        if (!store.sslmode.isEmpty())
            config["baza"]["sslmode"] = store.sslmode.toStdString();
    }
    QFile file(QStringLiteral("data/setup.json"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !write_config(config, &file))
        fail("the working configuration cannot be written");
}

void wait_until_shown(orvenna::index& window)
{
    if (window.startup_exit_code() != 0 || !window.examination_view())
        fail("the main window did not start");
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        fail("the main window was not shown");
}

// Finds the parent with the most children, and the level on which that parent is itself listed. If
// 300 rows have nadrzedny 7 and row 7 has nadrzedny 2, the result is group_id 7, rows 300,
// outer_level 2.
LargestLevel find_largest_level(baza& db, const QString& table)
{
    const auto largest = db.query(QStringLiteral("SELECT nadrzedny, count(*) AS n FROM %1 GROUP BY nadrzedny "
                                                 "ORDER BY n DESC LIMIT 1")
                                      .arg(table))
                             .fetchone();
    if (!largest)
        fail("the catalogue is empty");
    LargestLevel out;
    out.group_id = (*largest)[0].toLongLong();
    out.rows = (*largest)[1].toInt();
    const auto group_row =
        db.query(QStringLiteral("SELECT nadrzedny FROM %1 WHERE id = ?").arg(table), {out.group_id}).fetchone();
    out.outer_level = group_row ? (*group_row)[0].toLongLong() : 0;
    return out;
}

namespace {

// A millisecond is 1e6 nanoseconds: 2500000 ns give 2.5.
double time_ms(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

// Opens the largest level and goes back, over and over, timing both ways. The row count and
// current row are checked outside the timed spans, so a quick but wrong result stops the run.
LevelSamples largest_level_samples(ekran_glowny& screen, baza& db, int runs)
{
    QTreeWidget* tree = screen_tree(screen);
    const LargestLevel largest = find_largest_level(db, screen.table_name());
    std::fprintf(stderr, "largest level: %d rows under row %lld of %s\n", largest.rows,
                 static_cast<long long>(largest.group_id), qPrintable(screen.table_name()));
    LevelSamples samples;
    screen.load_tree_level(largest.outer_level);
    settle();
    // The first two rounds are not recorded: runs = 5 makes seven rounds and five samples.
    const int warm_up = 2;
    for (int run = 0; run < warm_up + runs; ++run) {
        // Looked up anew each round, because items from before a change of level may be gone.
        QTreeWidgetItem* group = item_with_id(tree, largest.group_id);
        if (!group)
            fail("the group row of the largest level is not on show");
        const double t_open = time_ms([&] {
            screen.handle_tree_activation(group);
            first_paint(tree);
        });
        if (tree->topLevelItemCount() != largest.rows || tree->currentItem() != tree->topLevelItem(0)
            || !tree->currentItem()->isSelected())
            fail("the largest level did not open with its first row current");
        settle();
        const double t_back = time_ms([&] {
            screen.go_back();
            first_paint(tree);
        });
        QTreeWidgetItem* current = tree->currentItem();
        if (!current || current != item_with_id(tree, largest.group_id) || !current->isSelected())
            fail("going back did not make the opened row current");
        settle();
        if (run >= warm_up) {
            samples.open_ms << t_open;
            samples.back_ms << t_back;
        }
    }
    return samples;
}

// Types each phrase key by key and records the time from keystroke to painted list. With a db its
// round trips are recorded too; with null, trips stays empty while ms and phrases still grow
// together.
PhraseSamples search_keystroke_samples(ekran_glowny& screen, const baza* db)
{
    QTreeWidget* tree = screen_tree(screen);
    PhraseSamples samples;
    // Typed a key at a time, so every start of three characters and more is
    // searched too: two words, a dash, Polish letters, labels late in the
    // alphabet, phrases that match nothing, and "e – nie", whose start
    // "e – " matches the most labels.
    const QStringList phrases = {QStringLiteral("brzoza brodawkowata"),
                                 QStringLiteral("C30 – dawka"),
                                 QStringLiteral("krowie"),
                                 QStringLiteral("xqzwv"),
                                 QStringLiteral("ana"),
                                 QStringLiteral("e – nie"),
                                 QStringLiteral("żółć"),
                                 QStringLiteral("woda"),
                                 QStringLiteral("ząb"),
                                 QStringLiteral("zzz")};
    QLineEdit* search = screen_search_input(screen);
    search->setFocus();
    // Pass 0 is a warm-up: its keystrokes are typed but not recorded.
    for (int pass = 0; pass < 1 + PHRASE_RUNS; ++pass) {
        for (const QString& phrase : phrases) {
            // Clearing is settled first, so its effect does not count in the first keystroke.
            search->clear();
            settle();
            for (int i = 0; i < phrase.size(); ++i) {
                const QString typed = phrase.left(i + 1);
                const quint64 sent_before = db ? db->round_trips() : 0;
                const double t = time_ms([&] {
                    // The letter travels as the event's text, so ż or a dash needs no key code of
                    // its own.
                    QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, phrase.at(i), Qt::NoModifier);
                    first_paint(tree);
                });
                if (search->text() != typed)
                    fail("the search field did not take the keystroke");
                // Starts shorter than three characters are typed but not recorded: "krowie" gives
                // four samples a pass, "ana" one.
                if (pass > 0 && typed.trimmed().size() >= 3) {
                    samples.ms << t;
                    samples.phrases << typed;
                    // Counted before settle(), so queries sent later by queued events are not
                    // included.
                    if (db)
                        samples.trips << double(db->round_trips() - sent_before);
                }
                settle();
            }
        }
    }
    search->clear();
    settle();
    return samples;
}

}  // namespace orvenna::bench
