#include "app/migrate_command.h"

#include <QTextStream>

#include "db/migrate.h"
#include "db/store_options.h"
#include "core/config.h"

namespace orvenna {

int run_migrate_command()
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    ConfigMap setup;
    FileError file_error;
    if (!read_config(kSetupPath, setup, &file_error)) {
        err << "Cannot read " << file_error.file << ": " << file_error.reason << Qt::endl;
        return 1;
    }
    StoreOptions target;
    if (QString reason; !read_store_options(setup, target, &reason)) {
        err << "data/setup.json: " << reason << Qt::endl;
        return 1;
    }
    const MigrationResult result = migrate_to_postgres(QStringLiteral("data/orvenna.db"), target,
                                                       [&](const QString& line) { out << line << Qt::endl; });
    if (!result.ok) {
        err << "Nothing was copied: " << without_secrets(result.error) << Qt::endl;
        return 1;
    }
    out << "Done: every table copied and counted." << Qt::endl;
    return 0;
}

}  // namespace orvenna
