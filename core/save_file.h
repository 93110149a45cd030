#pragma once
// Writing a whole file safely: the text goes to a temporary file that
// replaces the old one only when every byte reached the disk.

#include <QIODevice>
#include <QString>

#include <functional>

namespace orvenna {

struct FileError;

// Opens a QSaveFile on path with mode 0600 (core/private_files.h), whatever
// the umask and the mode of a file it replaces, lets write fill it, then flushes and checks the
// device error before committing; on any failure the temporary file is
// cancelled, the old file stays whole, and error tells why.
bool save_file(const QString& path, const std::function<bool(QIODevice*)>& write, FileError* error);

}  // namespace orvenna
