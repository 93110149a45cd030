#pragma once
// Files the program reads from data/ are read only when they are regular
// files. A FIFO would hold the start waiting for a writer that never comes, a
// device such as /dev/zero would feed it without end, and a socket cannot be
// read at all; each is refused with its reason, as a damaged file is.

#include <QFile>
#include <QString>

namespace orvenna {

// What stands at a path, when it is not a regular file.
enum class FileKind { Missing, Regular, Folder, Fifo, Socket, Device, Other };

// Opens path read-only into `file` when it is a regular file, checked on the
// opened descriptor (never by name first, so nothing can be swapped in
// between); the open itself never waits, whatever stands there. False with
// the reason otherwise; `kind` (when given) says what was found, Missing when
// nothing is there.
bool open_regular_file(QFile& file, const QString& path, QString* reason, FileKind* kind = nullptr);

// Reads an opened file to its end, but at most limit + 1 bytes, so that a
// file larger than `limit` (or growing meanwhile) is seen to be larger. Only
// what the file holds is allocated, never the limit itself.
QByteArray read_at_most(QFile& file, qint64 limit);

// For files that another library opens itself (SQLite's database and its
// journal, WAL and shared-memory files): what stands at path, following a
// symbolic link. Missing and Regular are what such a library can use.
FileKind file_kind(const QString& path);

// "a FIFO", "a socket", ... for a reason's text.
QString describe(FileKind kind);

}  // namespace orvenna
