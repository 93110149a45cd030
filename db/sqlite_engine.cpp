#include "db/sqlite_engine.h"
#include "core/write_all.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>

#include "core/private_files.h"
#include "core/save_file.h"
#include "db/baza.h"
#include "db/client_gathering.h"
#include "db/database_file.h"

namespace orvenna {

namespace {

// No write permission at all, or none for this process: read-only. The bits
// are looked at too, since a process with every right would write anyway
// what its owner marked read-only.
bool read_only(const QFileInfo& info)
{
    const auto write_bits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & write_bits);
}

}  // namespace

SqliteEngine::SqliteEngine(const DatabaseOptions& options)
    : path_(options.path), template_path_(options.template_path), opening_lock_wait_ms_(options.opening_lock_wait_ms)
{
}

void SqliteEngine::open(QSqlDatabase& db, const QString& connection_name)
{
    // An empty file is a first start that stopped before anything was
    // written: it is filled as a missing one is.
    created_ = is_first_start_file(path_);
    // Not opened at all: a FIFO at the database's name would hold the
    // start for ever.
    if (QString unusable; !database_files_usable(path_, &unusable))
        throw DbError(unusable, QString(), DbError::Kind::Other);
    // A database that cannot be written is found now, before anything
    // changes, rather than at the first save.
    check_writable();
    const QString dir = QFileInfo(path_).path();
    if (!QFileInfo::exists(dir))
        made_folder_ = make_private_folder(dir);
    // A first start copies the seeded database, when it has one, and opens
    // it as any later start would.
    if (created_ && !template_path_.isEmpty())
        copy_template();
    // SQLite would make a new file 0644; it gives its journal, WAL and
    // shared-memory files the mode of the database file, so one private
    // file keeps all of them private.
    if (created_)
        create_private_file(path_);
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_name);
    db.setDatabaseName(path_);
    // Another connection's lock is waited for up to 5 seconds (at the
    // opening, as long as the options say).
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(0, opening_lock_wait_ms_)));
    if (!db.open()) {
        const QString message = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_name);
        remove_what_opening_made();
        throw DbError(message, QString(), DbFailureKind::Io);
    }
    session_.attach(sqlite_handle(db));
}

void SqliteEngine::finish_opening()
{
    if (QString error; !install_search_fold(session_.handle(), &error))
        throw DbError(error);
    sqlite3_busy_timeout(session_.handle(), 5000);
    // What a delete or an update frees (an erased client's rows) is
    // overwritten with zeros rather than left readable in free pages.
    sqlite3_exec(session_.handle(), "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
}

void SqliteEngine::explain_failed_opening(DbError& error, int code) const
{
    if ((code & 0xFF) == SQLITE_NOTADB && error.message.isEmpty()) {
        error.message = QStringLiteral("Plik %1 nie jest bazą danych.").arg(path_);
        error.kind = DbError::Kind::NotADatabase;
    } else if (error.failure == DbFailureKind::Busy && error.message.isEmpty()) {
        error.message =
            QStringLiteral("Bazę danych %1 trzyma zablokowaną inny program. Zamknij go i uruchom program ponownie.")
                .arg(path_);
    }
}

void SqliteEngine::remove_what_opening_made()
{
    // What a failed first start created goes, so the next start is a first start again.
    if (!created_)
        return;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path_ + QLatin1String(suffix));
    if (made_folder_)
        QDir().rmdir(QFileInfo(path_).path());  // only when nothing else is in it
}

void SqliteEngine::release()
{
    // What was prepared on the connection goes before the connection.
    fold_tables_.release();
    session_.clear();
}

bool SqliteEngine::prepare_statement(const QString& sql, bool in_transaction, StatementOutcome& out)
{
    return fold_tables_.prepare_for(session_.handle(), sql, in_transaction, out);
}

void SqliteEngine::run(const QString& sql, const QVariantList& params, StatementOutcome& out, std::size_t limit)
{
    ++statements_sent_;
    session_.run(sql, params, out, limit);
}

