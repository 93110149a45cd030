/*
 * Lists backup copies of the records and writes a chosen one into the connection the program has
 * open. Each copy is read through its own read-only connection, and one check serves both the
 * preview and the restore. The order of a restore matters: the copy must pass first, then any open
 * transaction is dropped, the current state is saved, and only then are pages overwritten.
 * Failures travel as a refusal with a text, where the default refusal, None, means success.
 */
#include "db/restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

#include "db/backup.h"
#include "db/baza.h"
#include "db/schema.h"
#include "db/sqlite_session.h"
#include "core/config.h"
#include "core/private_files.h"

namespace orvenna {

namespace {

// How long a copy that another program holds locked is waited for.
constexpr int COPY_LOCK_WAIT_MS = 2000;
// The schema version this program writes (PRAGMA user_version).
constexpr int SCHEMA_VERSION = 0;

// A read-only handle on a copy, closed with the object.
class CopyHandle {
public:
    explicit CopyHandle(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        rc_ = sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        // SQLite hands back a handle even for most failed opens, and refused_by reads the error
        // text from it, so the handle is kept until the destructor. It is null only when memory
        // ran out, which closing accepts.
        if (db_) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, COPY_LOCK_WAIT_MS);
        }
    }
    ~CopyHandle() { sqlite3_close_v2(db_); }
    CopyHandle(const CopyHandle&) = delete;
    CopyHandle& operator=(const CopyHandle&) = delete;

    sqlite3* get() const { return db_; }
    int open_code() const { return rc_; }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
};

RestoreRefusal refusal_for(int code)
{
    // The low byte of an extended code is its primary code: SQLITE_IOERR_SHORT_READ, 522 or 0x20A,
    // masks to 10, SQLITE_IOERR, and so counts as Damaged.
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
        return RestoreRefusal::NotADatabase;
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
        return RestoreRefusal::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return RestoreRefusal::Locked;
    default:
        return RestoreRefusal::Failed;
    }
}

RestoreOutcome refused(RestoreRefusal why, const QString& detail)
{
    RestoreOutcome out;
    out.refusal = why;
    out.detail = detail;
    return out;
}

RestoreOutcome refused_by(sqlite3* db)
{
    return refused(refusal_for(sqlite3_extended_errcode(db)), QString::fromUtf8(sqlite3_errmsg(db)));
}

