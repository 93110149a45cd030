// The database object: schema, first start, progress, rows and failures.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "common/pg_server.h"
#include "common/db_fixtures.h"
#include "db/baza.h"
#include "db/default_preparaty.h"

using namespace orvenna;

namespace {

// Opens baza objects in a temporary working directory and checks what a start writes, which
// progress it reports, and how statements, rows and errors behave afterwards. Recorder turns
// progress calls into a list of Report values that a test compares as a sequence. Most tests use a
// tiny catalogue whose ids and counts can be traced by hand, while one loads the shipped data.
// Tests fed by add_store_rows run once for each row it adds and build their options from that
// row's store. Database paths are relative, so the WorkDir comes before the first baza.
struct Report {
    int current;
    QString message;
};

struct Recorder {
    QList<Report> reports;
    // The returned function keeps a pointer to this Recorder, so the Recorder must outlive the
    // baza that calls it. The tests declare it first for that reason.
    ProgressCallback callback()
    {
        return [this](int current, int total, const QString& message) {
            // A mismatch leaves only this lambda, not the test function: the failure is recorded,
            // the start goes on and the report is missing from the list.
            QCOMPARE(total, 100);
            reports.append({current, message});
        };
    }
    QList<int> values() const
    {
        QList<int> out;
        for (const auto& r : reports)
            out << r.current;
        return out;
    }
};

// A small catalogue for tests that need no real data.
SeedDocument small_seed()
{
    // Gives four Polish rows, A, A1, A2 and B, and one English row, X. A2 has no children member
    // and B is a bare string, so both loose forms of a leaf are covered.
    return SeedDocument::parse(R"({
        "lista_badan_polski": [{"file_name": "pl.json", "tree": [
            {"label": "A", "children": [{"label": "A1", "children": []}, {"label": "A2"}]},
            "B"
        ]}],
        "lista_badan_english": [{"file_name": "en.json", "tree": [{"label": "X", "children": []}]}]
    })");
}

baza::Options small_options()
{
    baza::Options o;
    o.seed_loader = small_seed;
    // Two names instead of the default list, so the seeded table holds ids 1 and 2.
    o.preparaty = QStringList{QStringLiteral("P1"), QStringLiteral("P2")};
    return o;
}

int scalar(baza& db, const QString& sql, const QVariantList& params = {})
{
    // The empty Row steps in when nothing was fetched, so an empty optional is never read. The
    // statement runs on the object's shared cursor, so callers must fetch their own pending rows
    // first.
    return db.query(sql, params).fetchone().value_or(Row())[0].toInt();
}

}  // namespace

class TestBaza : public QObject {
    Q_OBJECT
private slots:
    void schemaAndDeclaredTypes();
    void progressOfStarts();
    void seedsShippedCatalogues();
    void seedsDefaultPreparations_data();
    void seedsDefaultPreparations();
    void importsLooseTreeForms_data();
    void importsLooseTreeForms();
    void seedWithoutEntriesReportsOnlyStart_data();
    void seedWithoutEntriesReportsOnlyStart();
    void failedFirstStartLeavesNothing();
    void rowsByNameAndPosition_data();
    void rowsByNameAndPosition();
    void idsNeverReused_data();
    void idsNeverReused();
    void dataIsAPlainFile();
    void failedStatementRollsBackAndReports();
    void emptyTextIsNotNull_data();
    void failedFirstStartOnFullDiskLeavesNothing();
    void damagedFileSaysItIsNoDatabase();
    void readOnlyDatabaseRefusedAtStart_data();
    void readOnlyDatabaseRefusedAtStart();
    void statementCacheIsBounded();
    void seedWalkTakesAnyDepth();
    void emptyTextIsNotNull();
};

