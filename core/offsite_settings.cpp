/*
 * Translates between one object of the configuration map and an OffsiteSettings, and works out
 * from such settings how old the last copy is. Reading is lenient: small helpers turn a member of
 * the wrong kind into an empty value, and a range or validity check then decides whether it
 * counts. Writing goes member by member into the map it is given. save_offsite_settings chains the
 * two around the caller's change, between loading the file and saving it.
 */
#include "core/offsite_settings.h"

#include "core/save_file.h"

namespace orvenna {

namespace {

QString text_member(const ConfigMap& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

std::optional<quint64> number_member(const ConfigMap& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_unsigned())
        return std::nullopt;
    return it->get<quint64>();
}

// Decoding stops at the first illegal character, so damaged text gives an empty array and never a
// partly decoded one.
QByteArray base64_member(const ConfigMap& object, const char* key)
{
    const QByteArray text = text_member(object, key).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

QDateTime time_member(const ConfigMap& object, const char* key)
{
    return QDateTime::fromString(text_member(object, key), Qt::ISODate);
}

std::string text_of(const QString& s)
{
    return s.toStdString();
}

}  // namespace

OffsiteSettings read_offsite_settings(const ConfigMap& setup)
{
    OffsiteSettings out;
    if (!setup.is_object())
        return out;
    const auto it = setup.find(OFFSITE_CONFIG_KEY);
    if (it == setup.end() || !it->is_object())
        return out;
    const ConfigMap& o = *it;
    out.folder = text_member(o, "folder");
    // The range is checked on the 64-bit value before it is narrowed to int, so a huge number
    // cannot wrap into range. With 0 or 5000 the default of 30 stays.
    if (const auto keep = number_member(o, "zachowaj"); keep && *keep >= 1 && *keep <= 1000)
        out.keep = int(*keep);
    if (const auto k = o.find("klucz"); k != o.end() && k->is_object()) {
        OffsiteKey key;
        key.public_key = base64_member(*k, "publiczny");
        key.salt = base64_member(*k, "sol");
        // A missing limit becomes 0 here and is left for valid() to judge together with the other
        // fields.
        key.limits.ops = number_member(*k, "argon2id_ops").value_or(0);
        key.limits.memory = number_member(*k, "argon2id_pamiec").value_or(0);
        if (key.valid()) {
            out.key = key;
            out.key_set = time_member(*k, "ustawiony");
        }
    }
    // Only the time decides whether a copy counts: with an unreadable "czas" last.valid() is
    // false, even if the file name was read.
    if (const auto l = o.find("ostatnia_kopia"); l != o.end() && l->is_object()) {
        out.last.when = time_member(*l, "czas");
        out.last.file = text_member(*l, "plik");
        out.last.bytes = qint64(number_member(*l, "rozmiar").value_or(0));
        out.last.folder = text_member(*l, "folder");
    }
    return out;
}

void write_offsite_settings(ConfigMap& setup, const OffsiteSettings& settings)
{
    // operator[] adds a null member when there is none; the check below turns that, or a value of
    // another kind, into an object.
    ConfigMap& o = setup[OFFSITE_CONFIG_KEY];
    if (!o.is_object())
        o = ConfigMap::object();
    o["folder"] = text_of(settings.folder);
    o["zachowaj"] = settings.keep;
    if (settings.key) {
        ConfigMap& k = o["klucz"];
        if (!k.is_object())
            k = ConfigMap::object();
        k["publiczny"] = settings.key->public_key.toBase64().toStdString();
        k["sol"] = settings.key->salt.toBase64().toStdString();
        k["argon2id_ops"] = settings.key->limits.ops;
        k["argon2id_pamiec"] = settings.key->limits.memory;
        k["ustawiony"] = text_of(settings.key_set.toString(Qt::ISODate));
    } else {
        // Without this a key removed from the settings would still be found by the next read.
        o.erase("klucz");
    }
    if (settings.last.valid()) {
        ConfigMap& l = o["ostatnia_kopia"];
        if (!l.is_object())
            l = ConfigMap::object();
        l["czas"] = text_of(settings.last.when.toString(Qt::ISODate));
        l["plik"] = text_of(settings.last.file);
        l["rozmiar"] = settings.last.bytes;
        l["folder"] = text_of(settings.last.folder);
    } else {
        o.erase("ostatnia_kopia");
    }
}

bool save_offsite_settings(const QString& path, const std::function<void(OffsiteSettings&)>& change, ConfigMap* written,
                           FileError* error)
{
    ConfigMap setup;
    if (!read_config(path, setup, error))
        return false;
    // The write starts from what the read accepted, so a "zachowaj" of 5000 in the file is saved
    // as 30 unless change sets another number.
    OffsiteSettings settings = read_offsite_settings(setup);
    change(settings);
    write_offsite_settings(setup, settings);
    if (!save_file(
            path, [&](QIODevice* device) { return write_config(setup, device); }, error))
        return false;
    // The map is moved only after save_file has returned, since its callback reads setup by
    // reference. On failure *written is left untouched.
    if (written)
        *written = std::move(setup);
    return true;
}

bool offsite_copy_due(const OffsiteSettings& settings, const QDate& today)
{
    // The dates are compared for inequality, so a last copy dated in the future, as after the
    // clock was set back, also makes a copy due.
    return settings.configured() && (!settings.last.valid() || settings.last.when.date() != today);
}

int days_without_offsite_copy(const OffsiteSettings& settings, const QDate& today)
{
    if (!settings.configured())
        return -1;
    const QDateTime since = settings.last.valid() ? settings.last.when : settings.key_set;
    if (!since.isValid())
        return -1;
    // Calendar dates are subtracted: a copy from 23:50 yesterday is 1 day old. A future date gives
    // 0, because a negative count would be confused with the -1 above.
    return int(qMax<qint64>(0, since.date().daysTo(today)));
}

}  // namespace orvenna