bool SqliteEngine::exec(const char* sql, StatementOutcome& out)
{
    ++statements_sent_;
    return session_.exec(sql, out);
}

DbFailure SqliteEngine::failure_of(const StatementOutcome& out) const
{
    DbFailure failure;
    failure.kind = classify_sqlite_error(out.sqlite_code, out.message);
    failure.raw = out.message;
    return failure;
}

QString SqliteEngine::catalogue_tables_statement() const
{
    QStringList names;
    for (const schema::Table& t : schema::tables()) {
        if (t.catalogue)
            names << QLatin1Char('\'') + t.qname() + QLatin1Char('\'');
    }
    return QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN (%1)")
        .arg(names.join(QStringLiteral(", ")));
}

QString SqliteEngine::columns_statement() const
{
    return QStringLiteral("SELECT name FROM pragma_table_info(?)");
}

bool SqliteEngine::overwrites_freed_space(baza& db) const
{
    const std::optional<Row> row = db.query(QStringLiteral("PRAGMA secure_delete")).fetchone();
    return row && (*row)[0].toInt() == 1;
}

const ClientGathering& SqliteEngine::client_gathering() const
{
    return SQLITE_CLIENT_GATHERING;
}

void SqliteEngine::check_writable() const
{
    const QFileInfo file(path_);
    if (file.exists() && file.isFile() && read_only(file))
        throw DbError(QStringLiteral("%1: read-only file").arg(path_),
                      QStringLiteral("Plik bazy danych %1 jest tylko do odczytu.").arg(path_),
                      DbError::Kind::ReadOnlyFile);
    // SQLite keeps its journal beside the file: the folder must take new files.
    const QFileInfo folder(file.path());
    if (folder.isDir() && read_only(folder))
        throw DbError(QStringLiteral("%1: folder not writable").arg(folder.filePath()),
                      QStringLiteral("Folder %1 nie pozwala na zapis, więc bazy danych %2 nie można zmieniać.")
                          .arg(folder.filePath(), path_),
                      DbError::Kind::ReadOnlyFolder);
}

bool SqliteEngine::copy_template() const
{
    // A database stored uncompressed in the program is written straight from
    // the program's memory; anything else is read first.
    QByteArray bytes;
    const QResource stored(template_path_);
    if (template_path_.startsWith(QLatin1Char(':')) && stored.isValid()
        && stored.compressionAlgorithm() == QResource::NoCompression) {
        bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(stored.data()),
                                        static_cast<qsizetype>(stored.size()));
    } else {
        QFile source(template_path_);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        bytes = source.readAll();
    }
    // The whole file or none of it: a copy cut short is never opened.
    return save_file(
        path_, [&bytes](QIODevice* out) { return write_all(out, bytes); }, nullptr);
}

bool SqliteEngine::new_ids(baza& db, const QString& table, int count, QList<qint64>& ids) const
{
    // The counter of an AUTOINCREMENT table is moved on by `count` in the
    // caller's transaction: the write takes the file's write lock first, so
    // no other connection gives an id in between, and the rows written with
    // the ids keep the counter where it is.
    const QString moved = QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, (SELECT coalesce(max(id), 0) "
                                         "FROM %1)) + ? WHERE name = ?")
                              .arg(table);
    Cursor& update = db.query(moved, {count, table});
    if (!update.ok)
        return false;
    if (update.rowcount == 0) {
        // A table that never had a row has no counter yet.
        const QString first = QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, coalesce(max(id), 0) "
                                             "+ ? FROM %1")
                                  .arg(table);
        if (!db.query(first, {table, count}).ok)
            return false;
    }
    Cursor& read = db.query(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table});
    if (!read.ok)
        return false;
    const qint64 last = read.fetchone().value_or(Row())[0].toLongLong();
    ids.reserve(count);
    for (qint64 id = last - count + 1; id <= last; ++id)
        ids << id;
    return true;
}

}  // namespace orvenna