void TestBaza::schemaAndDeclaredTypes()
{
    test::WorkDir dir(false);
    baza db({}, small_options());
    QVERIFY(QFile::exists(QStringLiteral("data/orvenna.db")));

    // SQLite makes sqlite_sequence itself for AUTOINCREMENT tables, so it is left out. Ordering by
    // rowid lists the tables in the order they were created.
    db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                            "ORDER BY rowid"));
    QStringList tables;
    for (const Row& r : db.cursor.fetchall())
        tables << r["name"].toString();
    QCOMPARE(tables, (QStringList{"wizyty", "preparaty", "klienci", "lista_badan_polski", "lista_badan_english"}));

    db.query(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' ORDER BY rowid"));
    QStringList indexes;
    for (const Row& r : db.cursor.fetchall())
        indexes << r["name"].toString() + "@" + r["tbl_name"].toString();
    QCOMPARE(indexes,
             (QStringList{"idx_lista_badan_polski_nazwa@lista_badan_polski",
                          "idx_lista_badan_polski_nadrzedny@lista_badan_polski",
                          "idx_lista_badan_english_nazwa@lista_badan_english",
                          "idx_lista_badan_english_nadrzedny@lista_badan_english", "idx_klienci_nazwisko_imie@klienci",
                          "idx_wizyty_klient@wizyty"}));
    for (const char* idx : {"idx_lista_badan_polski_nazwa", "idx_lista_badan_english_nadrzedny"}) {
        // The table name is cut out of the index name: parts 1 to 3 of
        // "idx_lista_badan_polski_nazwa" give "lista_badan_polski".
        db.query(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                 {QString::fromLatin1(idx).section('_', 1, 3), QString::fromLatin1(idx)});
        // 0 means not unique: names and parent ids may repeat within a catalogue.
        QCOMPARE(db.cursor.fetchone().value_or(Row())[0].toInt(), 0);
    }

    // column: type, notnull, pk (SQLite reports a bare "int" as INT)
    const QList<QPair<QString, QStringList>> expected = {
        {"wizyty", {"id INTEGER 0 1", "klient int(11) 1 0", "data date 1 0", "wynik TEXT 1 0", "zalecenia TEXT 1 0"}},
        {"preparaty", {"id INTEGER 0 1", "nazwa varchar(250) 1 0", "opis varchar(250) 0 0"}},
        {"klienci",
         {"id INTEGER 0 1", "imie varchar(250) 1 0", "nazwisko varchar(250) 1 0", "data_urodzenia date 1 0",
          "adres varchar(250) 1 0", "telefon varchar(250) 1 0", "email varchar(250) 1 0", "plec int(1) 1 0"}},
        {"lista_badan_polski", {"id INTEGER 0 1", "nazwa varchar(250) 1 0", "nadrzedny INT 1 0"}},
        {"lista_badan_english", {"id INTEGER 0 1", "nazwa varchar(250) 1 0", "nadrzedny INT 1 0"}},
    };
    // Each expected string is name, type, notnull and pk. "id INTEGER 0 1" is thus a primary key
    // declared without NOT NULL, and "nazwa varchar(250) 1 0" a required ordinary column.
    for (const auto& [table, columns] : expected) {
        db.query(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"), {table});
        QStringList got;
        for (const Row& r : db.cursor.fetchall())
            got << QStringLiteral("%1 %2 %3 %4")
                       .arg(r["name"].toString(), r["type"].toString(), r["notnull"].toString(), r["pk"].toString());
        QCOMPARE(got, columns);
        db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table});
        QVERIFY(db.cursor.fetchone()->operator[]("sql").toString().contains("AUTOINCREMENT"));
    }
}

