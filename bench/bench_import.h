#pragma once
// Benchmark scenario of Program → "Importuj dane": a spreadsheet of 100,000
// clients as spreadsheets in Polish save it (Windows-1250, semicolons, a
// header row), and the export of a register of 100,000 clients and 1,000,000
// visits, each read, checked and written into an empty store.

#include <QString>

namespace orvenna::bench {

enum class ImportSource { Spreadsheet, Export };

// Makes under work_dir what each import reads: clients.csv, and export/ (the
// export of bench_export.h's store).
void write_import_sources(const QString& work_dir);

// In work_dir: a new empty store in work_dir/<name>/data, then the source
// read, checked and imported as the window does it (the register read for
// likely known clients, every row checked, one transaction); returns the time
// in milliseconds. Fails the benchmark unless every row came in.
double import_once(const QString& work_dir, ImportSource source);

}  // namespace orvenna::bench
