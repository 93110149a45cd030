#pragma once
// Opening a file for an import: only a regular file, never above its limit,
// and never a file that is no text. Shared by the readers of
// documents/import_read.h.

#include <QByteArray>
#include <QFile>
#include <QString>

#include "core/csv_reader.h"
#include "documents/import_plan.h"

namespace orvenna {

// Opens path read-only; refuses (with the fault) a missing or special file,
// one above `limit` bytes (unread; 0: no limit), an empty one, and one whose
// first bytes are no text. `head` gets the first bytes; the file is left at
// its start.
bool open_import_file(QFile& file, const QString& path, qint64 limit, QByteArray& head, FileFault& fault);

// The file problem of a reader's fault.
FileProblem problem_of(CsvFault fault);

// Sets the fault; returns false.
bool file_fault(FileFault& fault, FileProblem problem, const QString& file, qint64 line = 0,
                const QString& detail = QString());

}  // namespace orvenna
