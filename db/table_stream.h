#pragma once
// Reading a whole record table in id order, a batch of rows at a time, so
// that what is held in memory does not grow with the table. Each batch is one
// statement (`id > last seen ORDER BY id LIMIT n`) on the shared cursor, on
// either store, and no lock is held between batches: another room's writes go
// on while a large table is read.

#include <QString>
#include <QStringList>

#include <optional>

#include "db/baza.h"

namespace orvenna {

// The three tables of the practice's own records, in the order they are
// written out (db/schema.h, record_tables()).
enum class RecordTable { Klienci, Wizyty, Preparaty };

// The table's name and its columns, in the order they are read.
QString record_table_name(RecordTable table);
const QStringList& record_table_columns(RecordTable table);

// The number of rows of the table; empty when the count failed (reported).
std::optional<qint64> count_record_rows(baza& db, RecordTable table);

class TableStream {
public:
    static constexpr int BATCH_ROWS = 2000;

    TableStream(baza& db, RecordTable table, int batch_rows = BATCH_ROWS);

    // The next row, its columns as record_table_columns names them; empty at
    // the end of the table or when a statement failed (see failed()).
    std::optional<Row> next();
    // True when a statement failed; the database object has reported it.
    bool failed() const { return failed_; }

private:
    bool read_batch();

    baza& db_;
    QString sql_;
    int batch_rows_;
    QList<Row> batch_;
    qsizetype next_ = 0;
    qint64 last_id_ = 0;
    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace orvenna
