// The findings column of a visit: joining, reading back both stored forms,
// and writing and reading visit rows.

#include <QtTest>

#include "common/pg_server.h"
#include <QRandomGenerator>

#include <iterator>

#include "common/db_fixtures.h"
#include "db/baza.h"
#include "db/visit_record.h"

using namespace orvenna;

// Pins down how a visit's findings travel between a list and the one text column wynik. Findings
// are joined with a separator line on writing; on reading, text that holds a whole separator is
// cut at it, and other text is read line by line, each line losing one leading hyphen. The first
// tests call the text functions alone, the later ones go through write_visit and read_visit on a
// database, mostly once for each row that add_store_rows supplies. A seeded random test then runs
// manual_lines, joining and parsing in sequence.
class TestVisitRecord : public QObject {
    Q_OBJECT
private slots:
    void separatorText();
    void joinsFindings();
    void parses_data();
    void parses();
    void nullValueGivesNoFindings();
    void roundTrip_data();
    void roundTrip();
    void insertsDatedAndTrimmed_data();
    void manualLinesSplitLikeTheReader();
    void randomFindingsRoundTrip();
    void insertsDatedAndTrimmed();
    void updateKeepsDate_data();
    void updateKeepsDate();
    void updateOfMissingRowWritesNothing_data();
    void updateOfMissingRowWritesNothing();
    void readsStoredVisit_data();
    void readsStoredVisit();
    void readsMissingColumnsAsEmpty();
};

namespace {

// Lets the rows below name invisible characters by their code point.
QString ch(char16_t c)
{
    return QString(QChar(c));
}

// A second spelling of the separator, independent of RESULT_SEPARATOR. Stored visits hold this
// exact text, so changing the constant would stop them from being cut into findings; separatorText
// fails in that case.
const QString SEP = QStringLiteral("\n---ORVENNA_RESULT---\n");

Row visit_row(baza& db, qint64 id)
{
    return db.query(QStringLiteral("SELECT * FROM wizyty WHERE id = ?"), {id}).fetchone().value_or(Row());
}

// COUNT(*) gives one row even for an empty table, so column 0 can be read without a check.
int visit_count(baza& db)
{
    return db.query(QStringLiteral("SELECT COUNT(*) FROM wizyty")).fetchone().value_or(Row())[0].toInt();
}

}  // namespace

void TestVisitRecord::separatorText()
{
    QCOMPARE(RESULT_SEPARATOR, SEP);
    // Two line feeds, six hyphens and the 14 characters between them make 22.
    QCOMPARE(RESULT_SEPARATOR.size(), 22);
}

