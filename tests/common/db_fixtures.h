#pragma once
// What the suites of the data floor and above share: databases of a small
// catalogue on the suite's store, and rows written as a test needs them.

#include <QString>
#include <QStringList>

#include "common/work_dir.h"
#include "db/baza.h"

namespace orvenna::test {

// The store the suite's databases live in: "postgres" when the suite runs with
// ORVENNA_TEST_STORE=postgres (its second run, registered by CMake), else "sqlite".
QString suite_store();

// True when the database's records are on a PostgreSQL server rather than
// in a SQLite file.
inline bool on_server(const baza& db)
{
    return db.file_handle() == nullptr;
}

// Options for a database seeded with a small catalogue in place of the
// shipped one: polish_tree is the JSON array of the Polish entry's tree; the
// English catalogue holds one item. In a suite run on PostgreSQL the database
// is the test server's database of the working directory.
baza::Options small_catalogue(const QByteArray& polish_tree = QByteArrayLiteral("[\"A\"]"),
                              const QStringList& preparaty = {QStringLiteral("P1")});

// The first column of the first row of a statement as a number (-1 without a
// row), and the first column of every row as text.
int scalar(baza& db, const QString& sql, const QVariantList& params = {});
QStringList column(baza& db, const QString& sql, const QVariantList& params = {});

// Inserts and commits a client row; returns its id.
qint64 insert_client(baza& db, const QString& imie, const QString& nazwisko,
                     const QString& data_urodzenia = QStringLiteral("0000-00-00"), int plec = 1);

// Inserts and commits a visit row; returns its id.
qint64 insert_visit(baza& db, qint64 client, const QString& data, const QString& wynik, const QString& zalecenia);

// Makes every statement of one kind on a table fail with `message`, by a
// trigger in the dialect of the database's store; `when` is "BEFORE INSERT",
// "BEFORE UPDATE" or "BEFORE DELETE". True when the trigger was made.
bool refuse_statements(baza& db, const QString& when, const QString& table, const QString& message);

}  // namespace orvenna::test