void TestBaza::progressOfStarts()
{
    test::WorkDir dir(false);
    {
        Recorder rec;
        baza db(rec.callback(), small_options());
        // The first 25 announces the import as a whole and the second its first file. The fall
        // from 60 to 20 is expected, because the preparations report a fixed value after the
        // catalogues.
        QCOMPARE(rec.values(), (QList<int>{5, 15, 25, 25, 60, 20, 100}));
        const QStringList messages = [&] {
            QStringList m;
            for (const auto& r : rec.reports)
                m << r.message;
            return m;
        }();
        QCOMPARE(messages,
                 (QStringList{"Sprawdzanie bazy danych...", "Tworzenie struktury bazy danych...",
                              "Trwa tworzenie bazy danych...", "Import danych: pl.json", "Import danych: en.json",
                              "Import preparatów...", "Baza danych gotowa."}));
    }
    // The bytes are compared after a second start: a start that finds everything in place must not
    // write to the file.
    const QByteArray before = dir.read("data/orvenna.db");
    {
        Recorder rec;
        baza db(rec.callback(), small_options());
        QCOMPARE(rec.values(), (QList<int>{5, 15, 100}));
    }
    QCOMPARE(dir.read("data/orvenna.db"), before);
    {
        baza db({}, small_options());
        db.query(QStringLiteral("DELETE FROM preparaty WHERE id > 1"));
        // Statements run inside an open transaction, so without this commit the next start would
        // still find both rows.
        QVERIFY(db.conn.commit());
    }
    {
        Recorder rec;
        baza db(rec.callback(), small_options());
        QCOMPARE(rec.values(), (QList<int>{5, 15, 100}));  // one left: nothing re-seeded
        QCOMPARE(scalar(db, "SELECT count(*) FROM preparaty"), 1);
        // Empties the table completely, the state in which the next start seeds it again.
        db.query(QStringLiteral("DELETE FROM preparaty"));
        QVERIFY(db.conn.commit());
    }
    {
        Recorder rec;
        baza db(rec.callback(), small_options());
        // 20 without a 25 before it: the preparations are filled again while the catalogue import
        // is skipped.
        QCOMPARE(rec.values(), (QList<int>{5, 15, 20, 100}));
        QCOMPARE(scalar(db, "SELECT count(*) FROM preparaty"), 2);
        QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski"), 4);  // catalogue untouched
    }
}

