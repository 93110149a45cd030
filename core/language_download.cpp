#include "core/language_download.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

#include "core/private_files.h"

#include <cerrno>

#include <algorithm>

namespace orvenna {

namespace {

struct TooDeep { };

bool is_utf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// Parses outside JSON with a size and a nesting limit; says what failed.
BodyCheck parse_limited(const QByteArray& body, ConfigMap& out)
{
    BodyCheck check;
    if (body.size() > MAX_DOWNLOAD_BYTES) {
        check.fault = BodyFault::TooLarge;
        check.raw = QStringLiteral("the answer is larger than %1 bytes").arg(MAX_DOWNLOAD_BYTES);
        return check;
    }
    if (!is_utf8(body)) {
        check.fault = BodyFault::NotUtf8;
        check.raw = QStringLiteral("the answer is not UTF-8 text");
        return check;
    }
    const ConfigMap::parser_callback_t limit = [](int depth, ConfigMap::parse_event_t event, ConfigMap&) {
        if ((event == ConfigMap::parse_event_t::object_start || event == ConfigMap::parse_event_t::array_start)
            && depth >= MAX_DOWNLOAD_DEPTH)
            throw TooDeep{};
        return true;
    };
    try {
        out = ConfigMap::parse(body.constBegin(), body.constEnd(), limit);
    } catch (const TooDeep&) {
        check.fault = BodyFault::TooDeep;
        check.raw = QStringLiteral("the answer nests deeper than %1 levels").arg(MAX_DOWNLOAD_DEPTH);
    } catch (const nlohmann::json::exception& e) {
        check.fault = BodyFault::NotJson;
        check.raw = QStringLiteral("the answer is not JSON: %1").arg(QString::fromUtf8(e.what()));
    }
    return check;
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

// Which kind of failure a file's error is. Qt reports a full disk as a
// resource error only when not a byte of a write got through: a disk that
// fills up half-way leaves Qt without a reason, so the system's error number
// of the failed call (saved_errno) is asked first. A file that outgrows the
// room the system allows this program (EFBIG, EDQUOT) is a full disk to the
// user too.
WriteFault write_fault_of(const QFileDevice& file, int saved_errno)
{
    const auto fault_of_errno = [](int e) {
        if (e == ENOSPC || e == EDQUOT || e == EFBIG)
            return WriteFault::NoSpace;
        if (e == EACCES || e == EPERM || e == EROFS)
            return WriteFault::NoPermission;
        return WriteFault::Other;
    };
    if (file.error() == QFileDevice::ResourceError)
        return WriteFault::NoSpace;
    if (const WriteFault by_errno = fault_of_errno(saved_errno); by_errno != WriteFault::Other)
        return by_errno;
    const QString why = file.errorString();
    for (const int e : {ENOSPC, EDQUOT, EFBIG, EACCES, EPERM, EROFS})
        if (why.contains(qt_error_string(e)))
            return fault_of_errno(e);
    return WriteFault::Other;
}

// The system's words for a failed call: Qt's, unless it had none.
QString reason_of(const QFileDevice& file, int saved_errno)
{
    if (file.error() == QFileDevice::ResourceError || saved_errno == 0)
        return file.errorString();
    return qt_error_string(saved_errno);
}

// No write permission, or none marked by the owner: as the database's folder
// is judged, so that a process that could write anyway keeps off a folder
// its owner closed.
bool closed_for_writing(const QFileInfo& folder)
{
    const auto write_bits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !folder.isWritable() || !(folder.permissions() & write_bits);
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
    return base + QStringLiteral("/data/language/") + QString::fromLatin1(QUrl::toPercentEncoding(code))
        + QStringLiteral("/language.json");
}

std::optional<QStringList> parse_language_list(const QByteArray& body)
{
    ConfigMap parsed;
    if (!parse_limited(body, parsed).ok() || is_empty_value(parsed) || !parsed.is_array())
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
        if (is_plain_name(code) && !installed.contains(code))
            out << code;
    }
    return out;
}

BodyCheck check_language_body(const QByteArray& body)
{
    ConfigMap parsed;
    BodyCheck check = parse_limited(body, parsed);
    if (!check.ok())
        return check;
    if (!parsed.is_object()) {
        check.fault = BodyFault::NotAnObject;
        check.raw = QStringLiteral("the answer is not a JSON object");
        return check;
    }
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (!it->is_string())
            check.keys << QString::fromStdString(it.key());
    }
    if (!check.keys.isEmpty()) {
        check.keys.sort();
        check.fault = BodyFault::NotTexts;
        check.raw = QStringLiteral("values that are not texts: %1").arg(check.keys.join(QStringLiteral(", ")));
    }
    return check;
}

InstallResult install_language_file(const QString& code, const QByteArray& body, const QString& language_dir)
{
    InstallResult result;
    const QString dir = language_dir + QLatin1Char('/') + code;
    const QString path = dir + QStringLiteral("/language.json");
    if (!is_plain_name(code)) {
        result.outcome = InstallResult::Outcome::NotPlainName;
        result.raw = QStringLiteral("\"%1\" is not a plain language code").arg(code);
        return result;
    }
    result.body = check_language_body(body);
    if (!result.body.ok()) {
        result.outcome = InstallResult::Outcome::NotALanguageFile;
        result.raw = result.body.raw;
        return result;
    }
    auto not_written = [&](WriteFault fault, const QString& where, const QString& raw) {
        result.outcome = InstallResult::Outcome::NotWritten;
        result.write = fault;
        result.path = where;
        result.raw = raw;
        return result;
    };

    // The directories that do not exist yet, innermost first, so that a failed
    // write can take back exactly what this call created; the first that
    // exists is where the new ones go.
    QStringList created;
    QString existing = QDir::cleanPath(dir);
    while (!existing.isEmpty() && existing != QLatin1String(".") && !QFileInfo::exists(existing)) {
        created << existing;
        existing = QFileInfo(existing).path();
    }
    const QFileInfo parent(existing);
    if (parent.exists() && !parent.isDir())
        return not_written(WriteFault::Other, existing, QStringLiteral("%1 is a file, not a folder").arg(existing));
    if (closed_for_writing(parent))
        return not_written(WriteFault::NoPermission, existing, QStringLiteral("%1: not writable").arg(existing));

    auto remove_created = [&] {
        for (const QString& d : std::as_const(created))
            QDir().rmdir(d);
    };
    if (!make_private_folder(dir)) {
        remove_created();
        return not_written(WriteFault::Other, dir, QStringLiteral("cannot create the directory %1").arg(dir));
    }

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int saved_errno = errno;
        remove_created();
        return not_written(write_fault_of(file, saved_errno), path, reason_of(file, saved_errno));
    }
    if (!make_file_private(file)) {
        file.cancelWriting();
        file.commit();  // removes the temporary file
        remove_created();
        return not_written(WriteFault::Other, path, file.errorString());
    }
    // commit() alone misses a buffered write that failed on a full disk: the
    // buffer is flushed and the device error checked first. The error number
    // is taken right after the call that failed.
    errno = 0;
    bool written = file.write(body) == body.size();
    int saved_errno = errno;
    if (written) {
        errno = 0;
        written = file.flush() && file.error() == QFileDevice::NoError;
        saved_errno = errno;
    }
    if (!written) {
        const WriteFault fault = write_fault_of(file, saved_errno);
        const QString why = reason_of(file, saved_errno);
        file.cancelWriting();
        file.commit();  // removes the temporary file
        remove_created();
        return not_written(fault, path, why);
    }
    errno = 0;
    if (!file.commit()) {
        const int commit_errno = errno;
        remove_created();
        return not_written(write_fault_of(file, commit_errno), path, reason_of(file, commit_errno));
    }
    return result;
}

QStringList loadable_languages(const QString& language_dir)
{
    QStringList out;
    for (const QString& code : installed_languages(language_dir)) {
        if (is_plain_name(code)
            && QFileInfo(language_dir + QLatin1Char('/') + code + QStringLiteral("/language.json")).isFile())
            out << code;
    }
    return out;
}

}  // namespace orvenna
