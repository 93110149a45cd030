/*
 * Loads JSON settings and translation files, picks values out of them and writes the settings back
 * as one line of text. Both ways of parsing go through parse_limited, which measures the nesting
 * before the JSON library sees the bytes; settings end up in an order-keeping ConfigMap,
 * translations in a hash of texts. The readers hand a result to the caller only on success, so a
 * failed read leaves the caller's object as it was. Failures come back as the return value, with
 * raw details and a Polish message for those who pass a FileError. On the way back rewrite_config
 * edits the map first and then lets save_file call write_config.
 */
#include "core/config.h"
#include "core/write_all.h"
#include "core/json_text.h"
#include "core/regular_file.h"

#include "core/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace orvenna {

namespace {

// Byte offset of the first bracket nested deeper than max_depth, or -1. The
// scan knows strings and their escapes, so brackets inside texts don't count.
qsizetype too_deep_at(const QByteArray& bytes, int max_depth)
{
    // Brackets are counted, not matched: with a limit of 64 the 65th one open at the same time
    // gives its offset. A stray closing bracket lowers the count too, but the parser rejects the
    // text at that bracket.
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (in_string) {
            // The character after a backslash is skipped whatever it is. In "a\"[" the second
            // quote therefore doesn't end the string, and the bracket after it stays text.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return -1;
}

// Line and column (counted in characters) of a byte offset.
JsonErrorPlace place_of(const QByteArray& bytes, qsizetype offset)
{
    JsonErrorPlace place{1, 1};
    // The parser can report a place just past the last byte when the text ends too early, so the
    // offset is brought into range before the loop indexes with it.
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    for (qsizetype i = 0; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(bytes.at(i));
        if (c == '\n') {
            ++place.line;
            place.column = 1;
        } else if ((c & 0xC0) != 0x80) {  // UTF-8 continuation bytes add no character
            ++place.column;
        }
    }
    return place;
}

// A template, so that the order-keeping and the sorted JSON type share one depth limit and one way
// of reporting faults. The assignment to out happens after parse has returned, so an exception
// leaves out unchanged.
template <typename Json> bool parse_limited(const QByteArray& bytes, Json& out, QString* reason, JsonErrorPlace* place)
{
    const qsizetype deep = too_deep_at(bytes, MAX_JSON_DEPTH);
    if (deep >= 0) {
        if (reason)
            *reason = QStringLiteral("nested more than %1 levels deep").arg(MAX_JSON_DEPTH);
        if (place)
            *place = place_of(bytes, deep);
        return false;
    }
    try {
        out = Json::parse(bytes.constBegin(), bytes.constEnd());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        if (reason)
            *reason = QString::fromUtf8(e.what());
        // The parser counts bytes from 1 and place_of takes an offset from 0: byte 5 is offset 4.
        if (place)
            *place = place_of(bytes, static_cast<qsizetype>(e.byte) - 1);
        return false;
    } catch (const nlohmann::json::exception& e) {
        // Must stay after the handler of parse_error, which derives from this type. Other
        // exceptions, such as the one for a number too large to hold, carry no byte position, so
        // the end of the text is given as the place.
        if (reason)
            *reason = QString::fromUtf8(e.what());
        if (place)
            *place = place_of(bytes, bytes.size());
        return false;
    }
}

template <typename Json> QString text_of(const Json& value)
{
    // A string is taken as it is, because dump() would put quotes around it and escape it. The
    // number 12 gives "12" and true gives "true".
    if (value.is_string())
        return QString::fromStdString(value.template get_ref<const std::string&>());
    if (value.is_number() || value.is_boolean())
        return QString::fromStdString(value.dump());
    return {};
}

// The parser's text goes into the raw reason only; the user's message names the file, line and
// column.
FileError not_json_error(const QString& path, const QString& reason, const JsonErrorPlace& place)
{
    return {path, reason,
            QStringLiteral("Plik %1 nie jest poprawnym plikiem JSON (wiersz %2, kolumna %3).")
                .arg(path)
                .arg(place.line)
                .arg(place.column)};
}

// The members of a flat object whose values are texts; a number, list,
// object, boolean or null counts as missing, and its key is listed.
template <typename Json> Translations texts_of(const Json& object, QStringList* not_texts)
{
    // Cleared before the type check, so that the early return for a non-object can't leave keys
    // from an earlier call in the list.
    if (not_texts)
        not_texts->clear();
    QHash<QString, QString> map;
    if (!object.is_object())
        return Translations(std::move(map));
    map.reserve(static_cast<qsizetype>(object.size()));
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().is_string())
            map.insert(QString::fromStdString(it.key()),
                       QString::fromStdString(it.value().template get_ref<const std::string&>()));
        else if (not_texts)
            *not_texts << QString::fromStdString(it.key());
    }
    // The loop meets the keys in the order of the JSON type in use, which is file order for
    // ConfigMap; sorting makes the list the same for both types.
    if (not_texts)
        not_texts->sort();
    return Translations(std::move(map));
}

}  // namespace

