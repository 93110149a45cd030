#pragma once
// Benchmark scenario of Program → "Eksportuj wszystkie dane": every record of
// a register of 100,000 clients and 1,000,000 visits written into a folder.

#include <QString>

namespace orvenna::bench {

// Makes data/orvenna.db under work_dir with 100,000 clients, 1,000,000
// visits and a small catalogue.
void fill_export_database(const QString& work_dir);

// In work_dir: opens the database, exports everything into work_dir/out and
// returns the time it took in milliseconds.
double export_all_once(const QString& work_dir);

}  // namespace orvenna::bench
