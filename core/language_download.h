#pragma once
// Languages offered by the web site: the base address, the list document,
// the check of a received language file and its installation under
// data/language. Nothing here touches the network; the settings screen
// fetches the documents and hands the bodies over.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/config.h"

namespace orvenna {

// Largest body taken from the web site, list or language file.
inline constexpr qint64 MAX_DOWNLOAD_BYTES = 1024 * 1024;

// The configuration's website.value with every trailing "/" removed; an empty
// text when the entry is missing or empty.
QString website_base(const ConfigMap& setup_list);

// Address of the language list and of one language file under a base
// address; the code is percent-encoded (as UTF-8), so a name in any alphabet
// makes a valid address.
QString language_list_url(const QString& base);
QString language_file_url(const QString& base, const QString& code);

// The text entries of the list document, in list order, duplicates kept;
// entries that are not texts are skipped. No value (std::nullopt) when the
// body is not UTF-8 JSON, is larger than MAX_DOWNLOAD_BYTES, nests deeper than
// a list of texts needs, is empty (null, false, 0, "", [], {}) or is no array.
std::optional<QStringList> parse_language_list(const QByteArray& body);

// Codes of the list worth offering: plain names that are not installed.
QStringList missing_languages(const QStringList& listed, const QStringList& installed);

// What keeps a received body from being a language file.
enum class BodyFault {
    None,
    TooLarge,  // over MAX_DOWNLOAD_BYTES
    NotUtf8,
    NotJson,
    TooDeep,  // nested deeper than MAX_DOWNLOAD_DEPTH
    NotAnObject,  // valid JSON, but a list, a text, a number, ...
    NotTexts,  // an object, but some values are not texts
};

struct BodyCheck {
    BodyFault fault = BodyFault::None;
    QStringList keys;  // NotTexts: the keys whose values are not texts, sorted
    QString raw;  // what the parser said, for the details of a box
    bool ok() const { return fault == BodyFault::None; }
};

// Outside JSON from the web site nests at most this deep: a language file is
// a flat object, a list a flat array; a little room is left for entries that
// are skipped.
inline constexpr int MAX_DOWNLOAD_DEPTH = 8;

// A language file is taken only as UTF-8 JSON holding an object whose values
// are all texts, at most MAX_DOWNLOAD_BYTES long.
BodyCheck check_language_body(const QByteArray& body);

// Why a checked language file could not be written to the disk.
enum class WriteFault {
    None,
    NoSpace,  // the disk, or the room this program may use, is full
    NoPermission,  // the folder may not be written
    Other,
};

struct InstallResult {
    enum class Outcome { Installed, NotPlainName, NotALanguageFile, NotWritten };
    Outcome outcome = Outcome::Installed;
    BodyCheck body;  // NotALanguageFile: what is wrong with it
    WriteFault write = WriteFault::None;  // NotWritten: why
    QString path;  // NotWritten: the file, or the folder that may not be written
    QString raw;  // the system's own words, for the details of a box
    bool ok() const { return outcome == Outcome::Installed; }
};

// Writes the body as received to <language_dir>/<code>/language.json, creating
// the directory when needed. The code and the body are checked first, so a
// refused one creates nothing. A folder whose owner marked it read-only is
// refused before anything is written, also for a process that could write
// anyway. On a failed write the old file stays whole and every directory this
// call created is removed again, so no empty language is ever listed.
InstallResult install_language_file(const QString& code, const QByteArray& body,
                                    const QString& language_dir = LANGUAGE_DIR);

// Installed languages that can be loaded: subdirectories of language_dir that
// are plain names (is_plain_name) and hold a language.json file, in
// code-point order.
QStringList loadable_languages(const QString& language_dir = LANGUAGE_DIR);

}  // namespace orvenna
