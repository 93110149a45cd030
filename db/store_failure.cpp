#include "db/store_failure.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace orvenna {

DbFailureKind classify_sqlite_error(int code, const QString& message)
{
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return DbFailureKind::Full;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbFailureKind::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DbFailureKind::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DbFailureKind::Corrupt;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // The disk full in the middle of a write is told as an I/O error by
        // some file systems.
        return code == SQLITE_IOERR_WRITE && message.contains(QLatin1String("disk is full")) ? DbFailureKind::Full
                                                                                             : DbFailureKind::Io;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
        return DbFailureKind::Constraint;
    case SQLITE_SCHEMA:
        return DbFailureKind::Schema;
    case SQLITE_ERROR:
        // A plain error is a schema that does not match when SQLite says what
        // it could not find.
        if (message.startsWith(QLatin1String("no such column")) || message.startsWith(QLatin1String("no such table"))
            || message.contains(QLatin1String("has no column named")))
            return DbFailureKind::Schema;
        return DbFailureKind::Other;
    default:
        return DbFailureKind::Other;
    }
}

DbFailureKind classify_pg_error(const QString& sqlstate, bool lost)
{
    if (lost || sqlstate.startsWith(QLatin1String("08")) || sqlstate == QLatin1String("57P01")
        || sqlstate == QLatin1String("57P02") || sqlstate == QLatin1String("57P03"))
        return DbFailureKind::ConnectionLost;
    if (sqlstate == QLatin1String("53100"))  // disk_full
        return DbFailureKind::Full;
    if (sqlstate.startsWith(QLatin1String("53")))  // out of memory, too many connections
        return DbFailureKind::Busy;
    if (sqlstate == QLatin1String("55P03") || sqlstate == QLatin1String("40P01") || sqlstate == QLatin1String("40001")
        || sqlstate == QLatin1String("57014"))
        return DbFailureKind::Busy;  // lock not available, deadlock, serialization, time-out
    if (sqlstate == QLatin1String("25006") || sqlstate == QLatin1String("42501"))
        return DbFailureKind::ReadOnly;  // read-only transaction, no privilege
    if (sqlstate.startsWith(QLatin1String("XX")))
        return sqlstate == QLatin1String("XX001") || sqlstate == QLatin1String("XX002") ? DbFailureKind::Corrupt
                                                                                        : DbFailureKind::Other;
    if (sqlstate == QLatin1String("58030"))
        return DbFailureKind::Io;
    if (sqlstate.startsWith(QLatin1String("23")))
        return DbFailureKind::Constraint;
    if (sqlstate == QLatin1String("42703") || sqlstate == QLatin1String("42P01"))
        return DbFailureKind::Schema;  // undefined column, undefined table
    return DbFailureKind::Other;
}

QString statement_table(const QString& sql)
{
    static const QRegularExpression named(
        QStringLiteral("\\b(?:FROM|INTO|UPDATE|JOIN)\\s+(?:(?:main|temp)\\.)?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = named.match(sql);
    if (!m.hasMatch())
        return QString();
    // A folded table stands for the table whose values it folds.
    QString table = m.captured(1);
    if (table.endsWith(QLatin1String("_fold")))
        table.chop(5);
    return table;
}

QString without_values(const QString& message)
{
    QString first = message.section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression quoted_value(QStringLiteral(":\\s*\".*\"\\s*$"));
    first.remove(quoted_value);
    return first;
}

}  // namespace orvenna