void TestVisitRecord::joinsFindings()
{
    QCOMPARE(join_visit_results({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A") + SEP + "B");
    QCOMPARE(join_visit_results({QStringLiteral("only one")}), QStringLiteral("only one"));
    QCOMPARE(join_visit_results({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
             QStringLiteral("a") + SEP + "b" + SEP + "c");
    // QCOMPARE holds a null and an empty QString equal, so this asks only for no text, not for a
    // null.
    QCOMPARE(join_visit_results({}), QString());
}

void TestVisitRecord::parses_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("findings");

    // Separator form.
    QTest::newRow("two findings") << QStringLiteral("A") + SEP + "B" << QStringList{"A", "B"};
    QTest::newRow("three findings in order")
        << QStringLiteral("Gamma") + SEP + "Alpha" + SEP + "Beta" << QStringList{"Gamma", "Alpha", "Beta"};
    // Pieces between separators are taken as they stand apart from trimming, so the minus sign
    // survives here, unlike in "single finding led by hyphen" below.
    QTest::newRow("hyphen kept with two findings")
        << QStringLiteral("-5 units") + SEP + "B" << QStringList{"-5 units", "B"};
    QTest::newRow("pieces trimmed of unicode white space")
        << QStringLiteral("  A\t") + SEP + ch(0x00A0) + "B" + ch(0x3000) << QStringList{"A", "B"};
    // Two separators in a row enclose an empty piece, which is dropped rather than read as an
    // empty finding.
    QTest::newRow("adjacent separators") << QStringLiteral("A") + SEP + SEP + "B" << QStringList{"A", "B"};
    QTest::newRow("white space piece dropped")
        << QStringLiteral("A") + SEP + " \t" + ch(0x2003) + " " + SEP + "B" << QStringList{"A", "B"};
    QTest::newRow("pieces are not split into lines") << QStringLiteral("A\nB") + SEP + "C" << QStringList{"A\nB", "C"};
    QTest::newRow("bullet findings") << QString::fromUtf8("Wątroba \u2022 Nerki") + SEP + QString::fromUtf8("Żołądek")
                                     << QStringList{QString::fromUtf8("Wątroba \u2022 Nerki"),
                                                    QString::fromUtf8("Żołądek")};
    // A separator at either end loses its outer line feed to the first trim,
    // so the text no longer holds a whole separator and is read line by line.
    QTest::newRow("separators at both ends read as lines")
        << SEP + "A" + SEP << QStringList{"--ORVENNA_RESULT---", "A", "--ORVENNA_RESULT---"};

    // A single finding and the line form.
    QTest::newRow("single finding") << QString::fromUtf8("Alpha \u2022 Beta")
                                    << QStringList{QString::fromUtf8("Alpha \u2022 Beta")};
    // Without a separator the text is read as lines, where a leading hyphen counts as a bullet, so
    // "-5 units" comes back as "5 units".
    QTest::newRow("single finding led by hyphen") << QStringLiteral("-5 units") << QStringList{"5 units"};
    QTest::newRow("single finding trimmed") << QStringLiteral("\n  Alpha \t\n") << QStringList{"Alpha"};
    QTest::newRow("hyphen lines") << QStringLiteral("- first\n- second") << QStringList{"first", "second"};
    QTest::newRow("only one hyphen removed") << QStringLiteral("--word") << QStringList{"-word"};
    // The line is trimmed to "-  - x", loses its first hyphen and is trimmed again, which gives "-
    // x". The second hyphen belongs to the finding.
    QTest::newRow("hyphen then blank then hyphen") << QStringLiteral("  -  - x  ") << QStringList{"- x"};
    QTest::newRow("hyphen inside kept") << QStringLiteral("a-b\nc -d") << QStringList{"a-b", "c -d"};
    // Blank lines are skipped before the hyphen is taken off. A line of "-" is not blank at that
    // point, so it stays and ends up as an empty finding.
    QTest::newRow("lone hyphen gives an empty finding") << QStringLiteral("a\n-\nb") << QStringList{"a", "", "b"};
    QTest::newRow("CR LF lines with blank ones")
        << QStringLiteral("first\r\n\r\n- second\r\n   \r\nthird\r\n") << QStringList{"first", "second", "third"};
    // A CR without LF ends a line too. The two in a row enclose a blank line, which is skipped.
    QTest::newRow("lone CR") << QStringLiteral("a\rb\r\rc") << QStringList{"a", "b", "c"};
    QTest::newRow("LF CR is two breaks") << QStringLiteral("a\n\rb") << QStringList{"a", "b"};
    QTest::newRow("U+2028 line separator")
        << QStringLiteral("- first") + ch(0x2028) + "- second" << QStringList{"first", "second"};
    QTest::newRow("U+2028 with CR LF") << QStringLiteral("one\r\ntwo") + ch(0x2028) + "three"
                                       << QStringList{"one", "two", "three"};
    QTest::newRow("every other line break") << QStringLiteral("a") + ch(0x000B) + "b" + ch(0x000C) + "c" + ch(0x001C)
            + "d" + ch(0x001D) + "e" + ch(0x001E) + "f" + ch(0x0085) + "g" + ch(0x2029)
            + "h" << QStringList{"a", "b", "c", "d", "e", "f", "g", "h"};
    // U+001C to U+001E break lines but their neighbour U+001F does not, so the text stays one
    // finding with the character inside it.
    QTest::newRow("U+001F is no line break")
        << QStringLiteral("a") + ch(0x001F) + "b" << QStringList{QStringLiteral("a") + ch(0x001F) + "b"};
    QTest::newRow("blank lines of unicode spaces skipped")
        << QStringLiteral("a\n") + ch(0x00A0) + ch(0x2003) + "\n" + ch(0x3000) + "\nb" << QStringList{"a", "b"};
    QTest::newRow("lines trimmed of unicode spaces")
        << ch(0x2002) + "- a" + ch(0x202F) + "\n" + ch(0x1680) + "b" << QStringList{"a", "b"};
    // U+200B is a format character, not a space, in Unicode, so neither the trim nor the blank
    // test touches it.
    QTest::newRow("zero width space is not white space") << ch(0x200B) << QStringList{ch(0x200B)};
    // The separator needs a line feed straight after its last hyphen. Here a CR stands between, so
    // the text is read as lines and the middle one loses a single hyphen.
    QTest::newRow("separator with CR LF is not the separator")
        << QStringLiteral("A\r\n---ORVENNA_RESULT---\r\nB") << QStringList{"A", "--ORVENNA_RESULT---", "B"};

    // Nothing stored.
    QTest::newRow("empty text") << QString() << QStringList{};
    QTest::newRow("white space only") << QStringLiteral(" \t\r\n") + ch(0x000B) + ch(0x000C) + ch(0x0085) + ch(0x00A0)
            + ch(0x2028) + ch(0x2029)
            + ch(0x3000) << QStringList{};
    // The trim takes the outermost line feeds, and neither half is then a whole separator. What
    // remains are two lines with a blank one between them, each losing one hyphen.
    QTest::newRow("separators only") << SEP + SEP << QStringList{"--ORVENNA_RESULT---", "--ORVENNA_RESULT---"};
    // The trailing blanks and the separator's last line feed are trimmed together, so what is left
    // is "x" and a line that only looks like a separator.
    QTest::newRow("white space around a separator only")
        << QStringLiteral("x") + SEP + "  " << QStringList{"x", "--ORVENNA_RESULT---"};
}

void TestVisitRecord::parses()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, findings);
    QCOMPARE(_parse_visit_results(stored), findings);
}

void TestVisitRecord::nullValueGivesNoFindings()
{
    // An invalid QVariant and a typed but null string are two ways a missing value can arrive;
    // both must read as no findings.
    QCOMPARE(_parse_visit_results(QVariant()), QStringList{});
    QCOMPARE(_parse_visit_results(QVariant(QMetaType::fromType<QString>())), QStringList{});
}

void TestVisitRecord::roundTrip_data()
{
    QTest::addColumn<QStringList>("findings");
    QTest::newRow("one") << QStringList{"Alpha"};
    QTest::newRow("two") << QStringList{"Alpha", "Beta"};
    // These come back unchanged only because there are several of them. Alone, "-1" would be read
    // in the line form and return as "1".
    QTest::newRow("hyphens among several") << QStringList{"-1", "- 2", "--3"};
    QTest::newRow("bullets") << QStringList{QString::fromUtf8("A \u2022 B \u2022 C"), QString::fromUtf8("Ł \u2022 ż")};
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("finding %1").arg(i);
    QTest::newRow("many") << many;
}

void TestVisitRecord::roundTrip()
{
    QFETCH(QStringList, findings);
    QCOMPARE(_parse_visit_results(join_visit_results(findings)), findings);
}

void TestVisitRecord::insertsDatedAndTrimmed_data()
{
    // Supplies the store column that the test fetches and hands to ORVENNA_STORE_OPTIONS, which
    // sets up the options o the database is opened with.
    test::add_store_rows();
}

void TestVisitRecord::insertsDatedAndTrimmed()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, test::small_catalogue());
    baza db({}, o);
    // A visit is stored only for a client that exists: clients 1 to 7.
    for (int i = 0; i < 7; ++i)
        test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    // No visit id is given (std::nullopt), so a new row is inserted and takes the date passed in.
    const VisitWriteResult r =
        write_visit(db, 7, {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("  drink water\n\n twice \n"),
                    std::nullopt, QDate(2024, 3, 5));
    QCOMPARE(r.outcome, VisitWrite::Inserted);
    QVERIFY(r.visit_id > 0);
    // Nothing in this test commits, so write_visit has to end its own transaction.
    QVERIFY(!db.conn.in_transaction());
    const Row row = visit_row(db, r.visit_id);
    QCOMPARE(row["klient"].toLongLong(), 7);
    QCOMPARE(row["data"].toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(row["wynik"].toString(), QStringLiteral("A") + SEP + "B");
    // Only the ends of the recommendations are trimmed; the empty line and the blank before
    // "twice" are part of the text and stay.
    QCOMPARE(row["zalecenia"].toString(), QStringLiteral("drink water\n\n twice"));
}

void TestVisitRecord::updateKeepsDate_data()
{
    test::add_store_rows();
}

void TestVisitRecord::updateKeepsDate()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, test::small_catalogue());
    baza db({}, o);
    test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    test::insert_client(db, QStringLiteral("Ewa"), QStringLiteral("Nowak"));
    const qint64 id = write_visit(db, 1, {QStringLiteral("A")}, QString(), std::nullopt, QDate(2023, 12, 31)).visit_id;
    // Passing an id makes this an update. The client, findings and recommendations are replaced,
    // but the stored 2023-12-31 has to outlast the 2024-01-09 given here.
    const VisitWriteResult r =
        write_visit(db, 2, {QStringLiteral("B"), QStringLiteral("C")}, QStringLiteral(" r "), id, QDate(2024, 1, 9));
    QCOMPARE(r.outcome, VisitWrite::Updated);
    QCOMPARE(r.visit_id, id);
    // One row shows that the visit was changed in place and not stored a second time.
    QCOMPARE(visit_count(db), 1);
    const Row row = visit_row(db, id);
    QCOMPARE(row["klient"].toLongLong(), 2);
    QCOMPARE(row["data"].toString(), QStringLiteral("2023-12-31"));
    QCOMPARE(row["wynik"].toString(), QStringLiteral("B") + SEP + "C");
    QCOMPARE(row["zalecenia"].toString(), QStringLiteral("r"));
}

