#pragma once
// The boxes shown when the records cannot be reached at start-up.

#include <QString>

#include "db/store_options.h"
#include "core/config.h"

class QWidget;

namespace orvenna {

// A malformed "baza" member of data/setup.json.
void show_store_config_error(QWidget* parent, const Translations& jl, const QString& reason);

// The database could not be opened: for a server, which server and why in
// plain words (unreachable, access refused, no such database), libpq's text
// in the details; never a password.
void show_store_open_error(QWidget* parent, const Translations& jl, const StoreOptions& store, const QString& error);

}  // namespace orvenna
