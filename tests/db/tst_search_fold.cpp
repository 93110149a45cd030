// The search fold: the folded form of texts, the folded tables kept beside
// the rows, and matching through them against the plain LIKE.

#include <QtTest>

#include <QSqlQuery>

#include <QSet>

#include "common/other_connection.h"
#include "common/db_fixtures.h"
#include "db/baza.h"
#include "db/catalogue.h"
#include "db/client_record.h"
#include "db/preparations.h"
#include "db/search_fold.h"
#include "db/sqlite_session.h"

#include <sqlite3.h>

using namespace orvenna;

namespace {

QString fold_row(baza& db, const QString& table, const QString& columns, qint64 id)
{
    // Table and column names cannot be bound as parameters, so they are put into the text, and
    // callers pass fixed names; the id is bound. The temp schema is named because the folded
    // tables live there and not in the database file.
    db.query(QStringLiteral("SELECT %1 FROM temp.%2_fold WHERE id = ?").arg(columns, table), {id});
    const std::optional<Row> row = db.cursor.fetchone();
    if (!row)
        return QStringLiteral("<none>");
    QStringList parts;
    for (const QVariant& v : row->values())
        parts << v.toString();
    return parts.join(QLatin1Char('|'));
}

// Meant for statements that give one row with one number, such as count(*).
int scalar(baza& db, const QString& sql, const QVariantList& params = {})
{
    return db.query(sql, params).fetchone().value_or(Row())[0].toInt();
}

// What every folded search of the program finds for a phrase: the clients
// screen (count and first page), the pick dialog, the preparations screen
// (count and first page) and the catalogue, each as "name|name".
QString everything_found(baza& db, const QString& phrase)
{
    // The parts are joined with "; " and callers cut them out again with section(';', from, to): 0
    // is the clients, 1 the pick dialog, 2 the preparations, 3 the catalogue. The cut falls at the
    // semicolon alone, so parts 1 to 3 keep a leading space, as in " preparations 1: Pokrzywa".
    QStringList parts;
    const ClientFilter filter = client_search_filter(phrase);
    QStringList names;
    for (const ClientName& n : client_page(db, filter, 0, 10))
        names << n.nazwisko + QLatin1Char(' ') + n.imie;
    // The count and the names come from two calls with one filter, so a screen whose count
    // disagrees with its list shows up in the text.
    parts << QStringLiteral("clients %1: %2").arg(count_clients(db, filter)).arg(names.join(QLatin1Char('|')));
    names.clear();
    for (const ClientName& n : pick_clients(db, phrase))
        names << n.nazwisko + QLatin1Char(' ') + n.imie;
    parts << QStringLiteral("pick: ") + names.join(QLatin1Char('|'));
    names.clear();
    for (const Preparation& p : *read_preparations_page(db, phrase, 10, 0))
        names << p.nazwa;
    // A count that gave no value is written as -1, so it cannot pass for the 0 of a search without
    // hits.
    parts
        << QStringLiteral("preparations %1: %2").arg(count_preparations(db, phrase).value_or(-1)).arg(names.join('|'));
    names.clear();
    for (const CatalogueItem& item : Catalogue(db, QStringLiteral("lista_badan_polski")).search(phrase))
        names << item.nazwa;
    parts << QStringLiteral("catalogue: ") + names.join(QLatin1Char('|'));
    return parts.join(QStringLiteral("; "));
}

// Copies one SQLite database over another through SQLite's backup API, as a
// restore of a daily copy does; `into` may be the program's own connection.
bool copy_database(sqlite3* from, sqlite3* into)
{
    // SQLite takes the destination first and the source second, the reverse of this function's own
    // parameters.
    sqlite3_backup* backup = sqlite3_backup_init(into, "main", from, "main");
    if (!backup)
        return false;
    // -1 asks for all the remaining pages in one step, so no loop is needed. Finish is called
    // whatever the step returned, because it frees the backup object; a lasting error such as a
    // failed write is reported again by it.
    sqlite3_backup_step(backup, -1);
    return sqlite3_backup_finish(backup) == SQLITE_OK;
}

}  // namespace

