// Texts come back from the database exactly as they went in, in every text
// column, on the suite's store; the one rule for what cannot be stored
// (lone surrogates, NUL) holds on both stores alike.

#include <QtTest>

#include <random>

#include "common/db_fixtures.h"
#include "db/baza.h"
#include "db/catalogue.h"
#include "db/client_record.h"
#include "db/preparations.h"
#include "db/visit_record.h"

using namespace orvenna;

namespace {

struct TextColumn {
    const char* table;
    const char* column;
};

// Every text column of the schema. data_urodzenia takes only the dates the
// program writes; its declared type gives numbers, not texts, their way in
// SQLite, so it is left to the texts of the table below.
const QList<TextColumn> TEXT_COLUMNS = {
    {"wizyty", "wynik"},
    {"wizyty", "zalecenia"},
    {"klienci", "imie"},
    {"klienci", "nazwisko"},
    {"klienci", "data_urodzenia"},
    {"klienci", "adres"},
    {"klienci", "telefon"},
    {"klienci", "email"},
    {"preparaty", "nazwa"},
    {"preparaty", "opis"},
    {"lista_badan_polski", "nazwa"},
    {"lista_badan_english", "nazwa"},
};

// The row's other columns, each with a value its table takes.
QList<QPair<QString, QVariant>> other_columns(const QString& table)
{
    if (table == QLatin1String("wizyty"))
        return {{"klient", 1}, {"data", "2024-01-01"}, {"wynik", "x"}, {"zalecenia", "x"}};
    if (table == QLatin1String("klienci"))
        return {{"imie", "x"},  {"nazwisko", "x"}, {"data_urodzenia", "0000-00-00"}, {"adres", "x"}, {"telefon", "x"},
                {"email", "x"}, {"plec", 1}};
    if (table == QLatin1String("preparaty"))
        return {{"nazwa", "x"}, {"opis", "x"}};
    return {{"nazwa", "x"}, {"nadrzedny", 0}};
}

// Writes `text` into one column of a new row; the row's id, or 0. The
// change is left for the caller to commit.
qint64 write_text(baza& db, const TextColumn& c, const QString& text)
{
    const QString table = QString::fromLatin1(c.table);
    QStringList names;
    QVariantList values;
    for (const auto& [name, value] : other_columns(table)) {
        names << name;
        values << (name == QLatin1String(c.column) ? QVariant(text) : value);
    }
    const QStringList marks(names.size(), QStringLiteral("?"));
    Cursor& in = db.query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                          values);
    return in.ok ? in.lastrowid : 0;
}

QVariant read_text(baza& db, const TextColumn& c, qint64 id)
{
    return db
        .query(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(QLatin1String(c.column), QLatin1String(c.table)),
               {id})
        .fetchone()
        .value_or(Row())[0];
}

// Writes `text` into one column of a new row, commits, and reads it back.
QVariant round_trip(baza& db, const TextColumn& c, const QString& text)
{
    const qint64 id = write_text(db, c, text);
    if (!id || !db.conn.commit())
        return QStringLiteral("<not stored: %1>").arg(db.cursor.error);
    return read_text(db, c, id);
}

QString units(const QString& text)
{
    QStringList out;
    for (const QChar c : text.left(40))
        out << QString::number(c.unicode(), 16);
    return out.join(QLatin1Char(' ')) + (text.size() > 40 ? QStringLiteral(" ...") : QString());
}

QString from_units(std::initializer_list<char16_t> list)
{
    QString out;
    for (const char16_t u : list)
        out += QChar(u);
    return out;
}

// One character as UTF-16 units (QString::fromUcs4 would take a leading
// U+FEFF for a byte-order mark and drop it).
QString character(char32_t c)
{
    if (!QChar::requiresSurrogates(c))
        return QString(QChar(char16_t(c)));
    const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
    return QString(pair, 2);
}

// 32,767 characters: Polish letters, the marks and noncharacters of the
// table, and characters beyond U+FFFF.
QString long_text()
{
    const std::u32string piece = U"Zażółć gęślą jaźń \uFEFF\uFFFE\uFFFF\U0001F600\U0010FFFF ";
    QString out;
    for (int i = 0; i < 32767; ++i)
        out += character(piece[size_t(i) % piece.size()]);
    return out;
}

}  // namespace

