/*
 * Chooses the engine for the configured store and holds the base class's default steps. These do
 * nothing and answer with success or a plain no, so an engine overrides only what its store needs.
 */
#include "db/store_engine.h"

#include "db/pg_engine.h"
#include "db/sqlite_engine.h"

namespace orvenna {

void StoreEngine::explain_failed_opening(DbError&, int) const
{
}

// Leaves `in_transaction` as it was, since nothing is reopened here.
bool StoreEngine::prepare_connection(bool&, StatementOutcome&)
{
    return true;
}

bool StoreEngine::prepare_statement(const QString&, bool, StatementOutcome&)
{
    return true;
}

bool StoreEngine::lost_after_failure(const QString&)
{
    return false;
}

void StoreEngine::finish_setup(baza&, const QStringList&)
{
}

bool StoreEngine::overwrites_freed_space(baza&) const
{
    return false;
}

std::unique_ptr<StoreEngine> make_engine(const DatabaseOptions& options)
{
    if (options.store.is_postgres())
        return std::make_unique<PgEngine>(options);
    return std::make_unique<SqliteEngine>(options);
}

}  // namespace orvenna
