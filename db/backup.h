#pragma once
// Daily copies of the database file, made before the program writes anything.

#include <QDate>
#include <QString>
#include <QStringList>

namespace orvenna {

struct BackupResult {
    enum class Status {
        NothingToCopy,  // no database file yet (a first start)
        AlreadyMade,  // today's copy exists
        Made,
        Failed,
    };
    Status status = Status::NothingToCopy;
    QString path;  // today's copy
    QString error;  // the raw reason when it failed
};

// Copies the database at dbPath into backupDir/orvenna-YYYY-MM-DD.db for
// today, unless that copy exists. The copy is SQLite's own consistent
// snapshot of the file (the original is opened read-only and never changed)
// and is checked with an integrity check before it takes its final name;
// only then are copies beyond the newest `keep` removed. A failed copy
// leaves no partial file and removes nothing.
BackupResult make_daily_backup(const QString& dbPath, const QString& backupDir, const QDate& today, int keep = 14);

// The daily copies in backupDir, oldest first.
QStringList daily_backups(const QString& backupDir);

// File name of the copy of a given day.
QString daily_backup_name(const QDate& day);

}  // namespace orvenna
