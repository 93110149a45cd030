#include "app/working_directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvenna {

namespace {

// Copies a folder tree; the first failure stops it.
bool copy_tree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + name;
        if (!QFile::copy(source.filePath(name), target))
            return false;
        // Installed files are often read-only; the user's copies must not be.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    for (const QString& name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!copy_tree(source.filePath(name), to + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

}  // namespace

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
        // Copied under a temporary name first, so a copy cut short is never taken for the data folder.
        const QString partial = userData + QStringLiteral(".part");
        QDir(partial).removeRecursively();
        if (!copy_tree(shippedData, partial) || !QDir().rename(partial, userData)) {
            QDir(partial).removeRecursively();
            return QDir::currentPath();
        }
    }
    QDir::setCurrent(userDataDir);
    return userDataDir;
}

}  // namespace orvenna
