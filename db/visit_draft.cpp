#include "db/visit_draft.h"
#include "core/write_all.h"

#include <QFile>
#include <QFileDevice>

#include "core/config.h"
#include "core/json_text.h"
#include "core/regular_file.h"
#include "core/save_file.h"
#include "core/stored_text.h"

namespace orvenna {

namespace {

// The member that tells a draft from any other JSON file, and its version.
const char* const MARKER = "orvenna_draft";
constexpr int VERSION = 1;

// A member of an object, or nullptr when it has none.
const ConfigMap* member(const ConfigMap& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Ids in JSON are numbers: exact up to 2^53, which no row id reaches.
std::optional<qint64> read_id(const ConfigMap* value, bool* damaged)
{
    if (!value || value->is_null())
        return std::nullopt;
    const double number = value->is_number() ? value->get<double>() : -1;
    if (number < 1 || number > 9007199254740992.0 || number != double(qint64(number))) {
        *damaged = true;
        return std::nullopt;
    }
    return qint64(number);
}

// Texts come back as the writer writes them: by the store's rule (a lone
// surrogate or U+0000 becomes U+FFFD), so a draft read and written again
// reads back the same, and a visit saved from it is the visit saved
// directly. A leading U+FEFF is a character of the text, not a byte-order
// mark (core/stored_text.h).
QString text_of(const ConfigMap& value)
{
    const std::string& utf8 = value.get_ref<const std::string&>();
    return storable_text(text_from_utf8(utf8.data(), qsizetype(utf8.size())));
}

QString read_text(const ConfigMap& object, const char* key, bool* damaged)
{
    const ConfigMap* value = member(object, key);
    if (!value)
        return QString();
    if (!value->is_string()) {
        *damaged = true;
        return QString();
    }
    return text_of(*value);
}

void not_a_draft(FileError* error, const QString& path, const QString& reason)
{
    if (error)
        *error = {path, reason, QString()};
}

}  // namespace

bool VisitDraft::operator==(const VisitDraft& other) const
{
    return store == other.store && written == other.written && client_id == other.client_id
        && client_name == other.client_name && findings == other.findings && manual_text == other.manual_text
        && recommendations == other.recommendations && visit_id == other.visit_id && stamp == other.stamp;
}

QString draft_store_name(const StoreOptions& store)
{
    if (store.is_postgres())
        return QStringLiteral("postgres:") + store.server_label();
    return QStringLiteral("file:data/orvenna.db");
}

bool write_draft(QIODevice* device, const VisitDraft& draft)
{
    // Written by hand rather than through a JSON document: the draft is
    // rewritten a second after every pause in typing, and building a
    // document of every finding first costs more than the disk. Texts are
    // written as the store would keep them (core/stored_text.h).
    const auto number = [](qint64 n) { return QByteArray::number(n); };
    const auto json_string = [](const QString& text) { return orvenna::json_string(storable_text(text)); };
    QByteArray out;
    out.reserve(1024 + draft.recommendations.size() * 2 + draft.manual_text.size() * 2
                + (draft.stamp ? draft.stamp->wynik.size() * 2 + draft.stamp->zalecenia.size() * 2 : 0));
    out += '{' + json_string(QString::fromLatin1(MARKER)) + ':' + number(VERSION);
    out += ",\"store\":" + json_string(draft.store);
    out += ",\"written\":" + json_string(draft.written.toUTC().toString(Qt::ISODateWithMs));
    if (draft.client_id) {
        out += ",\"client\":{\"id\":" + number(*draft.client_id) + ",\"name\":" + json_string(draft.client_name) + '}';
    }
    out += ",\"findings\":[";
    for (qsizetype i = 0; i < draft.findings.size(); ++i) {
        if (i > 0)
            out += ',';
        out += json_string(draft.findings.at(i));
    }
    out += ']';
    out += ",\"manual\":" + json_string(draft.manual_text);
    out += ",\"recommendations\":" + json_string(draft.recommendations);
    if (draft.visit_id) {
        out += ",\"visit\":{\"id\":" + number(*draft.visit_id);
        if (draft.stamp) {
            out += ",\"stamp\":{\"client_id\":" + number(draft.stamp->client_id) + ",\"wynik\":"
                + json_string(draft.stamp->wynik) + ",\"zalecenia\":" + json_string(draft.stamp->zalecenia) + '}';
        }
        out += '}';
    }
    out += '}';
    return write_all(device, out);
}

bool save_draft(const QString& path, const VisitDraft& draft, FileError* error)
{
    return save_file(
        path, [&draft](QIODevice* device) { return write_draft(device, draft); }, error);
}

DraftRead read_draft(const QString& path, VisitDraft& out, FileError* error)
{
    // Only a regular file is read: a FIFO, a socket or a device is no draft
    // and would hang or flood the start.
    QFile file;
    QString reason;
    FileKind kind = FileKind::Missing;
    if (!open_regular_file(file, path, &reason, &kind)) {
        if (kind == FileKind::Missing)
            return DraftRead::None;
        not_a_draft(error, path, reason);
        return DraftRead::NotADraft;
    }
    if (file.size() > MAX_DRAFT_BYTES) {
        not_a_draft(error, path, QStringLiteral("%1 bytes, more than a draft can hold").arg(file.size()));
        return DraftRead::NotADraft;
    }
    const QByteArray bytes = read_at_most(file, MAX_DRAFT_BYTES);
    ConfigMap root;
    JsonErrorPlace place;
    if (!parse_json(bytes, root, &reason, &place)) {
        not_a_draft(error, path,
                    QStringLiteral("not JSON at line %1, column %2: %3").arg(place.line).arg(place.column).arg(reason));
        return DraftRead::NotADraft;
    }
    const ConfigMap* marker = root.is_object() ? member(root, MARKER) : nullptr;
    if (!marker || !marker->is_number() || marker->get<double>() != VERSION) {
        not_a_draft(error, path, QStringLiteral("not a draft of this program's version"));
        return DraftRead::NotADraft;
    }

    // From here on a damaged member is left out and the rest kept.
    bool damaged = false;
    VisitDraft draft;
    draft.store = read_text(root, "store", &damaged);
    draft.written = QDateTime::fromString(read_text(root, "written", &damaged), Qt::ISODateWithMs);
    if (!draft.written.isValid())
        damaged = true;
    // Whatever is kept here is what the writer writes back: a client's name
    // only with its id, a visit's stamp only with the visit's id and a
    // client id of its own.
    if (const ConfigMap* client = member(root, "client"); client && client->is_object()) {
        draft.client_id = read_id(member(*client, "id"), &damaged);
        const QString name = read_text(*client, "name", &damaged);
        if (draft.client_id)
            draft.client_name = name;
        else
            damaged = true;
    } else if (client) {
        damaged = true;
    }
    if (const ConfigMap* findings = member(root, "findings"); findings && findings->is_array()) {
        for (const ConfigMap& finding : *findings) {
            if (finding.is_string())
                draft.findings.append(text_of(finding));
            else
                damaged = true;
        }
    } else if (findings) {
        damaged = true;
    }
    draft.manual_text = read_text(root, "manual", &damaged);
    draft.recommendations = read_text(root, "recommendations", &damaged);
    if (const ConfigMap* visit = member(root, "visit"); visit && visit->is_object()) {
        draft.visit_id = read_id(member(*visit, "id"), &damaged);
        if (!draft.visit_id)
            damaged = true;
        if (const ConfigMap* stamp = member(*visit, "stamp"); stamp && stamp->is_object()) {
            bool stamp_damaged = !draft.visit_id;
            VisitStamp read;
            const std::optional<qint64> stamp_client = read_id(member(*stamp, "client_id"), &stamp_damaged);
            read.client_id = stamp_client.value_or(0);
            if (!stamp_client)
                stamp_damaged = true;
            read.wynik = read_text(*stamp, "wynik", &stamp_damaged);
            read.zalecenia = read_text(*stamp, "zalecenia", &stamp_damaged);
            if (stamp_damaged)
                damaged = true;
            else
                draft.stamp = read;
        } else if (stamp) {
            damaged = true;
        }
    } else if (visit) {
        damaged = true;
    }
    out = std::move(draft);
    return damaged ? DraftRead::Partial : DraftRead::Whole;
}

bool set_draft_aside(const QString& path)
{
    const QString aside = path + QStringLiteral(".bad");
    QFile::remove(aside);
    return QFile::rename(path, aside);
}

}  // namespace orvenna
