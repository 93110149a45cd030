/*
 * Looks at what stands at the database's path: one check recognises a first start, the other stops
 * at the first name that cannot be used.
 */
#include "db/database_file.h"

#include <QFileInfo>

#include "core/regular_file.h"

namespace orvenna {

bool is_first_start_file(const QString& path)
{
    const QFileInfo file(path);
    // A directory or a device exists but is no file, so it is no first start.
    return !file.exists() || (file.isFile() && file.size() == 0);
}

bool database_files_usable(const QString& path, QString* reason)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString name = path + QLatin1String(suffix);
        const FileKind kind = file_kind(name);
        if (kind == FileKind::Missing || kind == FileKind::Regular)
            continue;
        if (reason)
            *reason = QStringLiteral("%1: %2, not a regular file").arg(name, describe(kind));
        return false;
    }
    return true;
}

}  // namespace orvenna
