#pragma once
// Another connection to the suite's database, as a second program on the
// same data/ folder (or another room on the same server) would have: a
// second database object, or, on the SQLite file, a plain connection through
// SQLite's own interface that knows nothing of this program.

#include <QString>
#include <QVariantList>

#include <memory>

#include "db/baza.h"

struct sqlite3;

namespace orvenna::test {

class OtherConnection {
public:
    enum class Kind {
        SecondBaza,  // a second database object with the same options
        PlainSqlite,  // sqlite3_open on data/orvenna.db
    };
    // The writers a suite's data rows name: "second baza", "sqlite3".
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

}  // namespace orvenna::test
