#pragma once
// The one matching rule of the searches: a phrase finds a text whatever the
// case of its letters and with or without their diacritics ("zakaz" finds
// "ZAKAŹNE", "lukasz" finds "Łukasz").
//
// Both sides are folded the same way: Unicode case folding, canonical
// decomposition with every combining mark dropped, and the Latin letters that
// do not decompose mapped to their plain letters (ł→l, đ→d, ø→o, ß→ss, æ→ae,
// œ→oe, ı→i, …). "%" and "_" are left alone, so they keep their meaning as
// LIKE wildcards. The folding works on one character at a time, so whatever a
// text contains, its folded form contains folded; a search through folded
// values finds everything the plain LIKE found, apart from "_" next to a
// letter that folds to more or fewer characters, which folded_like() covers.
//
// The folded values of the searched columns are kept in temporary tables of
// the connection (never in the database file), one per searched table, keyed
// by the row's id; their names differ from the table's own, so a statement
// joining the two USING (id) names the stored columns as before:
//   temp.lista_badan_polski_fold (id, nazwa_fold)
//   temp.lista_badan_english_fold (id, nazwa_fold)
//   temp.klienci_fold (id, imie_fold, nazwisko_fold)
//   temp.preparaty_fold (id, nazwa_fold)
// They are built when the connection opens and kept in step by temporary
// triggers on every insert, update and delete through that connection, inside
// the writer's own transaction.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace orvenna {

// The folded form of a text.
QString search_fold(const QString& text);

// A LIKE condition that matches a phrase between two "%" wildcards against a
// column through its folded value. `folded` and `plain` are the SQL
// expressions of the folded and of the stored value (e.g. "nazwa_fold" and
// "nazwa"). The phrase travels as a parameter.
struct FoldedLike {
    QString sql;  // in parentheses, ready to be joined by AND or OR
    QVariantList params;
};
FoldedLike folded_like(const QString& folded, const QString& plain, const QString& phrase);

// Registers the SQL function orvenna_fold(text) with the connection, creates
// the folded tables and their triggers, and fills them. False with the
// database's message when any of it fails.
bool install_search_fold(QSqlDatabase& db, QString* error = nullptr);

}  // namespace orvenna