bool parse_json(const QByteArray& bytes, ConfigMap& out, QString* reason, JsonErrorPlace* place)
{
    return parse_limited(bytes, out, reason, place);
}

bool read_json_file(const QString& path, ConfigMap& out, FileError* error)
{
    QFile file;
    if (QString reason; !open_regular_file(file, path, &reason)) {
        if (error)
            *error = {path, reason, QStringLiteral("Nie można otworzyć pliku %1.").arg(path)};
        return false;
    }
    const QByteArray bytes = file.readAll();
    QString reason;
    JsonErrorPlace place;
    ConfigMap parsed;
    if (!parse_json(bytes, parsed, &reason, &place)) {
        if (error)
            *error = not_json_error(path, reason, place);
        return false;
    }
    // Text such as [1] or "x" is valid JSON and gets this far, but callers look members up by key.
    if (!parsed.is_object()) {
        if (error)
            *error = {path, QStringLiteral("the top level is not a JSON object"),
                      QStringLiteral("Plik %1 nie zawiera obiektu JSON.").arg(path)};
        return false;
    }
    out = std::move(parsed);
    return true;
}

bool read_config(const QString& path, ConfigMap& out, FileError* error)
{
    ConfigMap parsed;
    if (!read_json_file(path, parsed, error))
        return false;
    const auto it = parsed.find("jezyk");
    // The order of the tests matters: each one makes the next lookup valid. In particular
    // contains() comes before the non-const operator[], which would otherwise add a missing
    // "value" as null.
    if (it == parsed.end() || !it->is_object() || !it->contains("value") || !(*it)["value"].is_string()) {
        if (error)
            *error = {path, QStringLiteral("jezyk.value is missing"),
                      QStringLiteral("W pliku %1 brakuje ustawienia jezyk.value.").arg(path)};
        return false;
    }
    out = std::move(parsed);
    return true;
}

QString json_text(const ConfigMap& value)
{
    return text_of(value);
}

// Looser than read_config: any shape of map is accepted, each missing step gives an empty text,
// and a number in "value" comes back as its digits. rewrite_config compares the new choice with
// this result.
QString language_code(const ConfigMap& setup_list)
{
    if (!setup_list.is_object())
        return {};
    const auto it = setup_list.find("jezyk");
    if (it == setup_list.end() || !it->is_object())
        return {};
    const auto v = it->find("value");
    return v == it->end() ? QString() : json_text(*v);
}

bool is_plain_name(const QString& code)
{
    if (code.isEmpty())
        return false;
    bool first = true;
    // Works on whole code points, so a letter above U+FFFF is judged as one letter and not as two
    // surrogates, which are no letters.
    for (const char32_t c : code.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        const bool letter_or_digit = QChar::isLetter(c) || category == QChar::Number_DecimalDigit;
        const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing;
        // "_" and "-" may stand anywhere, also first, while a combining mark needs a character
        // before it. "zh-Hant" passes; "pt.br" fails at the dot.
        if (!(letter_or_digit || (mark && !first) || c == U'_' || c == U'-'))
            return false;
        first = false;
    }
    return true;
}

QString key_list(const QStringList& keys)
{
    constexpr int LONGEST = 60;
    QStringList named;
    for (const QString& key : keys.mid(0, MAX_KEYS_NAMED)) {
        QString shown = key;
        if (shown.size() > LONGEST) {
            // The length is in UTF-16 units. When the 60th unit is the first half of a surrogate
            // pair, the cut moves to 59 so that the pair is dropped whole instead of being split.
            const qsizetype cut = shown.at(LONGEST - 1).isHighSurrogate() ? LONGEST - 1 : LONGEST;
            shown = shown.left(cut) + QChar(0x2026);
        }
        // A line break or other control character of the key would break the box's lines.
        for (QChar& c : shown)
            if (c.category() == QChar::Other_Control)
                c = QChar::ReplacementCharacter;
        named << QStringLiteral("„%1”").arg(shown);
    }
    // With 25 keys the first 20 are quoted and the list ends in "… (+5)".
    if (keys.size() > MAX_KEYS_NAMED)
        named << QStringLiteral("… (+%1)").arg(keys.size() - MAX_KEYS_NAMED);
    return named.join(QStringLiteral(", "));
}

