#pragma once
// Another connection to the suite's database, as a second program on the
// same data/ folder (or another room on the same server) would have: a
// second database object, or, on the SQLite file, a plain connection through
// SQLite's own interface that knows nothing of this program.

#include <QString>
#include <QVariantList>

#include <memory>

#include "common/db_fixtures.h"
#include "db/baza.h"

struct sqlite3;

namespace orvenna::test {

class OtherConnection {
public:
    enum class Kind {
        SecondBaza,  // a second database object with the same options
        PlainSqlite,  // sqlite3_open on data/orvenna.db
    };
    // The writers a suite's data rows name (add_writer_rows): "second baza", "sqlite3".
    static Kind kind_of(const QString& name);

    OtherConnection(Kind kind, const baza::Options& options);
    ~OtherConnection();
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    // Runs one change with positional ? values and commits it; false when it failed.
    bool write(const QString& sql, const QVariantList& params = {});

private:
    std::unique_ptr<baza> db_;
    sqlite3* file_ = nullptr;
};

// Adds the column "writer" and one row per kind of other connection to a
// _data() function.
void add_writer_rows();

}  // namespace orvenna::test

// The data row's writer into `var`; skips the row of the plain SQLite
// connection when the suite's records are on the server.
#define ORVENNA_FETCH_WRITER(var)                                                                                      \
    QFETCH(QString, var);                                                                                              \
    if ((var) == QLatin1String("sqlite3") && orvenna::test::suite_store() == QLatin1String("postgres"))                \
        QSKIP("a plain SQLite connection writes to the SQLite file alone");
