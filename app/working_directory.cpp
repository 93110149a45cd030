/*
 * Tries three places in turn: a data folder in the current directory, the user's own one, and a
 * new one copied from the shipped data. When no copy can be made, the current directory stays in
 * use.
 */
#include "app/working_directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/data_folder.h"

namespace orvenna {

QString installed_shipped_data()
{
    // Needs the application object; the result keeps its "..", as in
    // /usr/bin/../share/orvenna/data.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/orvenna/data"));
}

QString choose_working_directory(const QString& user_data_dir, const QString& shipped_data)
{
    if (QFileInfo(QStringLiteral("data")).isDir() || user_data_dir.isEmpty())
        return QDir::currentPath();
    const QString userData = user_data_dir + QStringLiteral("/data");
    if (!QFileInfo(userData).isDir()) {
        if (!QFileInfo(shipped_data + QStringLiteral("/setup.json")).isFile())
            return QDir::currentPath();
        // Prepared in a temporary folder first, so a copy cut short is never taken for the data folder.
        const QString partial = user_data_dir + QStringLiteral("/data.part");
        QDir(partial).removeRecursively();
        // The rename stays inside user_data_dir, so the finished folder appears under its final
        // name in one step.
        const bool ready =
            prepare_data_folder(shipped_data, partial) && QDir().rename(partial + QStringLiteral("/data"), userData);
        QDir(partial).removeRecursively();
        if (!ready)
            return QDir::currentPath();
    }
    QDir::setCurrent(user_data_dir);
    return user_data_dir;
}

}  // namespace orvenna
