#pragma once
// Where the copies kept outside the computer go, and what the program keeps
// to make them: one object of data/setup.json,
//
//   "kopia_poza_komputerem": {
//     "folder": "/media/anna/PENDRIVE/orvenna",
//     "zachowaj": 30,
//     "klucz": {"publiczny": "<base64, 32 bytes>", "sol": "<base64, 16 bytes>",
//               "argon2id_ops": 3, "argon2id_pamiec": 268435456,
//               "ustawiony": "2026-03-04T10:15:00"},
//     "ostatnia_kopia": {"czas": "2026-03-04T18:30:12", "plik": "orvenna-kopia-2026-03-04-183012.orvk",
//                        "rozmiar": 1234567, "folder": "/media/anna/PENDRIVE/orvenna"}
//   }
//
// Nothing in it opens a copy: the public key, the salt and the Argon2id
// limits let the program write copies without asking; only the passphrase,
// which is never kept, reads them.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

#include "core/config.h"
#include "core/offsite_crypto.h"

namespace orvenna {

inline constexpr char OFFSITE_CONFIG_KEY[] = "kopia_poza_komputerem";
// How many copies stay in the folder when the configuration names none.
inline constexpr int OFFSITE_DEFAULT_KEEP = 30;
// A start warns once this many days have passed without a copy.
inline constexpr int OFFSITE_WARNING_DAYS = 7;

struct OffsiteLastCopy {
    QDateTime when;
    QString file;
    qint64 bytes = -1;
    QString folder;
    bool valid() const { return when.isValid(); }
};

struct OffsiteSettings {
    QString folder;
    std::optional<OffsiteKey> key;
    QDateTime key_set;  // when the passphrase was set
    int keep = OFFSITE_DEFAULT_KEEP;
    OffsiteLastCopy last;

    // A folder and a passphrase: copies can be made.
    bool configured() const { return !folder.isEmpty() && key.has_value(); }
};

// Reads the object; members missing or of the wrong kind count as not set
// (a key whose fields are not all valid is no key).
OffsiteSettings read_offsite_settings(const ConfigMap& setup);

// Puts the settings into the map: the object keeps its place (a new one
// goes last) and its other members.
void write_offsite_settings(ConfigMap& setup, const OffsiteSettings& settings);

// Reads the configuration at path afresh, lets `change` alter its
// settings, and writes the file whole (core/save_file.h); every other
// member stays as it was and where it was. written, when given, gets the
// configuration as written.
bool save_offsite_settings(const QString& path, const std::function<void(OffsiteSettings&)>& change, ConfigMap* written,
                           FileError* error);

// A copy is due once a day: the settings are complete and no copy has been
// made today.
bool offsite_copy_due(const OffsiteSettings& settings, const QDate& today);

// Whole days since the last copy, or since the passphrase was set when no
// copy has been made; -1 when no copies are set up.
int days_without_offsite_copy(const OffsiteSettings& settings, const QDate& today);

}  // namespace orvenna
