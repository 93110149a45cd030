#pragma once
// Reading what an import brings in, before anything is written: a
// spreadsheet's CSV of clients (columns mapped by the user), or what "export
// everything" wrote (documents/export_all.h), read back exactly: the CSV
// files of its folder (the apostrophe the export put before a formula-like
// text taken off again) or its JSON document. Every row is checked and the
// result is an ImportPlan (documents/import_plan.h). Files are only read.
//
// Limits: a file of clients (a spreadsheet, klienci.csv, preparaty.csv) is
// refused above MAX_CLIENT_FILE_BYTES before a byte is read, the JSON
// document above MAX_JSON_IMPORT_BYTES (it is parsed whole; the folder's CSV
// files hold the same); wizyty.csv is streamed, so its size does not matter.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "core/csv_reader.h"
#include "documents/client_fields.h"
#include "documents/import_plan.h"

class QFile;

namespace orvenna {

class ClientLikeness;

inline constexpr qint64 MAX_CLIENT_FILE_BYTES = 64LL * 1024 * 1024;
inline constexpr qint64 MAX_JSON_IMPORT_BYTES = 32LL * 1024 * 1024;
// Rows the mapping dialog shows.
inline constexpr int PREVIEW_ROWS = 20;

// Told the bytes read so far and the bytes in all; returning false cancels.
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;

enum class ImportKind { ExportFolder, ExportJson, Spreadsheet };

// What a chosen path is: a folder, or a CSV file headed by the columns of
// one of the export's tables, is an export folder (`folder` is set); a JSON
// file is the export's document; any other file a spreadsheet.
ImportKind kind_of_import(const QString& path, QString* folder);

// The first bytes of a spreadsheet and what they suggest.
struct SpreadsheetLook {
    TextEncoding encoding = TextEncoding::Utf8;
    QChar separator = QLatin1Char(',');
    bool header = false;
    QList<ClientField> fields;  // one per column of the widest preview row
    QList<QStringList> rows;  // the first PREVIEW_ROWS records, the header included
};
// Opens the file, refuses what is no text, and guesses everything.
bool look_at_spreadsheet(const QString& path, SpreadsheetLook& look, FileFault& fault);
// The first records again, read with the user's encoding and separator.
bool preview_spreadsheet(const QString& path, TextEncoding encoding, QChar separator, QList<QStringList>& rows,
                         FileFault& fault);

struct SpreadsheetChoice {
    TextEncoding encoding = TextEncoding::Utf8;
    QChar separator = QLatin1Char(',');
    bool header = true;
    QList<ClientField> fields;
    int default_gender = WOMAN;
};
// Reads every row into the plan. False with the fault, or false with no
// fault when the progress cancelled.
bool read_spreadsheet(const QString& path, const SpreadsheetChoice& choice, ClientLikeness& likeness, ImportPlan& plan,
                      FileFault& fault, const ReadProgress& progress = {});

// The export's CSV files in `folder` (klienci.csv, wizyty.csv,
// preparaty.csv; any may be missing, not all). `present_preparations` holds
// the register's preparations as nazwa and opis, to leave out.
bool read_export_folder(const QString& folder, const ClientLikeness& likeness,
                        const QList<QVariantList>& present_preparations, ImportPlan& plan, FileFault& fault,
                        const ReadProgress& progress = {});
bool read_export_json(const QString& path, const ClientLikeness& likeness,
                      const QList<QVariantList>& present_preparations, ImportPlan& plan, FileFault& fault);

// Reads wizyty.csv of a plan again, row by row, checked as it was, giving
// each visit accepted then as klient (source id), data, wynik (joined),
// zalecenia. False with the fault (the file changed or went meanwhile), or
// when `take` returns false.
bool stream_export_visits(const QString& path, const QHash<qint64, bool>& clients,
                          const std::function<bool(const QVariantList& visit, qint64 bytes)>& take, FileFault& fault);

// A text as the export wrote it, without the apostrophe that it put before
// a text starting with "=", "+", "-" or "@".
QString without_formula_guard(const QString& text);

}  // namespace orvenna
