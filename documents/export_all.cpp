#include "documents/export_all.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <array>
#include <memory>

#include "core/config.h"
#include "db/table_stream.h"
#include "db/visit_record.h"
#include "documents/table_writers.h"
#include "core/private_files.h"

namespace orvenna {

namespace {

constexpr std::array<RecordTable, 3> TABLES = {RecordTable::Klienci, RecordTable::Wizyty, RecordTable::Preparaty};
// Rows between two progress reports.
constexpr qint64 ROWS_WRITTEN_PER_REPORT = 2000;

struct OpenFile {
    std::unique_ptr<QSaveFile> file;
    QString path;
};

void set_error(FileError* error, const QString& path, const QString& reason)
{
    if (error)
        *error = {path, reason, QStringLiteral("Nie można zapisać pliku %1.").arg(path)};
}

// The reason a device refused, or a plain one when it gave none.
QString device_reason(const QSaveFile& file)
{
    return file.error() == QFileDevice::NoError ? QStringLiteral("the text could not be written whole")
                                                : file.errorString();
}

}  // namespace

const QStringList& export_file_names()
{
    static const QStringList names = {QStringLiteral("klienci.csv"), QStringLiteral("wizyty.csv"),
                                      QStringLiteral("preparaty.csv"), QStringLiteral("orvenna-export.json")};
    return names;
}

ExportOutcome export_all(baza& db, const QString& folder, const ExportProgress& progress, FileError* error)
{
    const QDir dir(folder);
    // Open all four first: a folder that takes no files fails before a row is read.
    std::array<OpenFile, 4> files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].path = dir.filePath(export_file_names().at(qsizetype(i)));
        files[i].file = std::make_unique<QSaveFile>(files[i].path);
        QSaveFile& file = *files[i].file;
        if (!file.open(QIODevice::WriteOnly)) {
            set_error(error, files[i].path, file.errorString());
            return ExportOutcome::FileFailed;
        }
        if (!make_file_private(file)) {
            set_error(error, files[i].path, file.errorString());
            return ExportOutcome::FileFailed;
        }
    }
    // Until commit() the QSaveFiles hold temporary files only, removed when
    // they are destroyed uncommitted.

    qint64 total = 0;
    for (const RecordTable table : TABLES) {
        const std::optional<qint64> rows = count_record_rows(db, table);
        if (!rows)
            return ExportOutcome::DatabaseFailed;
        total += *rows;
    }
    if (progress && !progress(0, total))
        return ExportOutcome::Cancelled;

    QSaveFile& json_file = *files[3].file;
    JsonTablesWriter json(&json_file);
    qint64 done = 0;
    const auto file_failed = [&](const OpenFile& f) {
        set_error(error, f.path, device_reason(*f.file));
        return ExportOutcome::FileFailed;
    };
    for (std::size_t t = 0; t < TABLES.size(); ++t) {
        const RecordTable table = TABLES[t];
        const QStringList& columns = record_table_columns(table);
        const int wynik = table == RecordTable::Wizyty ? int(columns.indexOf(QStringLiteral("wynik"))) : -1;
        CsvWriter csv(files[t].file.get());
        if (!csv.begin(columns))
            return file_failed(files[t]);
        if (!json.begin_table(record_table_name(table), columns))
            return file_failed(files[3]);
        TableStream stream(db, table);
        while (const std::optional<Row> row = stream.next()) {
            QVariantList values = row->values();
            // The findings as the list they are, not their stored encoding.
            if (wynik >= 0)
                values[wynik] = _parse_visit_results(values.at(wynik));
            if (!csv.write_row(values))
                return file_failed(files[t]);
            if (!json.write_row(values))
                return file_failed(files[3]);
            if (++done % ROWS_WRITTEN_PER_REPORT == 0 && progress && !progress(done, total))
                return ExportOutcome::Cancelled;
        }
        if (stream.failed())
            return ExportOutcome::DatabaseFailed;
        if (!csv.finish())
            return file_failed(files[t]);
        if (!json.end_table())
            return file_failed(files[3]);
    }
    if (!json.finish())
        return file_failed(files[3]);
    if (progress && !progress(done, total))
        return ExportOutcome::Cancelled;

    // commit() alone misses a buffered write that failed (a full disk): every
    // file is flushed and its error checked before any of them is renamed.
    for (const OpenFile& f : files) {
        if (!f.file->flush() || f.file->error() != QFileDevice::NoError)
            return file_failed(f);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i].file->commit()) {
            set_error(error, files[i].path, files[i].file->errorString());
            // The files already renamed go too: an export is all four or none.
            for (std::size_t j = 0; j < i; ++j)
                QFile::remove(files[j].path);
            return ExportOutcome::FileFailed;
        }
    }
    return ExportOutcome::Written;
}

}  // namespace orvenna