// Each slot that needs a store makes its own WorkDir and baza, so the slots share no rows and can
// run in any order. The WorkDir is declared before the baza and is therefore destroyed after it,
// once the connection has gone.
class TestSearchFold : public QObject {
    Q_OBJECT
private slots:
    void folds_data();
    void folds();
    void noCharacterBecomesAWildcard();
    void sqlFunctionFoldsAsTheCore();
    void foldedTablesFollowEveryChange();
    void foldedTablesBuiltAtEveryOpen();
    void databaseFileGetsNothingNew();
    void matchesWhatLikeMatchedAndMore();
    void catalogueSearch_data();
    void catalogueSearch();
    void otherConnectionsWritesFound_data();
    void otherConnectionsWritesFound();
    void restoredCopyFound_data();
    void restoredCopyFound();
};

void TestSearchFold::folds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");

    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plain ascii") << "ogniska 12"
                                 << "ogniska 12";
    QTest::newRow("capitals with marks") << "OGNISKA ZAKAŹNE"
                                         << "ogniska zakazne";
    QTest::newRow("polish small") << "ąćęłńóśźż"
                                  << "acelnoszz";
    QTest::newRow("polish capitals") << "ĄĆĘŁŃÓŚŹŻ"
                                     << "acelnoszz";
    // Ł has no decomposition in Unicode, so stripping marks would leave it as it is; it needs a
    // replacement of its own.
    QTest::newRow("name") << "Łukasz"
                          << "lukasz";
    QTest::newRow("mercury") << "Rtęć"
                             << "rtec";
    // The marks are characters of their own here, U+0301 after the first a and U+0307 after the
    // last z: seven characters fold to five letters, the same as the composed spelling would.
    QTest::newRow("decomposed marks") << QString::fromUtf8("za\xcc\x81kaz\xcc\x87") << "zakaz";
    // One character with a diaeresis and a macron: taking off a single mark would leave "ü", so
    // the decomposition has to go all the way down.
    QTest::newRow("two marks") << "Ǖber"
                               << "uber";
    // One character becomes two letters, so a folded text can be longer than the stored one and
    // positions in the two do not line up. That matters for the "_" wildcard, which counts
    // characters.
    QTest::newRow("sharp s") << "Straße ẞ"
                             << "strasse ss";
    QTest::newRow("ligatures") << "Æsir Œuvre"
                               << "aesir oeuvre";
    // Like Ł, these letters do not decompose into a base letter and a mark.
    QTest::newRow("stroke letters") << "Đorđe Søren Ħal"
                                    << "dorde soren hal";
    QTest::newRow("dotted and dotless i") << "İzmir ılık"
                                          << "izmir ilik";
    QTest::newRow("other latin") << "Ångström Crème Brûlée Ñandú"
                                 << "angstrom creme brulee nandu";
    // Marks go from other scripts too, but the letters stay in their script and are not turned
    // into Latin ones.
    QTest::newRow("greek") << "ΆΣΤΡΟ"
                           << "αστρο";
    QTest::newRow("cyrillic") << "Ёж"
                              << "еж";
    // U+10400 has the small form U+10428, and each is a surrogate pair in a QString: lowering one
    // QChar at a time would leave it unchanged.
    QTest::newRow("outside the basic plane")
        << QString::fromUtf8("\xf0\x90\x90\x80") << QString::fromUtf8("\xf0\x90\x90\xa8");
    // A phrase's own wildcards have to survive the fold, or a search such as "o%2" would lose its
    // meaning.
    QTest::newRow("wildcards stay") << "50%_X_"
                                    << "50%_x_";
    QTest::newRow("punctuation stays") << "C30 – dawka / (B12)"
                                       << "c30 – dawka / (b12)";
}

