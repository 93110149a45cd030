#include "db/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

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
         QStringList* firstColumn = nullptr)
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
    while (firstColumn && q.next())
        firstColumn->append(q.value(0).toString());
    return true;
}

bool copy_into(const QString& dbPath, const QString& target, QString* error)
{
    ScopedConnection source(dbPath, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!source.opened()) {
        *error = source.error();
        return false;
    }
    return run(source.database(), QStringLiteral("VACUUM INTO ?"), {target}, error);
}

bool check_copy(const QString& path, QString* error)
{
    ScopedConnection copy(path, QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!copy.opened()) {
        *error = copy.error();
        return false;
    }
    QStringList verdict;
    if (!run(copy.database(), QStringLiteral("PRAGMA integrity_check"), {}, error, &verdict))
        return false;
    if (verdict != QStringList{QStringLiteral("ok")}) {
        *error = verdict.join(QLatin1Char('\n'));
        return false;
    }
    return true;
}

}  // namespace

QString daily_backup_name(const QDate& day)
{
    return QStringLiteral("orvenna-%1.db").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QStringList daily_backups(const QString& backupDir)
{
    static const QRegularExpression pattern(QStringLiteral("^orvenna-\\d{4}-\\d{2}-\\d{2}\\.db$"));
    QStringList names;
    for (const QString& name : QDir(backupDir).entryList(QDir::Files, QDir::Name)) {
        if (pattern.match(name).hasMatch())
            names << name;
    }
    // ISO dates sort by name.
    return names;
}

BackupResult make_daily_backup(const QString& dbPath, const QString& backupDir, const QDate& today, int keep)
{
    BackupResult result;
    if (!QFileInfo(dbPath).isFile())
        return result;

    QDir dir(backupDir);
    result.path = dir.filePath(daily_backup_name(today));
    if (QFileInfo::exists(result.path)) {
        result.status = BackupResult::Status::AlreadyMade;
        return result;
    }

    result.status = BackupResult::Status::Failed;
    if (!QDir().mkpath(backupDir)) {
        result.error = QStringLiteral("cannot create the folder %1").arg(backupDir);
        return result;
    }

    // The copy is made under a temporary name and renamed only once it has
    // been checked, so a copy cut short never looks like a day's backup.
    const QString partial = result.path + QStringLiteral(".part");
    QFile::remove(partial);
    if (!copy_into(dbPath, partial, &result.error) || !check_copy(partial, &result.error)) {
        QFile::remove(partial);
        return result;
    }
    if (!QFile::rename(partial, result.path)) {
        result.error = QStringLiteral("cannot rename %1 to %2").arg(partial, result.path);
        QFile::remove(partial);
        return result;
    }
    result.status = BackupResult::Status::Made;

    const QStringList copies = daily_backups(backupDir);
    for (qsizetype i = 0; i + keep < copies.size(); ++i)
        QFile::remove(dir.filePath(copies.at(i)));
    return result;
}

}  // namespace orvenna
