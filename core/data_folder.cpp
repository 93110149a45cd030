/*
 * Fills work/data in a fixed order: the folder, setup.json, then one file per subfolder of the
 * shipped language folder, sorted by name. The first failure ends the run and leaves earlier
 * copies in place, so a repeated call passes over those and carries on.
 */
#include "core/data_folder.h"
#include "core/write_all.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/private_files.h"
#include "core/regular_file.h"
#include "core/save_file.h"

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
    // Existence alone decides; the contents are not compared, so a newer shipped file does not
    // replace an older copy.
    if (QFileInfo::exists(to))
        return true;
    if (!make_private_folder(QFileInfo(to).path(), error))
        return false;
    // The working copy is its owner's alone (0600), whatever mode the shipped
    // file has, which stays as installed.
    QFile source;
    if (QString reason; !open_regular_file(source, from, &reason))
        return fail(error, from, reason);
    const QByteArray bytes = source.readAll();
    // readAll() returns whatever it got before an error, so without this check a cut-off copy
    // could be saved and later calls would keep it.
    if (source.error() != QFileDevice::NoError)
        return fail(error, from, source.errorString());
    return save_file(
        to, [&bytes](QIODevice* out) { return write_all(out, bytes); }, error);
}

}  // namespace

bool prepare_data_folder(const QString& shipped, const QString& work, FileError* error)
{
    const QDir from(shipped);
    const QDir to(QDir(work).filePath(QStringLiteral("data")));
    if (!make_private_folder(to.path(), error))
        return false;
    if (!copy_if_missing(from.filePath(QStringLiteral("setup.json")), to.filePath(QStringLiteral("setup.json")), error))
        return false;
    const QDir languages(from.filePath(QStringLiteral("language")));
    // Without a shipped language folder the list is empty and the call still succeeds.
    for (const QString& code : languages.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString file = code + QStringLiteral("/language.json");
        if (!copy_if_missing(languages.filePath(file), to.filePath(QStringLiteral("language/") + file), error))
            return false;
    }
    return true;
}

}  // namespace orvenna
