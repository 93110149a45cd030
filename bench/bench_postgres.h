#pragma once
// The figures of the screens with the records on a PostgreSQL server that the
// benchmark starts itself (tools/pg_server), holding 100,000 clients and
// 1,000,000 visits beside the full catalogue.

#include <QList>
#include <QString>

#include <functional>

#include "bench/bench_setup.h"

namespace orvenna::bench {

// Hands each figure, named with the prefix "pg_", to `print`; the plans of
// the statements behind them go to `plans_path`. Without the server programs
// nothing is measured and a line on stderr says why. With `searches_only`
// the three searches alone are measured; with `network_only` only the figures
// across the practice's network (bench_network.h). Otherwise those come last.
void postgres_figures(const QString& data_dir, int runs, const QString& plans_path, const FigureSink& print,
                      bool searches_only = false, bool network_only = false);

}  // namespace orvenna::bench
