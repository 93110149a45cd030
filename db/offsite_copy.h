#pragma once
// Copies of the database kept outside the computer: made into a folder on a
// USB stick, a network share or a folder a cloud client synchronises,
// encrypted so that only the passphrase opens them (core/offsite_crypto.h),
// and brought back from there. SQLite store only: a server keeps its own
// backups.
//
// Making a copy:
//  1. Two read-only connections of its own open a read transaction each,
//     the second while the first holds its own, so both see the database
//     at one and the same moment (no writer can write a page of the file
//     while a reader is there). Meanwhile, on a thread of its own, PRAGMA
//     integrity_check runs in the second: on exactly the pages encrypted,
//     off the copy's path.
//  2. The database file's pages, as the first transaction holds them still,
//     are encrypted into <folder>/orvenna-kopia-<date>-<time>.orvk.part,
//     written straight through and synced; no plaintext copy is made. (A
//     database in WAL mode, which keeps committed pages beside the file, is
//     first copied by SQLite's backup API into a private temporary file in
//     the data folder, removed whatever happens.)
//  3. The page cache of the written file is dropped and the file is read
//     back from the folder with the file key still in memory: the header
//     must be the one written, every chunk must pass its tag and the final
//     tag must stand in its place. Every tag verified under a key that only
//     this copy had proves that the file decrypts to exactly the bytes that
//     were encrypted, which were the snapshot's, all of them; so the
//     integrity check of the snapshot's pages is the check of what the copy
//     holds, and the decrypted bytes need no check or hash of their own.
//  4. The file key is wiped, the copy takes its name (renamed, the folder
//     synced) and copies beyond the newest `keep` are removed.
// A copy that fails anywhere leaves nothing on the computer and, in the
// folder, at most its .part file (when the folder has gone away meanwhile):
// never a file that looks like a whole copy.

#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "core/offsite_crypto.h"

namespace orvenna {

class SecretBytes;

// The name of a copy made at `when`: orvenna-kopia-YYYY-MM-DD-HHMMSS.orvk.
QString offsite_copy_name(const QDateTime& when);
// The moment a copy's name gives; invalid for any other name.
QDateTime offsite_copy_time(const QString& name);
// The copies in folder, oldest first (their names sort by time).
QStringList offsite_copies(const QString& folder);

// Whether the folder is there now (a stick not inserted is no error).
bool offsite_folder_reachable(const QString& folder);

struct OffsiteCopyResult {
    enum class Status {
        Made,
        FolderMissing,  // the folder is not there: nothing to do now
        NothingToCopy,  // no database yet (a first start)
        Failed,
    };
    enum class Failure {
        None,
        Database,  // the snapshot could not be made, or failed its integrity check
        NoSpace,  // the folder has less room than the copy needs
        NotWritable,  // the folder takes no new file (read-only, no permission)
        FolderGone,  // the folder disappeared while the copy was written (the stick pulled out)
        Write,  // writing or syncing failed otherwise
        CheckFailed,  // the copy read back is not the copy written
    };
    Status status = Status::NothingToCopy;
    Failure failure = Failure::None;
    QString path;  // the copy made
    qint64 bytes = 0;  // its size
    QString error;  // the raw reason, for a box's details
};

// Makes one copy of the database at db_path into folder, sealed to key,
// named by `now`, keeping the newest `keep` copies there. The snapshot's
// temporary file goes into tempDir (the data folder) and is removed
// whatever happens.
OffsiteCopyResult make_offsite_copy(const QString& db_path, const QString& temp_dir, const QString& folder,
                                    const OffsiteKey& key, const QDateTime& now, int keep,
                                    quint32 chunk_bytes = OFFSITE_CHUNK_BYTES);

// Test hook: the file a copy is written to is handed to the wrapper, and the
// copy goes through the device it returns (a device that fails as a full
// or pulled-out stick does).
using OffsiteDeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice* file)>;
void set_offsite_device_wrapper(OffsiteDeviceWrapper wrapper);

// A copy as the settings screen lists it: read from its header, without
// the passphrase.
struct OffsiteCopyInfo {
    QString path;
    QDateTime when;  // from the name
    qint64 bytes = 0;
    QString fingerprint;  // of the key it needs; empty when the header cannot be read
    bool current = false;  // needs the key the program writes with now
};

// The copies in folder, newest first.
QList<OffsiteCopyInfo> list_offsite_copies(const QString& folder, const QByteArray& current_public_key);

// A copy being brought back. Its header is read first, so a file that is
// no copy, one cut short or one from a newer program is refused before the
// passphrase is asked for; then it is decrypted with the passphrase into a
// private temporary file in temp_dir, which goes with the object.
class OffsiteRestore {
public:
    explicit OffsiteRestore(QString copy_path);
    ~OffsiteRestore();
    OffsiteRestore(const OffsiteRestore&) = delete;
    OffsiteRestore& operator=(const OffsiteRestore&) = delete;

    CopyFault read_header(QString* detail);
    const CopyHeader& header() const { return header_; }

    // Derives the key (Argon2id: about a second), then decrypts; a copy
    // refused leaves no temporary file.
    CopyFault decrypt(const SecretBytes& passphrase, const QString& temp_dir, QString* detail);
    // The decrypted database, for check_daily_copy and restore_daily_copy
    // (db/restore.h); empty until decrypt() succeeded.
    QString decrypted_path() const { return decrypted_; }

private:
    void remove_decrypted();

    QString copy_path_;
    CopyHeader header_;
    QString decrypted_;
};

// The numbers of clients and visits in a database file; -1 when unreadable.
struct RecordCounts {
    qint64 clients = -1;
    qint64 visits = -1;
};
RecordCounts count_records(const QString& db_path);

}  // namespace orvenna
