// The search fold on a PostgreSQL server: the SQL function gives what the
// program's fold gives for every character, and the folded values the server
// keeps follow every write, from any room.

#include <QtTest>

#include "common/db_fixtures.h"
#include "common/pg_server.h"
#include "db/baza.h"
#include "db/client_record.h"
#include "db/pg_fold.h"

using namespace orvenna;
using test::column;
using test::scalar;

namespace {

baza::Options small_options()
{
    return test::small_catalogue(QByteArrayLiteral(R"([{"label": "A", "children": ["A1", "A2"]}, "B"])"),
                                 {QStringLiteral("P1"), QStringLiteral("P2")});
}

// A fold with every kind of change: one character into one (case), into
// several, into none (combining marks).
QString stand_in_fold(const QString& text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        // Hangul syllables stay whole, as in the program's fold.
        const QString one = QString::fromUcs4(&c, 1).toCaseFolded();
        const QString decomposed = c >= 0xAC00 && c <= 0xD7A3 ? one : one.normalized(QString::NormalizationForm_D);
        for (const QChar part : decomposed) {
            if (part.category() != QChar::Mark_NonSpacing)
                out += part;
        }
    }
    return out;
}

}  // namespace

class TestPgFold : public QObject {
    Q_OBJECT
private slots:
    void foldFunctionMatchesProgramFold_data();
    void foldFunctionMatchesProgramFold();
    void foldedValuesKeptInStepAcrossRooms();
};

// Every character, in four quarters of the code points that take about as
// long each: the test run runs them side by side (tests/CMakeLists.txt).
void TestPgFold::foldFunctionMatchesProgramFold_data()
{
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("last");
    QTest::newRow("first quarter") << 0x1u << 0x43FFFu;
    QTest::newRow("second quarter") << 0x44000u << 0x87FFFu;
    QTest::newRow("third quarter") << 0x88000u << 0xCBFFFu;
    QTest::newRow("fourth quarter") << 0xCC000u << 0x10FFFFu;
}

void TestPgFold::foldFunctionMatchesProgramFold()
{
    ORVENNA_REQUIRE_PG();
    QFETCH(uint, first);
    QFETCH(uint, last);
    // A fold with every kind of change: one character into one (case),
    // into several (ß), into none (combining marks).
    const FoldFunction fold = stand_in_fold;
    test::WorkDir dir(false);
    baza db({}, test::options_for_store(QStringLiteral("postgres"), small_options()));
    QVERIFY2(db.query(pg_fold_function(fold)).ok, qPrintable(db.cursor.error.left(400)));
    // Every character of the quarter, in runs, through the server and through the program.
    QString run;
    uint compared = 0;
    const auto compare = [&] {
        const std::optional<Row> row = db.query(QStringLiteral("SELECT orvenna_fold(?)"), {run}).fetchone();
        QVERIFY(row);
        QCOMPARE((*row)[0].toString(), fold(run));
        compared += run.size();
        run.clear();
    };
    for (char32_t c = first; c <= last; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        run += QString::fromUcs4(&c, 1);
        if (run.size() >= 20000)
            compare();
    }
    compare();
    // Each character outside the basic plane is two UTF-16 units.
    QVERIFY(compared >= last - first);
    QCOMPARE(column(db, "SELECT orvenna_fold(?)", {QString::fromUtf8("ŁÓDŹ Straße Ǆ")}),
             QStringList{fold(QString::fromUtf8("ŁÓDŹ Straße Ǆ"))});
}