void TestSearchFold::folds()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(search_fold(text), folded);
    // Folding is done: the folded form folds to itself.
    QCOMPARE(search_fold(folded), folded);
}

// Unicode's compatibility forms include a fullwidth percent sign, U+FF05, and a fullwidth low
// line, U+FF3F, which a decomposition can turn into "%" and "_". A phrase holding one would then
// match rows that do not contain it.
void TestSearchFold::noCharacterBecomesAWildcard()
{
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (char32_t c = 0; c < 0x10000; ++c) {
        // A surrogate alone is half a character, and the two wildcards are meant to fold to
        // themselves.
        if (QChar::isSurrogate(c) || c == u'%' || c == u'_')
            continue;
        const QString folded = search_fold(QString(QChar(char16_t(c))));
        if (folded.contains(QLatin1Char('%')) || folded.contains(QLatin1Char('_')))
            QFAIL(qPrintable(QStringLiteral("U+%1 folds to a wildcard").arg(quint32(c), 4, 16, QLatin1Char('0'))));
    }
}

// Texts folded in SQL and texts folded in C++ have to come out alike: if the two differed for one
// letter, a row holding that letter could be missed by the very phrase it contains.
void TestSearchFold::sqlFunctionFoldsAsTheCore()
{
    test::WorkDir dir(false);
    baza db({}, test::small_catalogue());
    for (const QString& text : {QStringLiteral("OGNISKA ZAKAŹNE"), QStringLiteral("Straße İzmir"),
                                QStringLiteral("plain"), QStringLiteral("ABC")}) {
        db.query(QStringLiteral("SELECT orvenna_fold(?)"), {text});
        QCOMPARE(db.cursor.fetchone().value_or(Row())[0].toString(), search_fold(text));
    }
    // NULL stays NULL and does not become the empty text.
    db.query(QStringLiteral("SELECT orvenna_fold(NULL) IS NULL"));
    QCOMPARE(db.cursor.fetchone().value_or(Row())[0].toInt(), 1);
}

// Inserts, updates, deletes and a rolled-back change through the connection.
void TestSearchFold::foldedTablesFollowEveryChange()
{
    test::WorkDir dir(false);
    // One label and one preparation, so each is row 1 of its table below.
    baza db({}, test::small_catalogue(QByteArrayLiteral("[\"OGNISKA ZAKAŹNE\"]"), {QStringLiteral("Rtęć")}));

    QCOMPARE(fold_row(db, "lista_badan_polski", "nazwa_fold", 1), QStringLiteral("ogniska zakazne"));
    QCOMPARE(fold_row(db, "preparaty", "nazwa_fold", 1), QStringLiteral("rtec"));

    // The clients' folded table is first made inside a change that is rolled
    // back, which undoes the table too: it is made again at its next use.
    db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) "
                            "VALUES ('Zofia', 'Źdźbło', '0000-00-00', '', '', '', 2)"));
    // Taken before fold_row runs, since that puts its own statement through the same cursor.
    const qint64 undone = db.cursor.lastrowid;
    QCOMPARE(fold_row(db, "klienci", "imie_fold, nazwisko_fold", undone), QStringLiteral("zofia|zdzblo"));
    db.conn.rollback();
    QCOMPARE(fold_row(db, "klienci", "imie_fold, nazwisko_fold", undone), QStringLiteral("<none>"));
    QVERIFY(db.cursor.ok);

    const qint64 id = test::insert_client(db, QStringLiteral("Łukasz"), QStringLiteral("Żółć"));
    QCOMPARE(fold_row(db, "klienci", "imie_fold, nazwisko_fold", id), QStringLiteral("lukasz|zolc"));

    db.query(QStringLiteral("UPDATE preparaty SET nazwa = ? WHERE id = 1"), {QStringLiteral("Ślaz")});
    QVERIFY(db.conn.commit());
    QCOMPARE(fold_row(db, "preparaty", "nazwa_fold", 1), QStringLiteral("slaz"));

    db.query(QStringLiteral("INSERT INTO preparaty (nazwa) VALUES (?)"), {QStringLiteral("Ćma")});
    // Unlike the clients' table above, this folded table already exists when the change starts, so
    // the rollback has to take back the added folded row and leave the table standing.
    const qint64 rolled = db.cursor.lastrowid;
    QCOMPARE(fold_row(db, "preparaty", "nazwa_fold", rolled), QStringLiteral("cma"));
    db.conn.rollback();
    QCOMPARE(fold_row(db, "preparaty", "nazwa_fold", rolled), QStringLiteral("<none>"));

    db.query(QStringLiteral("DELETE FROM preparaty WHERE id = 1"));
    QVERIFY(db.conn.commit());
    QCOMPARE(fold_row(db, "preparaty", "nazwa_fold", 1), QStringLiteral("<none>"));

    // The writer's own figures are its own, not the triggers'.
    Cursor& c = db.query(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, "
                                        "plec) VALUES (?, ?, '0000-00-00', '', '', '', 2)"),
                         {QStringLiteral("Ewa"), QStringLiteral("Ćwik")});
    // The insert also sets off a write to the folded table, which must not be counted: one client
    // is one row.
    QCOMPARE(c.rowcount, 1);
    // No client was added after Łukasz, so this one takes the next id. The client rolled back
    // earlier came before that id was given and does not disturb the sum.
    QCOMPARE(c.lastrowid, id + 1);
    QVERIFY(db.conn.commit());
}

