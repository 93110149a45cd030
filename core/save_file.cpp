#include "core/save_file.h"

#include <QSaveFile>

#include "core/config.h"
#include "core/private_files.h"

namespace orvenna {

namespace {

void set_write_error(FileError* error, const QString& path, const QString& reason)
{
    if (error)
        *error = {path, reason, QStringLiteral("Nie można zapisać pliku %1.").arg(path)};
}

}  // namespace

bool save_file(const QString& path, const std::function<bool(QIODevice*)>& write, FileError* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        set_write_error(error, path, file.errorString());
        return false;
    }
    // Mode 0600 on the temporary file, before a byte is written: the new
    // file, or the old one replaced (whose mode QSaveFile would keep), is
    // its owner's alone.
    if (!make_file_private(file)) {
        set_write_error(error, path, file.errorString());
        file.cancelWriting();
        return false;
    }
    // commit() alone misses a buffered write that failed (a full disk): the
    // buffer is flushed here and the device's error checked first.
    const bool written = write(&file);
    if (!written || !file.flush() || file.error() != QFileDevice::NoError) {
        QString reason = file.errorString();
        if (file.error() == QFileDevice::NoError)
            reason = QStringLiteral("the text could not be written whole");
        set_write_error(error, path, reason);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        set_write_error(error, path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace orvenna
