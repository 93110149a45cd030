#pragma once
// Benchmark scenario of Program → "Importuj dane": a spreadsheet of 100,000
// clients as spreadsheets in Polish save it (Windows-1250, semicolons, a
// header row), and the export of a register of 100,000 clients and 1,000,000
// visits, each read, checked and written into an empty store.

#include <QString>
#include <QStringList>

#include "db/store_options.h"

namespace orvenna::bench {

enum class ImportSource { Spreadsheet, Export };

// Makes under work_dir what each import reads: clients.csv, and export/ (the
// export of bench_export.h's store).
void write_import_sources(const QString& work_dir);

// In work_dir: a new empty store (in work_dir/into/data, or `store` on a
// server when it names one), then the source read, checked and imported as the
// window does it (the register read for likely known clients, every row
// checked, one transaction); returns the time in milliseconds. Fails the
// benchmark unless every row came in.
double import_once(const QString& work_dir, ImportSource source, const StoreOptions& store = {});

// Both imports, each by a process of its own so that the peak covers one
// import alone, `runs` times: "import_clients_100k_ms",
// "import_everything_1m_visits_ms" and "import_peak_rss_mb" (the larger of
// the two imports' peaks); with `postgres`, the same into a new database of a
// server this program starts ("pg_import_…"; the peak is the program's, not
// the server's), when the server programs are installed.
void import_figures(int runs, bool postgres);

// The child process of import_figures(): arguments "spreadsheet" or "export",
// the work folder, and for a server its socket folder, port and database.
// Prints the time and the peak on one line.
int import_probe(const QStringList& args);

}  // namespace orvenna::bench