// Rows written while the program was closed (or by another program) are
// folded when the database is next opened.
void TestSearchFold::foldedTablesBuiltAtEveryOpen()
{
    if (test::suite_store() == QLatin1String("postgres"))
        QSKIP("the data/orvenna.db file itself: a case of the SQLite file alone");
    test::WorkDir dir(false);
    {
        // Makes the file with its first rows; the block ends the connection, so that the writes
        // below happen while the program has none open.
        baza db({}, test::small_catalogue());
    }
    {
        // The handle and the query live in a block of their own because Qt wants no copy of a
        // connection left when removeDatabase is called; otherwise it warns that the connection is
        // still in use.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(QStringLiteral("data/orvenna.db"));
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, "
                                      "plec) VALUES ('Łucja', 'Król', '0000-00-00', '', '', '', 2)")));
        QVERIFY(q.exec(QStringLiteral("UPDATE preparaty SET nazwa = 'Żywokost'")));
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));

    // The second open finds the file already filled, so rows 1 are those the other connection
    // wrote and not a fresh catalogue's.
    baza db({}, test::small_catalogue());
    QCOMPARE(fold_row(db, "klienci", "imie_fold, nazwisko_fold", 1), QStringLiteral("lucja|krol"));
    QCOMPARE(fold_row(db, "preparaty", "nazwa_fold", 1), QStringLiteral("zywokost"));
    // The other connection did not touch this list, yet its folded table is filled too: folding
    // covers the whole table, not just changed rows.
    QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM temp.lista_badan_english_fold")), 1);
}

void TestSearchFold::databaseFileGetsNothingNew()
{
    if (test::suite_store() == QLatin1String("postgres"))
        QSKIP("the data/orvenna.db file itself: a case of the SQLite file alone");
    test::WorkDir dir(false);
    baza db({}, test::small_catalogue());
    // Looks in the file's own schema, main. The folded tables and their triggers belong to temp,
    // which SQLite keeps per connection and drops when it closes.
    QCOMPARE(scalar(db,
                    QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE name LIKE '%fold%' "
                                   "OR type IN ('trigger', 'view')")),
             0);
    // A start that has not searched yet has made no folded table; each is
    // made, with its three triggers, when a statement first reads it.
    const QString triggers = QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE type = 'trigger'");
    // Reading temp.sqlite_master is not a read of a folded table, so the counting itself makes
    // none.
    QCOMPARE(scalar(db, triggers), 0);
    // There are no clients yet, but the read alone makes the table and its triggers, as the next
    // count shows.
    QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM temp.klienci_fold")), 0);
    QCOMPARE(scalar(db, triggers), 3);
    for (const char* table : {"lista_badan_polski", "lista_badan_english", "preparaty"})
        QVERIFY(scalar(db, QStringLiteral("SELECT count(*) FROM temp.%1_fold").arg(QLatin1String(table))) > 0);
    // Four folded tables with three triggers each.
    QCOMPARE(scalar(db, triggers), 12);
}

