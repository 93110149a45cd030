#pragma once
// Whether a client brought in looks like one the register already holds: the
// same folded surname and first name with the same date of birth, the same
// e-mail (folded), or the same phone digits. The register is read once, a
// batch of rows at a time; only the keys are kept.

#include <QHash>
#include <QList>
#include <QVariantList>
#include <QString>

#include <optional>

#include "db/client_record.h"
#include "documents/import_plan.h"

namespace orvenna {

class baza;

class ClientLikeness {
public:
    // Reads the register's clients; false when a statement failed (reported).
    bool read_register(baza& db);
    // Remembers a client of the file, so a later row like it is told
    // EarlierInFile.
    void remember(const Client& client, qint64 line);
    // What the client is like, if anything, and whom (`whom`: "surname first
    // name", or the line of the file).
    std::optional<Likeness> find(const Client& client, QString* whom) const;

private:
    void add(const Client& client, const QString& whom, bool in_file);

    // key -> whom; one map per kind of key
    QHash<QString, QString> names_;
    QHash<QString, QString> emails_;
    QHash<QString, QString> phones_;
    QHash<QString, bool> in_file_;  // the keys that came from the file, not the register
};

// The register's preparations as nazwa and opis (a null opis when it has
// none), which an import leaves out; false when a statement failed (reported).
bool read_present_preparations(baza& db, QList<QVariantList>& preparations);

}  // namespace orvenna
