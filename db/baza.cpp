#include "db/baza.h"
#include "db/database_file.h"
#include "db/pg_fold.h"
#include "db/pg_schema.h"
#include "db/search_fold.h"
#include "core/private_files.h"
#include "core/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QSet>
#include <QSqlError>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>

namespace orvenna {

QVariant Row::operator[](const QString& column) const
{
    if (!columns_)
        return {};
    const int i = columns_->indexOf(column);
    return i < 0 ? QVariant() : values_.value(i);
}

std::optional<Row> Cursor::fetchone()
{
    if (next_ >= rows_.size())
        return std::nullopt;
    return Row(columns_, rows_.at(next_++));
}

QList<Row> Cursor::fetchall()
{
    QList<Row> out;
    out.reserve(rows_.size() - next_);
    for (; next_ < rows_.size(); ++next_)
        out.append(Row(columns_, rows_.at(next_)));
    return out;
}

void Cursor::reset()
{
    columns_.reset();
    rows_.clear();
    next_ = 0;
    lastrowid = 0;
    rowcount = -1;
    ok = true;
    error.clear();
}

bool Connection::commit()
{
    if (!in_transaction_)
        return true;
    if (StatementOutcome out; !owner_.exec_plain("COMMIT", out)) {
        owner_.fail(out, QStringLiteral("COMMIT"));
        return false;
    }
    in_transaction_ = false;
    return true;
}

void Connection::rollback()
{
    if (in_transaction_) {
        StatementOutcome out;
        owner_.exec_plain("ROLLBACK", out);
        in_transaction_ = false;
        owner_.fold_tables_.forget();
    }
}

namespace {

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS wizyty ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, klient int(11) NOT NULL, data date NOT NULL, "
    "wynik TEXT NOT NULL, zalecenia TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS preparaty ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, nazwa varchar(250) NOT NULL, opis varchar(250))",
    "CREATE TABLE IF NOT EXISTS klienci ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, imie varchar(250) NOT NULL, nazwisko varchar(250) NOT NULL, "
    "data_urodzenia date NOT NULL, adres varchar(250) NOT NULL, telefon varchar(250) NOT NULL, "
    "email varchar(250) NOT NULL, plec int(1) NOT NULL)",
    "CREATE TABLE IF NOT EXISTS lista_badan_polski ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, nazwa varchar(250) NOT NULL, nadrzedny int NOT NULL)",
    "CREATE TABLE IF NOT EXISTS lista_badan_english ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, nazwa varchar(250) NOT NULL, nadrzedny int NOT NULL)",
    "CREATE INDEX IF NOT EXISTS idx_lista_badan_polski_nazwa ON lista_badan_polski (nazwa)",
    "CREATE INDEX IF NOT EXISTS idx_lista_badan_polski_nadrzedny ON lista_badan_polski (nadrzedny)",
    "CREATE INDEX IF NOT EXISTS idx_lista_badan_english_nazwa ON lista_badan_english (nazwa)",
    "CREATE INDEX IF NOT EXISTS idx_lista_badan_english_nadrzedny ON lista_badan_english (nadrzedny)",
    // The clients in name order: a page of a search that many clients match
    // walks it (client_record.cpp), as on a server.
    "CREATE INDEX IF NOT EXISTS idx_klienci_nazwisko_imie ON klienci (nazwisko, imie)",
    // A client's visits (the clients screen's cards, the course, erasing a
    // client) are read without scanning every visit, as on a server.
    "CREATE INDEX IF NOT EXISTS idx_wizyty_klient ON wizyty (klient)",
};

// The columns of each table, as the program reads and writes them.
struct TableColumns {
    const char* table;
    QList<const char*> columns;
};
const QList<TableColumns>& schema_columns()
{
    static const QList<TableColumns> tables = {
        {"wizyty", {"id", "klient", "data", "wynik", "zalecenia"}},
        {"preparaty", {"id", "nazwa", "opis"}},
        {"klienci", {"id", "imie", "nazwisko", "data_urodzenia", "adres", "telefon", "email", "plec"}},
        {"lista_badan_polski", {"id", "nazwa", "nadrzedny"}},
        {"lista_badan_english", {"id", "nazwa", "nadrzedny"}},
    };
    return tables;
}

bool is_change(const QString& sql)
{
    const QString head = sql.trimmed().left(7).toUpper();
    return head.startsWith(QLatin1String("INSERT")) || head.startsWith(QLatin1String("UPDATE"))
        || head.startsWith(QLatin1String("DELETE")) || head.startsWith(QLatin1String("REPLACE"));
}

}  // namespace

