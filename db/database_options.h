#pragma once
// What the database object is opened with (`baza::Options`).

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "db/store_options.h"

namespace orvenna {

// The seed catalogue document: table name to a list of entries.
using SeedDocument = nlohmann::ordered_json;

struct DatabaseOptions {
    QString path = QStringLiteral("data/orvenna.db");
    // The PostgreSQL server when the store names one; otherwise the file at path.
    StoreOptions store;
    // On the server: the search fold whose folded values it keeps.
    std::function<QString(const QString&)> search_fold;
    // Seed catalogue; the built-in data when not given.
    std::function<SeedDocument()> seed_loader;
    // Default preparation names; the built-in list when not given.
    std::optional<QStringList> preparaty;
    // A database already seeded (the program carries one the build made
    // with the built-in seed): a first start on the file copies it and
    // seeds nothing. Empty, or when it cannot be read, the seeding runs.
    QString template_path;
    // How long the opening waits for another program's lock on the file;
    // statements afterwards wait 5 seconds. A start that has already
    // waited once for the same lock (the daily copy) waits no more.
    int opening_lock_wait_ms = 5000;
};

}  // namespace orvenna
