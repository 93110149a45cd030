#include "db/pg_fold.h"

#include <QList>
#include <QPair>

#include <optional>
#include <utility>

#include "db/baza.h"
#include "db/schema.h"
#include "db/search_fold.h"

namespace orvenna {

namespace {

QString literal(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

}  // namespace

QString pg_fold_function(const FoldFunction& fold)
{
    // translate() looks each character up in its second text from the start,
    // and its counterpart in the third the same way: every character costs
    // as much as its place in the list. Printable ASCII, the bulk of every
    // name, comes first (mapped to itself or, for A-Z, to its small letter,
    // since a character missing from the list is looked for in all of it),
    // the small letters in the order they are met most in names, then the
    // capitals, then the rest; then the other changed characters in
    // code-point order, Latin ones first.
    QString from;
    QString to;
    QString ascii = QStringLiteral("aeionrzskwcyltmdpujbghfvxqKMSWPBJZGLDRACTNEHOIFUYVXQ -.@0123456789");
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        if (!ascii.contains(QChar{c}))
            ascii += QChar{c};
    }
    for (const QChar c : std::as_const(ascii)) {
        from += c;
        to += fold(QString(c));
    }
    QString removed;
    QList<QPair<QString, QString>> expanded;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        const QString folded = fold(one);
        if (folded == one || (c >= 0x20 && c < 0x7F))
            continue;
        if (folded.isEmpty()) {
            removed += one;
        } else if (folded.toUcs4().size() == 1) {
            from += one;
            to += folded;
        } else {
            expanded.append({one, folded});
        }
    }
    // Characters that fold into several are replaced first, and only in a
    // text that holds one of them; what they become is folded already, so the
    // translate() after them leaves it alone. translate() drops the characters
    // of its second text that have no counterpart in its third: the removed
    // ones go last.
    QStringList ones;
    QStringList foldeds;
    QString pattern;
    for (const auto& [one, folded] : expanded) {
        ones << literal(one);
        foldeds << literal(folded);
        if (one.size() == 1 && one.at(0).unicode() < 0x80)
            pattern += QLatin1Char('\\');
        pattern += one;
    }
    QString declare = QStringLiteral("DECLARE i integer; ");
    QString body = QStringLiteral("BEGIN ");
    if (!expanded.isEmpty()) {
        declare += QStringLiteral("ones text[] := ARRAY[%1]; foldeds text[] := ARRAY[%2]; ")
                       .arg(ones.join(QLatin1Char(',')), foldeds.join(QLatin1Char(',')));
        body += QStringLiteral("IF t ~ %1 THEN FOR i IN 1 .. %2 LOOP t := replace(t, ones[i], foldeds[i]); "
                               "END LOOP; END IF; ")
                    .arg(literal(QLatin1Char('[') + pattern + QLatin1Char(']')))
                    .arg(expanded.size());
    }
    body += QStringLiteral("RETURN translate(t, %1, %2); END").arg(literal(from + removed), literal(to));
    return QStringLiteral("CREATE OR REPLACE FUNCTION orvenna_fold(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE "
                          "STRICT PARALLEL SAFE AS $fold$ %1%2 $fold$")
        .arg(declare, body);
}

const QString& pg_search_fold_function()
{
    static const QString function = pg_fold_function(&search_fold);
    return function;
}

