#pragma once
// Benchmark scenarios of the client dialogs.

#include <QList>
#include <QStringList>

#include "db/baza.h"

namespace orvenna::bench {

constexpr int CLIENTS = 100000;

// Prints the reason and ends the benchmark program with status 1.
[[noreturn]] void fail(const char* what);

// The phrases typed, a keystroke at a time, into the client searches.
const QStringList& client_search_phrases();

// A database of its own: an empty catalogue and no preparations.
baza::Options clients_only();

// Replaces the clients by CLIENTS names as a register of real clients has
// them, and commits.
void fill_clients(baza& db);

// Keystroke times, in milliseconds, of the pick-client dialog's filter among
// 100,000 clients: each keystroke refills the list and paints it. The first
// of `passes` passes over the typed phrases warms up and is not counted.
QList<double> client_filter_100k_samples(int passes);

}  // namespace orvenna::bench
