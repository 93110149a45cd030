#pragma once
// Benchmark scenarios of the client dialogs.

#include <QList>

namespace orvenna::bench {

// Keystroke times, in milliseconds, of the pick-client dialog's filter among
// 100,000 clients: each keystroke refills the list and paints it. The first
// of `passes` passes over the typed phrases warms up and is not counted.
QList<double> client_filter_100k_samples(int passes);

}  // namespace orvenna::bench
