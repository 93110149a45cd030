/*
 * Turns rows of QVariant values into CSV or JSON bytes, collected in a buffer and handed to the
 * device in large pieces. A CSV is written as begin, then write_row for each row, then finish. A
 * JSON document repeats begin_table, write_row and end_table for each table before finish. Nothing
 * is flushed on destruction, so the last bytes reach the device only through finish. Each writer
 * remembers a failed write in ok_, and its later calls then return false without touching the
 * device.
 */
#include "documents/table_writers.h"
#include "core/write_all.h"

#include "core/json_text.h"

#include <QIODevice>
#include <QVariant>

namespace orvenna {

namespace {

// Bytes gathered before they go to the device.
constexpr qsizetype SPILL_BYTES = 256 * 1024;

// Integer types only: a bool or a double goes through toString() in both writers, so in JSON a
// true becomes the quoted text "true".
bool is_number(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool flush_buffer(QIODevice* device, QByteArray& buffer)
{
    const bool ok = write_all(device, buffer);
    buffer.clear();
    return ok;
}

}  // namespace

bool is_formula_like(const QString& text)
{
    // Skipping apostrophes keeps the guard reversible: =1 is written as '=1, a text that already
    // reads '=1 becomes ''=1, and 'abc stays as it is.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('\''))
        ++i;
    return i < text.size() && QStringLiteral("=+-@").contains(text.at(i));
}

QByteArray csv_field(const QString& text)
{
    QString value = text;
    if (is_formula_like(value))
        value.prepend(QLatin1Char('\''));
    bool quote = false;
    for (const QChar c : std::as_const(value)) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            quote = true;
            break;
        }
    }
    if (!quote)
        return value.toUtf8();
    // Only the inner quotes are doubled, before the outer pair is added: a"b becomes "a""b".
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + value.toUtf8() + '"';
}

CsvWriter::CsvWriter(QIODevice* device) : device_(device)
{
    buffer_.reserve(SPILL_BYTES + 4096);
}

bool CsvWriter::spill(bool all)
{
    if (ok_ && (all || buffer_.size() >= SPILL_BYTES))
        ok_ = flush_buffer(device_, buffer_);
    return ok_;
}

bool CsvWriter::begin(const QStringList& columns)
{
    // The mark must be the first bytes of the output, so begin is called once, before any row. The
    // header then goes through write_row and gets the same quoting and apostrophe guard as data.
    buffer_ += "\xEF\xBB\xBF";
    QVariantList header;
    for (const QString& column : columns)
        header << column;
    return write_row(header);
}

bool CsvWriter::write_row(const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            buffer_ += ',';
        const QVariant& value = values.at(i);
        // The comma is already written, so a null keeps later columns in place: a, null, c gives
        // a,,c.
        if (value.isNull())
            continue;
        // Integers bypass csv_field, so the number -5 stays -5 while the text -5 gets an
        // apostrophe.
        if (is_number(value))
            buffer_ += QByteArray::number(value.toLongLong());
        else if (value.metaType().id() == QMetaType::QStringList)
            buffer_ += csv_field(value.toStringList().join(QLatin1Char('\n')));
        else
            buffer_ += csv_field(value.toString());
    }
    buffer_ += "\r\n";
    return spill(false);
}

bool CsvWriter::finish()
{
    return spill(true);
}

JsonTablesWriter::JsonTablesWriter(QIODevice* device) : device_(device)
{
    buffer_.reserve(SPILL_BYTES + 4096);
    buffer_ += '{';
}

bool JsonTablesWriter::spill(bool all)
{
    if (ok_ && (all || buffer_.size() >= SPILL_BYTES))
        ok_ = flush_buffer(device_, buffer_);
    return ok_;
}

bool JsonTablesWriter::begin_table(const QString& name, const QStringList& columns)
{
    if (tables_++ > 0)
        buffer_ += ',';
    buffer_ += "\n" + json_string(name) + ": [";
    keys_.clear();
    // Column names are escaped once per table here, and each row then only appends the ready keys.
    for (const QString& column : columns)
        keys_ << json_string(column) + ": ";
    first_row_ = true;
    return spill(false);
}

bool JsonTablesWriter::write_row(const QVariantList& values)
{
    buffer_ += first_row_ ? "\n{" : ",\n{";
    first_row_ = false;
    // The shorter list decides: with two columns, a third value is dropped, and with one value the
    // second key is left out of the object.
    for (qsizetype i = 0; i < values.size() && i < keys_.size(); ++i) {
        if (i > 0)
            buffer_ += ", ";
        buffer_ += keys_.at(i);
        const QVariant& value = values.at(i);
        if (value.isNull()) {
            buffer_ += "null";
        } else if (is_number(value)) {
            buffer_ += QByteArray::number(value.toLongLong());
        } else if (value.metaType().id() == QMetaType::QStringList) {
            buffer_ += '[';
            const QStringList items = value.toStringList();
            for (qsizetype j = 0; j < items.size(); ++j) {
                if (j > 0)
                    buffer_ += ", ";
                buffer_ += json_string(items.at(j));
            }
            buffer_ += ']';
        } else {
            buffer_ += json_string(value.toString());
        }
    }
    buffer_ += '}';
    return spill(false);
}

bool JsonTablesWriter::end_table()
{
    buffer_ += "\n]";
    return spill(false);
}

bool JsonTablesWriter::finish()
{
    // Closes the brace opened in the constructor, so each table must have had its end_table by
    // now.
    buffer_ += "\n}\n";
    return spill(true);
}

}  // namespace orvenna
