#include "core/language_download.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace orvenna {

namespace {

// A list of texts or a flat object of texts never nests; a little room is
// left for entries that are skipped.
constexpr int kMaxJsonDepth = 8;

struct TooDeep { };

bool is_utf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// Parses outside JSON with a nesting limit; false on any failure.
bool parse_limited(const QByteArray& body, ConfigMap& out, QString* reason)
{
    if (body.size() > kMaxDownloadBytes) {
        if (reason)
            *reason = QStringLiteral("the answer is larger than %1 bytes").arg(kMaxDownloadBytes);
        return false;
    }
    if (!is_utf8(body)) {
        if (reason)
            *reason = QStringLiteral("the answer is not UTF-8 text");
        return false;
    }
    const ConfigMap::parser_callback_t limit = [](int depth, ConfigMap::parse_event_t event, ConfigMap&) {
        if ((event == ConfigMap::parse_event_t::object_start || event == ConfigMap::parse_event_t::array_start)
            && depth >= kMaxJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        out = ConfigMap::parse(body.constBegin(), body.constEnd(), limit);
        return true;
    } catch (const TooDeep&) {
        if (reason)
            *reason = QStringLiteral("the answer nests deeper than %1 levels").arg(kMaxJsonDepth);
    } catch (const nlohmann::json::exception& e) {
        if (reason)
            *reason = QStringLiteral("the answer is not JSON: %1").arg(QString::fromUtf8(e.what()));
    }
    return false;
}

bool is_empty_value(const ConfigMap& v)
{
    if (v.is_null())
        return true;
    if (v.is_boolean())
        return !v.get<bool>();
    if (v.is_number())
        return v.get<double>() == 0.0;
    if (v.is_string())
        return v.get<std::string>().empty();
    return v.empty();  // array or object
}

}  // namespace

QString website_base(const ConfigMap& setup_list)
{
    if (!setup_list.is_object())
        return {};
    const auto it = setup_list.find("website");
    if (it == setup_list.end() || !it->is_object())
        return {};
    const auto v = it->find("value");
    QString base = v == it->end() ? QString() : json_text(*v).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString language_list_url(const QString& base)
{
    return base + QStringLiteral("/language_list.json");
}

QString language_file_url(const QString& base, const QString& code)
{
    return base + QStringLiteral("/data/language/") + code + QStringLiteral("/language.json");
}

bool is_plain_code(const QString& code)
{
    if (code.isEmpty())
        return false;
    return std::all_of(code.cbegin(), code.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
            || u == u'-';
    });
}

std::optional<QStringList> parse_language_list(const QByteArray& body)
{
    ConfigMap parsed;
    if (!parse_limited(body, parsed, nullptr) || is_empty_value(parsed) || !parsed.is_array())
        return std::nullopt;
    QStringList codes;
    for (const auto& entry : parsed) {
        if (entry.is_string())
            codes << QString::fromStdString(entry.get<std::string>());
    }
    return codes;
}

QStringList missing_languages(const QStringList& listed, const QStringList& installed)
{
    QStringList out;
    for (const QString& code : listed) {
        if (is_plain_code(code) && !installed.contains(code))
            out << code;
    }
    return out;
}

bool validate_language_body(const QByteArray& body, QString* reason)
{
    ConfigMap parsed;
    if (!parse_limited(body, parsed, reason))
        return false;
    if (!parsed.is_object()) {
        if (reason)
            *reason = QStringLiteral("the answer is not a JSON object");
        return false;
    }
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (!it->is_string()) {
            if (reason)
                *reason = QStringLiteral("the value of \"%1\" is not a text").arg(QString::fromStdString(it.key()));
            return false;
        }
    }
    return true;
}

bool install_language_file(const QString& code, const QByteArray& body, FileError* error, const QString& languageDir)
{
    const QString dir = languageDir + QLatin1Char('/') + code;
    const QString path = dir + QStringLiteral("/language.json");
    auto fail = [&](const QString& reason) {
        if (error)
            *error = {path, reason};
        return false;
    };
    if (!is_plain_code(code))
        return fail(QStringLiteral("\"%1\" is not a plain language code").arg(code));
    QString reason;
    if (!validate_language_body(body, &reason))
        return fail(reason);

    // The directories that do not exist yet, innermost first, so that a failed
    // write can take back exactly what this call created.
    QStringList created;
    for (QString d = QDir::cleanPath(dir); !d.isEmpty() && d != QLatin1String(".") && !QFileInfo::exists(d);
         d = QFileInfo(d).path())
        created << d;
    auto remove_created = [&] {
        for (const QString& d : std::as_const(created))
            QDir().rmdir(d);
    };
    if (!QDir().mkpath(dir)) {
        remove_created();
        return fail(QStringLiteral("cannot create the directory %1").arg(dir));
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        remove_created();
        return fail(file.errorString());
    }
    // commit() alone misses a buffered write that failed on a full disk: the
    // buffer is flushed and the device error checked first.
    const bool written = file.write(body) == body.size() && file.flush() && file.error() == QFileDevice::NoError;
    if (!written) {
        const QString why = file.errorString();
        file.cancelWriting();
        file.commit();  // removes the temporary file
        remove_created();
        return fail(why);
    }
    if (!file.commit()) {
        remove_created();
        return fail(file.errorString());
    }
    return true;
}

QStringList loadable_languages(const QString& languageDir)
{
    QStringList out;
    for (const QString& code : installed_languages(languageDir)) {
        if (QFileInfo(languageDir + QLatin1Char('/') + code + QStringLiteral("/language.json")).isFile())
            out << code;
    }
    return out;
}

}  // namespace orvenna
