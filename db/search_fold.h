#pragma once
// The one matching rule of the searches: a phrase finds a text whatever the
// case of its letters and with or without their diacritics ("zakaz" finds
// "ZAKAŹNE", "lukasz" finds "Łukasz").
//
// Both sides are folded the same way, by search_fold() (core/search_fold_text.h);
// a search through folded values finds everything the plain LIKE found, apart
// from "_" next to a letter that folds to more or fewer characters, which
// folded_like() covers.
//
// The folded values of the searched columns are kept in temporary tables of
// the connection (never in the database file), one per searched table, keyed
// by the row's id; their names differ from the table's own, so a statement
// joining the two USING (id) names the stored columns as before:
//   temp.lista_badan_polski_fold (id, nazwa_fold, nazwa_seen)
//   temp.lista_badan_english_fold (id, nazwa_fold, nazwa_seen)
//   temp.klienci_fold (id, imie_fold, nazwisko_fold, imie_seen, nazwisko_seen)
//   temp.preparaty_fold (id, nazwa_fold, nazwa_seen)
// Each is made, filled and given its triggers at the first statement that
// reads it (a start that never searches pays nothing for it), and from then on
// kept in step by temporary triggers on every insert, update and delete
// through that connection, inside the writer's own transaction.
//
// Another connection's writes (a second program on the same file, any other
// SQLite client, a copy written over the file through SQLite's backup API)
// fire none of those triggers. Before each statement that reads a folded
// table the connection asks SQLite whether the file changed under it
// (PRAGMA data_version, and the schema cookie that a backup raises); when it
// did, each folded table is brought up to date at its next use: its ids and
// the values it folded (the *_seen columns) are walked beside the table's
// own, in id order, and only the rows that differ are folded again.

#include <QString>
#include <QVariantList>

#include "core/search_fold_text.h"
#include "db/statement_outcome.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orvenna {

// A LIKE condition that matches a phrase between two "%" wildcards against a
// column through its folded value. `folded` and `plain` are the SQL
// expressions of the folded and of the stored value (e.g. "nazwa_fold" and
// "nazwa"). The phrase travels as a parameter.
struct FoldedLike {
    QString sql;  // in parentheses, ready to be joined by AND or OR
    QVariantList params;
};
FoldedLike folded_like(const QString& folded, const QString& plain, const QString& phrase);

// Registers the SQL function orvenna_fold(text) with the connection and
// keeps temporary tables in memory. False with the database's message when it
// fails.
bool install_search_fold(sqlite3* db, QString* error = nullptr);

// The folded tables one connection has in place.
class FoldTables {
public:
    FoldTables() = default;
    ~FoldTables() { release(); }
    FoldTables(const FoldTables&) = delete;
    FoldTables& operator=(const FoldTables&) = delete;

    // Makes, fills, or brings up to date every folded table that `sql` reads.
    // Inside an open transaction the work joins it; otherwise it is a
    // transaction of its own. False with the database's account in `out`.
    bool prepare_for(sqlite3* db, const QString& sql, bool in_transaction, StatementOutcome& out);
    // A rollback may have undone a table made inside its transaction: every
    // table is checked again at its next use.
    void forget() { ready_ = 0; }
    // Frees what was prepared on the connection (before it closes).
    void release();

private:
    bool changed_elsewhere(sqlite3* db, bool* changed);

    unsigned ready_ = 0;  // one bit per folded table
    unsigned stale_ = 0;  // ready tables that another connection may have changed
    sqlite3_stmt* version_ = nullptr;
    bool version_seen_ = false;
    qint64 data_version_ = 0;
    qint64 schema_version_ = 0;
};

}  // namespace orvenna