void TestVisitRecord::updateOfMissingRowWritesNothing_data()
{
    test::add_store_rows();
}

void TestVisitRecord::updateOfMissingRowWritesNothing()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, test::small_catalogue());
    baza db({}, o);
    test::insert_client(db, QStringLiteral("Jan"), QStringLiteral("Kowal"));
    // No visit has been stored, so id 42 matches nothing. The call must not turn into an insert:
    // it answers Missing with id 0, leaves the table empty and keeps no transaction open.
    const VisitWriteResult r = write_visit(db, 1, {QStringLiteral("A")}, QString(), 42, QDate(2024, 1, 1));
    QCOMPARE(r.outcome, VisitWrite::Missing);
    QCOMPARE(r.visit_id, 0);
    QCOMPARE(visit_count(db), 0);
    QVERIFY(!db.conn.in_transaction());
}

void TestVisitRecord::readsStoredVisit_data()
{
    test::add_store_rows();
}

void TestVisitRecord::readsStoredVisit()
{
    QFETCH(QString, store);
    test::WorkDir dir(false);
    ORVENNA_STORE_OPTIONS(o, store, test::small_catalogue());
    baza db({}, o);
    // Inserted by plain SQL because write_visit would trim the recommendations and join the
    // findings itself. This way the older line form and the outer blanks reach read_visit as
    // stored.
    db.query(QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, ?, ?, ?)"),
             {5, QStringLiteral("2020-02-02"), QStringLiteral("- a\r\n- b"), QStringLiteral("  keep  ")});
    QVERIFY(db.conn.commit());
    const qint64 id = db.cursor.lastrowid;
    const ReadResult<StoredVisit> v = read_visit(db, id);
    QVERIFY(v);
    QCOMPARE(v->id, id);
    QCOMPARE(v->client_id, 5);
    QCOMPARE(v->date, QStringLiteral("2020-02-02"));
    QCOMPARE(v->findings, (QStringList{"a", "b"}));
    QCOMPARE(v->recommendations, QStringLiteral("  keep  "));
    // An id without a row gives a result that tests false, not a visit with empty fields.
    QVERIFY(!read_visit(db, id + 1));
}

