#pragma once
// The search fold on a PostgreSQL server: the SQL function orvenna_fold(text)
// gives, character for character, what the program's own fold gives, so the
// same phrase finds the same rows in either store. The folded values that the
// SQLite connection keeps in temporary tables are, on the server, tables of
// the same names in a schema "temp", kept in step by triggers, and the folded
// columns carry trigram indexes for LIKE '%phrase%' when pg_trgm can be used.

#include <QString>
#include <QStringList>

#include <functional>

namespace orvenna {

using FoldFunction = std::function<QString(const QString&)>;

// CREATE OR REPLACE FUNCTION orvenna_fold(text): a translate() of every
// character the fold changes into one, preceded by a replace() of each that
// it changes into several or none, all worked out from `fold`.
QString pg_fold_function(const FoldFunction& fold);

class baza;

// pg_fold_function() of the program's own search fold, worked out once a
// process: it looks at every code point, and every opening of a store needs it.
const QString& pg_search_fold_function();

// Inside the setup transaction: creates or updates orvenna_fold (`function`,
// made by pg_fold_function()), the tables
// temp.<table>_fold (id, then <column>_fold and <column>_seen, the folded and
// the stored value, of each searched column of the catalogues, clients and
// preparations) with the triggers that keep them in step with every write
// from any room, fills them when they are new, made by an earlier version
// or the fold changed, and adds trigram indexes when pg_trgm is there or may be
// installed. `refilled` names tables whose rows were made anew in this
// transaction: their folded values are made anew too. False when a statement
// failed (already reported).
bool pg_install_fold(baza& db, const QString& function, const QStringList& refilled = {});

}  // namespace orvenna