void TestBaza::seedsShippedCatalogues()
{
    test::WorkDir dir(false);
    // Default options: the shipped catalogues are loaded, not the small seed.
    baza db;
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski"), 10988);
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_english"), 10996);

    // The trailing spaces in some names belong to the shipped labels and must survive the import.
    const QStringList pl = {
        "ALERGENY",        "ANATOMIA LATIN",          "ANATOMIA PL ", "EMOCJE ",   "TOKSYNY",
        "OGOLNE",          "SUBSTANCJE BIOCHEMICZNE", "SZCZEPIONKI",  "PREPARATY", "STRUKTURY KOMORKOWE",
        "OGNISKA ZAKAŹNE "};
    const QStringList en = {
        "ALERGENS",       "ANATOMIA LATIN",         "ANATOMY ENG",  "EMOTIONS",    "TOXINS",
        "GENERAL",        "BIOCHEMICAL SUBSTANCES", "VACCINATIONS", "SUPPLEMENTS", "CELLULAR STRUCTURES",
        "INFECTIOUS FOCI"};
    // Children per root, in the order of the names above. They add up to the second figure of the
    // level lists below: 110 for Polish and 83 for English.
    const QList<int> plChildren = {4, 14, 24, 5, 5, 4, 7, 28, 4, 10, 5};
    const QList<int> enChildren = {4, 14, 24, 5, 5, 4, 7, 1, 4, 10, 5};
    // Number of rows at each depth, starting with the 11 roots. The nine figures add up to the
    // table's row count: 10988 here and 10996 for English.
    const QList<int> plLevels = {11, 110, 2693, 1626, 1595, 1619, 1880, 929, 525};
    const QList<int> enLevels = {11, 83, 2712, 1613, 1564, 1688, 1871, 929, 525};

    // The expected figures for one catalogue, so that both tables go through the same checks.
    struct Expect {
        QString table;
        QStringList roots;
        QList<int> children;
        QList<int> levels;
        int leaves;
    };
    for (const Expect& e : {Expect{"lista_badan_polski", pl, plChildren, plLevels, 9752},
                            Expect{"lista_badan_english", en, enChildren, enLevels, 9761}}) {
        const QString t = e.table;
        // A parent id of 0 marks a root; ids start at 1, so 0 cannot be a real row. The table name
        // is joined into the text because SQL parameters stand for values, not for names.
        db.query("SELECT id, nazwa FROM " + t + " WHERE nadrzedny = 0 ORDER BY id");
        QStringList roots;
        QList<qint64> rootIds;
        for (const Row& r : db.cursor.fetchall()) {
            roots << r["nazwa"].toString();
            rootIds << r["id"].toLongLong();
        }
        QCOMPARE(roots, e.roots);
        QCOMPARE(rootIds.first(), 1);
        // The root ids were collected beforehand because these counts run on the same cursor.
        QList<int> children;
        for (qint64 id : rootIds)
            children << scalar(db, "SELECT count(*) FROM " + t + " WHERE nadrzedny = ?", {id});
        QCOMPARE(children, e.children);

        // Every parent was inserted before its children.
        QCOMPARE(scalar(db, "SELECT count(*) FROM " + t + " WHERE nadrzedny >= id"), 0);
        // Depth first: all descendants of a root come before the next root.
        for (int i = 0; i + 1 < rootIds.size(); ++i)
            QCOMPARE(scalar(db,
                            "WITH RECURSIVE d(id) AS (SELECT ? UNION ALL SELECT c.id FROM " + t
                                + " c JOIN d ON c.nadrzedny = d.id) SELECT max(id) FROM d",
                            {rootIds[i]}),
                     int(rootIds[i + 1] - 1));

        // Walks down from the roots, which have depth 0, and adds one for each step to a child. A
        // row whose parent does not exist is never reached and would be missing from the sums.
        db.query(
            "WITH RECURSIVE lv(id, depth) AS (SELECT id, 0 FROM " + t
            + " WHERE nadrzedny = 0 UNION ALL SELECT c.id, lv.depth + 1 FROM " + t
            + " c JOIN lv ON c.nadrzedny = lv.id) SELECT depth, count(*) AS n FROM lv GROUP BY depth ORDER BY depth");
        QList<int> levels;
        for (const Row& r : db.cursor.fetchall())
            levels << r["n"].toInt();
        QCOMPARE(levels, e.levels);
        // Counts rows that are nobody's parent. For Polish that is 9752 of 10988, so 1236 rows
        // have children.
        QCOMPARE(scalar(db,
                        "SELECT count(*) FROM " + t + " p WHERE NOT EXISTS (SELECT 1 FROM " + t
                            + " c WHERE c.nadrzedny = p.id)"),
                 e.leaves);
        // The largest number of children under one parent. HAVING leaves out the group of roots,
        // whose shared parent id 0 is not a row.
        QCOMPARE(
            scalar(db,
                   "SELECT max(n) FROM (SELECT count(*) AS n FROM " + t + " GROUP BY nadrzedny HAVING nadrzedny > 0)"),
            1803);
        // SQLite does not enforce the length in varchar(250), so the longest label is measured
        // here.
        QVERIFY(scalar(db, "SELECT max(length(nazwa)) FROM " + t) <= 120);
    }
}

// Adds the rows whose store column the test fetches, so the same checks run for each of them.
void TestBaza::seedsDefaultPreparations_data()
{
    test::add_store_rows();
}

void TestBaza::seedsDefaultPreparations()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    // Declares o, the options for this row's store.
    ORVENNA_STORE_OPTIONS(o, store, small_options());
    // With no list given, the start falls back to DEFAULT_PREPARATY.
    o.preparaty.reset();
    baza db({}, o);
    QCOMPARE(DEFAULT_PREPARATY.size(), 66);
    // A set drops duplicates, so an equal size proves that all 66 names differ.
    QCOMPARE(QSet<QString>(DEFAULT_PREPARATY.begin(), DEFAULT_PREPARATY.end()).size(), 66);
    QStringList sorted = DEFAULT_PREPARATY;
    sorted.sort();
    // The list is not in alphabetical order, so the comparison by position below would notice if
    // the names were sorted before being inserted.
    QVERIFY(sorted != DEFAULT_PREPARATY);

    db.query(QStringLiteral("SELECT id, nazwa, opis FROM preparaty ORDER BY id"));
    const QList<Row> rows = db.cursor.fetchall();
    QCOMPARE(rows.size(), 66);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i]["id"].toInt(), i + 1);
        QCOMPARE(rows[i]["nazwa"].toString(), DEFAULT_PREPARATY[i]);
        // Seeded preparations have no description: the column holds NULL, not empty text.
        QVERIFY(rows[i]["opis"].isNull());
    }
}

