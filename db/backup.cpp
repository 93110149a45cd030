#include "db/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "core/config.h"
#include "core/private_files.h"
#include "core/regular_file.h"
#include "db/database_file.h"

namespace orvenna {

namespace {

// A separate, short-lived connection, so the copy never touches the
// program's own connection or its open transaction.
class ScopedConnection {
public:
    ScopedConnection(const QString& path, const QString& options)
        : name_(QStringLiteral("orvenna_backup_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        opened_ = db.open();
        if (!opened_)
            error_ = db.lastError().text();
    }
    ~ScopedConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    bool opened() const { return opened_; }
    const QString& error() const { return error_; }
    QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
    bool opened_ = false;
    QString error_;
};

// Runs one statement; on failure stores its text in error.
bool run(const QSqlDatabase& db, const QString& sql, const QVariantList& params, QString* error,
         QStringList* first_column = nullptr)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return false;
    }
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    while (first_column && q.next())
        first_column->append(q.value(0).toString());
    return true;
}

bool copy_into(const QString& db_path, const QString& target, QString* error, bool* locked)
{
    ScopedConnection source(db_path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!source.opened()) {
        *error = source.error();
        return false;
    }
    QSqlQuery q(source.database());
    if (!q.prepare(QStringLiteral("VACUUM INTO ?"))) {
        *error = q.lastError().text();
        return false;
    }
    q.addBindValue(target);
    if (q.exec())
        return true;
    *error = q.lastError().text();
    // SQLITE_BUSY or SQLITE_LOCKED: another program's lock outlasted the wait.
    const int code = q.lastError().nativeErrorCode().toInt() & 0xFF;
    *locked = code == 5 || code == 6;
    return false;
}

// PRAGMA integrity_check for a copy just made, the quicker PRAGMA
// quick_check for one found under today's name.
bool check_copy(const QString& path, QString* error, const QString& check = QStringLiteral("integrity_check"))
{
    ScopedConnection copy(path, QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!copy.opened()) {
        *error = copy.error();
        return false;
    }
    QStringList verdict;
    if (!run(copy.database(), QStringLiteral("PRAGMA ") + check, {}, error, &verdict))
        return false;
    if (verdict != QStringList{QStringLiteral("ok")}) {
        *error = verdict.join(QLatin1Char('\n'));
        return false;
    }
    // An empty file passes every check, and holds nothing to go back to.
    QStringList tables;
    if (!run(copy.database(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), {}, error,
             &tables))
        return false;
    if (tables.value(0).toInt() == 0) {
        *error = QStringLiteral("the copy holds no tables");
        return false;
    }
    return true;
}

}  // namespace

QString daily_backup_name(const QDate& day)
{
    return QStringLiteral("orvenna-%1.db").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QStringList daily_backups(const QString& backup_dir)
{
    static const QRegularExpression pattern(QStringLiteral("^orvenna-\\d{4}-\\d{2}-\\d{2}\\.db$"));
    QStringList names;
    for (const QString& name : QDir(backup_dir).entryList(QDir::Files, QDir::Name)) {
        if (pattern.match(name).hasMatch())
            names << name;
    }
    // ISO dates sort by name.
    return names;
}

BackupResult make_daily_backup(const QString& db_path, const QString& backup_dir, const QDate& today, int keep)
{
    BackupResult result;
    // Files SQLite could not open without hanging are the opening's to report.
    if (!QFileInfo(db_path).isFile() || is_first_start_file(db_path) || !database_files_usable(db_path, nullptr))
        return result;

    QDir dir(backup_dir);
    result.path = dir.filePath(daily_backup_name(today));
    QString damaged;
    if (const FileKind kind = file_kind(result.path); kind != FileKind::Missing && kind != FileKind::Regular) {
        // Not opened at all: a FIFO would hold the check for ever.
        damaged = describe(kind) + QStringLiteral(", not a regular file");
    } else if (kind == FileKind::Regular) {
        if (check_copy(result.path, &damaged, QStringLiteral("quick_check"))) {
            result.status = BackupResult::Status::AlreadyMade;
            return result;
        }
        // A copy under today's name that fails its check is no copy: it is
        // made again.
    }

    result.status = BackupResult::Status::Failed;
    result.made_folder = !QFileInfo::exists(backup_dir);
    const auto failed = [&](const QString& error) {
        result.error =
            damaged.isEmpty() ? error : QStringLiteral("%1 is damaged (%2); %3").arg(result.path, damaged, error);
        if (result.made_folder)
            QDir().rmdir(backup_dir);  // only when nothing else is in it
        result.made_folder = false;
        return result;
    };
    if (!make_private_folder(backup_dir))
        return failed(QStringLiteral("cannot create the folder %1").arg(backup_dir));

    // The copy is made under a temporary name and renamed only once it has
    // been checked, so a copy cut short never looks like a day's backup.
    const QString partial = result.path + QStringLiteral(".part");
    QFile::remove(partial);
    QString error;
    // VACUUM INTO fills an empty file it is given, and keeps its mode 0600.
    if (FileError made; !create_private_file(partial, &made)) {
        QFile::remove(partial);
        return failed(made.file + QStringLiteral(": ") + made.reason);
    }
    if (!copy_into(db_path, partial, &error, &result.locked) || !check_copy(partial, &error)) {
        QFile::remove(partial);
        return failed(error);
    }
    if ((!damaged.isEmpty() && !QFile::remove(result.path)) || !QFile::rename(partial, result.path)) {
        QFile::remove(partial);
        return failed(QStringLiteral("cannot rename %1 to %2").arg(partial, result.path));
    }
    result.status = BackupResult::Status::Made;
    if (keep > 0)
        remove_old_backups(backup_dir, keep);
    return result;
}

void remove_old_backups(const QString& backup_dir, int keep)
{
    const QDir dir(backup_dir);
    const QStringList copies = daily_backups(backup_dir);
    for (qsizetype i = 0; i + keep < copies.size(); ++i)
        QFile::remove(dir.filePath(copies.at(i)));
}

void undo_daily_backup(const BackupResult& result, const QString& backup_dir)
{
    if (result.status == BackupResult::Status::Made)
        QFile::remove(result.path);
    if (result.made_folder)
        QDir().rmdir(backup_dir);
}

}  // namespace orvenna
