#pragma once
// Benchmark scenarios of the examination screen's catalogue, and the working
// directory the main window starts in.

#include <QList>
#include <QString>

#include "bench/bench_setup.h"
#include "db/store_options.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvenna {
class baza;
class ekran_glowny;
class index;
}  // namespace orvenna

namespace orvenna::bench {

// Lets deleted widgets go and posted events run.
void settle();

// Paints the list now, as the first paint after a change would.
void first_paint(QTreeWidget* tree);

QTreeWidgetItem* item_with_id(QTreeWidget* tree, qint64 id);

// The examination screen's catalogue list and search field, found by their
// object names.
QTreeWidget* screen_tree(const ekran_glowny& screen);
QLineEdit* screen_search_input(const ekran_glowny& screen);

// Makes the current directory a working directory with data/ copied from
// `data_dir`: the web site points at a refused local port (the settings
// screen asks it for its language list while it is built, and a refused port
// answers at once) and, when `store` is a server, the records live there.
void prepare_working_directory(const QString& data_dir, const StoreOptions& store = {});

// The main window has started and is on screen.
void wait_until_shown(orvenna::index& window);

// The group row holding the largest level: its id, the level it stands on and
// the number of rows under it.
struct LargestLevel {
    qint64 group_id = 0;
    qint64 outer_level = 0;
    int rows = 0;
};
// The largest level of a catalogue table.
LargestLevel find_largest_level(baza& db, const QString& table);

// Opening the largest level from the level of its group row, and going back,
// each until the list is painted; after two runs that warm up.
struct LevelSamples {
    QList<double> open_ms;
    QList<double> back_ms;
};
LevelSamples largest_level_samples(ekran_glowny& screen, baza& db, int runs);

// Keystroke times of the catalogue search (phrases of three characters and
// more), each until the list is painted, beside the phrase it searched for; a
// pass over the phrases warms up, then PHRASE_RUNS passes are counted. With
// `db` (the screen's), the statements each keystroke sent are counted too.
PhraseSamples search_keystroke_samples(ekran_glowny& screen, const baza* db = nullptr);

}  // namespace orvenna::bench
