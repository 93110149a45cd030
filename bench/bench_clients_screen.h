#pragma once
// Benchmark scenarios of the clients screen.

#include <QList>

#include "bench/bench_setup.h"

namespace orvenna {
class baza;
class ClientsView;
}  // namespace orvenna

namespace orvenna::bench {

// Keystroke times, in milliseconds, of the clients screen's search among
// the clients of `db`, each beside the phrase it searched for: each keystroke
// counts, reads the page, shows the first client's details and draws its
// visit cards. A pass over the phrases warms up, then PHRASE_RUNS passes are
// counted.
PhraseSamples clients_search_samples(baza& db);

// The same among 100,000 clients in a new SQLite database, every 20th with
// four visits.
PhraseSamples clients_search_100k_samples();

// Keystroke times, in milliseconds, of the clients screen's search among
// 100,000 clients, each keystroke right after another program on the same
// file (a second database object) has added one client: the search first
// brings its folded names up to date with the file.
QList<double> clients_search_after_other_write_100k_samples(int runs);

// The number of visits the clients screen shows cards for, its client's.
int shown_visits(const ClientsView& view);

// Times, in milliseconds, of showing a client with `visits` visits: the click
// on the client, its details and its cards in view laid out and painted.
QList<double> visit_cards_samples(int visits, int runs);

// Times, in milliseconds, of opening the course of a client with 1,000 visits
// of 30 findings each: the click on the details' button until the dialog is
// shown with its grid of the newest 12 visits painted.
QList<double> course_1000_visits_samples(int runs);

// Times, in milliseconds, of erasing a client with 1,000 visits from the
// clients screen once the question is answered: the client row and the visits
// deleted in one transaction with the freed space overwritten, and the list
// read again. The database holds 2,000 other clients with four visits each.
QList<double> client_erase_1000_visits_samples(int runs);

}  // namespace orvenna::bench
