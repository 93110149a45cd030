// First-start seeding: the two test catalogues and the default preparations.

#include "db/baza.h"
#include "db/schema.h"
#include "db/default_preparaty.h"
#include "core/images.h"  // decode_stored_base64, shared with the stored pictures
#include "core/stored_text.h"

#include <QFile>

#include <zlib.h>

#include <vector>

static void init_seed_resources()
{
    Q_INIT_RESOURCE(seed);
}

namespace orvenna {

namespace {

QByteArray gunzip(const QByteArray& input)
{
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        throw DbError(QStringLiteral("seed data: cannot start decompression"));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    zs.avail_in = static_cast<uInt>(input.size());
    QByteArray out;
    char buffer[1 << 16];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_OK || rc == Z_STREAM_END)
            out.append(buffer, static_cast<int>(sizeof buffer - zs.avail_out));
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break;  // truncated stream
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw DbError(QStringLiteral("seed data: the compressed stream is damaged"));
    return out;
}

// A label as stored: text as it stands, numbers and booleans as their JSON
// text; null stays NULL (which the NOT NULL column refuses).
QVariant json_label(const SeedDocument& v)
{
    if (v.is_null())
        return QVariant();
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        return QVariant(text_from_utf8(text.data(), qsizetype(text.size())));
    }
    return QVariant(QString::fromStdString(v.dump()));
}

}  // namespace

SeedDocument baza::load_badania_data() const
{
    if (options_.seed_loader)
        return options_.seed_loader();
    init_seed_resources();
    QFile file(QStringLiteral(":/seed/badania.json.gz.b64"));
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("seed data is missing from the program"));
    const QByteArray compressed = decode_stored_base64(file.readAll());
    if (compressed.isEmpty())
        throw DbError(QStringLiteral("seed data: not valid base64"));
    const QByteArray json = gunzip(compressed);
    try {
        return SeedDocument::parse(json.constBegin(), json.constEnd());
    } catch (const nlohmann::json::exception& e) {
        throw DbError(QStringLiteral("seed data: ") + QString::fromUtf8(e.what()));
    }
}

namespace {

// Imports every entry of the seed's tables, or of the tables in `only` when
// it names any, reporting each entry as it begins (25 to 95).
void import_entries(baza& db, const SeedDocument& data, const QStringList& only)
{
    const auto wanted = [&only](const std::string& table) {
        return only.isEmpty() || only.contains(QString::fromStdString(table));
    };
    int steps = 0;
    for (const auto& [table, entries] : data.items())
        if (entries.is_array() && wanted(table))
            steps += static_cast<int>(entries.size());

    int k = 0;
    for (const auto& [table, entries] : data.items()) {
        if (!entries.is_array() || !wanted(table))
            continue;
        const QString table_name = QString::fromStdString(table);
        for (const auto& entry : entries) {
            ++k;
            // The value is taken when an entry begins: the bar stands still while it is imported.
            const QString file_name = entry.is_object() && entry.contains("file_name")
                ? QString::fromStdString(entry["file_name"].is_string() ? entry["file_name"].get<std::string>()
                                                                        : entry["file_name"].dump())
                : QString();
            db._report_progress(25 + (k - 1) * 70 / std::max(steps, 1), 100,
                                progress_messages::import_prefix + file_name);
            // Taken by reference: a copy of a deep tree would recurse as deep.
            static const SeedDocument no_tree = SeedDocument::array();
            const auto tree = entry.is_object() ? entry.find("tree") : entry.end();
            db._insert_tree(table_name, tree == entry.end() ? no_tree : *tree);
        }
    }
}

}  // namespace

void baza::_load_badania_with_progress()
{
    const SeedDocument data = load_badania_data();
    if (!data.is_object())
        throw DbError(QStringLiteral("seed data: the top level is not an object"));
    _report_progress(25, 100, progress_messages::creating);
    import_entries(*this, data, {});
}

void baza::refill_empty_catalogues()
{
    // The catalogues are reference data the program carries and never
    // changes: a table that is missing (made anew, empty, by the schema
    // step) or empty is filled again from the seed. Nothing else is touched.
    QStringList empty;
    for (const schema::Table& table : schema::tables()) {
        if (!table.catalogue)
            continue;
        const QString name = table.qname();
        if (query(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(name)).fetchone().value_or(Row())[0].toInt()
            == 0)
            empty << name;
    }
    if (empty.isEmpty())
        return;
    const SeedDocument data = load_badania_data();
    if (!data.is_object())
        throw DbError(QStringLiteral("seed data: the top level is not an object"));
    import_entries(*this, data, empty);
    for (const QString& name : std::as_const(empty)) {
        if (query(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(name)).fetchone().value_or(Row())[0].toInt()
            != 0)
            refilled_ << name;
    }
}

void baza::_insert_tree(const QString& table_name, const SeedDocument& tree)
{
    _walk_tree(table_name, tree, 0);
}

void baza::_walk_tree(const QString& table_name, const SeedDocument& item, qint64 parent_id)
{
    // Depth first, each node before its children and all descendants before
    // the next sibling; the nodes still to import wait on a stack of their
    // own, so no depth of the data can exhaust the program's stack.
    struct Pending {
        const SeedDocument* node;
        qint64 parent_id;
    };
    std::vector<Pending> pending{{&item, parent_id}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const SeedDocument& node = *next.node;
        if (node.is_array()) {
            // Pushed last to first, so that the first is imported first.
            for (auto it = node.crbegin(); it != node.crend(); ++it)
                pending.push_back({&*it, next.parent_id});
        } else if (node.is_object()) {
            const auto label = node.find("label");
            const qint64 id = _save_to_table(table_name, label == node.end() ? json_label(nullptr) : json_label(*label),
                                             next.parent_id);
            const auto children = node.find("children");
            if (children != node.end())
                pending.push_back({&*children, id});
        } else {
            _save_to_table(table_name, json_label(node), next.parent_id);
        }
    }
}

qint64 baza::_save_to_table(const QString& table_name, const QVariant& value, qint64 parent_id)
{
    // Only the catalogue tables may take seed rows; the name put into the
    // statement is the schema's own, never the data's.
    const schema::Table* table = schema::table(table_name);
    if (!table || !table->catalogue)
        throw DbError(QStringLiteral("seed data names an unknown table: ") + table_name);
    return query(QStringLiteral("INSERT INTO %1 (nazwa, nadrzedny) VALUES (?, ?)").arg(table->qname()),
                 {value, parent_id})
        .lastrowid;
}

void baza::_ensure_preparaty_seeded()
{
    if (query(QStringLiteral("SELECT count(*) FROM preparaty")).fetchone().value_or(Row())[0].toInt() > 0)
        return;
    _report_progress(20, 100, progress_messages::preparations);
    const QStringList& names = options_.preparaty ? *options_.preparaty : DEFAULT_PREPARATY;
    for (const QString& name : names)
        query(QStringLiteral("INSERT INTO preparaty (nazwa) VALUES (?)"), {name});
}

}  // namespace orvenna
