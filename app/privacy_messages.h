#pragma once
// The start-up boxes that say where the client records are not protected
// from other people: files in data/ the program cannot make private, and a
// connection to a server that may carry the records unencrypted.

#include "core/config.h"
#include "core/private_files.h"
#include "db/store_options.h"

class QWidget;

namespace orvenna {

// Tells, once, which files or folders under data/ stay open to other
// accounts (another account's, or their mode could not be changed). Nothing
// is shown when there are none.
void warn_unprotected_files(QWidget* parent, const Translations& jl, const Tightening& tightening);

// Tells, once, that the configured sslmode lets the connection to a server
// across a network go unencrypted, and what to write instead. Nothing is
// shown for a protected or local connection.
void warn_connection_in_the_clear(QWidget* parent, const Translations& jl, const StoreOptions& store);

}  // namespace orvenna