// For every phrase, the rows the plain LIKE finds are among the rows the
// folded match finds; the folded match adds the rows that differ from the
// phrase only by case or marks.
void TestSearchFold::matchesWhatLikeMatchedAndMore()
{
    test::WorkDir dir(false);
    const QStringList labels{
        QStringLiteral("OGNISKA ZAKAŹNE"),  QStringLiteral("Rtęć"),        QStringLiteral("Straße"),
        QString::fromUtf8("Cre\xcc\x80me"), QStringLiteral("50% roztwór"), QStringLiteral("a_b"),
        QStringLiteral("Łukasz"),           QStringLiteral("zakaz"),       QStringLiteral("Ćma"),
    };
    QByteArray tree = "[";
    // The comma goes in once the text is longer than the opening "[". The labels hold no quotes or
    // backslashes, so they can stand in the JSON without escaping.
    for (const QString& l : labels)
        tree += (tree.size() > 1 ? "," : "") + ("\"" + l.toUtf8() + "\"");
    tree += "]";
    baza db({}, test::small_catalogue(tree));

    // Sets are enough because this test asks which rows are found, not in what order; the labels
    // all differ, so the size of a set is also a count of rows.
    auto names = [&](const QString& sql, const QVariantList& params) {
        QSet<QString> out;
        for (const Row& r : db.query(sql, params).fetchall())
            out << r[0].toString();
        return out;
    };
    // The condition gets both the folded and the stored column, since neither is enough alone:
    // "rtec" is found only in the folded "rtec", while "Stra_e" fits the stored "Straße" but not
    // the folded "strasse", which has two letters where "_" allows one.
    auto folded = [&](const QString& phrase) {
        const FoldedLike like = folded_like(QStringLiteral("nazwa_fold"), QStringLiteral("nazwa"), phrase);
        return names(QStringLiteral("SELECT nazwa FROM lista_badan_polski JOIN temp.lista_badan_polski_fold "
                                    "USING (id) WHERE ")
                         + like.sql,
                     like.params);
    };
    // The phrase's own "%" and "_" are left as wildcards here, so the folded match is held to the
    // same reading of them.
    auto plain = [&](const QString& phrase) {
        return names(QStringLiteral("SELECT nazwa FROM lista_badan_polski WHERE nazwa LIKE ?"),
                     {QStringLiteral("%") + phrase + QStringLiteral("%")});
    };

    const QStringList phrases{"zakaź",   "ZAKAŹ",  "zakaz",  "łukasz", "LUKASZ", "rtec", "Rtęć",
                              "strasse", "Stra_e", "Cre_me", "cre_e",  "%",      "_",    "50%",
                              "a_b",     "ć",      "C",      "ma",     "xyz"};
    for (const QString& phrase : phrases) {
        const QSet<QString> before = plain(phrase);
        const QSet<QString> now = folded(phrase);
        QVERIFY2(now.contains(before), qPrintable(phrase));
    }
    // On SQLite the plain LIKE finds neither row for this phrase: it ignores case for ASCII
    // letters alone, so "ź" does not match "Ź", and "zakaz" has no mark.
    QCOMPARE(folded("zakaź"), (QSet<QString>{"OGNISKA ZAKAŹNE", "zakaz"}));
    QCOMPARE(folded("ZAKAŹ"), folded("zakaź"));
    QCOMPARE(folded("łukasz"), QSet<QString>{"Łukasz"});
    QCOMPARE(folded("LUKASZ"), QSet<QString>{"Łukasz"});
    QCOMPARE(folded("rtec"), QSet<QString>{"Rtęć"});
    QCOMPARE(folded("strasse"), QSet<QString>{"Straße"});
    QCOMPARE(folded("creme"), QSet<QString>{QString::fromUtf8("Cre\xcc\x80me")});
    // "_" is one stored character, as before: "ß" and "è" written as e and a mark.
    QCOMPARE(folded("Stra_e"), QSet<QString>{"Straße"});
    // The stored label has six characters, the mark being the fourth, and "_" takes the mark. The
    // folded "creme" has five and cannot match.
    QCOMPARE(folded("Cre_me"), QSet<QString>{QString::fromUtf8("Cre\xcc\x80me")});
    QCOMPARE(folded("%").size(), labels.size());
    QCOMPARE(folded("_").size(), labels.size());
    QCOMPARE(folded("xyz"), QSet<QString>{});
}

