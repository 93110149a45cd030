#pragma once
// What the screen suites share: a working directory of the test's own with a
// database of a small catalogue, the database's reports collected, message
// boxes answered from the test, and the configuration a screen starts from.

#include <QStringList>

#include <memory>

#include "common/testutil.h"
#include "db/baza.h"
#include "core/config.h"

namespace orvenna::test {

// Polish, in the primary colours.
inline ConfigMap polish_primary_config()
{
    return ConfigMap::parse(R"({"jezyk": {"value": "polski"}, "kolor": "primary",
        "primary": {"first": "#df00ff63", "second": "#ff66ef"}})");
}

// A suite's base beside QObject: open_database() in init(), close_database()
// in cleanup().
class ScreenFixture {
protected:
    // The database's catalogue is small_catalogue(polish_tree). Its options
    // are made in the new working directory: on PostgreSQL they name that
    // directory's own database.
    void open_database(const QByteArray& polish_tree = QByteArrayLiteral("[\"A\"]"))
    {
        dir = std::make_unique<WorkDir>(false);
        db = std::make_unique<baza>(ProgressCallback{}, small_catalogue(polish_tree));
        db_errors.clear();
        db->set_error_handler([this](const DbFailure& failure) { db_errors << failure.raw; });
        boxes = std::make_unique<BoxAnswers>();
    }

    void close_database()
    {
        boxes.reset();
        db.reset();
        dir.reset();
    }

    std::unique_ptr<WorkDir> dir;
    std::unique_ptr<baza> db;
    std::unique_ptr<BoxAnswers> boxes;
    QStringList db_errors;  // what the database's error handler reported
};

}  // namespace orvenna::test