void TestPgFold::foldedValuesKeptInStepAcrossRooms()
{
    ORVENNA_REQUIRE_PG();
    test::WorkDir dir(false);
    baza::Options o = test::options_for_store(QStringLiteral("postgres"), small_options());
    o.search_fold = stand_in_fold;
    baza room1({}, o);
    baza room2({}, o);  // a second start finds everything in place
    const qint64 id = test::insert_client(room1, QString::fromUtf8("Zoë"), QString::fromUtf8("ÉCOLE"));
    const QString by_name = QStringLiteral("SELECT id FROM temp.klienci_fold CROSS JOIN klienci USING (id) "
                                           "WHERE nazwisko_fold LIKE ? AND imie_fold LIKE ?");
    QCOMPARE(column(room2, by_name, {"%cole%", "%zoe%"}), QStringList{QString::number(id)});
    room2.query("UPDATE klienci SET nazwisko = ? WHERE id = ?", {QString::fromUtf8("Müller"), id});
    QVERIFY(room2.conn.commit());
    QCOMPARE(column(room1, by_name, {"%muller%", "%zoe%"}), QStringList{QString::number(id)});
    QVERIFY(column(room1, by_name, {"%cole%", "%"}).isEmpty());
    // The stored names beside the folded ones, which the lists show, follow too.
    const auto listed = [](baza& db, const QString& phrase) {
        QStringList names;
        for (const ClientName& n : client_list(db, client_search_filter(phrase), 0, 50).names)
            names << n.imie + QLatin1Char(' ') + n.nazwisko;
        for (const ClientName& n : pick_clients(db, phrase))
            names << n.imie + QLatin1Char(' ') + n.nazwisko;
        return names;
    };
    QCOMPARE(listed(room1, "muller"), QStringList(2, QString::fromUtf8("Zoë Müller")));
    room1.query("DELETE FROM klienci WHERE id = ?", {id});
    QVERIFY(room1.conn.commit());
    QCOMPARE(scalar(room2, "SELECT count(*) FROM temp.klienci_fold"), 0);
    QVERIFY(listed(room2, "muller").isEmpty());
    // The seeded rows were folded when the tables were made.
    QCOMPARE(column(room1, "SELECT nazwa_fold || '/' || nazwa_seen FROM temp.lista_badan_polski_fold ORDER BY id"),
             (QStringList{"a/A", "a1/A1", "a2/A2", "b/B"}));
    QCOMPARE(scalar(room1, "SELECT count(*) FROM pg_indexes WHERE schemaname = 'temp' AND indexname LIKE '%trgm'"), 5);

    // A folded table left by a version that kept no stored names is made
    // again at the next start, with its rows and its index.
    test::insert_client(room1, QString::fromUtf8("Zoë"), QString::fromUtf8("ÉCOLE"));
    room1.query("DROP TABLE temp.klienci_fold");
    room1.query("CREATE TABLE temp.klienci_fold (id bigint PRIMARY KEY, imie_fold text, nazwisko_fold text)");
    QVERIFY(room1.conn.commit());
    baza room3({}, o);
    QCOMPARE(listed(room3, "cole"), QStringList(2, QString::fromUtf8("Zoë ÉCOLE")));
    QCOMPARE(scalar(room3, "SELECT count(*) FROM pg_indexes WHERE schemaname = 'temp' AND indexname LIKE '%trgm'"), 5);

    // A room still running that version writes and refills only the folded
    // values; the stored ones beside them stay right.
    room1.query("DELETE FROM temp.klienci_fold");
    room1.query("INSERT INTO temp.klienci_fold (id, imie_fold, nazwisko_fold) "
                "SELECT id, orvenna_fold(imie), orvenna_fold(nazwisko) FROM klienci");
    QVERIFY(room1.conn.commit());
    QCOMPARE(listed(room3, "cole"), QStringList(2, QString::fromUtf8("Zoë ÉCOLE")));

    // Many rows added by one statement (as an import adds them) are folded
    // with their stored names, also while a room of a version that folds
    // added rows one at a time has put its own trigger back beside.
    const QString added_by_one = QStringLiteral(
        "INSERT INTO klienci (imie, nazwisko, data_urodzenia, adres, telefon, email, plec) SELECT 'Łucja' || g, "
        "'Żak' || g, '0000-00-00', '', '', '', 0 FROM generate_series(1, 300) g");
    for (const bool row_trigger_beside : {false, true}) {
        room1.query("DELETE FROM klienci");
        if (row_trigger_beside)
            room1.query("CREATE OR REPLACE TRIGGER klienci_fold_sync AFTER INSERT OR UPDATE OR DELETE ON klienci "
                        "FOR EACH ROW EXECUTE FUNCTION temp.klienci_fold_sync()");
        room1.query(added_by_one);
        QVERIFY2(room1.conn.commit(), qPrintable(room1.cursor.error));
        const QString folded_right = QStringLiteral(
            "SELECT count(*) FROM temp.klienci_fold f JOIN klienci k USING (id) WHERE f.imie_fold = ? || "
            "substr(k.imie, 6) AND f.nazwisko_fold = ? || substr(k.nazwisko, 4) AND f.imie_seen = k.imie AND "
            "f.nazwisko_seen = k.nazwisko");
        QCOMPARE(scalar(room3, folded_right, {stand_in_fold(QString::fromUtf8("Łucja")), QStringLiteral("zak")}), 300);
        QCOMPARE(scalar(room3, "SELECT count(*) FROM temp.klienci_fold"), 300);
    }
}

QTEST_GUILESS_MAIN(TestPgFold)
#include "tst_pg_fold.moc"