void TestSearchFold::catalogueSearch_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("hits");

    // Ordered by the stored label, where capitals come before small letters: O, Z, o. Ordering by
    // the folded form would put "ogniska zakaźne 2" second.
    const QStringList zakaz{"OGNISKA ZAKAŹNE", "ZAKAZ", "ogniska zakaźne 2"};
    QTest::newRow("small with marks") << "zakaź" << zakaz;
    QTest::newRow("capitals with marks") << "ZAKAŹ" << zakaz;
    QTest::newRow("without marks") << "zakaz" << zakaz;
    QTest::newRow("phrase that matched before") << "akaźne 2" << QStringList{"ogniska zakaźne 2"};
    QTest::newRow("small stroke") << "łukasz" << QStringList{"Łukasz"};
    QTest::newRow("capitals without stroke") << "LUKASZ" << QStringList{"Łukasz"};
    QTest::newRow("as stored") << "Łukasz" << QStringList{"Łukasz"};
    QTest::newRow("no Polish letters") << "rtec" << QStringList{"Rtęć"};
    QTest::newRow("order by stored label") << "ogn" << QStringList{"OGNISKA ZAKAŹNE", "ogniska zakaźne 2"};
    QTest::newRow("underscore one stored character") << "Rt_ć" << QStringList{"Rtęć"};
    QTest::newRow("underscore between folded letters") << "L_KASZ" << QStringList{"Łukasz"};
    QTest::newRow("percent sign inside") << "o%2" << QStringList{"ogniska zakaźne 2"};
    // All thirteen labels match. The limit cuts after the sort, so ZAKAZ, "ogniska zakaźne 2" and
    // Łukasz, the last three, drop out.
    QTest::newRow("percent sign alone, ten at most")
        << "%" << QStringList{"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "OGNISKA ZAKAŹNE", "Rtęć"};
    QTest::newRow("no match") << "zakazy" << QStringList{};
}

// The catalogue's search: the first ten hits by stored label.
void TestSearchFold::catalogueSearch()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, hits);
    test::WorkDir dir(false);
    // The labels go in out of order, A8 down to A1, so a result in the order of ids would not pass
    // for a sorted one.
    baza db({},
            test::small_catalogue(QByteArrayLiteral("[\"Rtęć\", \"ogniska zakaźne 2\", \"ZAKAZ\", \"Łukasz\", "
                                                    "\"OGNISKA ZAKAŹNE\", \"A8\", \"A7\", \"A6\", \"A5\", "
                                                    "\"A4\", \"A3\", \"A2\", \"A1\"]")));
    Catalogue catalogue(db, QStringLiteral("lista_badan_polski"));
    QStringList found;
    for (const CatalogueItem& item : catalogue.search(phrase))
        found << item.nazwa;
    QCOMPARE(found, hits);
    QVERIFY(db.cursor.ok);
}

