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
//   temp.lista_badan_polski_fold (id, nazwa_fold)
//   temp.lista_badan_english_fold (id, nazwa_fold)
//   temp.klienci_fold (id, imie_fold, nazwisko_fold)
//   temp.preparaty_fold (id, nazwa_fold)
// Each is made, filled and given its triggers at the first statement that
// reads it (a start that never searches pays nothing for it), and from then on
// kept in step by temporary triggers on every insert, update and delete
// through that connection, inside the writer's own transaction.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include "core/search_fold_text.h"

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
bool install_search_fold(QSqlDatabase& db, QString* error = nullptr);

// The folded tables one connection has in place.
class FoldTables {
public:
    // Makes, fills and keeps in step every folded table that `sql` reads and
    // the connection does not have yet. Inside an open transaction the work
    // joins it; otherwise it is a transaction of its own. False with the
    // database's message when it fails.
    bool prepare_for(QSqlDatabase& db, const QString& sql, bool in_transaction, QString* error);
    // A rollback may have undone a table made inside its transaction: every
    // table is checked again at its next use.
    void forget() { ready_ = 0; }

private:
    unsigned ready_ = 0;  // one bit per folded table
};

}  // namespace orvenna
