#pragma once
// Reading CSV files as people save them: from a spreadsheet program (comma,
// semicolon or tab; UTF-8 with or without a byte-order mark, or the Windows
// and ISO code pages that Polish spreadsheets save by default) or from this
// program's own export. Records are read one at a time from the device, so
// what is held in memory does not grow with the file.
//
// The reader is lenient where spreadsheets differ (CR, LF and CR LF may be
// mixed; a quote inside an unquoted field is kept as a character) and strict
// where a file would otherwise be read wrong: a NUL byte, bytes that are not
// text in the chosen encoding, a quote that is never closed, a record of more
// fields or characters than any register needs.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

class QIODevice;

namespace orvenna {

enum class TextEncoding { Utf8, Windows1250, Iso8859_2 };

// The encoding's name as the user is shown it ("UTF-8", "Windows-1250", ...).
QString encoding_label(TextEncoding encoding);

// What the first bytes of a file say it is.
enum class FileLook {
    Text,
    Empty,  // no bytes at all
    Spreadsheet,  // a workbook (.xlsx, .ods, .xls) saved without converting
    Binary,  // a picture, a PDF, an archive, anything with NUL bytes early on
};
FileLook look_of(const QByteArray& head);

// The encoding a file's first bytes are most likely in: UTF-8 when they are
// valid UTF-8 (with or without a byte-order mark), otherwise the Windows or
// the ISO code page, told apart by the bytes where the two differ for Polish
// letters (Windows-1250 when nothing tells).
TextEncoding guess_encoding(const QByteArray& head);

// The separator of the first records of a decoded text: the one of comma,
// semicolon and tab that splits the first lines most, and most evenly.
QChar guess_separator(const QString& head);

// Why reading stopped before the end.
enum class CsvFault {
    None,
    Nul,  // a NUL byte
    InvalidText,  // bytes that are not text in the chosen encoding
    UnbalancedQuote,  // a quoted field that is never closed
    TooManyFields,  // more than MAX_FIELDS in one record
    RecordTooLong,  // more than MAX_RECORD_CHARS in one record
    ReadFailed,  // the device refused
};

class CsvReader {
public:
    static constexpr int MAX_FIELDS = 256;
    static constexpr qsizetype MAX_RECORD_CHARS = 1024 * 1024;

    // Reads from the device's current position; a UTF-8 byte-order mark at
    // the start is skipped (a second one is a character of the first field).
    CsvReader(QIODevice* device, TextEncoding encoding, QChar separator);
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // The next record's fields; false at the end or at a fault. Blank lines
    // are passed over.
    bool next(QStringList& fields);

    CsvFault fault() const { return fault_; }
    // The line (counted from 1, as an editor shows it) where the record
    // being read began, or where the fault was met.
    qint64 line() const { return record_line_; }
    qint64 fault_line() const { return fault_line_; }
    // Bytes taken from the device so far.
    qint64 bytes_read() const { return bytes_read_; }

private:
    bool fill();
    bool peek(QChar& c);
    bool fail(CsvFault fault, qint64 line);

    QIODevice* device_;
    QStringDecoder decoder_;
    QChar separator_;
    QString buffer_;
    qsizetype pos_ = 0;
    qint64 bytes_read_ = 0;
    qint64 line_ = 1;
    qint64 record_line_ = 1;
    qint64 fault_line_ = 0;
    CsvFault fault_ = CsvFault::None;
    bool at_start_ = true;
    bool at_end_ = false;
    bool invalid_in_buffer_ = false;
    bool is_utf8_ = false;
};

}  // namespace orvenna