void TestBaza::importsLooseTreeForms_data()
{
    test::add_store_rows();
}

void TestBaza::importsLooseTreeForms()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, small_options());
    baza db({}, o);
    // Each row is then written as id, name and parent id, so "3 A2 1" is the third row inserted,
    // lying under A, which has id 1.
    db.query(QStringLiteral("SELECT id, nazwa, nadrzedny FROM lista_badan_polski ORDER BY id"));
    QStringList rows;
    for (const Row& r : db.cursor.fetchall())
        rows << QStringLiteral("%1 %2 %3").arg(r[0].toString(), r[1].toString(), r[2].toString());
    // A node without children and a plain text are leaves.
    QCOMPARE(rows, (QStringList{"1 A 0", "2 A1 1", "3 A2 1", "4 B 0"}));
}

void TestBaza::seedWithoutEntriesReportsOnlyStart_data()
{
    test::add_store_rows();
}

void TestBaza::seedWithoutEntriesReportsOnlyStart()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, small_options());
    // Both keys are present with empty lists: a valid seed that has nothing to import.
    o.seed_loader = [] { return SeedDocument::parse(R"({"lista_badan_polski": [], "lista_badan_english": []})"); };
    Recorder rec;
    baza db(rec.callback(), o);
    // The start of the import is announced once, with no report for a file, and the preparations
    // are still seeded.
    QCOMPARE(rec.values(), (QList<int>{5, 15, 25, 20, 100}));
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski"), 0);
}

void TestBaza::failedFirstStartLeavesNothing()
{
    test::WorkDir dir(false);
    baza::Options broken = small_options();
    // The English entry fails half-way: a label the NOT NULL column refuses.
    broken.seed_loader = [] {
        // The null label goes in after X, so the Polish catalogue and the first English row come
        // before it in the seed. The failure therefore hits a start that already has work to undo.
        SeedDocument d = small_seed();
        d["lista_badan_english"][0]["tree"].push_back({{"label", nullptr}});
        return d;
    };
    QVERIFY_THROWS_EXCEPTION(DbError, baza({}, broken));
    // Neither the file nor the folder that the failed start made is left.
    QVERIFY(!QFileInfo::exists("data/orvenna.db"));
    // SQLite keeps its rollback journal beside the database, so a failed start has to clear both
    // names.
    QVERIFY(!QFileInfo::exists("data/orvenna.db-journal"));
    QVERIFY(!QFileInfo::exists("data"));

    // A folder that was there before stays, with what else it holds.
    dir.write("data/setup.json", "{}");
    QVERIFY_THROWS_EXCEPTION(DbError, baza({}, broken));
    QVERIFY(!QFileInfo::exists("data/orvenna.db"));
    QCOMPARE(dir.read("data/setup.json"), QByteArray("{}"));

    // The full sequence shows that the failed attempts left nothing that could pass for a finished
    // database.
    Recorder rec;
    baza db(rec.callback(), small_options());
    QCOMPARE(rec.values(), (QList<int>{5, 15, 25, 25, 60, 20, 100}));
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_english"), 1);
}

void TestBaza::rowsByNameAndPosition_data()
{
    test::add_store_rows();
}

