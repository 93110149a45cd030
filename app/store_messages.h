#pragma once
// The boxes shown when the records cannot be reached at start-up.

#include <QString>

#include "db/baza.h"
#include "db/store_options.h"
#include "core/config.h"

class QWidget;

namespace orvenna {

// A malformed "baza" member of data/setup.json.
void show_store_config_error(QWidget* parent, const Translations& jl, const QString& reason);

// data/orvenna.db could not be opened at start-up: read-only, not a
// database, or another failure, said in the interface language with the
// program's end; the raw reason goes into the details.
void show_database_open_error(QWidget* parent, const Translations& jl, const DbError& error);

// The database could not be opened: for a server, which server and why in
// plain words (unreachable, access refused, no such database), libpq's text
// in the details; never a password.
void show_store_open_error(QWidget* parent, const Translations& jl, const StoreOptions& store, const QString& error);

}  // namespace orvenna
