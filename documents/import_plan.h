#pragma once
// What a file brought in holds, checked before anything is written: the
// clients to add (each checked as the add form checks a client, and compared
// with the register), the number of visits and the preparations, and the rows
// refused with their line and reason. The plan is shown to the user, and only
// then written (documents/import_all.h).
//
// The reasons are codes; the program's window says them in the interface's
// language.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

#include "db/client_record.h"

namespace orvenna {

// Why a row was refused.
enum class RowProblem {
    ShortFirstName,  // fewer than 2 characters after trimming
    ShortLastName,
    BadBirthDate,  // not a date in any of the accepted forms
    BadGender,  // a stored gender that is neither MAN nor WOMAN
    BadId,  // an id that is not a whole number above 0
    RepeatedId,  // an id met before in the same table
    NoSuchClient,  // a visit names a client that the clients' file lacks
    ClientNotImported,  // a visit of a client refused above
    BadVisitDate,
    NoPreparationName,
    WrongFieldCount,  // fewer or more fields than the header names
};

struct RefusedRow {
    QString file;  // the file's name
    qint64 line = 0;
    RowProblem problem = RowProblem::WrongFieldCount;
    QString detail;  // the id or value that failed, when it says more
};

// Why a client looks like one already in the register (or earlier in the file).
enum class Likeness {
    NameAndBirth,  // the same folded surname and first name, the same date of birth
    Email,
    Phone,  // the same digits
    EarlierInFile,
};

struct ImportClient {
    Client client;
    qint64 source_id = 0;  // the id the export gave it; 0 in a spreadsheet
    qint64 line = 0;
    std::optional<Likeness> likeness;
    QString like_whom;  // "surname first name" of the client it looks like
};

enum class ImportSource {
    Spreadsheet,  // clients only, columns mapped by the user
    ExportFolder,  // klienci.csv, wizyty.csv, preparaty.csv
    ExportJson,  // orvenna-export.json
};

struct ImportPlan {
    ImportSource source = ImportSource::Spreadsheet;
    QList<ImportClient> clients;
    // The export's client ids: true for a client accepted, false for one refused.
    QHash<qint64, bool> source_clients;
    // Accepted visits per client, by the client's source id.
    QHash<qint64, qint64> visits_per_client;
    // Preparations to add, as nazwa and opis (opis may be null); those the
    // register already holds by the same name and description are left out.
    QList<QVariantList> preparations;
    int preparations_present = 0;
    // Where the visits are read again when they are written: wizyty.csv of
    // an export folder (streamed, never held), or the visits of the JSON
    // document as klient (source id), data, wynik (joined), zalecenia.
    QString visits_file;
    QList<QVariantList> json_visits;
    QList<RefusedRow> refused;  // the first MAX_LISTED_REFUSALS
    qint64 refused_count = 0;  // all of them
    int defaulted_genders = 0;  // spreadsheet rows whose gender was not told

    // At most this many refused rows are listed; the rest are counted.
    static constexpr int MAX_LISTED_REFUSALS = 10000;
    void refuse(const RefusedRow& row);

    qint64 likely_known() const;
    // Visits of the clients that are written, with or without those that
    // look known.
    qint64 visits_written(bool with_likely_known) const;
};

// Why a file could not be read at all; nothing of it is written.
enum class FileProblem {
    None,
    Missing,  // nothing there, or not a regular file
    Unreadable,  // the system refused (permissions, I/O)
    Empty,  // 0 bytes
    Binary,  // a picture, a PDF, any file that is not text
    Workbook,  // .xlsx, .ods, .xls: save it as CSV first
    TooLarge,  // above the stated limit
    Nul,
    InvalidText,  // not text in the chosen encoding
    UnbalancedQuote,
    TooManyFields,
    RecordTooLong,
    NoRows,  // a header only, or nothing but blank lines
    UnknownColumn,  // a column or member this version does not know: a newer version's export
    MissingColumn,
    NotJson,  // not JSON, or cut short
    NotExport,  // JSON of another shape
};

struct FileFault {
    FileProblem problem = FileProblem::None;
    QString file;
    qint64 line = 0;
    QString detail;  // the raw reason, for the box's details
};

}  // namespace orvenna
