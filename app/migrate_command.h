#pragma once
// orvenna --migrate-to-postgres: copies data/orvenna.db of the working
// directory into the empty PostgreSQL database that the "baza" member of
// data/setup.json names, and prints the rows copied per table.

namespace orvenna {

// Runs the copy; 0 when every table was copied and counted, 1 otherwise.
int run_migrate_command();

}  // namespace orvenna
