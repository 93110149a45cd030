/*
 * Reads, checks and rewrites the JSON settings and looks up the language, colours and language
 * files. Reading goes in layers: parse_json turns bytes into a value, read_json_file adds the file
 * and demands an object, and read_config also demands a text in jezyk.value. Each layer fills out
 * only on success. Writing goes from rewrite_config through write_config to serialize_config,
 * whose helpers build the text by hand, and ends in a QSaveFile that replaces the old file.
 */
#include "ui/core/config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace orvenna {

bool parse_json(const QByteArray& bytes, ConfigMap& out, QString* reason)
{
    try {
        // The parser throws on malformed or empty input before the assignment happens, so out
        // keeps its old value.
        out = ConfigMap::parse(bytes.constBegin(), bytes.constEnd());
        return true;
    } catch (const nlohmann::json::exception& e) {
        if (reason)
            *reason = QString::fromUtf8(e.what());
        return false;
    }
}

bool read_json_file(const QString& path, ConfigMap& out, FileError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = {path, file.errorString()};
        return false;
    }
    const QByteArray bytes = file.readAll();
    QString reason;
    ConfigMap parsed;
    if (!parse_json(bytes, parsed, &reason)) {
        if (error)
            *error = {path, reason};
        return false;
    }
    // Valid JSON such as [1] or 5 parses but is turned away here.
    if (!parsed.is_object()) {
        if (error)
            *error = {path, QStringLiteral("the top level is not a JSON object")};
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
    // The order matters: the end iterator is ruled out before it is dereferenced, and the member
    // must exist before [] reads it.
    if (it == parsed.end() || !it->is_object() || !it->contains("value") || !(*it)["value"].is_string()) {
        if (error)
            *error = {path, QStringLiteral("jezyk.value is missing")};
        return false;
    }
    out = std::move(parsed);
    return true;
}

// Gives a string as it is and a number or boolean as JSON spells it, so 3 becomes "3" and true
// becomes "true". Null, arrays and objects give an empty text.
QString json_text(const ConfigMap& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number() || value.is_boolean())
        return QString::fromStdString(value.dump());
    return {};
}

// Gives an empty text when a step on the way to jezyk.value is missing. Unlike read_config it also
// takes a number, which json_text converts.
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

QString language_file_path(const QString& code)
{
    return kLanguageDir + QLatin1Char('/') + code + QStringLiteral("/language.json");
}

SchemeColors palette_selection(const ConfigMap& setup_list)
{
    // These colours stand until the palette supplies its own; first and second are replaced
    // independently.
    SchemeColors out{QStringLiteral("#df00ff63"), QStringLiteral("#ff66ef")};
    if (!setup_list.is_object())
        return out;
    std::string scheme = "primary";
    if (const auto k = setup_list.find("kolor"); k != setup_list.end())
        scheme = json_text(*k).toStdString();
    // The scheme's name is itself the top-level key of its palette. If kolor is "x" and there is
    // no member x, primary is used; if x exists but is not an object, the built-in colours are
    // returned without trying primary.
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

QStringList installed_languages(const QString& languageDir)
{
    // Every subfolder counts as a language, whether or not it holds a language.json. A folder that
    // does not exist gives an empty list.
    QStringList names = QDir(languageDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    // Code-point order, not the locale's.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return names;
}

bool install_language(const QString& code, const QByteArray& utf8Text, QString* error, const QString& languageDir)
{
    const QString dir = languageDir + QLatin1Char('/') + code;
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(dir);
        return false;
    }
    QSaveFile file(dir + QStringLiteral("/language.json"));
    // commit() is reached only after a complete write; if an earlier step fails, a previous
    // language.json stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(utf8Text) != utf8Text.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

namespace {

void write_string(QByteArray& out, const std::string& s)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    // Unsigned, because as a negative signed char a UTF-8 byte from 0x80 up would pass the c <
    // 0x20 test and be escaped.
    for (const unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += static_cast<char>(c);  // UTF-8 bytes pass through unescaped
            }
        }
    }
    out += '"';
}

// Recurses through objects and arrays and keeps everything on one line: {"a":[1,2]} comes out as
// {"a": [1, 2]}. Members follow the map's own iteration order.
void write_value(QByteArray& out, const ConfigMap& v)
{
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out += ", ";
            first = false;
            write_string(out, it.key());
            out += ": ";
            write_value(out, it.value());
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& e : v) {
            if (!first)
                out += ", ";
            first = false;
            write_value(out, e);
        }
        out += ']';
    } else if (v.is_string()) {
        write_string(out, v.get<std::string>());
    } else {
        out += QByteArray::fromStdString(v.dump());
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
    const QString lang = language.trimmed();
    const QString kolor = scheme.trimmed();
    bool changed = false;
    // An empty name leaves the setting alone, and an equal one is no change, so the file is not
    // rewritten for it.
    if (!lang.isEmpty() && lang != language_code(setup_list)) {
        // [] creates a missing member as null, so this covers a missing member as well as one of
        // the wrong type. An existing object keeps its other members.
        if (!setup_list["jezyk"].is_object())
            setup_list["jezyk"] = ConfigMap::object();
        setup_list["jezyk"]["value"] = lang.toStdString();
        changed = true;
    }
    if (!kolor.isEmpty()) {
        const auto it = setup_list.find("kolor");
        // The type counts too: with the number 5 stored and the scheme "5", the texts match but
        // the number is still replaced by a string.
        if (it == setup_list.end() || !it->is_string() || json_text(*it) != kolor) {
            setup_list["kolor"] = kolor.toStdString();  // a new member goes last
            changed = true;
        }
    }
    if (!changed)
        return RewriteResult::Unchanged;

    // The new text goes to a temporary file that replaces the old one only
    // when it was written whole.
    QSaveFile file(path);
    // commit() alone misses a buffered write that failed on a full disk.
    if (!file.open(QIODevice::WriteOnly) || !write_config(setup_list, &file) || !file.flush()
        || file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return RewriteResult::Failed;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return RewriteResult::Failed;
    }
    return RewriteResult::Written;
}

bool write_config(const ConfigMap& setup_list, QIODevice* device)
{
    const QByteArray bytes = serialize_config(setup_list);
    // The device must already be open for writing. A short write and the -1 of an error both
    // differ from the size.
    return device->write(bytes) == bytes.size();
}

Translations Translations::from_json(const ConfigMap& object)
{
    QHash<QString, QString> map;
    if (object.is_object()) {
        map.reserve(static_cast<int>(object.size()));
        // An entry that is not a string, number or boolean keeps its key with an empty text.
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(QString::fromStdString(it.key()), json_text(it.value()));
    }
    return Translations(std::move(map));
}

}  // namespace orvenna
