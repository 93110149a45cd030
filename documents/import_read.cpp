/*
 * Decides what kind of import a path is and reads a spreadsheet of clients into an ImportPlan.
 * kind_of_import looks at the path and the first line; look_at_spreadsheet guesses encoding,
 * separator, header and column fields from a preview, which preview_spreadsheet can read again
 * with other settings. read_spreadsheet then takes the final choice and goes through the whole
 * file, sorting rows into clients and refusals and comparing each client with the register and the
 * rows before it. The three readers open the file anew through open_import_file, so none depends
 * on a position left by another.
 */
#include "documents/import_read.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "core/regular_file.h"
#include "db/table_stream.h"
#include "documents/table_writers.h"
#include "documents/import_files.h"
#include "documents/import_likeness.h"

namespace orvenna {

namespace {

// Records between two progress reports.
constexpr int RECORDS_PER_REPORT = 1000;

// Splits at plain commas without regard to quotes, which is enough to compare with bare column
// names. At most 4096 bytes are read, so a longer first line is cut; a file that cannot be opened
// gives an empty list.
QStringList first_line_fields(const QString& path)
{
    QFile file;
    QString reason;
    if (!open_regular_file(file, path, &reason))
        return {};
    QByteArray head = file.read(4096);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    const qsizetype end = head.indexOf('\n');
    QString line = QString::fromUtf8(end < 0 ? head : head.left(end));
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line.split(QLatin1Char(','));
}

bool is_blank(const QStringList& row)
{
    for (const QString& cell : row) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

// A column whose preview values all read as one kind of field.
ClientField field_by_content(const QList<QStringList>& rows, qsizetype column)
{
    int values = 0;
    int dates = 0;
    int emails = 0;
    int phones = 0;
    int genders = 0;
    for (const QStringList& row : rows) {
        // value() gives an empty string where a row is shorter than the column, so short rows
        // count as blank here.
        const QString v = row.value(column).trimmed();
        if (v.isEmpty())
            continue;
        ++values;
        if (parse_birth_date(v))
            ++dates;
        if (v.contains(QLatin1Char('@')))
            ++emails;
        if (parse_gender(v))
            ++genders;
        int digits = 0;
        bool phone_like = true;
        for (const QChar c : v) {
            if (c.isDigit())
                ++digits;
            else if (!QStringLiteral("+-() /").contains(c))
                phone_like = false;
        }
        if (phone_like && digits >= 6)
            ++phones;
    }
    // Without this a blank column would pass the next test, as 0 dates equal 0 values.
    if (values == 0)
        return ClientField::Skip;
    // Dates go before phones because a text such as "1980-05-12" also passes the phone test, with
    // 8 digits and hyphens only. One value of another kind is enough to make the column fail a
    // test.
    if (dates == values)
        return ClientField::BirthDate;
    if (emails == values)
        return ClientField::Email;
    if (phones == values)
        return ClientField::Phone;
    if (genders == values)
        return ClientField::Gender;
    return ClientField::Skip;
}

bool read_records(QFile& file, TextEncoding encoding, QChar separator, int limit, QList<QStringList>& rows,
                  FileFault& fault)
{
    CsvReader reader(&file, encoding, separator);
    QStringList fields;
    rows.clear();
    // The size is tested first, so no record beyond the limit is read and a fault further down the
    // file does not show here.
    while (rows.size() < limit && reader.next(fields))
        rows << fields;
    if (reader.fault() != CsvFault::None)
        return file_fault(fault, problem_of(reader.fault()), file.fileName(), reader.fault_line());
    if (rows.isEmpty())
        return file_fault(fault, FileProblem::NoRows, file.fileName());
    return true;
}

}  // namespace

QString without_formula_guard(const QString& text)
{
    // The apostrophe goes only when a formula-like text follows: "'=1+2" becomes "=1+2", while
    // "'abc" keeps its own.
    if (text.startsWith(QLatin1Char('\'')) && is_formula_like(text.mid(1)))
        return text.mid(1);
    return text;
}

ImportKind kind_of_import(const QString& path, QString* folder)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        if (folder)
            *folder = info.absoluteFilePath();
        return ImportKind::ExportFolder;
    }
    if (info.suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0)
        return ImportKind::ExportJson;
    // A file headed by a table's columns is read as the export; so is one
    // named as the export's file whose header holds them among others (a
    // newer version's, whose further columns are refused there). A
    // spreadsheet a practice saved as klienci.csv is headed otherwise and
    // stays a spreadsheet.
    const QStringList header = first_line_fields(path);
    const auto holds_all = [&header](const QStringList& columns) {
        // The emptiness test has to come first, since first() needs an element. The first column
        // must match in place; the others may stand in any order.
        return !header.isEmpty() && header.first() == columns.first()
            && std::all_of(columns.begin(), columns.end(), [&](const QString& c) { return header.contains(c); });
    };
    for (const RecordTable table : {RecordTable::Klienci, RecordTable::Wizyty, RecordTable::Preparaty}) {
        const QStringList columns = record_table_columns(table);
        // An exact header is enough under any file name; the looser match also needs the table's
        // own name.
        if (header == columns
            || (info.fileName() == record_table_name(table) + QLatin1String(".csv") && holds_all(columns))) {
            // The folder is the one the file lies in, so choosing one table's file leads to the
            // import of the whole folder.
            if (folder)
                *folder = info.absolutePath();
            return ImportKind::ExportFolder;
        }
    }
    return ImportKind::Spreadsheet;
}

