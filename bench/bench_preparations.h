#pragma once
// Benchmark scenarios of the preparations screen.

#include <QList>

namespace orvenna::bench {

// Keystroke times, in milliseconds, of the preparations screen's search field
// among 10,000 preparations: each keystroke counts the matches, reads the
// page and paints the list. The first of `passes` passes over the typed
// phrases warms up and is not counted.
QList<double> preparations_search_10k_samples(int passes);

}  // namespace orvenna::bench
