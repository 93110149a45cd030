#pragma once
// The database file as a start finds it.

#include <QString>

namespace orvenna {

// A missing file and an empty one (a first start that stopped before SQLite
// wrote its first page) are both a first start: the daily copy, the opening
// and the seeding treat them alike.
bool is_first_start_file(const QString& path);

// SQLite opens the database and, beside it, its journal, WAL and
// shared-memory files itself; a FIFO or a device at any of these names would
// hold it (and the start) for ever. False, with the file and what stands
// there in *reason, when one of them is neither missing nor a regular file.
bool database_files_usable(const QString& path, QString* reason);

}  // namespace orvenna
