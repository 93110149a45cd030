#include "app/working_directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/data_folder.h"

namespace orvenna {

QString installed_shipped_data()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/orvenna/data"));
}

QString choose_working_directory(const QString& userDataDir, const QString& shippedData)
{
    if (QFileInfo(QStringLiteral("data")).isDir() || userDataDir.isEmpty())
        return QDir::currentPath();
    const QString userData = userDataDir + QStringLiteral("/data");
    if (!QFileInfo(userData).isDir()) {
        if (!QFileInfo(shippedData + QStringLiteral("/setup.json")).isFile())
            return QDir::currentPath();
        // Prepared in a temporary folder first, so a copy cut short is never taken for the data folder.
        const QString partial = userDataDir + QStringLiteral("/data.part");
        QDir(partial).removeRecursively();
        const bool ready =
            prepare_data_folder(shippedData, partial) && QDir().rename(partial + QStringLiteral("/data"), userData);
        QDir(partial).removeRecursively();
        if (!ready)
            return QDir::currentPath();
    }
    QDir::setCurrent(userDataDir);
    return userDataDir;
}

}  // namespace orvenna
