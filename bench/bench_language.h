#pragma once
// Benchmark scenario of the translation files.

#include <QList>

namespace orvenna::bench {

// Times, in milliseconds, of reading a language file of 100,000 keys into the
// translation map, as start-up and every reload do; the first of `runs` + 1
// readings warms up and is not counted.
QList<double> language_parse_100k_samples(int runs);

}  // namespace orvenna::bench