bool pg_install_fold(baza& db, const QString& function, const QStringList& refilled)
{
    const QString body = function.mid(function.indexOf(QLatin1String("$fold$")) + 6);
    std::optional<Row> row = db.query(QStringLiteral("SELECT prosrc FROM pg_proc WHERE proname = 'orvenna_fold' AND "
                                                     "pronamespace = current_schema()::regnamespace"))
                                 .fetchone();
    if (!db.cursor.ok)
        return false;
    const bool fold_changed =
        !row || (*row)[0].toString().trimmed() != body.left(body.lastIndexOf(QLatin1String("$fold$"))).trimmed();
    if (fold_changed && !db.query(function).ok)
        return false;
    if (!db.query(QStringLiteral("CREATE SCHEMA IF NOT EXISTS temp")).ok)
        return false;

    row = db.query(QStringLiteral("SELECT (SELECT count(*) FROM pg_extension WHERE extname = 'pg_trgm') + "
                                  "(SELECT count(*) FROM pg_available_extensions WHERE name = 'pg_trgm' AND "
                                  "has_database_privilege(current_database(), 'CREATE'))"))
              .fetchone();
    if (!db.cursor.ok)
        return false;
    const bool trigrams = row && (*row)[0].toInt() > 0;
    if (trigrams && !db.query(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm")).ok)
        return false;

    // The stored values are looked up in the program's own schema, whatever
    // the search path of the session that writes.
    row = db.query(QStringLiteral("SELECT quote_ident(current_schema())")).fetchone();
    if (!db.cursor.ok || !row)
        return false;
    const QString own_schema = (*row)[0].toString();

    for (const schema::Table* s : schema::searched_tables()) {
        const QString table = s->qname();
        const QString fold_table = QStringLiteral("temp.") + table + QStringLiteral("_fold");
        QStringList columns;
        QStringList typed;
        QStringList folded_new;
        QStringList folded_stored;
        QStringList excluded;
        QStringList stored;
        QStringList seen;
        QStringList seen_columns;
        QStringList seen_given;
        // Beside each folded value the stored one (*_seen, as the SQLite
        // tables have it), so that a search can show and sort what it found
        // without looking up the table's own rows. Both are named apart from
        // the table's columns, so a join USING (id) names all of them without
        // qualifying them.
        for (const QString& column : s->folded_columns()) {
            columns << column + QStringLiteral("_fold");
            typed << column + QStringLiteral("_fold text COLLATE \"C\"")
                  << column + QStringLiteral("_seen text COLLATE \"C\"");
            folded_new << QStringLiteral("orvenna_fold(NEW.%1)").arg(column);
            folded_stored << QStringLiteral("orvenna_fold(%1)").arg(column);
            excluded << QStringLiteral("%1_fold = EXCLUDED.%1_fold").arg(column);
            stored << column;
            seen << QStringLiteral("NEW.%1_seen").arg(column);
            seen_columns << column + QStringLiteral("_seen");
            seen_given << QStringLiteral("NEW.%1_seen IS NOT NULL").arg(column);
        }
        // A table made by an earlier version without the stored values is
        // made again: it holds nothing that cannot be folded anew.
        row = db.query(QStringLiteral("SELECT count(*), count(a.attname) FROM pg_catalog.pg_class c "
                                      "LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attname = ? "
                                      "AND NOT a.attisdropped WHERE c.relnamespace = 'temp'::regnamespace AND "
                                      "c.relname = ? AND c.relkind = 'r'"),
                       {s->folded_columns().first() + QStringLiteral("_seen"), table + QStringLiteral("_fold")})
                  .fetchone();
        if (!db.cursor.ok)
            return false;
        const bool outdated = row && (*row)[0].toInt() > 0 && (*row)[1].toInt() == 0;
        if (outdated && !db.query(QStringLiteral("DROP TABLE %1").arg(fold_table)).ok)
            return false;
        const bool is_new = !row || (*row)[0].toInt() == 0 || outdated;
        const QStringList statements{
            QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id bigint PRIMARY KEY, %2)")
                .arg(fold_table, typed.join(QStringLiteral(", "))),
            QStringLiteral("CREATE OR REPLACE FUNCTION %1_sync() RETURNS trigger LANGUAGE plpgsql AS $sync$ BEGIN "
                           "IF TG_OP <> 'INSERT' THEN DELETE FROM %1 WHERE id = OLD.id; END IF; "
                           "IF TG_OP <> 'DELETE' THEN INSERT INTO %1 (id, %2) VALUES (NEW.id, %3) "
                           "ON CONFLICT (id) DO UPDATE SET %4; END IF; RETURN NULL; END $sync$")
                .arg(fold_table, columns.join(QStringLiteral(", ")), folded_new.join(QStringLiteral(", ")),
                     excluded.join(QStringLiteral(", "))),
            QStringLiteral("CREATE OR REPLACE TRIGGER %1_fold_sync AFTER UPDATE OR DELETE ON %1 "
                           "FOR EACH ROW EXECUTE FUNCTION %2_sync()")
                .arg(table, fold_table),
            // Rows added are folded once a statement, all of them in one
            // INSERT with their stored values (an import adds thousands a
            // statement; a trigger a row cost more than the rows themselves).
            // A room still running a version that folds added rows a row at
            // a time puts its trigger back beside this one: both write the
            // same values.
            QStringLiteral("CREATE OR REPLACE FUNCTION %1_added() RETURNS trigger LANGUAGE plpgsql AS $added$ BEGIN "
                           "INSERT INTO %1 (id, %2, %3) SELECT id, %4, %5 FROM added "
                           "ON CONFLICT (id) DO UPDATE SET %6; RETURN NULL; END $added$")
                .arg(fold_table, columns.join(QStringLiteral(", ")), seen_columns.join(QStringLiteral(", ")),
                     folded_stored.join(QStringLiteral(", ")), stored.join(QStringLiteral(", ")),
                     excluded.join(QStringLiteral(", "))),
            QStringLiteral("CREATE OR REPLACE TRIGGER %1_fold_added AFTER INSERT ON %1 REFERENCING NEW TABLE AS added "
                           "FOR EACH STATEMENT EXECUTE FUNCTION %2_added()")
                .arg(table, fold_table),
            // The stored values are copied by the folded table's own
            // trigger, from the row the folded one belongs to, so that they
            // stay right whoever writes the folded values: a room still
            // running a version that knows nothing of them keeps the same
            // function above and refills the table the same way. A new
            // folded row that brings them (from the rows just added) keeps
            // them.
            QStringLiteral("CREATE OR REPLACE FUNCTION %1_seen() RETURNS trigger LANGUAGE plpgsql AS $seen$ BEGIN "
                           "IF TG_OP = 'INSERT' AND %5 THEN RETURN NEW; END IF; "
                           "SELECT %2 INTO %3 FROM %4 WHERE id = NEW.id; RETURN NEW; END $seen$")
                .arg(fold_table, stored.join(QStringLiteral(", ")), seen.join(QStringLiteral(", ")),
                     own_schema + QLatin1Char('.') + table, seen_given.join(QStringLiteral(" AND "))),
            QStringLiteral("CREATE OR REPLACE TRIGGER %1_fold_seen BEFORE INSERT OR UPDATE ON %2 "
                           "FOR EACH ROW EXECUTE FUNCTION %2_seen()")
                .arg(table, fold_table),
        };
        for (const QString& statement : statements) {
            if (!db.query(statement).ok)
                return false;
        }
        if (is_new || fold_changed || refilled.contains(table)) {
            if (!db.query(QStringLiteral("DELETE FROM %1").arg(fold_table)).ok
                || !db.query(QStringLiteral("INSERT INTO %1 (id, %2, %3) SELECT id, %4, %5 FROM %6")
                                 .arg(fold_table, columns.join(QStringLiteral(", ")),
                                      seen_columns.join(QStringLiteral(", ")), folded_stored.join(QStringLiteral(", ")),
                                      stored.join(QStringLiteral(", ")), table))
                        .ok)
                return false;
        }
        if (trigrams) {
            for (const QString& column : columns) {
                if (!db.query(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_%2_trgm ON %3 USING gin "
                                             "(%2 gin_trgm_ops)")
                                  .arg(table, column, fold_table))
                         .ok)
                    return false;
            }
        }
    }
    return true;
}

}  // namespace orvenna