void TestSearchFold::otherConnectionsWritesFound_data()
{
    test::add_writer_rows();
}

// Rows that another connection inserts, changes and deletes between two
// searches are found, or no longer found, by the next search of every kind;
// the folded tables were made before the other connection wrote.
void TestSearchFold::otherConnectionsWritesFound()
{
    ORVENNA_FETCH_WRITER(writer);
    test::WorkDir dir(false);
    const baza::Options options = test::small_catalogue(QByteArrayLiteral("[\"Serce\"]"));
    baza db({}, options);
    const QString none = QStringLiteral("clients 0: ; pick: ; preparations 0: ; catalogue: ");
    // Besides showing that nothing matches yet, this search is the first read of the folded tables
    // and so makes them.
    QCOMPARE(everything_found(db, QStringLiteral("zieln")), none);

    test::OtherConnection other(test::OtherConnection::kind_of(writer), options);
    // The folded tables' triggers are temporary and fire for their own connection's writes alone,
    // so these rows reach the tables by no trigger: the next search has to notice that the data
    // changed.
    QVERIFY(other.write(QStringLiteral("INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, "
                                       "plec) VALUES (?, ?, '0000-00-00', '', '', '', 2)"),
                        {QStringLiteral("Ewa"), QStringLiteral("Zielna")}));
    QVERIFY(other.write(QStringLiteral("INSERT INTO preparaty (nazwa) VALUES (?)"), {QStringLiteral("Zielnik")}));
    QVERIFY(other.write(QStringLiteral("INSERT INTO lista_badan_polski (nazwa, nadrzedny) VALUES (?, 0)"),
                        {QStringLiteral("Ziołolecznictwo ZIELNE")}));
    QCOMPARE(everything_found(db, QStringLiteral("zieln")),
             QStringLiteral("clients 1: Zielna Ewa; pick: Zielna Ewa; preparations 1: Zielnik; "
                            "catalogue: Ziołolecznictwo ZIELNE"));
    // The first name comes first in the phrase though the screen lists the surname first; the
    // other two searches have no such pair of names and are cut off.
    QCOMPARE(everything_found(db, QStringLiteral("Ewa Zielna")).section(';', 0, 1),
             QStringLiteral("clients 1: Zielna Ewa; pick: Zielna Ewa"));

    // Changed away from the phrase: a folded value made before the change
    // would still match it.
    QVERIFY(other.write(QStringLiteral("UPDATE klienci SET nazwisko = ? WHERE nazwisko = ?"),
                        {QStringLiteral("Łąkowa"), QStringLiteral("Zielna")}));
    QVERIFY(other.write(QStringLiteral("UPDATE preparaty SET nazwa = ? WHERE nazwa = ?"),
                        {QStringLiteral("Pokrzywa"), QStringLiteral("Zielnik")}));
    QVERIFY(other.write(QStringLiteral("UPDATE lista_badan_polski SET nazwa = ? WHERE nazwa = ?"),
                        {QStringLiteral("Zioła"), QStringLiteral("Ziołolecznictwo ZIELNE")}));
    QCOMPARE(everything_found(db, QStringLiteral("zieln")), none);
    QCOMPARE(everything_found(db, QStringLiteral("łąkow")).section(';', 0, 1),
             QStringLiteral("clients 1: Łąkowa Ewa; pick: Łąkowa Ewa"));
    QCOMPARE(everything_found(db, QStringLiteral("pokrz")).section(';', 2, 2),
             QStringLiteral(" preparations 1: Pokrzywa"));

    QVERIFY(other.write(QStringLiteral("DELETE FROM klienci")));
    QVERIFY(other.write(QStringLiteral("DELETE FROM preparaty WHERE nazwa = ?"), {QStringLiteral("Pokrzywa")}));
    QVERIFY(other.write(QStringLiteral("DELETE FROM lista_badan_polski WHERE nazwa = ?"), {QStringLiteral("Zioła")}));
    QCOMPARE(everything_found(db, QStringLiteral("łąkow")),
             QStringLiteral("clients 0: ; pick: ; preparations 0: ; catalogue: "));
    QCOMPARE(everything_found(db, QStringLiteral("zio")).section(';', 3, 3), QStringLiteral(" catalogue: "));

    // This connection's own writes are still found at once.
    test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Zielny"));
    // The other connection deleted every client, so Jan is the only one left to count.
    QCOMPARE(everything_found(db, QStringLiteral("zieln")).section(';', 0, 0), QStringLiteral("clients 1: Zielny Jan"));
}

