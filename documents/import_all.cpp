/*
 * Turns an import plan into table rows and hands them to a RecordImport in batches, with one
 * commit at the very end. Small helpers lay out the values of a client, visit or preparation in
 * column order. The client pass fills a map from source id to new id, and the visit pass looks up
 * each visit's client there, so clients must be added before visits. Visits come either from a
 * second reading of the CSV file or from the plan's own list, and both go through the same lambda.
 * Their number must match the plan's before the commit is reached.
 */
#include "documents/import_all.h"

#include <QFileInfo>

#include "db/baza.h"
#include "db/import_rows.h"
#include "documents/import_read.h"

namespace orvenna {

namespace {

// Rows handed to the store at a time, and between two progress reports.
constexpr int BATCH_ROWS = 5000;

QVariantList client_values(const Client& c)
{
    // In the order of the table's columns after the id (db/schema.h).
    QVariantList values;
    // The id column matches no branch and so adds nothing. Any other column without a branch would
    // be passed over the same way and leave the list one value short, so a new column needs its
    // branch here.
    for (const QString& column : record_table_columns(RecordTable::Klienci)) {
        if (column == QLatin1String("imie"))
            values << c.imie;
        else if (column == QLatin1String("nazwisko"))
            values << c.nazwisko;
        else if (column == QLatin1String("data_urodzenia"))
            values << c.data_urodzenia;
        else if (column == QLatin1String("adres"))
            values << c.adres;
        else if (column == QLatin1String("telefon"))
            values << c.telefon;
        else if (column == QLatin1String("email"))
            values << c.email;
        else if (column == QLatin1String("plec"))
            values << c.plec;
    }
    return values;
}

// A visit of the plan (klient as its source id, data, wynik, zalecenia) in
// the order of the table's columns after the id, its client's new id in place.
QVariantList visit_values(const QVariantList& visit, qint64 client_id)
{
    const QHash<QString, QVariant> by_column = {{QStringLiteral("klient"), client_id},
                                                {QStringLiteral("data"), visit.at(1)},
                                                {QStringLiteral("wynik"), visit.at(2)},
                                                {QStringLiteral("zalecenia"), visit.at(3)}};
    QVariantList values;
    // mid(1) drops the leading id. A column missing from by_column gives an empty QVariant, so the
    // values after it keep their places.
    for (const QString& column : record_table_columns(RecordTable::Wizyty).mid(1))
        values << by_column.value(column);
    return values;
}

QVariantList preparation_values(const QVariantList& preparation)
{
    const QHash<QString, QVariant> by_column = {{QStringLiteral("nazwa"), preparation.value(0)},
                                                {QStringLiteral("opis"), preparation.value(1)}};
    QVariantList values;
    for (const QString& column : record_table_columns(RecordTable::Preparaty).mid(1))
        values << by_column.value(column);
    return values;
}

}  // namespace

ImportOutcome import_plan(baza& db, const ImportPlan& plan, bool with_likely_known, const ImportProgress& progress,
                          FileFault* fault, ImportCounts* counts)
{
    ImportCounts written;
    // These point into plan.clients, so the plan must stay unchanged until the client pass is
    // over.
    QList<const ImportClient*> clients;
    for (const ImportClient& c : plan.clients) {
        if (with_likely_known || !c.likeness)
            clients << &c;
    }
    const qint64 visits = plan.visits_written(with_likely_known);
    const qint64 total = clients.size() + visits + plan.preparations.size();
    qint64 done = 0;
    // Adds n to the rows done and reports them; false means cancel. The call with 0 lets the
    // caller stop before the import is begun.
    const auto step = [&](qint64 n) { return !progress || progress(done += n, total); };
    if (!step(0))
        return ImportOutcome::Cancelled;

    RecordImport import(db);
    QHash<qint64, qint64> new_id;  // source id -> id in the store
    for (qsizetype first = 0; first < clients.size(); first += BATCH_ROWS) {
        const qsizetype n = qMin<qsizetype>(BATCH_ROWS, clients.size() - first);
        QList<QVariantList> rows;
        rows.reserve(n);
        for (qsizetype i = first; i < first + n; ++i)
            rows << client_values(clients.at(i)->client);
        QList<qint64> ids;
        if (!import.add(RecordTable::Klienci, rows, &ids))
            return ImportOutcome::DatabaseFailed;
        // Needs one id per row, in the order of the rows. With 12000 clients the third batch has
        // first = 10000 and n = 2000, so ids.at(0) belongs to clients.at(10000).
        for (qsizetype i = 0; i < n; ++i)
            new_id.insert(clients.at(first + i)->source_id, ids.at(i));
        written.clients += n;
        if (!step(n))
            return ImportOutcome::Cancelled;
    }

    QList<QVariantList> rows;
    for (const QVariantList& preparation : plan.preparations)
        rows << preparation_values(preparation);
    if (!import.add(RecordTable::Preparaty, rows))
        return ImportOutcome::DatabaseFailed;
    written.preparations = rows.size();
    if (!step(rows.size()))
        return ImportOutcome::Cancelled;

    // Visits of clients not written (left out as known) are left out too.
    rows.clear();
    bool failed = false;
    bool cancelled = false;
    // Handles one visit from either source. True means go on, also when the visit is skipped
    // because its client got no new id; false means stop, and failed or cancelled says why.
    const auto take = [&](const QVariantList& visit) {
        const auto id = new_id.constFind(visit.at(0).toLongLong());
        if (id == new_id.cend())
            return true;
        rows << visit_values(visit, *id);
        if (rows.size() < BATCH_ROWS)
            return true;
        if (!import.add(RecordTable::Wizyty, rows)) {
            failed = true;
            return false;
        }
        written.visits += rows.size();
        if (!step(rows.size())) {
            cancelled = true;
            return false;
        }
        rows.clear();
        return true;
    };
    if (plan.source == ImportSource::ExportFolder && !plan.visits_file.isEmpty()) {
        FileFault read_fault;
        const bool ok = stream_export_visits(
            plan.visits_file, plan.source_clients, [&](const QVariantList& visit, qint64) { return take(visit); },
            read_fault);
        // The result is also false when take stopped the reading, so the file is blamed only if
        // neither flag is set.
        if (!ok && !failed && !cancelled) {
            if (fault)
                *fault = read_fault;
            return ImportOutcome::FileFailed;
        }
    } else {
        for (const QVariantList& visit : plan.json_visits) {
            if (!take(visit))
                break;
        }
    }
    if (failed)
        return ImportOutcome::DatabaseFailed;
    if (cancelled)
        return ImportOutcome::Cancelled;
    // The remainder that did not fill a batch, always fewer than BATCH_ROWS.
    if (!import.add(RecordTable::Wizyty, rows))
        return ImportOutcome::DatabaseFailed;
    written.visits += rows.size();
    // The file may have changed since it was checked: what is written is
    // exactly what was shown, or nothing.
    if (written.visits != visits) {
        if (fault)
            *fault = {FileProblem::Unreadable, plan.visits_file, 0,
                      QStringLiteral("the file changed while it was read")};
        return ImportOutcome::FileFailed;
    }
    if (!step(rows.size()))
        return ImportOutcome::Cancelled;
    if (!import.commit())
        return ImportOutcome::DatabaseFailed;
    // Filled only after the commit, so a caller's counts stay untouched on every other outcome.
    if (counts)
        *counts = written;
    return ImportOutcome::Written;
}

}  // namespace orvenna
