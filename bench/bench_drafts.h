#pragma once
// Benchmark scenarios of the draft of the visit in progress.

#include <QList>

namespace orvenna::bench {

// Times, in milliseconds, of writing the draft of a visit with 200 findings
// and 10 KB of recommendations through the program's save path.
QList<double> draft_write_samples(int runs);

// Times, in milliseconds, from a key typed into the recommendations of a
// large visit to its text being in the widget: with the draft kept (its
// timer restarted at every key, and written in the pauses) or without.
QList<double> typing_latency_samples(int keys, bool with_drafts);

}  // namespace orvenna::bench