// The two ways differ in whose write it is: one comes from a separate connection, the other from
// the program's own. A backup copies pages and not rows, so no trigger fires in either case.
void TestSearchFold::restoredCopyFound_data()
{
    QTest::addColumn<bool>("through_own_connection");
    QTest::newRow("restored by another connection") << false;
    QTest::newRow("restored through the program's connection") << true;
}

// A copy written over the database through SQLite's backup API (a restore
// of a daily copy) is searched as it is, not as the folded values remember
// the file before it.
void TestSearchFold::restoredCopyFound()
{
    QFETCH(bool, through_own_connection);
    if (test::suite_store() == QLatin1String("postgres"))
        QSKIP("a daily copy is a copy of the SQLite file");
    test::WorkDir dir(false);
    const baza::Options options = test::small_catalogue(QByteArrayLiteral("[\"Serce\"]"));
    {
        baza copy_source({}, options);
        test::insert_client(copy_source, QStringLiteral("Ewa"), QStringLiteral("Zielna"));
        copy_source.query(QStringLiteral("UPDATE preparaty SET nazwa = ?"), {QStringLiteral("Zielnik")});
        // SQLite refuses VACUUM inside an open transaction, so the changes are committed first.
        // The copy then holds Zielna and Zielnik, while the statements after it leave the live
        // file with no clients and Pokrzywa.
        QVERIFY(copy_source.conn.commit());
        copy_source.query(QStringLiteral("VACUUM INTO ?"), {QStringLiteral("copy.db")});
        QVERIFY(copy_source.cursor.ok);
        copy_source.query(QStringLiteral("DELETE FROM klienci"));
        copy_source.query(QStringLiteral("UPDATE preparaty SET nazwa = ?"), {QStringLiteral("Pokrzywa")});
        QVERIFY(copy_source.conn.commit());
    }
    baza db({}, options);
    // This search also makes the folded tables from the rows before the restore, so there are
    // outdated values for the later searches to trip over.
    QCOMPARE(everything_found(db, QStringLiteral("zieln")).section(';', 0, 2),
             QStringLiteral("clients 0: ; pick: ; preparations 0: "));

    sqlite3* copy = nullptr;
    QCOMPARE(sqlite3_open_v2("copy.db", &copy, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3* target = nullptr;
    if (through_own_connection)
        target = db.file_handle();
    else
        QCOMPARE(sqlite3_open_v2("data/orvenna.db", &target, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QVERIFY(target);
    QVERIFY(copy_database(copy, target));
    // A handle opened here is closed here; the one from file_handle belongs to db, which still
    // searches through it below.
    if (!through_own_connection)
        sqlite3_close(target);
    sqlite3_close(copy);

    QCOMPARE(everything_found(db, QStringLiteral("zieln")).section(';', 0, 2),
             QStringLiteral("clients 1: Zielna Ewa; pick: Zielna Ewa; preparations 1: Zielnik"));
    // The other direction: a folded "pokrzywa" left from before the restore would still be counted
    // here.
    QCOMPARE(everything_found(db, QStringLiteral("pokrz")).section(';', 2, 2), QStringLiteral(" preparations 0: "));
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestSearchFold)
#include "tst_search_fold.moc"
