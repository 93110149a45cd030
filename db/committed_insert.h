#pragma once
// One INSERT committed at once, as every record's writer does it.

#include <QString>
#include <QVariantList>

#include <optional>

#include "db/baza.h"

namespace orvenna {

// Runs the INSERT and commits it. The new row's id; empty when the statement
// or the commit failed, which the database object has already reported.
inline std::optional<qint64> insert_and_commit(baza& db, const QString& sql, const QVariantList& params)
{
    Cursor& cursor = db.query(sql, params);
    if (!cursor.ok)
        return std::nullopt;
    const qint64 id = cursor.lastrowid;
    if (!db.conn.commit())
        return std::nullopt;
    return id;
}

}  // namespace orvenna