class TestStoredText : public QObject {
    Q_OBJECT
private slots:
    // One database for the suite: every row of every test adds rows of its own.
    void initTestCase()
    {
        dir_ = std::make_unique<test::WorkDir>(false);
        db_ = std::make_unique<baza>(ProgressCallback{}, test::small_catalogue());
    }
    void cleanupTestCase()
    {
        db_.reset();
        dir_.reset();
    }
    void everyColumnKeepsText_data();
    void everyColumnKeepsText();
    void programsWritersKeepText();
    void generatedTextsRoundTrip();

private:
    std::unique_ptr<test::WorkDir> dir_;
    std::unique_ptr<baza> db_;
};

void TestStoredText::everyColumnKeepsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");  // what comes back

    const QChar bom(0xFEFF), fffe(0xFFFE), ffff(0xFFFF), fffd(0xFFFD);
    const QString bol = QString::fromUtf8("Ból głowy");
    QTest::newRow("U+FEFF first") << bom + bol << bom + bol;
    QTest::newRow("U+FEFF in the middle")
        << QString::fromUtf8("Ból") + bom + "głowy" << QString::fromUtf8("Ból") + bom + "głowy";
    QTest::newRow("U+FEFF last") << bol + bom << bol + bom;
    QTest::newRow("U+FFFE first") << fffe + bol << fffe + bol;
    QTest::newRow("U+FFFE in the middle")
        << QString::fromUtf8("Ból") + fffe + "głowy" << QString::fromUtf8("Ból") + fffe + "głowy";
    QTest::newRow("U+FFFE last") << bol + fffe << bol + fffe;
    QTest::newRow("U+FEFF then U+FFFE") << QString(bom) + fffe + "a" << QString(bom) + fffe + "a";
    QTest::newRow("U+FFFF") << "a" + QString(ffff) + "b"
                            << "a" + QString(ffff) + "b";
    QTest::newRow("U+10FFFF") << "a" + from_units({0xDBFF, 0xDFFF}) + "b"
                              << "a" + from_units({0xDBFF, 0xDFFF}) + "b";
    QTest::newRow("a surrogate pair") << QString::fromUtf8("x\U0001F600y") << QString::fromUtf8("x\U0001F600y");
    QTest::newRow("Polish letters") << QString::fromUtf8("Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ")
                                    << QString::fromUtf8("Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    QTest::newRow("32,767 characters") << long_text() << long_text();
    // What no store keeps: one rule on both, the character after is kept.
    QTest::newRow("NUL") << from_units({'a', 0, 'b'}) << "a" + QString(fffd) + "b";
    QTest::newRow("NUL first") << from_units({0, 'b'}) << QString(fffd) + "b";
    QTest::newRow("lone high surrogate") << from_units({'a', 0xD800, 'b'}) << "a" + QString(fffd) + "b";
    QTest::newRow("lone high surrogate last") << from_units({'a', 0xDBFF}) << "a" + QString(fffd);
    QTest::newRow("lone low surrogate") << from_units({'a', 0xDC00, 'b'}) << "a" + QString(fffd) + "b";
    QTest::newRow("low before high") << from_units({0xDC00, 0xD800}) << QString(fffd) + fffd;
}

void TestStoredText::everyColumnKeepsText()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    baza& db = *db_;
    for (const TextColumn& c : TEXT_COLUMNS) {
        const QVariant back = round_trip(db, c, text);
        QVERIFY2(back.toString() == stored,
                 qPrintable(QStringLiteral("%1.%2 gave %3").arg(c.table, c.column, units(back.toString()))));
    }
}