baza::baza(ProgressCallback progress_callback) : baza(std::move(progress_callback), Options{})
{
}

baza::baza(ProgressCallback callback, Options options)
    : conn(*this), progress_callback(std::move(callback)), options_(std::move(options))
{
    const QFileInfo file(options_.path);
    // An empty file is a first start that stopped before anything was
    // written: it is filled as a missing one is.
    const bool existed = is_postgres() || !is_first_start_file(options_.path);
    bool dir_created = false;
    connection_name_ = QStringLiteral("orvenna-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (is_postgres()) {
        open_connection();
    } else {
        // Not opened at all: a FIFO at the database's name would hold the
        // start for ever.
        if (QString unusable; !database_files_usable(options_.path, &unusable))
            throw DbError(unusable, QString(), DbError::Kind::Other);
        // A database that cannot be written is found now, before anything
        // changes, rather than at the first save.
        check_writable();
        const QString dir = file.path();
        if (!QFileInfo::exists(dir))
            dir_created = make_private_folder(dir);
        // A first start copies the seeded database, when it has one, and
        // opens it as any later start would.
        if (!existed && !options_.template_path.isEmpty())
            copy_template();
        // SQLite would make a new file 0644; it gives its journal, WAL and
        // shared-memory files the mode of the database file, so one private
        // file keeps all of them private.
        if (!existed)
            create_private_file(options_.path);
        conn.db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_name_);
        conn.db_.setDatabaseName(options_.path);
        // Another connection's lock is waited for up to 5 seconds (at the
        // opening, as long as the options say).
        conn.db_.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(0, options_.opening_lock_wait_ms)));
        if (!conn.db_.open()) {
            const QString message = conn.db_.lastError().text();
            conn.db_ = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection_name_);
            if (!existed)
                remove_created_files(dir_created);
            throw DbError(message, QString(), DbFailureKind::Io);
        }
        sqlite_.attach(sqlite_handle(conn.db_));
    }
    try {
        setup();
        if (QString error; !is_postgres() && !install_search_fold(sqlite_.handle(), &error))
            throw DbError(error);
        if (!is_postgres()) {
            sqlite3_busy_timeout(sqlite_.handle(), 5000);
            // What a delete or an update frees (an erased client's rows) is
            // overwritten with zeros rather than left readable in free pages.
            sqlite3_exec(sqlite_.handle(), "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
        }
    } catch (DbError& e) {
        close_after_failed_open(!existed, dir_created);
        if ((setup_error_code_ & 0xFF) == SQLITE_NOTADB && e.message.isEmpty()) {
            e.message = QStringLiteral("Plik %1 nie jest bazą danych.").arg(options_.path);
            e.kind = DbError::Kind::NotADatabase;
        } else if (e.failure == DbFailureKind::Busy && !is_postgres() && e.message.isEmpty()) {
            e.message = QStringLiteral("Bazę danych %1 trzyma zablokowaną inny program. Zamknij go i uruchom program "
                                       "ponownie.")
                            .arg(options_.path);
        }
        throw;
    } catch (...) {
        close_after_failed_open(!existed, dir_created);
        throw;
    }
}

void baza::close_after_failed_open(bool created, bool dir_created)
{
    conn.rollback();
    fold_tables_.release();
    sqlite_.clear();
    pg_.attach(nullptr);
    conn.db_.close();
    conn.db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_name_);
    // What a failed first start created goes, so the next start is a first start again.
    if (created)
        remove_created_files(dir_created);
}

void baza::open_connection()
{
    // Nothing is created locally: the records live on the server.
    QString error;
    if (!open_postgres(conn.db_, options_.store, connection_name_, &error))
        throw DbError(error, QString(), DbFailureKind::ConnectionLost);
    pg_.attach(pg_handle(conn.db_));
    if (!pg_.handle()) {
        conn.db_.close();
        conn.db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_name_);
        throw DbError(QStringLiteral("The PostgreSQL driver of Qt gives no libpq connection."));
    }
}

// A server connection that broke (server restarted, network gone) is opened
// anew before the next statement; the statement that met the break has
// already failed and been reported.
bool baza::reconnect_if_lost()
{
    if (!reconnect_pending_)
        return true;
    pg_.attach(nullptr);
    conn.in_transaction_ = false;
    conn.db_.close();
    if (!conn.db_.open())
        return false;
    pg_prepare_session(conn.db_);
    pg_.attach(pg_handle(conn.db_));
    reconnect_pending_ = false;
    return true;
}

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