// The code goes into the path unchecked, so it must have passed is_plain_name before.
QString language_file_path(const QString& code)
{
    return LANGUAGE_DIR + QLatin1Char('/') + code + QStringLiteral("/language.json");
}

SchemeColors palette_selection(const ConfigMap& setup_list)
{
    // These defaults stay for a colour whose member is missing, and for both when no usable
    // palette object is found. A member that is present replaces its default through json_text, so
    // a null or a list there gives an empty text.
    SchemeColors out{QStringLiteral("#df00ff63"), QStringLiteral("#ff66ef")};
    if (!setup_list.is_object())
        return out;
    // "kolor" holds the name of another top-level member, and that member is the palette. If it
    // names none, say "dark" in a file without "dark", the "primary" palette is used, as it is
    // when "kolor" is missing.
    std::string scheme = "primary";
    if (const auto k = setup_list.find("kolor"); k != setup_list.end())
        scheme = json_text(*k).toStdString();
    auto palette = setup_list.find(scheme);
    if (palette == setup_list.end())
        palette = setup_list.find("primary");
    if (palette == setup_list.end() || !palette->is_object())
        return out;
    if (const auto f = palette->find("first"); f != palette->end())
        out.first = json_text(*f);
    if (const auto s = palette->find("second"); s != palette->end())
        out.second = json_text(*s);
    return out;
}

QStringList installed_languages(const QString& language_dir)
{
    // Qt's own sorting is switched off because the order is made below. A directory that doesn't
    // exist gives an empty list.
    QStringList names = QDir(language_dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    // Code-point order, neither the locale's nor UTF-16's (which puts
    // characters above U+FFFF before U+E000..U+FFFF).
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const QList<uint> ua = a.toUcs4();
        const QList<uint> ub = b.toUcs4();
        return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
    });
    return names;
}

namespace {

void write_string(QByteArray& out, const std::string& s)
{
    // Passed with its length, so a NUL inside the text doesn't end it early.
    append_json_string(out, QByteArrayView(s.data(), qsizetype(s.size())));
}

// Writes a value of any depth: containers are walked with a stack of their
// own instead of recursion, so a deeply nested map cannot exhaust the
// program's stack.
void write_value(QByteArray& out, const ConfigMap& root)
{
    // One container whose closing bracket is still to be written: the member that comes next, and
    // whether a comma is due before it. It points into the caller's map, which must not change
    // during the walk.
    struct Open {
        const ConfigMap* container;
        ConfigMap::const_iterator next;
        bool first;
    };
    std::vector<Open> stack;
    // Writes a plain value whole, but of a container only the opening bracket; pushing it on the
    // stack leaves its members and closing bracket to the loop below.
    const auto write_one = [&](const ConfigMap& v) {
        if (v.is_object()) {
            out += '{';
            stack.push_back({&v, v.cbegin(), true});
        } else if (v.is_array()) {
            out += '[';
            stack.push_back({&v, v.cbegin(), true});
        } else if (v.is_string()) {
            write_string(out, v.get_ref<const std::string&>());
        } else {
            out += QByteArray::fromStdString(v.dump());
        }
    };
    // A root that is a plain value leaves the stack empty, and the loop is skipped. An object with
    // a list, {"a":[1,2],"b":null}, comes out as {"a": [1, 2], "b": null}.
    write_one(root);
    while (!stack.empty()) {
        Open& top = stack.back();
        if (top.next == top.container->cend()) {
            out += top.container->is_object() ? '}' : ']';
            stack.pop_back();
            continue;
        }
        if (!top.first)
            out += ", ";
        top.first = false;
        // The iterator moves on before the member is written, so that once a nested container has
        // been closed, this one goes on with the following member.
        const auto it = top.next++;
        if (top.container->is_object()) {
            write_string(out, it.key());
            out += ": ";
        }
        write_one(*it);  // may grow the stack: `top` is not used after this
    }
}

}  // namespace

QByteArray serialize_config(const ConfigMap& setup_list)
{
    QByteArray out;
    write_value(out, setup_list);
    return out;
}

RewriteResult rewrite_config(ConfigMap& setup_list, const QString& language, const QString& scheme, const QString& path,
                             QString* error)
{
    FileError failure;
    // The FileError pointer selects the other overload, which does the work; here only its raw
    // reason is passed on, and error is left alone unless the result is Failed.
    const RewriteResult result = rewrite_config(setup_list, language, scheme, path, &failure);
    if (result == RewriteResult::Failed && error)
        *error = failure.reason;
    return result;
}

