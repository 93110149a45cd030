#include "core/data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvenna {

namespace {

bool fail(FileError* error, const QString& file, const QString& reason)
{
    if (error)
        *error = FileError{file, reason};
    return false;
}

bool copy_if_missing(const QString& from, const QString& to, FileError* error)
{
    if (QFileInfo::exists(to))
        return true;
    if (!QDir().mkpath(QFileInfo(to).path()))
        return fail(error, to, QStringLiteral("the folder cannot be created"));
    QFile source(from);
    if (!source.copy(to))
        return fail(error, from, source.errorString());
    if (!QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner))
        return fail(error, to, QStringLiteral("the copy cannot be made writable"));
    return true;
}

}  // namespace

bool prepare_data_folder(const QString& shipped, const QString& work, FileError* error)
{
    const QDir from(shipped);
    const QDir to(QDir(work).filePath(QStringLiteral("data")));
    if (!copy_if_missing(from.filePath(QStringLiteral("setup.json")), to.filePath(QStringLiteral("setup.json")), error))
        return false;
    const QDir languages(from.filePath(QStringLiteral("language")));
    for (const QString& code : languages.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString file = code + QStringLiteral("/language.json");
        if (!copy_if_missing(languages.filePath(file), to.filePath(QStringLiteral("language/") + file), error))
            return false;
    }
    return true;
}

}  // namespace orvenna
