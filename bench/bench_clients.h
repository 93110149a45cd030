#pragma once
// Benchmark scenarios of the client dialogs.

#include <QList>
#include <QStringList>

#include "bench/bench_setup.h"
#include "db/baza.h"

namespace orvenna::bench {

constexpr int CLIENTS = 100000;

// The phrases typed, a keystroke at a time, into the client searches.
const QStringList& client_search_phrases();

// CLIENTS names as a register of real clients has them, the same on every call.
struct GeneratedClient {
    QString imie;
    QString nazwisko;
    int plec = 0;  // 1 a man, 2 a woman
};
QList<GeneratedClient> generated_clients();

// Replaces the clients by the generated ones, a row at a time, and commits.
void fill_clients(baza& db);

// On a PostgreSQL server: replaces the clients by the generated ones and the
// visits by `visits` visits spread at random over them, each table by one
// statement run on the server, in one transaction.
void fill_clients_on_server(baza& db, int visits);

// Keystroke times, in milliseconds, of the pick-client dialog's filter among
// the clients of `db`, each beside the phrase it searched for: each keystroke
// refills the list and paints it. A pass over the phrases warms up, then
// PHRASE_RUNS passes are counted.
PhraseSamples client_filter_samples(baza& db);

// The same among CLIENTS clients in a new SQLite database.
PhraseSamples client_filter_100k_samples();

}  // namespace orvenna::bench
