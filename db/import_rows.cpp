#include "db/import_rows.h"

#include <QHash>

#include "db/baza.h"

namespace orvenna {

namespace {

// Values bound by one statement at most: well below what either store takes
// (SQLite 32,766, PostgreSQL 65,535), and few enough statements for a
// million rows.
constexpr int VALUES_PER_STATEMENT = 2000;

// "INSERT INTO t (c1, c2) VALUES (?, ?), (?, ?)" for `rows` rows, kept per
// table and row count: a batch of the same size is the same statement,
// which the store keeps prepared.
QString insert_statement(RecordTable table, int rows, bool with_ids)
{
    static QHash<QString, QString> made;
    const QString key = QStringLiteral("%1/%2/%3").arg(int(table)).arg(rows).arg(with_ids);
    if (const auto it = made.constFind(key); it != made.cend())
        return *it;
    QStringList columns = record_table_columns(table);
    if (!with_ids)
        columns.removeFirst();
    const QString marks =
        QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(record_table_name(table), columns.join(QStringLiteral(", ")))
        + QStringList(rows, marks).join(QLatin1Char(','));
    made.insert(key, sql);
    return sql;
}

}  // namespace

RecordImport::RecordImport(baza& db) : db_(db)
{
}

RecordImport::~RecordImport()
{
    rollback();
}

bool RecordImport::write(RecordTable table, const QVariantList& values, int rows, bool with_ids)
{
    if (rows == 0)
        return true;
    if (!db_.query(insert_statement(table, rows, with_ids), values).ok) {
        open_ = false;  // rolled back and reported by the database object
        return false;
    }
    return true;
}

bool RecordImport::add(RecordTable table, const QList<QVariantList>& rows, QList<qint64>* ids)
{
    if (!open_)
        return false;
    const int columns = int(record_table_columns(table).size()) - (ids ? 0 : 1);
    const int per_statement = qMax(1, VALUES_PER_STATEMENT / columns);
    QList<qint64> given;
    if (ids) {
        if (!db_.new_ids(record_table_name(table), int(rows.size()), given)) {
            db_.conn.rollback();
            open_ = false;
            return false;
        }
        *ids = given;
    }
    QVariantList values;
    values.reserve(per_statement * columns);
    int in_batch = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (ids)
            values << given.at(i);
        values << rows.at(i);
        if (++in_batch == per_statement) {
            if (!write(table, values, in_batch, ids != nullptr))
                return false;
            values.clear();
            in_batch = 0;
        }
    }
    return write(table, values, in_batch, ids != nullptr);
}

bool RecordImport::commit()
{
    if (!open_)
        return false;
    open_ = false;
    return db_.conn.commit();
}

void RecordImport::rollback()
{
    if (open_)
        db_.conn.rollback();
    open_ = false;
}

}  // namespace orvenna