void TestBaza::rowsByNameAndPosition()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, small_options());
    baza db({}, o);
    // Ids follow the order of insertion, so 2 is A1, the first child of A.
    Cursor& c = db.query(QStringLiteral("SELECT nazwa, nadrzedny FROM lista_badan_polski WHERE id = ?"), {2});
    const Row row = c.fetchone().value();
    QCOMPARE(row["nazwa"].toString(), QStringLiteral("A1"));
    QCOMPARE(row[0].toString(), QStringLiteral("A1"));
    QCOMPARE(row[1].toInt(), 1);
    // The id matches a single row, so a second fetch has to come back empty instead of repeating
    // it.
    QVERIFY(!c.fetchone());
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski"), 4);

    // Rows fetched before the next statement stay whole after it.
    const QList<Row> level = db.query("SELECT id FROM lista_badan_polski ORDER BY id").fetchall();
    // Runs another statement on the same cursor. The list above must hold its own values, not
    // refer to the statement that produced them.
    db.query("SELECT count(*) FROM lista_badan_english");
    QCOMPARE(level.size(), 4);
    QCOMPARE(level.last()["id"].toInt(), 4);
}

void TestBaza::idsNeverReused_data()
{
    test::add_store_rows();
}

void TestBaza::idsNeverReused()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, small_options());
    baza db({}, o);
    db.query("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, ?, ?, ?)", {1, "2026-01-01", "A", ""});
    // Read straight after the insert, since the next insert on this cursor replaces it.
    const qint64 first = db.cursor.lastrowid;
    QVERIFY(db.conn.commit());
    // Deletes the newest row, the case that matters: without AUTOINCREMENT, SQLite takes the
    // largest id present plus one and would hand out the same id again.
    db.query("DELETE FROM wizyty WHERE id = ?", {first});
    QVERIFY(db.conn.commit());
    db.query("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, ?, ?, ?)", {1, "2026-01-01", "B", ""});
    QCOMPARE(db.cursor.lastrowid, first + 1);
    // The same for seeded rows: P2 held the highest id, 2, and P3 must get 3, not the freed 2.
    db.query("DELETE FROM preparaty WHERE id = 2");
    db.query("INSERT INTO preparaty (nazwa) VALUES (?)", {"P3"});
    QCOMPARE(db.cursor.lastrowid, 3);
    QVERIFY(db.conn.commit());
}

void TestBaza::dataIsAPlainFile()
{
    test::WorkDir dir(false);
    // A plain file occupies the name of the database folder, so the folder cannot be made.
    dir.write("data", "not a directory");
    try {
        baza db({}, small_options());
        QFAIL("opening must fail");
    } catch (const DbError& e) {
        QVERIFY(!e.text.isEmpty());
    }
    // The failed start must not replace or remove a file it did not make.
    QCOMPARE(dir.read("data"), QByteArray("not a directory"));
}

void TestBaza::failedStatementRollsBackAndReports()
{
    test::WorkDir dir(false);
    baza db({}, small_options());
    QStringList reported;
    // While a handler is set, a failed statement is passed to it and shown in the cursor's ok and
    // error; no exception leaves query here.
    db.set_error_handler([&](const DbFailure& failure) { reported << failure.raw; });

    // Left uncommitted on purpose, so that the next failure has something to roll back.
    db.query("INSERT INTO preparaty (nazwa) VALUES (?)", {"kept out"});
    QVERIFY(db.cursor.ok);
    // An invalid QVariant is bound as NULL, which the column refuses.
    Cursor& c = db.query("INSERT INTO preparaty (nazwa) VALUES (?)", {QVariant()});  // NOT NULL
    QVERIFY(!c.ok);
    QCOMPARE(reported.size(), 1);
    QVERIFY(reported.first().contains("NOT NULL", Qt::CaseInsensitive));
    // SQLite by itself undoes just the failed statement and keeps the transaction open. Here the
    // whole transaction ends, so the valid insert before it is gone too.
    QVERIFY(!db.conn.in_transaction());
    QCOMPARE(scalar(db, "SELECT count(*) FROM preparaty WHERE nazwa = 'kept out'"), 0);

    db.query("SELECT nope FROM preparaty");
    QCOMPARE(reported.size(), 2);
    // SQLite's own text, not Qt's generic one.
    QVERIFY2(reported.last().contains("no such column: nope"), qPrintable(reported.last()));
    // The cursor keeps the same text that the handler received, so a caller can read it without a
    // handler.
    QCOMPARE(db.cursor.error, reported.last());
    // Fetching after a failure gives an empty list, not rows left from an earlier statement.
    QVERIFY(db.cursor.fetchall().isEmpty());

    // The connection keeps working afterwards.
    db.query("INSERT INTO preparaty (nazwa) VALUES (?)", {"after"});
    QVERIFY(db.conn.commit());
    QCOMPARE(scalar(db, "SELECT count(*) FROM preparaty WHERE nazwa = 'after'"), 1);
}

