/*
 * Reads the configuration, derives the target server from it and hands data/orvenna.db and that
 * target to the copy, with progress going to standard output and failures to standard error. Each
 * failed step returns 1 at once, so the copy starts only with a readable configuration and valid
 * options.
 */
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
    if (!read_config(SETUP_PATH, setup, &file_error)) {
        err << "Cannot read " << file_error.file << ": " << file_error.reason << Qt::endl;
        return 1;
    }
    StoreOptions target;
    if (QString reason; !read_store_options(setup, target, &reason)) {
        err << "data/setup.json: " << reason << Qt::endl;
        return 1;
    }
    // Only a warning: the copy goes ahead over this connection all the same.
    if (const SslChoice ssl = ssl_choice(target); target.is_postgres() && ssl.in_the_clear)
        err << "Warning: the connection to " << target.server_label() << " is not protected (sslmode " << ssl.sslmode
            << "): the records may cross the network unencrypted. Write \"sslmode\": \"verify-full\" and "
               "\"sslrootcert\" in data/setup.json."
            << Qt::endl;
    const MigrationResult result = migrate_to_postgres(QStringLiteral("data/orvenna.db"), target,
                                                       [&](const QString& line) { out << line << Qt::endl; });
    if (!result.ok) {
        // The error passes through without_secrets before it is printed.
        err << "Nothing was copied: " << without_secrets(result.error) << Qt::endl;
        return 1;
    }
    out << "Done: every table copied and counted." << Qt::endl;
    return 0;
}

}  // namespace orvenna
