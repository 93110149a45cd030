#pragma once
// The statements of the preparations screen on the table `preparaty`.
//
// A name matches a search phrase when the phrase occurs anywhere in it, by
// LIKE with the pattern %phrase% on the folded name and phrase
// (search_fold.h): any letter matches regardless of case and diacritics, a %
// or _ in the phrase keeps its LIKE meaning. The phrase always travels as a
// parameter. An empty phrase matches every row.
//
// A statement that fails has been reported by the database object, which has
// rolled back; the functions then say so through their result.

#include <QList>
#include <QString>

#include <optional>

#include "db/read_result.h"

namespace orvenna {

class baza;

struct Preparation {
    qint64 id = 0;
    QString nazwa;
    QString opis;  // an empty text where the column holds NULL
};

// The number of rows matching the phrase; failed when the count failed.
ReadResult<int> count_preparations(baza& db, const QString& phrase);

// One page of the matching rows, ordered by name with the NOCASE collation:
// at most `limit` rows after skipping `offset`; failed when the read failed.
ReadResult<QList<Preparation>> read_preparations_page(baza& db, const QString& phrase, int limit, int offset);

// Inserts a row and commits; the new row's id, or empty when it failed.
std::optional<qint64> insert_preparation(baza& db, const QString& nazwa, const QString& opis);

// Sets the name and description of a row and commits; false when it failed.
bool update_preparation(baza& db, qint64 id, const QString& nazwa, const QString& opis);

// Deletes a row and commits; false when it failed.
bool delete_preparation(baza& db, qint64 id);

}  // namespace orvenna
