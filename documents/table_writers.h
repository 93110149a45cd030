#pragma once
// Writers of the practice's records as tables: CSV for spreadsheet programs
// and one JSON document for other programs. Each takes an open QIODevice and
// keeps a small buffer of its own, so rows can be written one at a time
// without holding the table in memory.
//
// A value is a QVariant: an integer is written as a number, a null value as
// an empty field (JSON null), a QStringList as a list (in CSV one item per
// line inside the one field), anything else as its text.

#include <QByteArray>
#include <QStringList>
#include <QVariantList>

class QIODevice;

namespace orvenna {

// One CSV field as RFC 4180 writes it: quoted when it holds a comma, a
// double quote, CR or LF, with double quotes doubled. A text that starts with
// "=", "+", "-" or "@" gets a leading apostrophe, since a spreadsheet would
// take it for a formula and run it; so does one where apostrophes come before
// such a character, so that reading a field back takes exactly one apostrophe
// off every guarded text and gives every text back as it was.
QByteArray csv_field(const QString& text);

// True when the text, after any leading apostrophes, starts with "=", "+",
// "-" or "@".
bool is_formula_like(const QString& text);

// CSV: UTF-8 with a byte-order mark (so spreadsheet programs pick the
// encoding), fields separated by commas, rows ended by CR LF.
class CsvWriter {
public:
    explicit CsvWriter(QIODevice* device);
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // The byte-order mark and the header row.
    bool begin(const QStringList& columns);
    bool write_row(const QVariantList& values);
    // Hands the buffered bytes to the device; false when the device refused.
    bool finish();

private:
    bool spill(bool all);

    QIODevice* device_;
    QByteArray buffer_;
    bool ok_ = true;
};

// One JSON object whose members are tables, each a list of objects of the
// same columns: {"klienci": [{"id": 1, ...}, ...], "wizyty": [...]}. UTF-8,
// no byte-order mark, one row a line.
class JsonTablesWriter {
public:
    explicit JsonTablesWriter(QIODevice* device);
    JsonTablesWriter(const JsonTablesWriter&) = delete;
    JsonTablesWriter& operator=(const JsonTablesWriter&) = delete;

    bool begin_table(const QString& name, const QStringList& columns);
    bool write_row(const QVariantList& values);
    bool end_table();
    // Closes the document and hands the buffered bytes to the device.
    bool finish();

private:
    bool spill(bool all);

    QIODevice* device_;
    QByteArray buffer_;
    QList<QByteArray> keys_;  // the columns of the open table, quoted, with ": "
    int tables_ = 0;
    bool first_row_ = true;
    bool ok_ = true;
};

}  // namespace orvenna
