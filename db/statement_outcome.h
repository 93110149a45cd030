#pragma once
// What one statement gave, whichever store ran it: its rows, or the store's
// own account of why it failed.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace orvenna {

struct StatementOutcome {
    bool ok = true;
    bool returns_rows = false;
    std::shared_ptr<const QStringList> columns;
    QList<QVariantList> rows;
    qint64 lastrowid = 0;
    int rowcount = -1;

    // When ok is false:
    int sqlite_code = 0;  // SQLite's extended result code
    QString sqlstate;  // PostgreSQL's SQLSTATE
    bool connection_lost = false;
    QString message;  // the store's own words, without values
};

}  // namespace orvenna
