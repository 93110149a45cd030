#pragma once
// Writing every record of the practice into a folder: klienci.csv,
// wizyty.csv, preparaty.csv (documents/table_writers.h) and
// orvenna-export.json with the same content. Rows are read a batch at a time
// (db/table_stream.h) and go straight to the files, so memory does not grow
// with the number of visits.
//
// Each file is written under a temporary name beside its final one (mode
// 0600: client data is private) and all four take their names only once
// every byte of all four has been written and flushed; a cancelled or failed
// export leaves none of them behind, and the database is only read.

#include <QString>
#include <QStringList>

#include <functional>

namespace orvenna {

class baza;
struct FileError;

// The files an export writes, in the order they are named.
const QStringList& export_file_names();

// Told the rows written so far and the rows in all; returning false cancels.
using ExportProgress = std::function<bool(qint64 done, qint64 total)>;

enum class ExportOutcome {
    Written,
    Cancelled,
    FileFailed,  // `error` says which file and why
    DatabaseFailed,  // a statement failed; the database object has reported it
};

ExportOutcome export_all(baza& db, const QString& folder, const ExportProgress& progress, FileError* error);

}  // namespace orvenna
