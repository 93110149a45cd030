#pragma once
// The one description of the records' schema: the five tables with their
// columns and declared types, which columns the searches fold, which tables
// are catalogues, and the indexes. Everything that names a table's columns
// is made from it: the CREATE statements of both stores, the check of the
// columns when a database opens or a copy is restored, the move to a server,
// the export of everything and the folded tables of the searches. Adding a
// column is one line here.
//
// Fixed names: the tables, columns and indexes are the contract with every
// database file and server in use, and with the files exported from them.
// The statements made from this description are, byte for byte, the ones the
// databases in use were created with; SQLite keeps them in the file.

#include <QList>
#include <QString>
#include <QStringList>

namespace orvenna::schema {

// What a column holds; it gives the column's type on the server (every
// text there compares by its bytes, as SQLite's BINARY does).
enum class Holds {
    Id,  // the row's id: never given twice (AUTOINCREMENT, an identity column)
    WholeNumber,  // an id of another row, or a small code (bigint)
    SmallNumber,  // a code of a few values (integer)
    Text,  // dates too, as YYYY-MM-DD text ("0000-00-00" for none)
};

struct Column {
    const char* name;
    const char* sqlite_type;  // the declared type in the SQLite file
    Holds holds;
    bool not_null;
    bool folded;  // the searches match it through its folded value

    QString qname() const { return QString::fromLatin1(name); }
    bool whole_number() const { return holds != Holds::Text; }
};

struct Table {
    const char* name;
    QList<Column> columns;  // in stored order, the id first
    bool catalogue;  // a test catalogue of one language (seeded, never changed)
    // Where the table comes when records are moved out or in (an export, a
    // move to a server): the clients before their visits, the catalogues last.
    int move_rank;

    QString qname() const { return QString::fromLatin1(name); }
    // Every column's name, the id first.
    QStringList column_names() const;
    // The columns the searches fold, in stored order; empty when none is.
    QStringList folded_columns() const;
};

struct Index {
    const char* name;
    const char* table;
    QStringList columns;
};

// The five tables in the order they are created.
const QList<Table>& tables();
// One table by name; nullptr for a name that is no table of the schema.
const Table* table(const QString& name);
// The tables in the order records are moved (Table::move_rank).
QList<const Table*> tables_in_move_order();
// The record tables (not catalogues), in move order: clients, visits,
// preparations.
QList<const Table*> record_tables();
// The tables whose columns the searches fold.
QList<const Table*> searched_tables();
bool is_catalogue_table(const QString& name);

enum class Store { Sqlite, Postgres };

// The indexes in the order the store has always made them.
QList<Index> indexes(Store store);

// CREATE TABLE and CREATE INDEX statements, each IF NOT EXISTS, tables first.
QStringList create_statements(Store store);

}  // namespace orvenna::schema