void TestBaza::emptyTextIsNotNull_data()
{
    test::add_store_rows();
}

void TestBaza::emptyTextIsNotNull()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, small_options());
    baza db({}, o);
    QStringList reported;
    db.set_error_handler([&](const DbFailure& failure) { reported << failure.raw; });
    // Mixes null and empty strings on purpose. Qt binds a null QString as NULL, which these NOT
    // NULL columns would refuse, so both kinds have to arrive as ''.
    db.query("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {"Jan", "Nowak", "0000-00-00", QString(), QString(""), QString(), 1});
    QVERIFY(db.cursor.ok);
    QVERIFY(db.conn.commit());
    QVERIFY(reported.isEmpty());
    QCOMPARE(scalar(db, "SELECT count(*) FROM klienci WHERE adres = '' AND telefon = ''"), 1);
}

void TestBaza::failedFirstStartOnFullDiskLeavesNothing()
{
    test::WorkDir dir(false);
    QVERIFY(QDir().mkpath("data"));
    try {
        // Caps file size at 8192 bytes to imitate a full disk. It is declared before the baza and
        // ends with the try block, so the second start below runs without it.
        test::FileSizeLimit full(8192);
        baza db({}, small_options());
        QFAIL("a start on a full disk must fail");
    } catch (const DbError& e) {
        QVERIFY(!e.text.isEmpty());
    }
    // Hidden entries are listed too, so no leftover escapes the check. The folder itself existed
    // before the start and therefore stays.
    QCOMPARE(QDir("data").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    baza db({}, small_options());
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski"), 4);
}

void TestBaza::damagedFileSaysItIsNoDatabase()
{
    test::WorkDir dir(false);
    QByteArray garbage(8192, '\0');
    // A formula instead of random bytes gives the same file on every run. It starts 13, 151, which
    // is not how an SQLite header begins.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    dir.write("data/orvenna.db", garbage);
    try {
        baza db({}, small_options());
        QFAIL("a damaged file must not open");
    } catch (const DbError& e) {
        // The text carries SQLite's own wording, while the message is the Polish sentence that
        // names the file.
        QVERIFY2(e.text.contains("file is not a database"), qPrintable(e.text));
        QCOMPARE(e.message, QString("Plik data/orvenna.db nie jest bazą danych."));
    }
    // A refused file keeps its bytes, so whatever can still be recovered from it is not lost.
    QCOMPARE(dir.read("data/orvenna.db"), garbage);
}

void TestBaza::readOnlyDatabaseRefusedAtStart_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("file") << "data/orvenna.db"
                          << "Plik bazy danych data/orvenna.db jest tylko do odczytu.";
    // A writable file is not enough: SQLite creates its journal in the same folder, so without
    // write access there no change can be made.
    QTest::newRow("folder") << "data"
                            << "Folder data nie pozwala na zapis, więc bazy danych data/orvenna.db nie można zmieniać.";
}

