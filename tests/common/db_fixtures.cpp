/*
 * Builds options for small databases and reads or writes rows through baza, so the same tests run
 * on SQLite and on PostgreSQL. The suite's store is chosen when the options are made; later
 * helpers work on the open database, and only the trigger helper needs separate SQL for each.
 */
#include "common/db_fixtures.h"

#include <QDir>

#include "common/pg_server.h"
#include "db/client_record.h"

namespace orvenna::test {

baza::Options small_catalogue(const QByteArray& polish_tree, const QStringList& preparaty)
{
    baza::Options o;
    // polish_tree is captured by value because the loader can run after this function has
    // returned. It is spliced in as raw JSON, so it must be valid: ["A"] becomes "tree": ["A"].
    o.seed_loader = [polish_tree] {
        return SeedDocument::parse("{\"lista_badan_polski\": [{\"file_name\": \"pl.json\", \"tree\": "
                                   + polish_tree.toStdString()
                                   + "}], \"lista_badan_english\": [{\"file_name\": \"en.json\", \"tree\": [\"X\"]}]}");
    };
    o.preparaty = preparaty;
    // The database follows the current directory, so a test must enter its own folder before
    // calling this.
    if (suite_store() == QLatin1String("postgres"))
        o.store = PgServer::instance().database_for(QDir::currentPath());
    return o;
}

int scalar(baza& db, const QString& sql, const QVariantList& params)
{
    const std::optional<Row> row = db.query(sql, params).fetchone();
    // A NULL in the first column reads as 0, while a missing row gives -1.
    return row ? (*row)[0].toInt() : -1;
}

QStringList column(baza& db, const QString& sql, const QVariantList& params)
{
    QStringList out;
    for (const Row& row : db.query(sql, params).fetchall())
        out << row[0].toString();
    return out;
}

qint64 insert_client(baza& db, const QString& imie, const QString& nazwisko, const QString& data_urodzenia, int plec)
{
    Client client;
    client.imie = imie;
    client.nazwisko = nazwisko;
    client.data_urodzenia = data_urodzenia;
    client.plec = plec;
    return write_client(db, client).client_id;
}

qint64 insert_visit(baza& db, qint64 client, const QString& data, const QString& wynik, const QString& zalecenia)
{
    Cursor& c = db.query(QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, ?, ?, ?)"),
                         {client, data, wynik, zalecenia});
    const qint64 id = c.lastrowid;
    db.conn.commit();
    return id;
}

bool refuse_statements(baza& db, const QString& when, const QString& table, const QString& message)
{
    // SQLite trigger names are unique in a database, so a second call there returns false. The
    // message sits inside a quoted literal and must hold no apostrophe.
    if (!on_server(db)) {
        return db
            .query(QStringLiteral("CREATE TRIGGER refuse %1 ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                       .arg(when, table, message))
            .ok;
    }
    if (!db.query(QStringLiteral("CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$BEGIN RAISE EXCEPTION '%1'; END$$")
                      .arg(message))
             .ok)
        return false;
    return db
        .query(QStringLiteral("CREATE TRIGGER refuse %1 ON %2 FOR EACH ROW EXECUTE FUNCTION refuse()").arg(when, table))
        .ok;
}

}  // namespace orvenna::test
