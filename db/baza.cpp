#include "db/baza.h"
#include "db/pg_fold.h"
#include "db/pg_schema.h"
#include "db/search_fold.h"
#include "core/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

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
    if (!db_.commit()) {
        const QSqlError error = db_.lastError();
        owner_.fail(error.text(), error.nativeErrorCode());
        return false;
    }
    in_transaction_ = false;
    return true;
}

void Connection::rollback()
{
    if (in_transaction_) {
        db_.rollback();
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
};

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
    const bool existed = is_postgres() || file.exists();
    bool dir_created = false;
    connection_name_ = QStringLiteral("orvenna-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (is_postgres()) {
        open_connection();
    } else {
        // A database that cannot be written is found now, before anything
        // changes, rather than at the first save.
        check_writable();
        const QString dir = file.path();
        if (!QFileInfo::exists(dir))
            dir_created = QDir().mkpath(dir);
        // A first start copies the seeded database, when it has one, and
        // opens it as any later start would.
        if (!existed && !options_.template_path.isEmpty())
            copy_template();
        conn.db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_name_);
        conn.db_.setDatabaseName(options_.path);
        // Another connection's lock is waited for up to 5 seconds.
        conn.db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!conn.db_.open()) {
            const QString message = conn.db_.lastError().text();
            conn.db_ = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection_name_);
            if (!existed)
                remove_created_files(dir_created);
            throw DbError(message);
        }
    }
    try {
        setup();
        if (QString error; !is_postgres() && !install_search_fold(conn.db_, &error))
            throw DbError(error);
    } catch (DbError& e) {
        close_after_failed_open(!existed, dir_created);
        if (setup_error_code_ == QLatin1String("26") && e.message.isEmpty()) {  // SQLITE_NOTADB
            e.message = QStringLiteral("Plik %1 nie jest bazą danych.").arg(options_.path);
            e.kind = DbError::Kind::NotADatabase;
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
    statements_.clear();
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
        throw DbError(error);
}

// A server connection that broke (server restarted, network gone) is opened
// anew before the next statement; the statement that met the break has
// already failed and been reported.
bool baza::reconnect_if_lost()
{
    if (!reconnect_pending_)
        return true;
    statements_.clear();
    conn.in_transaction_ = false;
    conn.db_.close();
    if (!conn.db_.open())
        return false;
    pg_prepare_session(conn.db_);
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
    statements_.clear();
    if (conn.db_.isOpen()) {
        conn.rollback();
        conn.db_.close();
    }
    conn.db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_name_);
}

void baza::_report_progress(int current, int total, const QString& message)
{
    if (progress_callback)
        progress_callback(current, total, message);
}

bool baza::is_catalogue_table(const QString& name)
{
    return name == QLatin1String("lista_badan_polski") || name == QLatin1String("lista_badan_english");
}

QSqlQuery* baza::prepared(const QString& sql, QSqlError* error)
{
    const std::string key = sql.toStdString();
    auto it = statements_.find(key);
    if (it != statements_.end())
        return it->second.get();
    auto q = std::make_unique<QSqlQuery>(conn.db_);
    q->setForwardOnly(true);
    if (!q->prepare(is_postgres() ? pg_statement(sql) : sql)) {
        // The database's own text (such as "file is not a database") is in
        // the prepare's error; exec() would only report Qt's generic one.
        *error = q->lastError();
        return nullptr;
    }
    // Statement texts are few and fixed, but a text built from input must
    // not grow the cache without end.
    if (statements_.size() >= kMaxCachedStatements)
        statements_.clear();
    return statements_.emplace(key, std::move(q)).first->second.get();
}