// Runs a statement and gathers the first column of its rows as texts.
bool first_column(sqlite3* db, const char* sql, const QString& param, QStringList* out)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    // A null param means the statement has no placeholder. SQLITE_TRANSIENT makes SQLite copy the
    // bytes, as p is gone before the first step.
    if (!param.isNull()) {
        const QByteArray p = param.toUtf8();
        sqlite3_bind_text(statement, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        *out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

// The check of an open copy; the handle stays open for the restore, so the
// file checked is the file written.
RestoreOutcome check_open_copy(const CopyHandle& copy)
{
    sqlite3* db = copy.get();
    if (copy.open_code() != SQLITE_OK)
        return refused_by(db);
    QStringList verdict;
    // Opening reads nothing from the file yet, so a file that is no database usually shows itself
    // here, as SQLITE_NOTADB.
    if (!first_column(db, "PRAGMA integrity_check", QString(), &verdict))
        return refused_by(db);
    if (verdict != QStringList{QStringLiteral("ok")})
        return refused(RestoreRefusal::Damaged, verdict.join(QLatin1Char('\n')));
    QStringList version;
    if (!first_column(db, "PRAGMA user_version", QString(), &version))
        return refused_by(db);
    if (version.value(0).toInt() > SCHEMA_VERSION)
        return refused(RestoreRefusal::NewerSchema, QStringLiteral("schema version %1").arg(version.value(0)));
    for (const schema::Table& described : schema::tables()) {
        const QString table = described.qname();
        const QStringList columns = described.column_names();
        QStringList present;
        if (!first_column(db, "SELECT name FROM pragma_table_info(?)", table, &present))
            return refused_by(db);
        if (present.isEmpty())
            return refused(RestoreRefusal::MissingTables, QStringLiteral("no table %1").arg(table));
        const QSet<QString> known(columns.begin(), columns.end());
        for (const QString& column : columns) {
            if (!present.contains(column))
                return refused(RestoreRefusal::MissingTables, QStringLiteral("no column %1.%2").arg(table, column));
        }
        // Reached only when no known column is missing, so a table that both lacks and adds
        // columns is reported as MissingTables.
        for (const QString& column : std::as_const(present)) {
            if (!known.contains(column))
                return refused(RestoreRefusal::NewerSchema, QStringLiteral("unknown column %1.%2").arg(table, column));
        }
    }
    return {};
}

// VACUUM INTO from the program's own connection: SQLite's consistent copy of
// what that connection sees, into a new file.
bool keep_current(sqlite3* db, const QString& path, QString* error)
{
    sqlite3_stmt* statement = nullptr;
    // VACUUM INTO fills an empty file it is given and keeps its mode 0600.
    if (FileError made; !create_private_file(path, &made)) {
        *error = made.message;
        return false;
    }
    if (sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        // The file made above stays behind on this failure or a failed step; restore_daily_copy
        // removes it.
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    if (!ok)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return ok;
}

}  // namespace

QList<DailyCopy> list_daily_copies(const QString& backup_dir)
{
    QList<DailyCopy> out;
    const QStringList names = daily_backups(backup_dir);
    const QDir dir(backup_dir);
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        DailyCopy copy;
        copy.path = dir.filePath(*it);
        // Characters 8 to 17 are read as the date, right after an eight-character prefix such as
        // `orvenna-`; text that does not parse leaves the date invalid.
        copy.date = QDate::fromString(it->mid(8, 10), QStringLiteral("yyyy-MM-dd"));
        const CopyHandle handle(copy.path);
        // Only counts are taken here, with no integrity check, so a listed copy can still be
        // refused later. One that does not open stays in the list with both counts at -1.
        if (handle.open_code() == SQLITE_OK) {
            copy.clients = sqlite_count(handle.get(), "SELECT count(*) FROM klienci");
            copy.visits = sqlite_count(handle.get(), "SELECT count(*) FROM wizyty");
        }
        out.append(copy);
    }
    return out;
}

RestoreOutcome check_daily_copy(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return refused(RestoreRefusal::Failed, QStringLiteral("%1: no such file").arg(path));
    const CopyHandle copy(path);
    return check_open_copy(copy);
}

QString before_restore_name(const QDateTime& when)
{
    // Precise to the second: 14:05:07 gives a name ending in `-140507.db`. Another restore within
    // that second finds the name taken and is refused.
    return QStringLiteral("orvenna-before-restore-%1.db").arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

RestoreOutcome restore_daily_copy(baza& db, const QString& copy_path, const QString& backup_dir, const QDateTime& now)
{
    if (!db.keeps_daily_copies())
        return refused(RestoreRefusal::Failed, QStringLiteral("the records are on a server"));
    if (!QFileInfo(copy_path).isFile())
        return refused(RestoreRefusal::Failed, QStringLiteral("%1: no such file").arg(copy_path));
    // Lives to the end of the function; closing it on whichever return is taken also ends the read
    // transaction begun below.
    const CopyHandle copy(copy_path);
    RestoreOutcome outcome = check_open_copy(copy);
    if (!outcome.ok())
        return outcome;
    // The copy is held open under a read transaction from here on, so the
    // pages written are the pages checked.
    if (sqlite3_exec(copy.get(), "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return refused_by(copy.get());

    sqlite3* target = db.file_handle();
    if (!target)
        return refused(RestoreRefusal::Failed, QStringLiteral("the database is not open"));
    // VACUUM refuses to run inside a transaction, and the backup cannot start while its
    // destination has one open. Uncommitted changes are lost here.
    if (db.conn.in_transaction())
        db.conn.rollback();

    if (!QDir().mkpath(backup_dir))
        return refused(RestoreRefusal::Failed, QStringLiteral("cannot create the folder %1").arg(backup_dir));
    const QString kept = QDir(backup_dir).filePath(before_restore_name(now));
    QString error;
    if (QFileInfo::exists(kept) || !keep_current(target, kept, &error)) {
        // An empty error means the name was taken and keep_current never ran, so that earlier file
        // is left alone.
        if (error.isEmpty())
            error = QStringLiteral("%1 exists already").arg(kept);
        else
            QFile::remove(kept);
        return refused(RestoreRefusal::Failed, error);
    }

    // One write transaction of the program's connection: a failure half-way
    // rolls back and the database stays as it was.
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", copy.get(), "main");
    // sqlite3_backup_init leaves its error on the destination connection, hence target and not the
    // copy.
    if (!backup) {
        QFile::remove(kept);
        return refused_by(target);
    }
    const int step = sqlite3_backup_step(backup, -1);
    // Called whatever step returned, as it frees the backup and rolls back an unfinished write.
    // Its result cannot replace step's: after SQLITE_BUSY in step it can return SQLITE_OK, and the
    // code chosen below is then SQLITE_BUSY, reported as Locked.
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || finish != SQLITE_OK) {
        const int code = step != SQLITE_DONE ? step : finish;
        QFile::remove(kept);
        return refused(refusal_for(code),
                       QString::fromUtf8(sqlite3_errstr(code)) + QStringLiteral(": ")
                           + QString::fromUtf8(sqlite3_errmsg(target)));
    }
    // The folded search tables are not refreshed here; FoldTables::changed_elsewhere notices the
    // raised schema cookie when a folded table is next read.
    outcome.kept_path = kept;
    return outcome;
}

}  // namespace orvenna
