#pragma once
// Configuration file data/setup.json and the translation files
// data/language/<code>/language.json.

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace orvenna {

// The configuration map keeps its members in the order they were read, so that
// a rewrite puts them back where they stood.
using ConfigMap = nlohmann::ordered_json;

inline const QString SETUP_PATH = QStringLiteral("data/setup.json");
inline const QString LANGUAGE_DIR = QStringLiteral("data/language");

// A file could not be read or written: what the user is told, in the
// interface's language, and the raw text of the system or parser for the
// box's details.
struct FileError {
    QString file;
    QString reason;  // raw details
    QString message{};  // what is wrong, in the interface's language; empty: say `reason`
};

// Outside JSON nests at most this deep; deeper counts as not valid JSON.
inline constexpr int MAX_JSON_DEPTH = 64;
// A language file larger than this is refused unread.
inline constexpr qint64 MAX_LANGUAGE_FILE_BYTES = 4 * 1024 * 1024;

// Where parsing stopped: 1-based line and column (in characters).
struct JsonErrorPlace {
    int line = 0;
    int column = 0;
};

// Parses JSON text nested at most MAX_JSON_DEPTH deep; on failure returns
// false and sets the parser's reason and the place of the fault.
bool parse_json(const QByteArray& bytes, ConfigMap& out, QString* reason, JsonErrorPlace* place = nullptr);

// Reads and parses a JSON file; the top level must be an object.
bool read_json_file(const QString& path, ConfigMap& out, FileError* error);

// Reads data/setup.json; it must hold jezyk.value as text.
bool read_config(const QString& path, ConfigMap& out, FileError* error);

// The language code: jezyk.value, or an empty text when missing.
QString language_code(const ConfigMap& setup_list);

// The one rule for a language code, which names a folder under
// data/language and is part of the download address: a plain name made of
// letters and decimal digits of any alphabet, the marks that some alphabets
// write over or beside a letter (never first), "_" and "-". Not empty; so
// never "." or "..", and no slash, backslash, control character, blank,
// punctuation or symbol.
bool is_plain_name(const QString& code);

// Path of the translation file of a language code (a plain name).
QString language_file_path(const QString& code);

// Text of a member as shown to the user; numbers and booleans turn into text,
// anything missing or structured gives an empty text.
QString json_text(const ConfigMap& value);

// Keys of an outside file named to the user: the first MAX_KEYS_NAMED in
// quotes („key”), each cut to 60 characters, then "…" and the number of the
// rest; joined by ", ".
inline constexpr int MAX_KEYS_NAMED = 20;
QString key_list(const QStringList& keys);

// The first and second colour texts of the active scheme.
struct SchemeColors {
    QString first;
    QString second;
};
SchemeColors palette_selection(const ConfigMap& setup_list);

// Installed languages: the subdirectories of data/language in code-point order.
QStringList installed_languages(const QString& language_dir = LANGUAGE_DIR);

// One-line form of the configuration: ", " between members, ": " after keys,
// non-ASCII characters written as themselves.
QByteArray serialize_config(const ConfigMap& setup_list);

// Writes the one-line form to a device; false when the device fails.
bool write_config(const ConfigMap& setup_list, QIODevice* device);

enum class RewriteResult { Unchanged, Written, Failed };

// Applies a language and scheme choice to the map and writes the file when
// something changed. The old file stays whole when the write fails.
// error, when given, receives the raw reason of a failure.
RewriteResult rewrite_config(ConfigMap& setup_list, const QString& language, const QString& scheme,
                             const QString& path = SETUP_PATH, QString* error = nullptr);
RewriteResult rewrite_config(ConfigMap& setup_list, const QString& language, const QString& scheme, const QString& path,
                             FileError* error);

class Translations;

// Reads the translation file of a language code into a hashed map. A code
// that is not a plain name, a file over MAX_LANGUAGE_FILE_BYTES, a missing
// file or one that is not valid JSON gives false and the reason. A value
// that is not a text (a number, list, object or null) counts as missing, so
// its place shows the built-in default; not_texts, when given, receives
// those keys in sorted order.
bool read_language_file(const QString& code, Translations& out, FileError* error,
                        const QString& language_dir = LANGUAGE_DIR, QStringList* not_texts = nullptr);

// The translation map: a flat key-to-text map of the configured language.
class Translations {
public:
    Translations() = default;
    explicit Translations(QHash<QString, QString> map) : map_(std::move(map)) { }

    // Only members whose values are texts are taken; not_texts, when given,
    // receives the keys of the others in sorted order.
    static Translations from_json(const ConfigMap& object, QStringList* not_texts = nullptr);
    // Parses a translation file's text; member order is not kept, so lookups
    // stay fast however many keys the file holds.
    static bool from_text(const QByteArray& bytes, Translations& out, QString* reason, JsonErrorPlace* place,
                          QStringList* not_texts = nullptr);

    // A present key wins even when its text is empty; only a missing key gives
    // the default of the place of use.
    QString text(const QString& key, const QString& fallback) const
    {
        const auto it = map_.constFind(key);
        return it == map_.constEnd() ? fallback : it.value();
    }
    bool contains(const QString& key) const { return map_.contains(key); }
    int size() const { return map_.size(); }
    bool isEmpty() const { return map_.isEmpty(); }

private:
    QHash<QString, QString> map_;
};

}  // namespace orvenna
