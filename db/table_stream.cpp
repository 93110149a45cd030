#include "db/table_stream.h"

#include "db/schema.h"

namespace orvenna {

namespace {

// RecordTable names the record tables in the order records are moved
// (db/schema.h): clients, visits, preparations.
const schema::Table& described(RecordTable table)
{
    return *schema::record_tables().at(int(table));
}

}  // namespace

QString record_table_name(RecordTable table)
{
    return described(table).qname();
}

const QStringList& record_table_columns(RecordTable table)
{
    static const QList<QStringList> columns = [] {
        QList<QStringList> out;
        for (const schema::Table* t : schema::record_tables())
            out << t->column_names();
        return out;
    }();
    return columns.at(int(table));
}

std::optional<qint64> count_record_rows(baza& db, RecordTable table)
{
    // The table name comes from the fixed list above, never from input.
    Cursor& c = db.query(QStringLiteral("SELECT count(*) FROM %1").arg(record_table_name(table)));
    if (!c.ok)
        return std::nullopt;
    const std::optional<Row> row = c.fetchone();
    return row ? (*row)[0].toLongLong() : 0;
}

TableStream::TableStream(baza& db, RecordTable table, int batch_rows)
    : db_(db)
    , sql_(QStringLiteral("SELECT %1 FROM %2 WHERE id > ? ORDER BY id LIMIT ?")
               .arg(record_table_columns(table).join(QStringLiteral(", ")), record_table_name(table)))
    , batch_rows_(qMax(1, batch_rows))
{
}

bool TableStream::read_batch()
{
    batch_.clear();
    next_ = 0;
    Cursor& c = db_.query(sql_, {last_id_, batch_rows_});
    if (!c.ok) {
        failed_ = true;
        return false;
    }
    batch_ = c.fetchall();
    // A short batch is the last one: no statement is spent on finding nothing.
    if (batch_.size() < batch_rows_)
        finished_ = true;
    if (!batch_.isEmpty())
        last_id_ = batch_.constLast()[0].toLongLong();
    return !batch_.isEmpty();
}

std::optional<Row> TableStream::next()
{
    if (next_ >= batch_.size()) {
        if (finished_ || failed_ || !read_batch())
            return std::nullopt;
    }
    return batch_.at(next_++);
}

}  // namespace orvenna
