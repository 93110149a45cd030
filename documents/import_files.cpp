/*
 * Opens an import file and settles whether it is readable text before a row is parsed.
 * open_import_file checks the kind of file, then its size, then the look of its first bytes, and
 * hands it back rewound. Refusals go through file_fault, whose false result lets a check fill the
 * fault and leave in one statement; problem_of puts a CSV reader's faults into the same codes.
 */
#include "documents/import_files.h"

#include <QFileInfo>

#include "core/regular_file.h"

namespace orvenna {

namespace {

// The first bytes looked at: what the file is, its encoding and separator.
constexpr qint64 HEAD_BYTES = 64 * 1024;

}  // namespace

bool file_fault(FileFault& fault, FileProblem problem, const QString& file, qint64 line, const QString& detail)
{
    fault = {problem, file, line, detail};
    return false;
}

bool open_import_file(QFile& file, const QString& path, qint64 limit, QByteArray& head, FileFault& fault)
{
    QString reason;
    FileKind kind = FileKind::Missing;
    // A regular file that still fails to open is there but unreadable; any other kind counts as
    // missing.
    if (!open_regular_file(file, path, &reason, &kind))
        return file_fault(fault, kind == FileKind::Regular ? FileProblem::Unreadable : FileProblem::Missing, path, 0,
                          reason);
    if (limit > 0 && file.size() > limit)
        return file_fault(fault, FileProblem::TooLarge, path, 0,
                          QStringLiteral("%1 bytes, more than %2").arg(file.size()).arg(limit));
    head = file.read(HEAD_BYTES);
    // An empty head alone is ambiguous: a failed read sets error(), while a file of 0 bytes does
    // not and goes on to look_of.
    if (head.isEmpty() && file.error() != QFileDevice::NoError)
        return file_fault(fault, FileProblem::Unreadable, path, 0, file.errorString());
    switch (look_of(head)) {
    case FileLook::Empty:
        return file_fault(fault, FileProblem::Empty, path);
    case FileLook::Spreadsheet:
        return file_fault(fault, FileProblem::Workbook, path);
    case FileLook::Binary:
        return file_fault(fault, FileProblem::Binary, path);
    case FileLook::Text:
        break;
    }
    // The head was read from this same file, so without the rewind a reader would start behind it
    // and lose the first rows.
    if (!file.seek(0))
        return file_fault(fault, FileProblem::Unreadable, path, 0, file.errorString());
    return true;
}

FileProblem problem_of(CsvFault fault)
{
    switch (fault) {
    case CsvFault::None:
        return FileProblem::None;
    case CsvFault::Nul:
        return FileProblem::Nul;
    case CsvFault::InvalidText:
        return FileProblem::InvalidText;
    case CsvFault::UnbalancedQuote:
        return FileProblem::UnbalancedQuote;
    case CsvFault::TooManyFields:
        return FileProblem::TooManyFields;
    case CsvFault::RecordTooLong:
        return FileProblem::RecordTooLong;
    case CsvFault::ReadFailed:
        return FileProblem::Unreadable;
    }
    return FileProblem::Unreadable;
}

}  // namespace orvenna
