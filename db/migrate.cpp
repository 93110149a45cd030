/*
 * Copies the tables of a SQLite file into an empty PostgreSQL database inside one server
 * transaction. Once the source and the target have passed their checks, the schema is created and
 * each table is taken in turn: counted, read row by row, inserted in batches, its id counter moved
 * on, and counted again on the server. Failures after the server transaction begins go through one
 * lambda, which rolls back and drops the results gathered so far. The commit comes last, so an
 * error in the last table undoes the earlier ones too.
 */
#include "db/migrate.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <memory>

#include "core/stored_text.h"
#include "db/pg_schema.h"
#include "db/schema.h"
#include "db/sqlite_session.h"
#include "db/store_failure.h"

#include <sqlite3.h>

namespace orvenna {

namespace {

// Rows per INSERT: few round trips, statements of modest size.
constexpr int BATCH_ROWS = 200;

// Removes a named connection when the scope ends.
class NamedConnection {
public:
    // Qt keeps connections by name, and a migration holds two at once, so the random part keeps
    // them apart.
    NamedConnection() : name_(QStringLiteral("orvenna-migrate-") + QUuid::createUuid().toString(QUuid::Id128)) { }
    ~NamedConnection()
    {
        // The order matters: Qt wants no QSqlDatabase object or query still using a connection
        // when it is removed. Queries declared after this object in the same scope are destroyed
        // before it.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    // A copy would remove the same named connection a second time.
    NamedConnection(const NamedConnection&) = delete;
    NamedConnection& operator=(const NamedConnection&) = delete;
    const QString& name() const { return name_; }
    QSqlDatabase db;

private:
    QString name_;
};

// The value in the server column's type; false for a text where a whole
// number belongs (SQLite keeps it, the server would not).
bool as_stored(const QVariant& value, bool integer, QVariant& out)
{
    // An invalid QVariant is bound as NULL, so a missing value stays missing in columns of either
    // kind.
    if (value.isNull()) {
        out = QVariant();
        return true;
    }
    if (!integer) {
        // A text as both stores keep it (core/stored_text.h): a NUL that an
        // older program let into the file would stop the server's statement.
        out = storable_text(value.toString());
        return true;
    }
    // The text "12" converts and passes as 12; "abc" sets ok to false, and the caller then gives
    // up the whole copy.
    bool ok = false;
    out = value.toLongLong(&ok);
    return ok;
}

// Runs a statement that gives one number, on either store. No row counts as a failure; error must
// not be null, and out is set only on success.
bool scalar(QSqlDatabase& db, const QString& sql, qint64& out, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        *error = q.lastError().text();
        return false;
    }
    out = q.value(0).toLongLong();
    return true;
}

}  // namespace

MigrationResult migrate_to_postgres(const QString& sqlite_path, const StoreOptions& target,
                                    const std::function<void(const QString&)>& report)
{
    // ok starts false and is set only after the commit, so each early return below reads as a
    // failure.
    MigrationResult result;
    // Calling an empty std::function would throw, and report is empty by default.
    const auto say = [&](const QString& line) {
        if (report)
            report(line);
    };
    if (!target.is_postgres()) {
        result.error = QStringLiteral("data/setup.json names no PostgreSQL server (\"baza\" with driver \"postgres\")");
        return result;
    }
    if (!QFileInfo(sqlite_path).isFile()) {
        result.error = QStringLiteral("%1 does not exist").arg(sqlite_path);
        return result;
    }

    NamedConnection source;
    source.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), source.name());
    source.db.setDatabaseName(sqlite_path);
    // Options take effect only when set before open(). Read-only keeps the practice's file from
    // being written; a lock held by another program is waited for up to five seconds.
    source.db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!source.db.open()) {
        result.error = source.db.lastError().text();
        return result;
    }
    // One read transaction: the copy is of one moment of the file.
    source.db.transaction();

    NamedConnection server;
    QString error;
    if (!open_postgres(server.db, target, server.name(), &error)) {
        result.error = without_secrets(error);
        return result;
    }
    say(QStringLiteral("Copying %1 to %2").arg(sqlite_path, target.server_label()));

    qint64 existing = 0;
    QStringList names;
    for (const schema::Table& t : schema::tables())
        names << QLatin1Char('\'') + t.qname() + QLatin1Char('\'');
    // Looks only in the current schema, where unqualified CREATE TABLE statements put their
    // tables. A single table of ours found there is enough to refuse.
    if (!scalar(server.db,
                QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema() AND "
                               "tablename IN (%1)")
                    .arg(names.join(QStringLiteral(", "))),
                existing, &error)) {
        result.error = error;
        return result;
    }
    if (existing > 0) {
        result.error = QStringLiteral("the database %1 already holds the program's tables; copy only into an empty "
                                      "database")
                           .arg(target.server_label());
        return result;
    }

    const auto fail = [&](const QString& message) {
        server.db.rollback();
        result.tables.clear();
        result.error = message;
        return result;
    };
    if (!server.db.transaction())
        return fail(server.db.lastError().text());
    // PostgreSQL creates tables within the transaction, so a later rollback takes them away again.
    for (const QString& statement : schema::create_statements(schema::Store::Postgres)) {
        QSqlQuery q(server.db);
        if (!q.exec(statement))
            return fail(q.lastError().text());
    }

    // The highest id each table ever gave, deleted rows included.
    QHash<QString, qint64> sequence;
    {
        QSqlQuery q(source.db);
        // SQLite makes this table only when some table uses AUTOINCREMENT. Without it the map
        // stays empty and the highest id copied decides alone.
        if (q.exec(QStringLiteral("SELECT name, seq FROM sqlite_sequence"))) {
            while (q.next())
                sequence.insert(q.value(0).toString(), q.value(1).toLongLong());
        }
    }

    // The clients before their visits, the catalogues last.
    for (const schema::Table* shape : schema::tables_in_move_order()) {
        const QString table = shape->qname();
        const QStringList columns = shape->column_names();
        MigratedTable counted;
        counted.table = table;
        if (!scalar(source.db, QStringLiteral("SELECT count(*) FROM %1").arg(table), counted.source_rows, &error))
            return fail(QStringLiteral("%1: %2").arg(table, error));

        // Read through SQLite's own interface, in UTF-8, so every character
        // of every text reaches the server as it is in the file.
        sqlite3* file = sqlite_handle(source.db);
        sqlite3_stmt* read = nullptr;
        // The id has to be the first column: the loop below reads column 0 as the id and takes the
        // others from 1.
        const QByteArray select =
            QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns.join(QStringLiteral(", ")), table).toUtf8();
        if (!file || sqlite3_prepare_v2(file, select.constData(), -1, &read, nullptr) != SQLITE_OK)
            return fail(QStringLiteral("%1: %2").arg(table, QString::fromUtf8(file ? sqlite3_errmsg(file) : "")));
        // Finalizes the statement on every way out of this table's turn, and so before the source
        // connection is closed.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> reading(read, &sqlite3_finalize);

        // Three columns give "(?,?,?)"; flush() repeats this once for each row waiting.
        const QString row_marks =
            QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(',') + QStringLiteral(")");
        const QString head =
            QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
        QVariantList batch;
        int rows = 0;
        qint64 max_id = 0;
        const auto flush = [&]() -> bool {
            // Nothing waits after an empty table or an exact multiple of BATCH_ROWS. With 450 rows
            // the batches are 200, 200 and 50.
            if (rows == 0)
                return true;
            QSqlQuery write(server.db);
            write.prepare(head + QStringList(rows, row_marks).join(QStringLiteral(", ")));
            // The batch holds the values row after row, in the order of the question marks, so one
            // running index fits both.
            for (int i = 0; i < batch.size(); ++i)
                write.bindValue(i, batch.at(i));
            if (!write.exec()) {
                // The server's first line names the table and column; its
                // details would repeat the row's values.
                error = without_values(write.lastError().text());
                return false;
            }
            counted.copied_rows += write.numRowsAffected();
            batch.clear();
            rows = 0;
            return true;
        };
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(read)) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(read, 0);
            max_id = std::max(max_id, id);
            batch << id;
            for (int i = 1; i < shape->columns.size(); ++i) {
                QVariant value;
                const QVariant stored = sqlite_column_value(read, i);
                if (!as_stored(stored, shape->columns.at(i).whole_number(), value))
                    return fail(QStringLiteral("%1: row %2 holds text in %3, where a whole number belongs")
                                    .arg(table)
                                    .arg(id)
                                    .arg(shape->columns.at(i).qname()));
                batch << value;
            }
            // flush() sets rows back to 0, so the count starts afresh for the next batch.
            if (++rows == BATCH_ROWS && !flush())
                return fail(QStringLiteral("%1: %2").arg(table, error));
        }
        // The loop also ends on a read error, which must not pass for the end of the table.
        if (step != SQLITE_DONE)
            return fail(QStringLiteral("%1: %2").arg(table, QString::fromUtf8(sqlite3_errmsg(file))));
        if (!flush())
            return fail(QStringLiteral("%1: %2").arg(table, error));

        // The server's counter goes on from the highest id the file ever gave.
        const qint64 next_from = std::max(max_id, sequence.value(table));
        // A sequence starting at 1 refuses 0, so a table that never had a row keeps its fresh
        // counter. With a highest row of 40 and a recorded 57, the counter is set to 57 and the
        // next id is 58.
        if (next_from > 0) {
            QSqlQuery setval(server.db);
            if (!setval.exec(
                    QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), %2)").arg(table).arg(next_from)))
                return fail(QStringLiteral("%1: %2").arg(table, setval.lastError().text()));
        }

        qint64 on_server = 0;
        // Runs in the transaction that wrote the rows, so it sees them before they are committed.
        if (!scalar(server.db, QStringLiteral("SELECT count(*) FROM %1").arg(table), on_server, &error))
            return fail(QStringLiteral("%1: %2").arg(table, error));
        if (on_server != counted.source_rows || counted.copied_rows != counted.source_rows)
            return fail(QStringLiteral("%1: %2 rows in the file, %3 on the server; nothing was copied")
                            .arg(table)
                            .arg(counted.source_rows)
                            .arg(on_server));
        say(QStringLiteral("%1: %2 rows").arg(table).arg(on_server));
        result.tables << counted;
    }
    if (!server.db.commit())
        return fail(server.db.lastError().text());
    // Only ends the read transaction; nothing was written to the file.
    source.db.rollback();
    result.ok = true;
    return result;
}

}  // namespace orvenna
