#pragma once
// A spreadsheet's columns as client fields: which field a column's header
// names (in Polish, English or German, as people head their columns), how a
// date of birth and a gender are written, and one row made a client, checked
// as the add form checks a client.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "db/client_record.h"
#include "documents/import_plan.h"

namespace orvenna {

enum class ClientField { Skip, FirstName, LastName, BirthDate, Address, Phone, Email, Gender };

// The fields a column may be given, in the order the dropdown offers them.
const QList<ClientField>& client_fields();

// The field a header names, or Skip.
ClientField guess_client_field(const QString& header);

// A first row is a header when it names a field and none of its cells reads
// as a date.
bool looks_like_header(const QStringList& row);

// The date as stored (YYYY-MM-DD) from dd.mm.yyyy, yyyy-mm-dd, dd/mm/yyyy or
// dd-mm-yyyy (day and month of one or two digits); an empty text is
// NO_BIRTH_DATE. Empty for anything else, or a day that no calendar has.
std::optional<QString> parse_birth_date(const QString& text);

// MAN or WOMAN from K/M, kobieta/mężczyzna, F/M, female/male, w/m,
// Frau/Mann, weiblich/männlich, 1/2 (any case, with or without diacritics);
// empty for anything else, the empty text included.
std::optional<int> parse_gender(const QString& text);

// One spreadsheet row as a client: every text trimmed, the date and gender
// read; a gender not told or not recognised is `default_gender`
// (`gender_defaulted` says so). Refused with its reason when a name is
// shorter than 2 characters or the date cannot be read.
struct ClientRow {
    std::optional<Client> client;
    RowProblem problem = RowProblem::ShortFirstName;
    QString detail;
    bool gender_defaulted = false;
};
ClientRow client_from_row(const QStringList& row, const QList<ClientField>& fields, int default_gender);

// The template: an empty CSV (UTF-8 with a byte-order mark, semicolons, as
// spreadsheets in Polish open it) whose one row is the given headers.
QByteArray client_template(const QStringList& headers);

}  // namespace orvenna