void TestVisitRecord::readsMissingColumnsAsEmpty()
{
    test::WorkDir dir(false);
    baza db({}, test::small_catalogue());
    // Rows written by other programs may lack the texts; the schema of such
    // a file need not forbid it.
    if (test::suite_store() == QLatin1String("postgres"))
        QSKIP("a data/orvenna.db file written by another program: a case of the SQLite file alone");
    // The table is rebuilt with columns that accept NULL. The insert below names only klient, so
    // data, wynik and zalecenia are NULL, and read_visit must still return the visit with empty
    // texts.
    db.query(QStringLiteral("DROP TABLE wizyty"));
    db.query(QStringLiteral("CREATE TABLE wizyty (id INTEGER PRIMARY KEY AUTOINCREMENT, klient int(11), "
                            "data date, wynik TEXT, zalecenia TEXT)"));
    db.query(QStringLiteral("INSERT INTO wizyty (klient) VALUES (3)"));
    QVERIFY(db.conn.commit());
    const ReadResult<StoredVisit> v = read_visit(db, db.cursor.lastrowid);
    QVERIFY(v);
    QCOMPARE(v->findings, QStringList{});
    QCOMPARE(v->recommendations, QString());
}

void TestVisitRecord::manualLinesSplitLikeTheReader()
{
    // A \x escape swallows every hex digit after it, so "\x1Ce" would be a single character.
    // Ending the literal before e and f keeps those letters apart.
    const QString text = QStringLiteral(" a \r\nb\vc\fd\x1C"
                                        "e\x1D"
                                        "f\x1E"
                                        "g\u0085h\u2028i\u2029j\n\n  \rk");
    QCOMPARE(manual_lines(text), (QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}));
    // split_visit_lines keeps what manual_lines drops: the empty line between a and b stays. The
    // final line feed only ends b and opens no further line.
    QCOMPARE(split_visit_lines("a\r\n\r\nb\n"), (QStringList{"a", "", "b"}));
}

