// Reading back what "export everything" wrote: its CSV files or its JSON
// document, every row checked, the ids kept only to link visits to clients.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "core/config.h"
#include "core/stored_text.h"
#include "db/table_stream.h"
#include "db/visit_record.h"
#include "documents/import_files.h"
#include "documents/import_likeness.h"
#include "documents/import_read.h"

namespace orvenna {

namespace {

constexpr int EXPORT_ROWS_PER_REPORT = 2000;

const QString KLIENCI_CSV = QStringLiteral("klienci.csv");
const QString WIZYTY_CSV = QStringLiteral("wizyty.csv");
const QString PREPARATY_CSV = QStringLiteral("preparaty.csv");

// Where each column of a table stands in a file's rows.
using ColumnPlaces = QHash<QString, int>;

// Maps each column name to its index in the header, so the columns of a file may stand in any
// order. A name that is unknown or repeated is refused, and so is a header lacking a known column.
// After success places therefore has exactly one entry per header field, which lets callers
// compare a row's field count with places.size().
bool place_columns(const QStringList& header, RecordTable table, ColumnPlaces& places, const QString& path,
                   FileFault& fault)
{
    const QStringList& known = record_table_columns(table);
    places.clear();
    for (qsizetype i = 0; i < header.size(); ++i) {
        // A column this version does not know comes from a newer one.
        if (!known.contains(header.at(i)) || places.contains(header.at(i)))
            return file_fault(fault, FileProblem::UnknownColumn, path, 1, header.at(i));
        places.insert(header.at(i), int(i));
    }
    for (const QString& column : known) {
        if (!places.contains(column))
            return file_fault(fault, FileProblem::MissingColumn, path, 1, column);
    }
    return true;
}

// Accepts only the plain form in which QString::number writes a number. Reading the text and
// writing it again must give the same text, so "12" and "-3" pass while "007", "+5", " 5" and an
// empty text do not.
bool whole_number(const QString& text, qint64& out)
{
    bool ok = false;
    out = text.toLongLong(&ok);
    return ok && text == QString::number(out);
}

// The length must be ten and the day must exist: "2024-02-29" passes, "2024-02-30" does not, and
// neither does a date followed by a time.
bool stored_date(const QString& text)
{
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// Why a row was refused. The checking functions fill it before they return nothing, so it has a
// meaning only when they gave no value; the initial problem is just a starting value.
struct Problem {
    RowProblem problem = RowProblem::WrongFieldCount;
    QString detail;
};

// A client row of the export, its values as they are (the export keeps them
// so, and so does the import), checked as the add form checks a client.
std::optional<Client> checked_client(const Client& c, Problem& problem)
{
    // Trimming is for measuring only: " A " counts as one character and is refused, while a longer
    // name keeps its surrounding blanks in the result. The checks stop at the first problem, so a
    // row is refused for one reason even if several apply.
    if (c.imie.trimmed().size() < 2) {
        problem = {RowProblem::ShortFirstName, {}};
        return std::nullopt;
    }
    if (c.nazwisko.trimmed().size() < 2) {
        problem = {RowProblem::ShortLastName, {}};
        return std::nullopt;
    }
    // NO_BIRTH_DATE is let through before the date test, as the stored value for a client without
    // a birth date.
    if (c.data_urodzenia != NO_BIRTH_DATE && !stored_date(c.data_urodzenia)) {
        problem = {RowProblem::BadBirthDate, c.data_urodzenia};
        return std::nullopt;
    }
    if (c.plec != MAN && c.plec != WOMAN) {
        problem = {RowProblem::BadGender, QString::number(c.plec)};
        return std::nullopt;
    }
    return c;
}

// A visit as written: klient (source id), data, wynik (joined), zalecenia.
std::optional<QVariantList> checked_visit(qint64 klient, const QString& data, const QStringList& findings,
                                          const QString& zalecenia, const QHash<qint64, bool>& clients,
                                          Problem& problem)
{
    // The map has three answers: true for a client taken into the plan, false for one whose row
    // was refused, and no entry for an id not recorded. The last two become different problems, so
    // the user can tell a visit that lost its client from one that points nowhere. The clients
    // must therefore be read before the visits.
    const auto known = clients.constFind(klient);
    if (known == clients.cend()) {
        problem = {RowProblem::NoSuchClient, QString::number(klient)};
        return std::nullopt;
    }
    if (!*known) {
        problem = {RowProblem::ClientNotImported, QString::number(klient)};
        return std::nullopt;
    }
    if (!stored_date(data)) {
        problem = {RowProblem::BadVisitDate, data};
        return std::nullopt;
    }
    // The order klient, data, wynik, zalecenia is what import_plan relies on when it takes these
    // values by index. The client is still the source id here.
    return QVariantList{klient, data, join_visit_results(findings), zalecenia};
}

// The findings of a CSV field: one a line, none when the field is empty.
QStringList csv_findings(const QString& field)
{
    // Splitting an empty string would give a list with one empty finding, hence the separate case.
    // "a\nb" gives two findings.
    return field.isEmpty() ? QStringList() : field.split(QLatin1Char('\n'));
}

QString preparation_key(const QString& nazwa, const QVariant& opis)
{
    // The separator keeps the pair "ab", "c" apart from "a", "bc", which would be the same text if
    // simply joined. A missing opis and an empty one give the same key, so the two count as the
    // same preparation.
    return nazwa + QChar(0x1F) + opis.toString();
}

// A set of keys built once from the register's rows, so that each row of the file is looked up
// without going through the whole list. Rows taken into the plan are not added to it.
class PresentPreparations {
public:
    explicit PresentPreparations(const QList<QVariantList>& rows)
    {
        for (const QVariantList& row : rows)
            keys_.insert(preparation_key(row.value(0).toString(), row.value(1)));
    }
    // True when the register holds it; otherwise it is added to the plan.
    bool present(const QString& nazwa, const QVariant& opis) const
    {
        return keys_.contains(preparation_key(nazwa, opis));
    }

private:
    QSet<QString> keys_;
};

// Enters an accepted client in both places that need it: the list that import_plan writes and the
// map that visits are checked against. The likeness is only noted here, and import_plan decides
// whether such a client is written. For a JSON document line holds the row's number.
void take_client(ImportPlan& plan, const ClientLikeness& likeness, const Client& c, qint64 id, qint64 line)
{
    ImportClient client;
    client.client = c;
    client.source_id = id;
    client.line = line;
    client.likeness = likeness.find(c, &client.like_whom);
    plan.clients << client;
    plan.source_clients.insert(id, true);
}

// One CSV file of the export, header first; `row` gets each record.
bool read_csv_table(const QString& path, RecordTable table, qint64 limit, FileFault& fault,
                    const std::function<bool(const QStringList&, const ColumnPlaces&, qint64 line, qint64 bytes)>& row)
{
    // False has two meanings for the caller: the file had a problem and fault is set, or row
    // returned false and fault is left as it was. A row that is merely refused must therefore
    // return true, or the reading ends there.
    QFile file;
    QByteArray head;
    if (!open_import_file(file, path, limit, head, fault))
        return false;
    CsvReader reader(&file, guess_encoding(head), QLatin1Char(','));
    QStringList fields;
    ColumnPlaces places;
    // No first record means either a CSV fault or an empty file, and the reader's fault tells
    // which.
    if (!reader.next(fields)) {
        if (reader.fault() != CsvFault::None)
            return file_fault(fault, problem_of(reader.fault()), path, reader.fault_line());
        return file_fault(fault, FileProblem::NoRows, path);
    }
    if (!place_columns(fields, table, places, path, fault))
        return false;
    while (reader.next(fields)) {
        if (!row(fields, places, reader.line(), reader.bytes_read()))
            return false;
    }
    // next() ends the loop both at the end of the file and at a fault, so without this test a
    // damaged file would pass for a shorter one.
    if (reader.fault() != CsvFault::None)
        return file_fault(fault, problem_of(reader.fault()), path, reader.fault_line());
    return true;
}

// A row that is too short gives an empty string instead of reading past its end, so this may be
// called before the field count is checked. The column must be one of the table's: places.value()
// would answer 0, the first field, for an unknown name. The JSON reader takes its texts without
// the unguarding done here.
QString field(const QStringList& fields, const ColumnPlaces& places, const char* column)
{
    return without_formula_guard(fields.value(places.value(QString::fromLatin1(column))));
}

// Checks one visit row for both readings of wizyty.csv, the one that builds the plan and the one
// that writes it. Sharing it makes the two accept the same rows as long as the file and the
// clients are the same, and import_plan compares the counts. The visit's own id is checked but not
// passed on.
std::optional<QVariantList> csv_visit(const QStringList& fields, const ColumnPlaces& places,
                                      const QHash<qint64, bool>& clients, Problem& problem)
{
    if (fields.size() != places.size()) {
        problem = {RowProblem::WrongFieldCount, QString::number(fields.size())};
        return std::nullopt;
    }
    qint64 id = 0;
    qint64 klient = 0;
    if (!whole_number(field(fields, places, "id"), id) || id <= 0) {
        problem = {RowProblem::BadId, field(fields, places, "id")};
        return std::nullopt;
    }
    // A klient that is no whole number cannot match any client, so it is reported like an id
    // without a client, with the text as it stands in the file.
    if (!whole_number(field(fields, places, "klient"), klient)) {
        problem = {RowProblem::NoSuchClient, field(fields, places, "klient")};
        return std::nullopt;
    }
    return checked_visit(klient, field(fields, places, "data"), csv_findings(field(fields, places, "wynik")),
                         field(fields, places, "zalecenia"), clients, problem);
}

}  // namespace

// Reads clients, then preparations, then visits, as visits are checked against the clients found.
// One of the three files is enough, and those absent are skipped. A bad row is refused and noted
// in the plan while the reading goes on; a bad file ends it. When the caller cancels, the result
// is false with fault still as it was reset here.
bool read_export_folder(const QString& folder, const ClientLikeness& likeness,
                        const QList<QVariantList>& present_preparations, ImportPlan& plan, FileFault& fault,
                        const ReadProgress& progress)
{
    plan = ImportPlan();
    plan.source = ImportSource::ExportFolder;
    fault = FileFault();
    const QDir dir(folder);
    const QString klienci = dir.filePath(KLIENCI_CSV);
    const QString wizyty = dir.filePath(WIZYTY_CSV);
    const QString preparaty = dir.filePath(PREPARATY_CSV);
    if (!QFileInfo::exists(klienci) && !QFileInfo::exists(wizyty) && !QFileInfo::exists(preparaty))
        return file_fault(fault, FileProblem::Missing, klienci);
    // Progress is measured in bytes, since the number of rows is unknown before reading. A file
    // that does not exist adds 0.
    qint64 total = 0;
    for (const QString& path : {klienci, wizyty, preparaty})
        total += QFileInfo(path).size();
    qint64 before = 0;  // bytes of the files already read
    qint64 rows = 0;
    bool cancelled = false;
    // The row count runs on from the clients to the visits, while bytes starts anew with each file
    // and needs before added. With 1500 clients the first report comes at the 500th visit, with
    // the sizes of the client and preparation files already in before.
    const auto report = [&](qint64 bytes) {
        if (++rows % EXPORT_ROWS_PER_REPORT == 0 && progress && !progress(before + bytes, total)) {
            cancelled = true;
            return false;
        }
        return true;
    };

    if (QFileInfo::exists(klienci)) {
        const bool ok =
            read_csv_table(klienci, RecordTable::Klienci, MAX_CLIENT_FILE_BYTES, fault,
                           [&](const QStringList& f, const ColumnPlaces& places, qint64 line, qint64 bytes) {
                               Problem problem;
                               qint64 id = 0;
                               const QString id_text = field(f, places, "id");
                               if (f.size() != places.size()) {
                                   problem = {RowProblem::WrongFieldCount, QString::number(f.size())};
                               } else if (!whole_number(id_text, id) || id <= 0) {
                                   problem = {RowProblem::BadId, id_text};
                               } else if (plan.source_clients.contains(id)) {
                                   // Without the reset to 0 the insert below would turn the first
                                   // row's true into false, and the visits of a client who is
                                   // imported would be refused.
                                   problem = {RowProblem::RepeatedId, id_text};
                                   id = 0;  // the first row of this id stands as it was
                               } else {
                                   Client c;
                                   c.imie = field(f, places, "imie");
                                   c.nazwisko = field(f, places, "nazwisko");
                                   c.data_urodzenia = field(f, places, "data_urodzenia");
                                   c.adres = field(f, places, "adres");
                                   c.telefon = field(f, places, "telefon");
                                   c.email = field(f, places, "email");
                                   qint64 plec = 0;
                                   c.plec = whole_number(field(f, places, "plec"), plec) ? int(plec) : 0;
                                   if (const std::optional<Client> checked = checked_client(c, problem)) {
                                       take_client(plan, likeness, *checked, id, line);
                                       return report(bytes);
                                   }
                               }
                               // A client refused by checked_client keeps an entry marked false.
                               // Its visits are then refused as ClientNotImported rather than
                               // NoSuchClient, and a later row with the same id counts as
                               // repeated.
                               if (id > 0)
                                   plan.source_clients.insert(id, false);
                               plan.refuse({KLIENCI_CSV, line, problem.problem, problem.detail});
                               return report(bytes);
                           });
        // Covers a faulty file and a cancelled reading alike; in both cases the remaining files
        // are not opened.
        if (!ok)
            return false;
        before += QFileInfo(klienci).size();
    }

    if (QFileInfo::exists(preparaty)) {
        const PresentPreparations present(present_preparations);
        // This callback does not call report, so progress stands still during the preparations.
        // Their size is added to before afterwards, and the next report takes it in.
        const bool ok = read_csv_table(preparaty, RecordTable::Preparaty, MAX_CLIENT_FILE_BYTES, fault,
                                       [&](const QStringList& f, const ColumnPlaces& places, qint64 line, qint64) {
                                           const QString nazwa = field(f, places, "nazwa");
                                           const QString opis_text = field(f, places, "opis");
                                           if (f.size() != places.size() || nazwa.trimmed().isEmpty()) {
                                               plan.refuse({PREPARATY_CSV,
                                                            line,
                                                            f.size() != places.size() ? RowProblem::WrongFieldCount
                                                                                      : RowProblem::NoPreparationName,
                                                            {}});
                                               return true;
                                           }
                                           // The CSV tells no empty description from none: none.
                                           const QVariant opis = opis_text.isEmpty() ? QVariant() : opis_text;
                                           if (present.present(nazwa, opis))
                                               ++plan.preparations_present;
                                           else
                                               plan.preparations << QVariantList{nazwa, opis};
                                           return true;
                                       });
        if (!ok)
            return false;
        before += QFileInfo(preparaty).size();
    }

    if (QFileInfo::exists(wizyty)) {
        const bool ok = read_csv_table(
            wizyty, RecordTable::Wizyty, 0, fault,
            [&](const QStringList& f, const ColumnPlaces& places, qint64 line, qint64 bytes) {
                Problem problem;
                // Visits are only counted per client, not kept, so memory does not grow with their
                // number. Their rows are read again from visits_file when the plan is written.
                if (const std::optional<QVariantList> visit = csv_visit(f, places, plan.source_clients, problem))
                    ++plan.visits_per_client[visit->at(0).toLongLong()];
                else
                    plan.refuse({WIZYTY_CSV, line, problem.problem, problem.detail});
                return report(bytes);
            });
        if (!ok)
            return false;
        plan.visits_file = wizyty;
    }
    if (cancelled)
        return false;
    // Files with nothing but headers end up here. Refused rows and preparations already present
    // count as content, so a folder in which every row was refused still gives a plan that shows
    // the reasons.
    if (plan.clients.isEmpty() && plan.visits_per_client.isEmpty() && plan.preparations.isEmpty()
        && plan.preparations_present == 0 && plan.refused_count == 0)
        return file_fault(fault, FileProblem::NoRows, klienci);
    return true;
}

// The second reading of the visits, used by import_plan. The clients must be the plan's
// source_clients, or other rows would pass than in the first reading. Rows that fail the check are
// skipped without a word, having been refused in the plan already. False comes from a faulty file,
// which sets fault, or from take asking to stop, which does not.
bool stream_export_visits(const QString& path, const QHash<qint64, bool>& clients,
                          const std::function<bool(const QVariantList& visit, qint64 bytes)>& take, FileFault& fault)
{
    bool stopped = false;
    const bool ok = read_csv_table(path, RecordTable::Wizyty, 0, fault,
                                   [&](const QStringList& f, const ColumnPlaces& places, qint64, qint64 bytes) {
                                       Problem problem;
                                       const std::optional<QVariantList> visit = csv_visit(f, places, clients, problem);
                                       if (visit && !take(*visit, bytes)) {
                                           stopped = true;
                                           return false;
                                       }
                                       return true;
                                   });
    return ok && !stopped;
}

namespace {

// The JSON document's rows of one table, checked against its columns.
bool json_rows(const ConfigMap& document, RecordTable table, const QString& path, FileFault& fault,
               const std::function<void(const ConfigMap& row, qint64 number)>& each)
{
    // A table absent from the document is accepted and simply has no rows. Rows are numbered from
    // 1, and that number stands where the CSV reader gives a line.
    const std::string name = record_table_name(table).toStdString();
    const auto it = document.find(name);
    if (it == document.end())
        return true;
    if (!it->is_array())
        return file_fault(fault, FileProblem::NotExport, path, 0, record_table_name(table));
    const QStringList& columns = record_table_columns(table);
    qint64 number = 0;
    for (const ConfigMap& row : *it) {
        ++number;
        if (!row.is_object())
            return file_fault(fault, FileProblem::NotExport, path, number, record_table_name(table));
        // Both directions are checked before the row is handed on: no unknown member, no missing
        // column. The callbacks rely on this, as they read row["..."] on a const object, where the
        // key must exist. Rows before a faulty one have already been handed over, so after false
        // the plan is only partly filled.
        for (auto member = row.begin(); member != row.end(); ++member) {
            if (!columns.contains(QString::fromStdString(member.key())))
                return file_fault(fault, FileProblem::UnknownColumn, path, number,
                                  QString::fromStdString(member.key()));
        }
        for (const QString& column : columns) {
            if (!row.contains(column.toStdString()))
                return file_fault(fault, FileProblem::MissingColumn, path, number, column);
        }
        each(row, number);
    }
    return true;
}

// The type is tested first because get_ref throws when the value is not a string. Null, numbers
// and the like become a null QString, which then fails the same checks as an empty text where a
// text is required.
QString member_text(const ConfigMap& value)
{
    if (!value.is_string())
        return QString();
    const std::string& s = value.get_ref<const std::string&>();
    return text_from_utf8(s.data(), qsizetype(s.size()));
}

// Only a JSON integer counts: 5 passes, while 5.0 and "5" do not. On false, out keeps its value,
// so callers set it beforehand.
bool json_number(const ConfigMap& value, qint64& out)
{
    if (!value.is_number_integer())
        return false;
    out = value.get<qint64>();
    return true;
}

}  // namespace

// Applies the rules of read_export_folder to a single document held in memory as a whole. The
// tables are handled as clients, preparations, visits, whatever their order in the document.
// Accepted visits are kept in the plan itself, so import_plan does not read the file again, and
// there is no progress to report or cancel.
bool read_export_json(const QString& path, const ClientLikeness& likeness,
                      const QList<QVariantList>& present_preparations, ImportPlan& plan, FileFault& fault)
{
    plan = ImportPlan();
    plan.source = ImportSource::ExportJson;
    fault = FileFault();
    QFile file;
    QByteArray head;
    if (!open_import_file(file, path, MAX_JSON_IMPORT_BYTES, head, fault))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before an error, so the error is asked for separately; a
    // cut-off text would otherwise be reported as bad JSON.
    if (file.error() != QFileDevice::NoError)
        return file_fault(fault, FileProblem::Unreadable, path, 0, file.errorString());
    ConfigMap document;
    QString reason;
    JsonErrorPlace place;
    if (!parse_json(bytes, document, &reason, &place))
        return file_fault(fault, FileProblem::NotJson, path, place.line, reason);
    if (!document.is_object())
        return file_fault(fault, FileProblem::NotExport, path);
    // A top-level name other than the three tables ends the reading, so data this code cannot
    // import is not dropped silently.
    for (auto member = document.begin(); member != document.end(); ++member) {
        const QString name = QString::fromStdString(member.key());
        if (name != record_table_name(RecordTable::Klienci) && name != record_table_name(RecordTable::Wizyty)
            && name != record_table_name(RecordTable::Preparaty))
            return file_fault(fault, FileProblem::UnknownColumn, path, 0, name);
    }
    const QString file_name = QFileInfo(path).fileName();
    // All refusals concern one file, so its name is joined with the table's, as in "data.json:
    // wizyty", to make the row number meaningful.
    const auto where = [&](RecordTable table) { return file_name + QLatin1String(": ") + record_table_name(table); };

    const bool clients_ok =
        json_rows(document, RecordTable::Klienci, path, fault, [&](const ConfigMap& row, qint64 number) {
            Problem problem;
            qint64 id = 0;
            qint64 plec = 0;
            if (!json_number(row["id"], id) || id <= 0) {
                // dump() shows the value as JSON, so an id given as text appears with its quotes,
                // "7", and can be told from the number 7.
                problem = {RowProblem::BadId, QString::fromStdString(row["id"].dump())};
                id = 0;
            } else if (plan.source_clients.contains(id)) {
                problem = {RowProblem::RepeatedId, QString::number(id)};
                id = 0;
            } else {
                Client c;
                c.imie = member_text(row["imie"]);
                c.nazwisko = member_text(row["nazwisko"]);
                c.data_urodzenia = member_text(row["data_urodzenia"]);
                c.adres = member_text(row["adres"]);
                c.telefon = member_text(row["telefon"]);
                c.email = member_text(row["email"]);
                c.plec = json_number(row["plec"], plec) ? int(plec) : 0;
                if (const std::optional<Client> ok = checked_client(c, problem)) {
                    take_client(plan, likeness, *ok, id, number);
                    return;
                }
            }
            // As in the CSV reader, a refused client with a usable id is marked false for its
            // visits. Both branches above set id to 0 to stay out of this, the repeated one so
            // that the first row's entry stands.
            if (id > 0)
                plan.source_clients.insert(id, false);
            plan.refuse({where(RecordTable::Klienci), number, problem.problem, problem.detail});
        });
    if (!clients_ok)
        return false;

    const PresentPreparations present(present_preparations);
    const bool preparations_ok =
        json_rows(document, RecordTable::Preparaty, path, fault, [&](const ConfigMap& row, qint64 number) {
            const QString nazwa = member_text(row["nazwa"]);
            if (nazwa.trimmed().isEmpty()) {
                plan.refuse({where(RecordTable::Preparaty), number, RowProblem::NoPreparationName, {}});
                return;
            }
            // Unlike CSV, JSON can tell null from an empty text, so an empty description stays an
            // empty string in the plan. For the comparison with the register both give the same
            // key.
            const QVariant opis = row["opis"].is_null() ? QVariant() : QVariant(member_text(row["opis"]));
            if (present.present(nazwa, opis))
                ++plan.preparations_present;
            else
                plan.preparations << QVariantList{nazwa, opis};
        });
    if (!preparations_ok)
        return false;

    const bool visits_ok =
        json_rows(document, RecordTable::Wizyty, path, fault, [&](const ConfigMap& row, qint64 number) {
            Problem problem;
            qint64 klient = 0;
            QStringList findings;
            // A wynik that is not an array, such as null, leaves the findings empty.
            if (row["wynik"].is_array()) {
                for (const ConfigMap& f : row["wynik"])
                    findings << member_text(f);
            }
            std::optional<QVariantList> visit;
            // The client's id must be an integer before it is looked up; otherwise the visit is
            // refused with the raw value as its detail. visit stays empty in that case, and the
            // test below handles both kinds of refusal.
            if (!json_number(row["klient"], klient))
                problem = {RowProblem::NoSuchClient, QString::fromStdString(row["klient"].dump())};
            else
                visit = checked_visit(klient, member_text(row["data"]), findings, member_text(row["zalecenia"]),
                                      plan.source_clients, problem);
            if (!visit) {
                plan.refuse({where(RecordTable::Wizyty), number, problem.problem, problem.detail});
                return;
            }
            ++plan.visits_per_client[klient];
            plan.json_visits << *visit;
        });
    if (!visits_ok)
        return false;
    // An object without tables, or with empty ones only, is reported as having no rows. One
    // refused row is enough to return the plan instead, so that its reason can be shown.
    if (plan.clients.isEmpty() && plan.json_visits.isEmpty() && plan.preparations.isEmpty()
        && plan.preparations_present == 0 && plan.refused_count == 0)
        return file_fault(fault, FileProblem::NoRows, path);
    return true;
}

}  // namespace orvenna
