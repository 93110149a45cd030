#pragma once
// Moving a practice from its SQLite file to a PostgreSQL server: every row of
// the five tables is copied with its id into an empty server database, the
// id counters are carried over (an id once given is never given again), and
// the counts are compared before anything is committed.

#include <QList>
#include <QString>

#include <functional>

#include "db/store_options.h"

namespace orvenna {

struct MigratedTable {
    QString table;
    qint64 source_rows = 0;
    qint64 copied_rows = 0;
};

struct MigrationResult {
    bool ok = false;
    QString error;  // why nothing was copied
    QList<MigratedTable> tables;
};

// Copies sqlite_path into the server database named by target, which must
// hold none of the program's tables yet. All or nothing: on any failure the
// server database is left as it was. `report` receives one line per step.
MigrationResult migrate_to_postgres(const QString& sqlite_path, const StoreOptions& target,
                                    const std::function<void(const QString&)>& report = {});

}  // namespace orvenna
