#include "db/offsite_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "core/config.h"
#include "core/private_files.h"
#include "core/regular_file.h"
#include "core/secret_bytes.h"
#include "db/database_file.h"
#include "db/sqlite_session.h"

namespace orvenna {

namespace {

const QString COPY_PREFIX = QStringLiteral("orvenna-kopia-");
const QString COPY_SUFFIX = QStringLiteral(".orvk");
const QString PART_SUFFIX = QStringLiteral(".part");
const QString TIME_FORMAT = QStringLiteral("yyyy-MM-dd-HHmmss");
// How long another program may hold the database locked before the snapshot gives up.
constexpr int LOCK_WAIT_MS = 5000;
// A .part file this old was left by a copy that could not finish (the stick
// pulled out); a newer one may belong to another computer writing now.
constexpr qint64 LEFTOVER_PART_SECONDS = 24 * 3600;

OffsiteDeviceWrapper& device_wrapper()
{
    static OffsiteDeviceWrapper instance;
    return instance;
}

QString errno_text(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// A SQLite handle closed with the object.
class Handle {
public:
    Handle(const QString& path, int flags)
    {
        rc_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
        if (db_)
            sqlite3_busy_timeout(db_, LOCK_WAIT_MS);
    }
    ~Handle() { sqlite3_close_v2(db_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* get() const { return db_; }
    bool ok() const { return rc_ == SQLITE_OK; }
    QString error() const { return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory"); }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Opens a read transaction: from here until it ends the database cannot
// change (a writer needs every reader gone before it commits).
bool begin_reading(const Handle& db, QString* error)
{
    if (sqlite3_exec(db.get(), "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    *error = db.error();
    return false;
}

// SQLite's backup API: the pages of the database as the source's read
// transaction sees them, into the empty file at target.
bool snapshot_into(const Handle& source, const QString& target, QString* error)
{
    const Handle copy(target, SQLITE_OPEN_READWRITE);
    if (!copy.ok()) {
        *error = copy.error();
        return false;
    }
    // A temporary file needs neither a journal nor syncing: it is read once
    // and removed.
    sqlite3_exec(copy.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
    if (!backup) {
        *error = copy.error();
        return false;
    }
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || finish != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errstr(step != SQLITE_DONE ? step : finish)) + QStringLiteral(": ")
            + source.error();
        return false;
    }
    return true;
}

// One number a PRAGMA gives, or -1.
qint64 pragma_number(const Handle& db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// The journal mode of the database: "wal" keeps committed pages beside the
// file, so only then does the file alone not hold the moment read.
QString journal_mode(const Handle& db)
{
    sqlite3_stmt* statement = nullptr;
    QString mode;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))).toLower();
    sqlite3_finalize(statement);
    return mode;
}

bool integrity_ok(const Handle& db, QString* error)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
        *error = db.error();
        return false;
    }
    QStringList verdict;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        verdict << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        *error = db.error();
        return false;
    }
    if (verdict != QStringList{QStringLiteral("ok")}) {
        *error = QStringLiteral("integrity check: ") + verdict.join(QLatin1Char('\n'));
        return false;
    }
    return true;
}

// Writes straight to a file descriptor and keeps the errno of a failure,
// which tells a full stick from a read-only or a vanished one.
class FdWriter : public QIODevice {
public:
    explicit FdWriter(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int failed_errno() const { return errno_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        qint64 done = 0;
        while (done < len) {
            const ssize_t n = ::write(fd_, data + done, size_t(len - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                errno_ = n < 0 ? errno : ENOSPC;
                setErrorString(errno_text(errno_));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int fd_;
    int errno_ = 0;
};

// Closes a descriptor with the object.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) { }
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int close()
    {
        const int rc = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

using Failure = OffsiteCopyResult::Failure;

// The errno of a failed write: the file's own, or, through a device that
// wraps it, the one whose system text the device reports.
int failed_errno(const FdWriter& file, const QIODevice* target)
{
    if (file.failed_errno() != 0)
        return file.failed_errno();
    for (const int number : {ENOSPC, EDQUOT, EROFS, EACCES, EIO, ENODEV})
        if (target->errorString() == errno_text(number))
            return number;
    return 0;
}

Failure failure_for(int number, const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return Failure::FolderGone;
    switch (number) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Failure::NoSpace;
    case EROFS:
    case EACCES:
    case EPERM:
        return Failure::NotWritable;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ESTALE:
        return Failure::FolderGone;
    default:
        return Failure::Write;
    }
}

void sync_folder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // some file systems of sticks and shares cannot: the rename stands all the same
        ::close(fd);
    }
}

void remove_leftover_parts(const QString& folder, const QDateTime& now)
{
    const QDir dir(folder);
    for (const QFileInfo& part :
         dir.entryInfoList({COPY_PREFIX + QStringLiteral("*") + COPY_SUFFIX + PART_SUFFIX}, QDir::Files)) {
        if (part.lastModified().secsTo(now) > LEFTOVER_PART_SECONDS)
            QFile::remove(part.filePath());
    }
}

void remove_old_copies(const QString& folder, int keep)
{
    const QDir dir(folder);
    const QStringList copies = offsite_copies(folder);
    for (qsizetype i = 0; i + keep < copies.size(); ++i)
        QFile::remove(dir.filePath(copies.at(i)));
}

}  // namespace

QString offsite_copy_name(const QDateTime& when)
{
    return COPY_PREFIX + when.toString(TIME_FORMAT) + COPY_SUFFIX;
}

QDateTime offsite_copy_time(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^orvenna-kopia-(\\d{4}-\\d{2}-\\d{2}-\\d{6})\\.orvk$"));
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() ? QDateTime::fromString(m.captured(1), TIME_FORMAT) : QDateTime();
}

QStringList offsite_copies(const QString& folder)
{
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        if (offsite_copy_time(name).isValid())
            names << name;
    }
    return names;
}

bool offsite_folder_reachable(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

void set_offsite_device_wrapper(OffsiteDeviceWrapper wrapper)
{
    device_wrapper() = std::move(wrapper);
}

OffsiteCopyResult make_offsite_copy(const QString& db_path, const QString& temp_dir, const QString& folder,
                                    const OffsiteKey& key, const QDateTime& now, int keep, quint32 chunk_bytes)
{
    OffsiteCopyResult result;
    if (!offsite_folder_reachable(folder)) {
        result.status = OffsiteCopyResult::Status::FolderMissing;
        return result;
    }
    if (!QFileInfo(db_path).isFile() || is_first_start_file(db_path))
        return result;
    const auto failed = [&](Failure why, const QString& error) {
        result.status = OffsiteCopyResult::Status::Failed;
        result.failure = why;
        result.error = error;
        result.path.clear();
        return result;
    };
    if (QString reason; !database_files_usable(db_path, &reason))
        return failed(Failure::Database, reason);
    if (!key.valid())
        return failed(Failure::Database, QStringLiteral("no public key to seal the copy to"));

    // 1. Two read transactions of the same moment: the snapshot's, and the
    // integrity check's, which runs beside the snapshot and the encryption.
    const Handle source(db_path, SQLITE_OPEN_READONLY);
    const Handle checked(db_path, SQLITE_OPEN_READONLY);
    if (!source.ok() || !checked.ok())
        return failed(Failure::Database, source.ok() ? checked.error() : source.error());
    // The check looks every row up in each of its indexes: pages read
    // through a mapping of the file's first 64 MB cost no copy and no system
    // call each time, which takes a third off the check; the memory it
    // takes stays the same whatever the store's size.
    sqlite3_exec(checked.get(), "PRAGMA mmap_size = 67108864", nullptr, nullptr, nullptr);
    if (QString error; !begin_reading(source, &error) || !begin_reading(checked, &error))
        return failed(Failure::Database, error);
    bool sound = false;
    QString unsound;
    std::thread checker([&] {
        sound = integrity_ok(checked, &unsound);
        sqlite3_exec(checked.get(), "COMMIT", nullptr, nullptr, nullptr);
    });
    struct Joiner {
        std::thread& t;
        ~Joiner()
        {
            if (t.joinable())
                t.join();
        }
    } joiner{checker};

    // What is encrypted: while the read transaction lasts no writer can
    // change the database file (a writer needs every reader gone before it
    // writes a page there), so in SQLite's rollback-journal modes, the
    // program's own, the file's pages are the moment read, and they are
    // encrypted straight from it: no plaintext copy is made, and nothing is
    // read or written twice. A database in WAL mode keeps committed pages
    // beside the file; then SQLite's backup API makes a private snapshot
    // first, as the daily copies do.
    QFile pages;
    QTemporaryFile snapshot(QDir(temp_dir).filePath(QStringLiteral("offsite-snapshot-XXXXXX.tmp")));
    QIODevice* plain = nullptr;
    qint64 size = 0;
    if (journal_mode(source) != QLatin1String("wal")) {
        const qint64 page_size = pragma_number(source, "PRAGMA page_size");
        const qint64 page_count = pragma_number(source, "PRAGMA page_count");
        if (page_size <= 0 || page_count < 0)
            return failed(Failure::Database, source.error());
        size = page_size * page_count;
        QString reason;
        if (!open_regular_file(pages, db_path, &reason))
            return failed(Failure::Database, db_path + QStringLiteral(": ") + reason);
        if (pages.size() < size)
            return failed(Failure::Database,
                          QStringLiteral("%1: %2 bytes, the database has %3").arg(db_path).arg(pages.size()).arg(size));
        plain = &pages;
    } else {
        // The snapshot, private to this account, removed with the object.
        if (!snapshot.open() || !make_file_private(snapshot))
            return failed(Failure::Database, snapshot.fileName() + QStringLiteral(": ") + snapshot.errorString());
        if (QString error; !snapshot_into(source, snapshot.fileName(), &error))
            return failed(Failure::Database, error);
        sqlite3_exec(source.get(), "COMMIT", nullptr, nullptr, nullptr);
        size = QFileInfo(snapshot.fileName()).size();
        snapshot.seek(0);
        plain = &snapshot;
    }

    // 2. Room for the whole copy, before a byte is written.
    CopyHeader planned;
    planned.chunk_bytes = chunk_bytes;
    planned.plain_bytes = quint64(size);
    const qint64 needed = planned.file_bytes();
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < needed)
        return failed(Failure::NoSpace,
                      QStringLiteral("%1: %2 bytes free, the copy needs %3")
                          .arg(folder)
                          .arg(storage.bytesAvailable())
                          .arg(needed));

    const QString name = offsite_copy_name(now);
    const QString final_path = QDir(folder).filePath(name);
    const QString part = final_path + PART_SUFFIX;
    const QByteArray part_name = QFile::encodeName(part);
    // A new file of its own; a file or link already standing at the name goes first.
    ::unlink(part_name.constData());
    Fd fd(::open(part_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        const int number = errno;
        return failed(failure_for(number, folder), part + QStringLiteral(": ") + errno_text(number));
    }
    const auto write_failed = [&](int number, const QString& error) {
        fd.close();
        ::unlink(part_name.constData());  // may be gone with the stick: at most the .part stays
        return failed(failure_for(number, folder), part + QStringLiteral(": ") + error);
    };

    SecretBytes file_key(32);
    QByteArray header;
    {
        FdWriter file(fd.get());
        std::unique_ptr<QIODevice> wrapped = device_wrapper() ? device_wrapper()(&file) : nullptr;
        QIODevice* target = wrapped ? wrapped.get() : &file;
        QString error;
        const bool encrypted = encrypt_copy(plain, size, target, key, &file_key, &header, &error, chunk_bytes);
        // The database may change again from here on.
        pages.close();
        sqlite3_exec(source.get(), "COMMIT", nullptr, nullptr, nullptr);
        if (!encrypted)
            return write_failed(failed_errno(file, target), error);
    }
    if (::fsync(fd.get()) != 0) {
        const int number = errno;
        return write_failed(number, errno_text(number));
    }
    // 3. Read back from the folder, not from what the computer remembers of it.
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_DONTNEED);
    if (fd.close() != 0) {
        const int number = errno;
        return write_failed(number, errno_text(number));
    }
    {
        QFile back;
        QString reason;
        if (!open_regular_file(back, part, &reason))
            return write_failed(errno, reason);
        QString detail;
        if (check_copy_with_file_key(&back, header, file_key, &detail) != CopyFault::None) {
            ::unlink(part_name.constData());
            return failed(QFileInfo(folder).isDir() ? Failure::CheckFailed : Failure::FolderGone, detail);
        }
    }
    // 4. The key of this copy is forgotten once the copy is checked.
    file_key.clear();
    checker.join();
    if (!sound) {
        ::unlink(part_name.constData());
        return failed(Failure::Database, unsound);
    }
    if (::rename(part_name.constData(), QFile::encodeName(final_path).constData()) != 0) {
        const int number = errno;
        ::unlink(part_name.constData());
        return failed(failure_for(number, folder), final_path + QStringLiteral(": ") + errno_text(number));
    }
    sync_folder(folder);
    result.status = OffsiteCopyResult::Status::Made;
    result.path = final_path;
    result.bytes = needed;
    if (keep > 0)
        remove_old_copies(folder, keep);
    remove_leftover_parts(folder, now);
    return result;
}

QList<OffsiteCopyInfo> list_offsite_copies(const QString& folder, const QByteArray& current_public_key)
{
    QList<OffsiteCopyInfo> out;
    const QStringList names = offsite_copies(folder);
    const QDir dir(folder);
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        OffsiteCopyInfo info;
        info.path = dir.filePath(*it);
        info.when = offsite_copy_time(*it);
        QFile file;
        if (QString reason; open_regular_file(file, info.path, &reason)) {
            info.bytes = file.size();
            CopyHeader header;
            if (read_copy_header(&file, &header, nullptr) == CopyFault::None) {
                info.fingerprint = key_fingerprint(header.public_key);
                info.current = !current_public_key.isEmpty() && header.public_key == current_public_key;
            }
        }
        out.append(info);
    }
    return out;
}

OffsiteRestore::OffsiteRestore(QString copy_path) : copy_path_(std::move(copy_path))
{
}

OffsiteRestore::~OffsiteRestore()
{
    remove_decrypted();
}

void OffsiteRestore::remove_decrypted()
{
    if (!decrypted_.isEmpty())
        QFile::remove(decrypted_);
    decrypted_.clear();
}

CopyFault OffsiteRestore::read_header(QString* detail)
{
    QFile file;
    QString reason;
    if (!open_regular_file(file, copy_path_, &reason)) {
        if (detail)
            *detail = copy_path_ + QStringLiteral(": ") + reason;
        return CopyFault::ReadFailed;
    }
    return read_copy_header(&file, &header_, detail);
}

CopyFault OffsiteRestore::decrypt(const SecretBytes& passphrase, const QString& temp_dir, QString* detail)
{
    remove_decrypted();
    QFile file;
    QString reason;
    if (!open_regular_file(file, copy_path_, &reason)) {
        if (detail)
            *detail = copy_path_ + QStringLiteral(": ") + reason;
        return CopyFault::ReadFailed;
    }
    if (const CopyFault f = read_copy_header(&file, &header_, detail); f != CopyFault::None)
        return f;
    SecretBytes file_key(32);
    if (const CopyFault f = open_file_key(header_, passphrase, &file_key, detail); f != CopyFault::None)
        return f;

    QTemporaryFile out(QDir(temp_dir).filePath(QStringLiteral("offsite-restore-XXXXXX.tmp")));
    if (!out.open() || !make_file_private(out)) {
        if (detail)
            *detail = out.fileName() + QStringLiteral(": ") + out.errorString();
        return CopyFault::WriteFailed;
    }
    const CopyFault f = decrypt_chunks(&file, header_, file_key, &out, detail);
    file_key.clear();
    if (f != CopyFault::None)
        return f;  // the temporary file goes with `out`
    if (!out.flush() || out.error() != QFileDevice::NoError) {
        if (detail)
            *detail = out.fileName() + QStringLiteral(": ") + out.errorString();
        return CopyFault::WriteFailed;
    }
    out.setAutoRemove(false);
    decrypted_ = out.fileName();
    return CopyFault::None;
}

RecordCounts count_records(const QString& db_path)
{
    RecordCounts out;
    const Handle db(db_path, SQLITE_OPEN_READONLY);
    if (!db.ok())
        return out;
    out.clients = sqlite_count(db.get(), "SELECT count(*) FROM klienci");
    out.visits = sqlite_count(db.get(), "SELECT count(*) FROM wizyty");
    return out;
}

}  // namespace orvenna