void baza::check_writable() const
{
    const QFileInfo file(options_.path);
    if (file.exists() && file.isFile() && read_only(file))
        throw DbError(QStringLiteral("%1: read-only file").arg(options_.path),
                      QStringLiteral("Plik bazy danych %1 jest tylko do odczytu.").arg(options_.path),
                      DbError::Kind::ReadOnlyFile);
    // SQLite keeps its journal beside the file: the folder must take new files.
    const QFileInfo folder(file.path());
    if (folder.isDir() && read_only(folder))
        throw DbError(QStringLiteral("%1: folder not writable").arg(folder.filePath()),
                      QStringLiteral("Folder %1 nie pozwala na zapis, więc bazy danych %2 nie można zmieniać.")
                          .arg(folder.filePath(), options_.path),
                      DbError::Kind::ReadOnlyFolder);
}

void baza::remove_created_files(bool dir_created) const
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(options_.path + QLatin1String(suffix));
    if (dir_created)
        QDir().rmdir(QFileInfo(options_.path).path());  // only when nothing else is in it
}

bool baza::copy_template() const
{
    // A database stored uncompressed in the program is written straight from
    // the program's memory; anything else is read first.
    QByteArray bytes;
    const QResource stored(options_.template_path);
    if (options_.template_path.startsWith(QLatin1Char(':')) && stored.isValid()
        && stored.compressionAlgorithm() == QResource::NoCompression) {
        bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(stored.data()),
                                        static_cast<qsizetype>(stored.size()));
    } else {
        QFile source(options_.template_path);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        bytes = source.readAll();
    }
    // The whole file or none of it: a copy cut short is never opened.
    return save_file(
        options_.path, [&bytes](QIODevice* out) { return out->write(bytes) == bytes.size(); }, nullptr);
}

baza::~baza()
{
    if (conn.db_.isOpen())
        conn.rollback();
    // What was prepared on the connection goes before the connection.
    fold_tables_.release();
    sqlite_.clear();
    pg_.attach(nullptr);
    if (conn.db_.isOpen())
        conn.db_.close();
    conn.db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_name_);
}

void baza::_report_progress(int current, int total, const QString& message)
{
    if (progress_callback)
        progress_callback(current, total, message);
}

QList<std::pair<QString, QStringList>> baza::schema_tables()
{
    QList<std::pair<QString, QStringList>> out;
    for (const TableColumns& t : schema_columns()) {
        QStringList columns;
        for (const char* column : t.columns)
            columns << QString::fromLatin1(column);
        out.append({QString::fromLatin1(t.table), columns});
    }
    return out;
}

bool baza::is_catalogue_table(const QString& name)
{
    return name == QLatin1String("lista_badan_polski") || name == QLatin1String("lista_badan_english");
}

bool baza::exec_plain(const char* sql, StatementOutcome& out)
{
    return is_postgres() ? pg_.exec(sql, out) : sqlite_.exec(sql, out);
}

void baza::begin_if_needed(const QString& sql)
{
    if (!conn.in_transaction_ && is_change(sql)) {
        if (StatementOutcome out; exec_plain("BEGIN", out)) {
            conn.in_transaction_ = true;
            transaction_table_ = statement_table(sql);
        }
    }
}

void baza::check_connection()
{
    if (!is_postgres() || reconnect_pending_)
        return;
    // A failed statement leaves a server transaction unusable; once it is
    // rolled back a trivial statement tells whether the connection itself is
    // gone.
    conn.rollback();
    if (StatementOutcome probe; !pg_.exec("SELECT 1", probe))
        reconnect_pending_ = true;
}

void baza::fail(const StatementOutcome& out, const QString& sql)
{
    DbFailure failure;
    failure.server = is_postgres();
    failure.kind = failure.server ? classify_pg_error(out.sqlstate, out.connection_lost)
                                  : classify_sqlite_error(out.sqlite_code, out.message);
    failure.raw = failure.server ? without_values(out.message) : out.message;
    failure.statement = sql;
    // A commit that fails names the table its transaction changed.
    failure.table = sql == QLatin1String("COMMIT") ? transaction_table_ : statement_table(sql);
    check_connection();
    if (reconnect_pending_)
        failure.kind = DbFailureKind::ConnectionLost;
    conn.rollback();
    // A statement that failed is prepared afresh next time (after the
    // rollback: the server frees it only outside a failed transaction).
    if (failure.server)
        pg_.forget(sql);
    cursor.ok = false;
    cursor.error = failure.raw;
    if (in_setup_) {
        setup_error_code_ = out.sqlite_code;
        throw DbError(failure.raw, QString(), failure.kind);
    }
    // A table whose columns the opening found missing fails every statement
    // that needs them: the user heard of it then, once.
    if (failure.kind == DbFailureKind::Schema
        && std::any_of(schema_gaps_.cbegin(), schema_gaps_.cend(),
                       [&failure](const SchemaGap& gap) { return gap.table == failure.table; }))
        return;
    if (error_handler_)
        error_handler_(failure);
}

