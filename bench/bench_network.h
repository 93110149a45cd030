#pragma once
// The server's figures as a room across the practice's network meets them:
// the program reaches the server through a DelayRelay (bench/delay_relay.h)
// that adds a round trip of 1 ms (a wired LAN, "pg_lan1_") and of 5 ms
// (Wi-Fi, "pg_lan5_"). Each figure comes with the statements it sent to the
// store ("_round_trips"), each of which pays the round trip once.

#include <QString>

#include "bench/bench_setup.h"
#include "db/store_options.h"

namespace orvenna {
class LocalPgServer;
}

namespace orvenna::bench {

// `store`: the filled database on `server` (100,000 clients, 1,000,000
// visits, the full catalogue). Two clients are added to it: one with 1,000
// visits and one without, first in the order by name.
void network_figures(LocalPgServer& server, const StoreOptions& store, const QString& data_dir, int runs,
                     const FigureSink& print);

}  // namespace orvenna::bench
