#pragma once
// Writing many records in one transaction: everything a file brings in is
// written, or nothing is. Rows go in multi-row INSERT statements of a few
// hundred rows each, so a million visits take a few thousand statements on
// either store. The columns come from the schema (db/schema.h).
//
// Ids are given by the store: a client's rows get theirs before they are
// written (StoreEngine::new_ids), so the visits written after them can name
// them. Nothing is visible to anyone else until commit(); an import that is
// destroyed uncommitted, cancelled or failed (a statement reported by the
// database object) leaves the store exactly as it was.

#include <QList>
#include <QVariantList>

#include "db/table_stream.h"

namespace orvenna {

class baza;

class RecordImport {
public:
    explicit RecordImport(baza& db);
    ~RecordImport();
    RecordImport(const RecordImport&) = delete;
    RecordImport& operator=(const RecordImport&) = delete;

    // Writes rows whose values follow record_table_columns(table) without the
    // id. With `ids` (clients, whose visits follow) each row gets a new id
    // from the store, handed back in the rows' order; otherwise the store
    // gives them as it writes. False when a statement failed: the transaction
    // is rolled back and reported, and the import is over.
    bool add(RecordTable table, const QList<QVariantList>& rows, QList<qint64>* ids = nullptr);
    // Makes every row written visible at once; false when the commit failed.
    bool commit();
    // Undoes everything written so far.
    void rollback();

private:
    bool write(RecordTable table, const QVariantList& values, int rows, bool with_ids);

    baza& db_;
    bool open_ = true;
};

}  // namespace orvenna