bool baza::run(const QString& sql, const QVariantList& params)
{
    cursor.reset();
    StatementOutcome out;
    if (is_postgres() && !reconnect_if_lost()) {
        out.ok = false;
        out.connection_lost = true;
        out.message = conn.db_.lastError().text();
        fail(out, sql);
        return false;
    }
    begin_if_needed(sql);
    if (!is_postgres() && !fold_tables_.prepare_for(sqlite_.handle(), sql, conn.in_transaction_, out)) {
        fail(out, sql);
        return false;
    }
    if (is_postgres())
        pg_.run(sql, &pg_statement, params, pg_preparable(sql), out, kMaxCachedStatements);
    else
        sqlite_.run(sql, params, out, kMaxCachedStatements);
    if (!out.ok) {
        fail(out, sql);
        return false;
    }
    if (is_postgres() && pg_returns_id(sql)) {
        // The rows inserted are the rows whose ids came back.
        cursor.rowcount = int(out.rows.size());
        if (!out.rows.isEmpty())
            cursor.lastrowid = out.rows.last().value(0).toLongLong();
    } else if (out.returns_rows) {
        cursor.columns_ = std::move(out.columns);
        cursor.rows_ = std::move(out.rows);
    } else {
        cursor.rowcount = out.rowcount;
        cursor.lastrowid = out.lastrowid;
    }
    return true;
}

Cursor& baza::query(const QString& sql, const QVariantList& params)
{
    run(sql, params);
    return cursor;
}

void baza::setup()
{
    in_setup_ = true;
    _report_progress(5, 100, progress_messages::checking);

    const auto begin = [this] {
        if (StatementOutcome out; !exec_plain("BEGIN", out))
            fail(out, QStringLiteral("BEGIN"));
        conn.in_transaction_ = true;
    };
    if (is_postgres()) {
        // The server's transaction covers the check too: a second room
        // starting at the same moment waits at the lock and then finds the
        // tables of the first.
        begin();
        query(pg_setup_lock_statement());
        query(pg_catalogue_tables_statement());
    } else {
        query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                             "AND name IN ('lista_badan_polski', 'lista_badan_english')"));
    }
    const bool first_start = cursor.fetchone().value_or(Row())[0].toInt() == 0;

    _report_progress(15, 100, progress_messages::structure);

    if (is_postgres()) {
        for (const QString& statement : pg_schema_statements())
            query(statement);
    } else {
        begin();
        for (const char* statement : kSchema)
            query(QString::fromLatin1(statement));
    }
    check_schema();
    if (first_start)
        _load_badania_with_progress();
    else
        refill_empty_catalogues();
    _ensure_preparaty_seeded();
    if (is_postgres())
        pg_install_fold(
            *this, options_.search_fold ? options_.search_fold : std::function<QString(const QString&)>(&search_fold),
            refilled_);
    if (!conn.commit())
        throw DbError(cursor.error);
    in_setup_ = false;

    _report_progress(100, 100, progress_messages::ready);
}

void baza::check_schema()
{
    // A column missing from a table (the file changed by another program, or
    // damaged) is found once, here, rather than by every statement that needs it.
    const QString sql = is_postgres() ? QStringLiteral("SELECT column_name FROM information_schema.columns "
                                                       "WHERE table_schema = current_schema() AND table_name = ?")
                                      : QStringLiteral("SELECT name FROM pragma_table_info(?)");
    for (const TableColumns& t : schema_columns()) {
        const QString table = QString::fromLatin1(t.table);
        QSet<QString> present;
        for (const Row& row : query(sql, {table}).fetchall())
            present.insert(row[0].toString());
        for (const char* column : t.columns) {
            if (!present.contains(QString::fromLatin1(column)))
                schema_gaps_.append({table, QString::fromLatin1(column)});
        }
    }
}

}  // namespace orvenna
