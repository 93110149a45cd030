#pragma once
// What the main window tells the user when the database fails: one sentence
// in the interface's language that says what happened and what to do, and
// details with the database's own words, the table and the statement (never
// a value).

#include <QList>
#include <QString>
#include <QStringList>

#include "core/config.h"
#include "db/store_failure.h"

namespace orvenna {

// The sentence for a failed statement.
QString db_failure_text(const Translations& jl, const DbFailure& failure);

// The details beneath it: the raw text, then the table and the statement.
QString db_failure_details(const DbFailure& failure);

// The note shown once at start when the schema lacks columns, naming each
// as table.column.
QString schema_gaps_text(const Translations& jl, const QList<SchemaGap>& gaps);

// The note shown once at start when catalogue tables were filled again.
QString refilled_catalogues_text(const Translations& jl, const QStringList& tables);

}  // namespace orvenna