void TestBaza::readOnlyDatabaseRefusedAtStart()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    test::WorkDir dir(false);
    {
        baza db({}, small_options());
    }
    const QByteArray before = dir.read("data/orvenna.db");
    // Remembered so that exactly these permissions can be put back after the attempt.
    const QFileDevice::Permissions permissions = QFile::permissions(target);
    QVERIFY(QFile::setPermissions(
        target,
        permissions
            & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    // The message is kept and compared later. A failing check returns at once and would leave the
    // file or folder read-only. If nothing is thrown, got stays empty and the comparison fails.
    QString got;
    try {
        baza db({}, small_options());
    } catch (const DbError& e) {
        got = e.message;
    }
    QVERIFY(QFile::setPermissions(target, permissions));
    QCOMPARE(got, message);
    QCOMPARE(dir.read("data/orvenna.db"), before);
    // The refused start must leave no journal or trial file beside the database.
    QCOMPARE(QDir("data").entryList(QDir::Files), QStringList{"orvenna.db"});
}

void TestBaza::statementCacheIsBounded()
{
    test::WorkDir dir(false);
    baza db({}, small_options());
    // Each round adds one condition, which makes 200 different SQL texts, each a new candidate for
    // the cache.
    for (int words = 1; words <= 200; ++words) {
        QStringList conditions;
        QVariantList params;
        for (int i = 0; i < words; ++i) {
            conditions << "nazwa LIKE ?";
            params << "%";
        }
        const QList<Row> rows =
            db.query("SELECT count(*) FROM lista_badan_polski WHERE " + conditions.join(" AND "), params).fetchall();
        // The pattern % matches any name, so the answer stays 4 however many conditions are
        // joined.
        QCOMPARE(rows.value(0)[0].toInt(), 4);
        // Checked in every round, so the limit has to hold while the cache fills and not just at
        // the end.
        QVERIFY(db.cached_statement_count() <= baza::MAX_CACHED_STATEMENTS);
    }
}

void TestBaza::seedWalkTakesAnyDepth()
{
    test::WorkDir dir(false);
    baza::Options o = small_options();
    o.seed_loader = [] {
        // 100,000 arrays around one label, then a chain of 1,000 items.
        SeedDocument tree = SeedDocument::array();
        // Points at the innermost array so far. Each round puts an empty array into it and steps
        // inside, so no recursion is needed to build the nesting.
        SeedDocument* inner = &tree;
        for (int i = 0; i < 100000; ++i) {
            inner->push_back(SeedDocument::array());
            inner = &inner->back();
        }
        // The last use of inner: the loop below adds to the outermost array, which may move its
        // elements.
        inner->push_back("deep");
        // Starts again at the outermost array, so L0 becomes a sibling of the nested arrays and
        // each later item goes into the children of the one before.
        SeedDocument* node = &tree;
        for (int i = 0; i < 1000; ++i) {
            node->push_back({{"label", "L" + std::to_string(i)}, {"children", SeedDocument::array()}});
            node = &node->back()["children"];
        }
        // Moved, never copied: a copy would recurse through every level.
        // Both members exist before the tree goes in: growing the document's
        // member list afterwards would copy the tree.
        SeedDocument d;
        d["lista_badan_polski"] = SeedDocument::array();
        d["lista_badan_english"] = SeedDocument::array();
        SeedDocument& entries = d["lista_badan_polski"];
        entries.push_back(SeedDocument::object());
        entries.back()["file_name"] = "pl.json";
        entries.back()["tree"] = std::move(tree);
        return d;
    };
    baza db({}, o);
    // The 1,000 chain items plus "deep"; the bare arrays add no rows of their own.
    QCOMPARE(scalar(db, "SELECT count(*) FROM lista_badan_polski"), 1001);
    // Arrays add no level either, so the label inside 100,000 of them is still a root.
    QCOMPARE(scalar(db, "SELECT nadrzedny FROM lista_badan_polski WHERE nazwa = 'deep'"), 0);
    // The nested arrays come first in the tree, so their label is inserted before L0.
    QCOMPARE(scalar(db, "SELECT id FROM lista_badan_polski WHERE nazwa = 'deep'"), 1);
    // Each item of the chain under the one before it.
    QCOMPARE(scalar(db,
                    "SELECT count(*) FROM lista_badan_polski a JOIN lista_badan_polski b ON b.nadrzedny = a.id "
                    "WHERE b.id = a.id + 1"),
             999);
    // The chain's first item is a root, which is why the 1,000 items have just 999 links between
    // parent and child.
    QCOMPARE(scalar(db, "SELECT nadrzedny FROM lista_badan_polski WHERE nazwa = 'L0'"), 0);
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestBaza)
#include "tst_baza.moc"