void baza::begin_if_needed(const QString& sql)
{
    if (!conn.in_transaction_ && is_change(sql)) {
        if (conn.db_.transaction())
            conn.in_transaction_ = true;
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
    QSqlQuery probe(conn.db_);
    if (!probe.exec(QStringLiteral("SELECT 1")))
        reconnect_pending_ = true;
}

void baza::fail(const QString& message, const QString& native_code)
{
    check_connection();
    conn.rollback();
    cursor.ok = false;
    cursor.error = message;
    if (in_setup_) {
        setup_error_code_ = native_code;
        throw DbError(message);
    }
    if (error_handler_)
        error_handler_(message);
}

bool baza::run(const QString& sql, const QVariantList& params, bool reportFailure)
{
    cursor.reset();
    if (is_postgres() && !reconnect_if_lost()) {
        if (reportFailure)
            fail(conn.db_.lastError().text());
        return false;
    }
    begin_if_needed(sql);
    if (QString error; !is_postgres() && !fold_tables_.prepare_for(conn.db_, sql, conn.in_transaction_, &error)) {
        if (reportFailure)
            fail(error);
        return false;
    }
    // The server prepares only queries and changes; its schema statements
    // (which take no parameters) run as they are.
    std::optional<QSqlQuery> direct;
    if (is_postgres() && !pg_preparable(sql)) {
        direct.emplace(conn.db_);
        direct->setForwardOnly(true);
    }
    QSqlError prepare_error;
    QSqlQuery* statement = direct ? &*direct : prepared(sql, &prepare_error);
    if (!statement) {
        if (reportFailure)
            fail(prepare_error.text(), prepare_error.nativeErrorCode());
        return false;
    }
    QSqlQuery& q = *statement;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        // An empty text is an empty text, never NULL; only an invalid QVariant binds NULL.
        if (v.metaType().id() == QMetaType::QString && v.toString().isNull())
            q.bindValue(i, QStringLiteral(""));
        else
            q.bindValue(i, v);
    }
    if (!(direct ? q.exec(pg_statement(sql)) : q.exec())) {
        const QSqlError error = q.lastError();
        q.finish();
        check_connection();
        // A statement that failed is prepared afresh next time (after the
        // rollback: the server frees it only outside a failed transaction).
        if (!direct)
            statements_.erase(sql.toStdString());
        if (reportFailure)
            fail(error.text(), error.nativeErrorCode());
        return false;
    }
    if (is_postgres() && pg_returns_id(sql)) {
        // The rows inserted are the rows whose ids came back.
        cursor.rowcount = 0;
        while (q.next()) {
            cursor.lastrowid = q.value(0).toLongLong();
            ++cursor.rowcount;
        }
    } else if (q.isSelect()) {
        const QSqlRecord rec = q.record();
        QStringList names;
        const int n = rec.count();
        names.reserve(n);
        for (int i = 0; i < n; ++i)
            names << rec.fieldName(i);
        cursor.columns_ = std::make_shared<const QStringList>(std::move(names));
        while (q.next()) {
            QVariantList values;
            values.reserve(n);
            for (int i = 0; i < n; ++i)
                values.append(q.value(i));
            cursor.rows_.append(std::move(values));
        }
    } else {
        cursor.rowcount = q.numRowsAffected();
        // The server's driver would ask for lastval() here, which fails (and
        // spoils the transaction) after a statement that took no id.
        if (!is_postgres())
            cursor.lastrowid = q.lastInsertId().toLongLong();
    }
    q.finish();
    return true;
}

Cursor& baza::query(const QString& sql, const QVariantList& params)
{
    run(sql, params, true);
    return cursor;
}

void baza::setup()
{
    in_setup_ = true;
    _report_progress(5, 100, progress_messages::checking);

    if (is_postgres()) {
        // The server's transaction covers the check too: a second room
        // starting at the same moment waits at the lock and then finds the
        // tables of the first.
        if (!conn.db_.transaction())
            throw DbError(conn.db_.lastError().text());
        conn.in_transaction_ = true;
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
        if (!conn.db_.transaction()) {
            setup_error_code_ = conn.db_.lastError().nativeErrorCode();
            throw DbError(conn.db_.lastError().text());
        }
        conn.in_transaction_ = true;
        for (const char* statement : kSchema)
            query(QString::fromLatin1(statement));
    }
    if (first_start)
        _load_badania_with_progress();
    _ensure_preparaty_seeded();
    if (is_postgres())
        pg_install_fold(
            *this, options_.search_fold ? options_.search_fold : std::function<QString(const QString&)>(&search_fold));
    if (!conn.commit())
        throw DbError(cursor.error);
    in_setup_ = false;

    _report_progress(100, 100, progress_messages::ready);
}

}  // namespace orvenna