RewriteResult rewrite_config(ConfigMap& setup_list, const QString& language, const QString& scheme, const QString& path,
                             FileError* error)
{
    // A choice that is empty after trimming means "leave this setting as it is". The map must be
    // an object or null, since operator[] with a key throws on other types.
    const QString lang = language.trimmed();
    const QString kolor = scheme.trimmed();
    bool changed = false;
    if (!lang.isEmpty() && lang != language_code(setup_list)) {
        // operator[] adds a missing member as null, so this test covers both a missing "jezyk" and
        // one of the wrong type. An existing object is kept, along with its other members.
        if (!setup_list["jezyk"].is_object())
            setup_list["jezyk"] = ConfigMap::object();
        setup_list["jezyk"]["value"] = lang.toStdString();
        changed = true;
    }
    if (!kolor.isEmpty()) {
        const auto it = setup_list.find("kolor");
        // A member that isn't a string is replaced even when its text equals the choice, so
        // "kolor" ends up as a string.
        if (it == setup_list.end() || !it->is_string() || json_text(*it) != kolor) {
            setup_list["kolor"] = kolor.toStdString();  // a new member goes last
            changed = true;
        }
    }
    // Without a change the file isn't touched at all, so its layout and modification time stay.
    if (!changed)
        return RewriteResult::Unchanged;

    // The new text replaces the old file only when it was written whole.
    if (!save_file(
            path, [&](QIODevice* device) { return write_config(setup_list, device); }, error))
        return RewriteResult::Failed;
    return RewriteResult::Written;
}

bool write_config(const ConfigMap& setup_list, QIODevice* device)
{
    // The whole text is built in memory before the device gets its first byte.
    const QByteArray bytes = serialize_config(setup_list);
    return write_all(device, bytes);
}

bool Translations::from_text(const QByteArray& bytes, Translations& out, QString* reason, JsonErrorPlace* place,
                             QStringList* not_texts)
{
    // The order-preserving type looks members up one by one, which makes
    // parsing a large file quadratic; the sorted type parses in n log n.
    nlohmann::json parsed;
    if (!parse_limited(bytes, parsed, reason, place))
        return false;
    if (!parsed.is_object()) {
        if (reason)
            *reason = QStringLiteral("the top level is not a JSON object");
        if (place)
            *place = {};
        return false;
    }
    out = texts_of(parsed, not_texts);
    return true;
}

bool read_language_file(const QString& code, Translations& out, FileError* error, const QString& language_dir,
                        QStringList* not_texts)
{
    // Checked before the path is built: a code with a slash or ".." would lead out of
    // language_dir.
    if (!is_plain_name(code)) {
        if (error)
            *error = {code, QStringLiteral("language code \"%1\" is not a plain name").arg(code),
                      QStringLiteral("Kod języka „%1” nie jest prostą nazwą (litery, cyfry, „_”, „-”).").arg(code)};
        return false;
    }
    // Built here and not by language_file_path, which knows only the default directory.
    const QString path = language_dir + QLatin1Char('/') + code + QStringLiteral("/language.json");
    QFile file;
    if (QString reason; !open_regular_file(file, path, &reason)) {
        if (error)
            *error = {path, reason, QStringLiteral("Nie można otworzyć pliku %1.").arg(path)};
        return false;
    }
    // Read one byte past the limit, so that a file growing meanwhile is caught too.
    const QByteArray bytes = read_at_most(file, MAX_LANGUAGE_FILE_BYTES);
    // The shift by 20 below turns bytes into the megabytes of the message: 4194304 becomes 4.
    if (bytes.size() > MAX_LANGUAGE_FILE_BYTES) {
        if (error)
            *error = {
                path, QStringLiteral("larger than %1 bytes").arg(MAX_LANGUAGE_FILE_BYTES),
                QStringLiteral("Plik %1 jest za duży (ponad %2 MB).").arg(path).arg(MAX_LANGUAGE_FILE_BYTES >> 20)};
        return false;
    }
    QString reason;
    JsonErrorPlace place;
    if (!Translations::from_text(bytes, out, &reason, &place, not_texts)) {
        if (error) {
            *error = place.line > 0
                ? not_json_error(path, reason, place)
                : FileError{path, reason, QStringLiteral("Plik %1 nie zawiera obiektu JSON.").arg(path)};
        }
        return false;
    }
    return true;
}

// Has no way to report a wrong type: a value that isn't an object gives an empty map.
Translations Translations::from_json(const ConfigMap& object, QStringList* not_texts)
{
    return texts_of(object, not_texts);
}

}  // namespace orvenna
