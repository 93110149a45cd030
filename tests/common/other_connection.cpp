/*
 * Opens a second connection in one of two ways and sends single committed changes through it. The
 * text of a writer row goes through kind_of() to the constructor, which fills either db_ or file_,
 * and write() follows whichever is set.
 */
#include "common/other_connection.h"

#include <QtTest>

#include <sqlite3.h>

namespace orvenna::test {

void add_writer_rows()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("a second program") << "second baza";
    QTest::newRow("a plain SQLite connection") << "sqlite3";
}

OtherConnection::Kind OtherConnection::kind_of(const QString& name)
{
    // Any name but "sqlite3" gives SecondBaza, a misspelt one too.
    return name == QLatin1String("sqlite3") ? Kind::PlainSqlite : Kind::SecondBaza;
}

OtherConnection::OtherConnection(Kind kind, const baza::Options& options)
{
    if (kind == Kind::SecondBaza) {
        db_ = std::make_unique<baza>(ProgressCallback{}, options);
        return;
    }
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
    if (sqlite3_open_v2(options.path.toUtf8().constData(), &file_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s: %s", qPrintable(options.path), sqlite3_errmsg(file_));
    sqlite3_busy_timeout(file_, 5000);
}

OtherConnection::~OtherConnection()
{
    db_.reset();
    sqlite3_close(file_);
}

bool OtherConnection::write(const QString& sql, const QVariantList& params)
{
    if (db_)
        return db_->query(sql, params).ok && db_->conn.commit();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(file_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return false;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        if (v.metaType().id() == QMetaType::QString) {
            const QByteArray text = v.toString().toUtf8();
            // SQLite counts parameters from 1. SQLITE_TRANSIENT makes it copy the bytes, as text
            // is gone before the step below.
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(statement, i + 1, v.toLongLong());
        }
    }
    // A change outside a transaction commits by itself in this step; a statement that returns a
    // row gives SQLITE_ROW and so counts as failed.
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return done;
}

}  // namespace orvenna::test