bool look_at_spreadsheet(const QString& path, SpreadsheetLook& look, FileFault& fault)
{
    QFile file;
    QByteArray head;
    if (!open_import_file(file, path, MAX_CLIENT_FILE_BYTES, head, fault))
        return false;
    look.encoding = guess_encoding(head);
    // The encoding must be known before the separator can be guessed from decoded text. This
    // decoded head serves that guess alone; the rows are read from the file itself.
    QStringDecoder decoder(look.encoding == TextEncoding::Utf8              ? "UTF-8"
                               : look.encoding == TextEncoding::Windows1250 ? "windows-1250"
                                                                            : "ISO-8859-2");
    look.separator = guess_separator(decoder.decode(head));
    if (!read_records(file, look.encoding, look.separator, PREVIEW_ROWS, look.rows, fault))
        return false;
    // read_records fails when it finds no row, so first() has one here.
    look.header = looks_like_header(look.rows.first());
    qsizetype columns = 0;
    for (const QStringList& row : look.rows)
        columns = qMax(columns, row.size());
    look.fields.clear();
    const QList<QStringList> data = look.header ? look.rows.mid(1) : look.rows;
    for (qsizetype c = 0; c < columns; ++c) {
        // A header name that is recognised wins over the content; the values are looked at only
        // when the name says nothing or there is no header.
        ClientField field = look.header ? guess_client_field(look.rows.first().value(c)) : ClientField::Skip;
        if (field == ClientField::Skip)
            field = field_by_content(data, c);
        // A field goes to its first column only.
        if (look.fields.contains(field))
            field = ClientField::Skip;
        look.fields << field;
    }
    return true;
}

bool preview_spreadsheet(const QString& path, TextEncoding encoding, QChar separator, QList<QStringList>& rows,
                         FileFault& fault)
{
    QFile file;
    QByteArray head;
    if (!open_import_file(file, path, MAX_CLIENT_FILE_BYTES, head, fault))
        return false;
    return read_records(file, encoding, separator, PREVIEW_ROWS, rows, fault);
}

bool read_spreadsheet(const QString& path, const SpreadsheetChoice& choice, ClientLikeness& likeness, ImportPlan& plan,
                      FileFault& fault, const ReadProgress& progress)
{
    // Plan and fault are cleared first, so a false result with the problem still None can only
    // mean that the progress cancelled.
    plan = ImportPlan();
    plan.source = ImportSource::Spreadsheet;
    fault = FileFault();
    QFile file;
    QByteArray head;
    if (!open_import_file(file, path, MAX_CLIENT_FILE_BYTES, head, fault))
        return false;
    const QString name = QFileInfo(path).fileName();
    const qint64 total = file.size();
    CsvReader reader(&file, choice.encoding, choice.separator);
    QStringList fields;
    bool first = true;
    qint64 records = 0;
    while (reader.next(fields)) {
        // Header and blank records count too, so reports come at records 1000, 2000 and so on, and
        // a file of 999 records gives none. An empty progress function is not called.
        if (++records % RECORDS_PER_REPORT == 0 && progress && !progress(reader.bytes_read(), total))
            return false;
        // The header is dropped before the blank test, so with choice.header set a blank first
        // record is taken as the header.
        if (first) {
            first = false;
            if (choice.header)
                continue;
        }
        // Blank records are passed over without being counted as refused.
        if (is_blank(fields))
            continue;
        const ClientRow row = client_from_row(fields, choice.fields, choice.default_gender);
        if (!row.client) {
            plan.refuse({name, reader.line(), row.problem, row.detail});
            continue;
        }
        ImportClient client;
        client.client = *row.client;
        client.line = reader.line();
        // find must run before remember, or each client would match itself. A likeness is only
        // noted: the client still joins the plan, and likely_known counts it later.
        client.likeness = likeness.find(client.client, &client.like_whom);
        likeness.remember(client.client, client.line);
        if (row.gender_defaulted)
            ++plan.defaulted_genders;
        plan.clients << client;
    }
    // next() returns false at the end of the file and on a fault alike. After a fault the plan
    // still holds the rows read up to there, so it counts only when the result is true.
    if (reader.fault() != CsvFault::None)
        return file_fault(fault, problem_of(reader.fault()), path, reader.fault_line());
    // A file whose rows were all refused still succeeds, so that the refusals can be shown.
    if (plan.clients.isEmpty() && plan.refused_count == 0)
        return file_fault(fault, FileProblem::NoRows, path);
    return true;
}

}  // namespace orvenna