// The program's own writers and readers: a client, a visit, a preparation.
void TestStoredText::programsWritersKeepText()
{
    baza& db = *db_;
    const QString odd = QChar(0xFFFE) + QString::fromUtf8("Ból głowy") + QChar(0xFFFF);
    const QString lead = QChar(0xFEFF) + QString::fromUtf8("Łąka");
    Client c;
    c.imie = lead;
    c.nazwisko = odd;
    c.data_urodzenia = QStringLiteral("1990-04-05");
    c.adres = odd + "\n" + lead;
    c.telefon = lead;
    c.email = odd;
    c.plec = WOMAN;
    const ClientWriteResult client = write_client(db, c);
    QCOMPARE(client.outcome, ClientWrite::Inserted);
    const ReadResult<Client> back = read_client(db, client.client_id);
    QVERIFY(back);
    QCOMPARE(back->imie, c.imie);
    QCOMPARE(back->nazwisko, c.nazwisko);
    QCOMPARE(back->adres, c.adres);
    QCOMPARE(back->telefon, c.telefon);
    QCOMPARE(back->email, c.email);

    const VisitWriteResult visit =
        write_visit(db, client.client_id, {odd, lead}, lead + "\n" + odd, std::nullopt, QDate(2024, 5, 6));
    QCOMPARE(visit.outcome, VisitWrite::Inserted);
    const ReadResult<StoredVisit> stored = read_visit(db, visit.visit_id);
    QVERIFY(stored);
    QCOMPARE(stored->findings, (QStringList{odd, lead}));
    QCOMPARE(stored->recommendations, lead + "\n" + odd);

    const std::optional<qint64> preparat = insert_preparation(db, lead, odd);
    QVERIFY(preparat);
    const QList<Preparation> page = *read_preparations_page(db, QString::fromUtf8("łąka"), 10, 0);
    QCOMPARE(page.size(), 1);
    QCOMPARE(page.first().nazwa, lead);
    QCOMPARE(page.first().opis, odd);
}

// A few thousand random texts of every plane (U+0000 and the surrogates
// aside, which the table above covers), the same on every run.
void TestStoredText::generatedTextsRoundTrip()
{
    baza& db = *db_;
    std::mt19937 random(20240525);
    const auto scalar = [&random]() -> char32_t {
        // Mostly the ranges texts are made of, with the rare ones often enough.
        switch (random() % 8) {
        case 0:
            return char32_t(0x20 + random() % 0x5F);
        case 1:
            return char32_t(0xA0 + random() % 0x250);
        case 2: {
            static const char32_t special[] = {0xFEFF, 0xFFFE, 0xFFFF, 0xFFFD, 0xFDD0, 0x10FFFF, 0x1,
                                               0x7F,   0x85,   0x2028, 0x200B, 0x301,  0x1F600};
            return special[random() % std::size(special)];
        }
        case 3:
            return char32_t(0x10000 + random() % 0x100000);
        default: {
            char32_t c = char32_t(1 + random() % 0xFFFF);
            return c >= 0xD800 && c <= 0xDFFF ? char32_t(0xE000) : c;
        }
        }
    };
    QList<TextColumn> columns;
    for (const TextColumn& c : TEXT_COLUMNS) {
        if (QLatin1String(c.column) != QLatin1String("data_urodzenia"))
            columns << c;
    }
    struct Written {
        TextColumn column;
        qint64 id;
        QString text;
    };
    QList<Written> written;
    for (int i = 0; i < 2400; ++i) {
        QString exact;
        for (unsigned n = random() % 48; n > 0; --n)
            exact += character(scalar());
        const TextColumn& c = columns.at(i % columns.size());
        written.append({c, write_text(db, c, exact), exact});
    }
    QVERIFY(db.conn.commit());
    int mismatches = 0;
    QString first_mismatch;
    for (const Written& w : std::as_const(written)) {
        const QString back = read_text(db, w.column, w.id).toString();
        if (back != w.text && mismatches++ == 0)
            first_mismatch = QStringLiteral("%1.%2: %3 came back as %4")
                                 .arg(w.column.table, w.column.column, units(w.text), units(back));
    }
    QVERIFY2(mismatches == 0,
             qPrintable(QStringLiteral("%1 texts changed; first: %2").arg(mismatches).arg(first_mismatch)));
}

QTEST_GUILESS_MAIN(TestStoredText)
#include "tst_stored_text.moc"
