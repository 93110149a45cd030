#pragma once
// Daily copies of the database file, made before the program writes anything.

#include <QDate>
#include <QString>
#include <QStringList>

namespace orvenna {

struct BackupResult {
    enum class Status {
        NothingToCopy,  // no database file yet, or an empty one (a first start)
        AlreadyMade,  // today's copy exists
        Made,
        Failed,
    };
    Status status = Status::NothingToCopy;
    QString path;  // today's copy
    QString error;  // the raw reason when it failed
    bool made_folder = false;  // backup_dir did not exist before this copy
    bool locked = false;  // failed because another program held the database locked
};

// The folder of the daily copies, from the working directory.
inline QString daily_copies_folder()
{
    return QStringLiteral("data/backup");
}

// Copies the database at db_path into backup_dir/orvenna-YYYY-MM-DD.db for
// today. The copy is SQLite's own consistent snapshot of the file (the
// original is opened read-only and never changed) and is checked with an
// integrity check before it takes its final name; only then are copies
// beyond the newest `keep` removed (none when keep is 0). A copy under
// today's name that exists already is trusted only when it passes
// PRAGMA quick_check; a damaged one is made again. A failed copy leaves no
// partial file, no folder it made, and removes nothing.
BackupResult make_daily_backup(const QString& db_path, const QString& backup_dir, const QDate& today, int keep = 14);

// Removes the copies in backup_dir beyond the newest `keep`.
void remove_old_backups(const QString& backup_dir, int keep);

// Takes back what make_daily_backup made (the copy, and the folder when it
// made that), for a start that then failed: it leaves nothing behind.
void undo_daily_backup(const BackupResult& result, const QString& backup_dir);

// The daily copies in backup_dir, oldest first.
QStringList daily_backups(const QString& backup_dir);

// File name of the copy of a given day.
QString daily_backup_name(const QDate& day);

}  // namespace orvenna