// What the manual input makes a finding of is saved and read back unchanged,
// whatever characters the practitioner typed or pasted.
void TestVisitRecord::randomFindingsRoundTrip()
{
    // Half of the twenty characters break lines according to the rows of parses_data. The hyphen
    // and the bullet are there because the first is stripped from a lone finding and the second
    // joins the lines of one.
    static const char16_t alphabet[] = {u'a',    u'b',      u'-',      u' ',      u'\t',     u'\n',    u'\r',
                                        u'\v',   u'\f',     u'\x1C',   u'\x1D',   u'\x1E',   u'\x1F',  u'\x85',
                                        u'\xA0', u'\x2028', u'\x2029', u'\x2022', u'\x3000', u'\xFEFF'};
    // The fixed seed gives the same inputs in each run, so a failure can be repeated.
    QRandomGenerator random(20261215);
    int checked = 0;
    for (int run = 0; run < 10000; ++run) {
        QStringList findings;
        // bounded(4) yields 0 to 3, so a run tries one to four findings, each of 0 to 11
        // characters.
        const int count = 1 + random.bounded(4);
        for (int f = 0; f < count; ++f) {
            QString typed;
            const int length = random.bounded(12);
            for (int i = 0; i < length; ++i)
                typed += QChar(alphabet[random.bounded(int(std::size(alphabet)))]);
            // As "Zapisz wynik" makes a finding of the manual input.
            const QStringList lines = manual_lines(typed);
            // Input of nothing but blanks and line breaks has no lines and makes no finding, so a
            // run may end with fewer findings than count, or with none.
            if (!lines.isEmpty())
                findings << lines.join(QString::fromUtf8(" • "));
        }
        if (findings.isEmpty())
            continue;
        // Two or more findings are stored with separators and must return exactly. A single one is
        // stored bare and goes through the line reader, so only then does the expectation change,
        // for instance from "- a" to "a".
        QStringList expected = findings;
        // The one rule of the older form: a lone finding loses one leading "-".
        if (expected.size() == 1 && expected.first().startsWith('-'))
            expected.first() = expected.first().mid(1).trimmed();
        const QStringList read = _parse_visit_results(join_visit_results(findings));
        if (read != expected) {
            // Many of the characters are invisible in a log, so the failure message gives each
            // finding as hexadecimal code units.
            QStringList codes;
            for (const QString& f : findings) {
                QStringList hex;
                for (const QChar c : f)
                    hex << QString::number(c.unicode(), 16);
                codes << hex.join(' ');
            }
            QFAIL(qPrintable("findings [" + codes.join("] [") + "] read back as " + read.join(" | ")));
        }
        ++checked;
    }
    // Guards against a test that passes because it skipped nearly everything: at most 999 of the
    // 10000 runs may have had no finding.
    QVERIFY(checked > 9000);
}

QTEST_GUILESS_MAIN(TestVisitRecord)
#include "tst_visit_record.moc"
