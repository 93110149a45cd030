#pragma once
// Bringing a daily copy (db/backup.h) back into the open database from
// inside the program.
//
// The copy is checked first (PRAGMA integrity_check, the five tables with
// their columns, no schema newer than this program's); the database as it is
// is kept as data/backup/orvenna-before-restore-<date>-<time>.db, a name the
// pruning of the daily copies never matches; then SQLite's backup API writes
// the copy's pages into the connection the program has open, in one
// transaction of that connection. No file is copied under an open
// connection, and a refused or failed restore changes nothing.
//
// SQLite store only: a server keeps its own backups.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvenna {

class baza;

// A daily copy as the settings screen lists it.
struct DailyCopy {
    QString path;
    QDate date;
    qint64 clients = -1;  // -1 when the copy could not be read
    qint64 visits = -1;
};

// The daily copies in backup_dir, newest first, with their counts.
QList<DailyCopy> list_daily_copies(const QString& backup_dir);

// Why a copy is not brought back.
enum class RestoreRefusal {
    None,
    NotADatabase,  // not an SQLite file at all
    Damaged,  // cut short or failing the integrity check
    MissingTables,  // lacks one of the five tables or one of their columns
    NewerSchema,  // written by a newer program (a schema version, or columns this program does not know)
    Locked,  // another program holds the copy (or the database) locked
    Failed,  // the current database could not be kept, or the copy not written
};

struct RestoreOutcome {
    RestoreRefusal refusal = RestoreRefusal::None;
    QString detail;  // SQLite's own text or what was found
    QString kept_path;  // the database as it was before, once saved
    bool ok() const { return refusal == RestoreRefusal::None; }
};

// Checks a copy without changing anything.
RestoreOutcome check_daily_copy(const QString& path);

// The name the current database is kept under before a restore.
QString before_restore_name(const QDateTime& when);

// Checks the copy, keeps the open database under before_restore_name(now) in
// backup_dir, then writes the copy into the open connection of db.
RestoreOutcome restore_daily_copy(baza& db, const QString& copy_path, const QString& backup_dir, const QDateTime& now);

}  // namespace orvenna
