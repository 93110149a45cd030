// The draft file itself: what the reader keeps of a damaged draft, the
// writer writes so that it reads back the same, and texts go into it by the
// store's own rule for what no store keeps.

#include <QtTest>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <random>

#include "common/db_fixtures.h"
#include "core/config.h"
#include "db/visit_draft.h"

using namespace orvenna;

namespace {

const QString PATH = QStringLiteral("data/draft.json");

QByteArray written(const VisitDraft& draft)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!write_draft(&buffer, draft))
        qFatal("the draft could not be written to memory");
    return buffer.data();
}

DraftRead read_bytes(const QByteArray& bytes, VisitDraft& out)
{
    // A new file each time: the file system flushes a file cut to nothing
    // and written again at once, a wait that thousands of rounds add up.
    QFile::remove(PATH);
    QFile file(PATH);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(PATH));
    file.close();
    FileError error;
    return read_draft(PATH, out, &error);
}

// The drafts the mutations start from: every member the writer knows.
QList<VisitDraft> seeds()
{
    VisitDraft bare;
    bare.store = QStringLiteral("file:data/orvenna.db");
    bare.written = QDateTime(QDate(2026, 12, 17), QTime(10, 11, 12, 345), Qt::UTC);
    bare.findings = {QStringLiteral("Serce • Płuca")};
    VisitDraft client = bare;
    client.client_id = 12;
    client.client_name = QStringLiteral("Zofia Łęcka");
    client.manual_text = QStringLiteral("Wątroba\n\nNerki ");
    client.recommendations = QStringLiteral("Pić wodę");
    VisitDraft editing = client;
    editing.visit_id = 31;
    editing.stamp = VisitStamp{12, QStringLiteral("A\n---ORVENNA_RESULT---\nB"), QStringLiteral("stare")};
    VisitDraft server = editing;
    server.store = QStringLiteral("postgres:serwer/orvenna");
    server.stamp.reset();
    return {bare, client, editing, server};
}

// Values a damaged draft may hold where the writer put another.
QJsonValue odd_value(std::mt19937& random)
{
    static const QList<QJsonValue> values = {
        QJsonValue(QJsonValue::Null),
        true,
        -5.0,
        0,
        1.5,
        9007199254740993.0,
        1e300,
        5.0,
        QString(),
        QStringLiteral("tekst"),
        QStringLiteral("2026-12-17T10:11:12.345+02:00"),
        QStringLiteral("2026-13-45T99:00:00Z"),
        QJsonArray(),
        QJsonArray{1, QStringLiteral("a"), QJsonValue(QJsonValue::Null)},
        QJsonObject(),
        QJsonObject{{QStringLiteral("id"), 3}},
        QJsonObject{{QStringLiteral("id"), -5.0}, {QStringLiteral("name"), QStringLiteral("Ewa")}},
        QJsonObject{{QStringLiteral("client_id"), QStringLiteral("7")}, {QStringLiteral("wynik"), 1}},
        QJsonObject{{QStringLiteral("wynik"), QStringLiteral("x")}, {QStringLiteral("zalecenia"), QStringLiteral("y")}},
    };
    return values.at(int(random() % values.size()));
}

const QStringList MEMBERS = {"orvenna_draft", "store",     "written", "client",          "id",
                             "name",          "findings",  "manual",  "recommendations", "visit",
                             "stamp",         "client_id", "wynik",   "zalecenia"};

// One change somewhere in the tree: a value replaced, a member taken away or added.
QJsonValue mutate(const QJsonValue& value, std::mt19937& random, int depth = 0)
{
    const bool here = depth > 0 && random() % 3 == 0;
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        const QStringList keys = object.keys();
        const unsigned choice = random() % 4;
        if (choice == 0 && !keys.isEmpty() && depth > 0) {
            object.remove(keys.at(int(random() % keys.size())));
        } else if (choice == 1) {
            object.insert(MEMBERS.at(int(random() % MEMBERS.size())), odd_value(random));
        } else if (!keys.isEmpty()) {
            const QString key = keys.at(int(random() % keys.size()));
            if (key == QLatin1String("orvenna_draft"))
                return object;  // a draft that is no draft tells nothing of the reader
            object.insert(key, mutate(object.value(key), random, depth + 1));
        }
        return object;
    }
    if (value.isArray() && !value.toArray().isEmpty() && !here) {
        QJsonArray array = value.toArray();
        const int i = int(random() % array.size());
        array.replace(i, mutate(array.at(i), random, depth + 1));
        return array;
    }
    return odd_value(random);
}

// Escapes and characters put inside a string of the file as bytes, which a
// JSON document would never write itself.
QByteArray with_odd_text(QByteArray bytes, std::mt19937& random)
{
    static const QList<QByteArray> inserts = {"\\ud800", "\\udc00x", "\\ud83d\\ude00", "\\u0000",      "\\u001f",
                                              "\x7f",    "\\r",      "\\r\\n",         "\xe2\x80\xa8", "\\ufeff",
                                              "\\ufffe", "\xc2\xa0", "\\u0085"};
    // After an opening quote of a member's value.
    QList<qsizetype> starts;
    for (qsizetype i = 1; i < bytes.size(); ++i) {
        if (bytes.at(i) == '"' && bytes.at(i - 1) == ':')
            starts << i + 1;
    }
    if (starts.isEmpty())
        return bytes;
    bytes.insert(starts.at(int(random() % starts.size())), inserts.at(int(random() % inserts.size())));
    return bytes;
}

}  // namespace

class TestVisitDraftFile : public QObject {
    Q_OBJECT
private slots:
    void init() { dir_ = std::make_unique<test::WorkDir>(); }
    void cleanup() { dir_.reset(); }

    void writtenDraftReadsBackWhole();
    void textsKeptByTheStoresRule_data();
    void textsKeptByTheStoresRule();
    void damagedDraftWrittenAgainReadsTheSame();

private:
    std::unique_ptr<test::WorkDir> dir_;
};

void TestVisitDraftFile::writtenDraftReadsBackWhole()
{
    for (const VisitDraft& draft : seeds()) {
        VisitDraft back;
        QCOMPARE(read_bytes(written(draft), back), DraftRead::Whole);
        QVERIFY(back == draft);
    }
}

// A lone surrogate and U+0000 become U+FFFD in the draft as they do in
// the store, in every text of the draft; every other character is kept.
void TestVisitDraftFile::textsKeptByTheStoresRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    const QChar high(0xD800), low(0xDC00), nul(0);
    const QString replacement(QChar(0xFFFD));
    QTest::newRow("lone high surrogate") << QString(QStringLiteral("a") + high + QStringLiteral("b"))
                                         << QString(QStringLiteral("a") + replacement + QStringLiteral("b"));
    QTest::newRow("lone low surrogate at the end") << QString(QStringLiteral("a") + low) << QString("a" + replacement);
    QTest::newRow("U+0000") << QString(QStringLiteral("x") + nul + QStringLiteral("y"))
                            << QString(QStringLiteral("x") + replacement + QStringLiteral("y"));
    QTest::newRow("a pair stays") << QString::fromUtf8("😀") << QString::fromUtf8("😀");
    QTest::newRow("control characters") << QStringLiteral("a\x01\x1f\x7f\r\n\tb\u0085\u2028\u00a0")
                                        << QStringLiteral("a\x01\x1f\x7f\r\n\tb\u0085\u2028\u00a0");
    QTest::newRow("byte-order mark first") << QStringLiteral("\ufeffx") << QStringLiteral("\ufeffx");
}

void TestVisitDraftFile::textsKeptByTheStoresRule()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    VisitDraft draft = seeds().at(2);
    draft.client_name = text;
    draft.findings = {text, QStringLiteral("B")};
    draft.manual_text = text;
    draft.recommendations = text;
    draft.stamp->wynik = text;
    draft.stamp->zalecenia = text;
    VisitDraft back;
    QCOMPARE(read_bytes(written(draft), back), DraftRead::Whole);
    QCOMPARE(back.client_name, kept);
    QCOMPARE(back.findings, (QStringList{kept, QStringLiteral("B")}));
    QCOMPARE(back.manual_text, kept);
    QCOMPARE(back.recommendations, kept);
    QCOMPARE(back.stamp->wynik, kept);
    QCOMPARE(back.stamp->zalecenia, kept);
}

// Whatever the reader keeps of a damaged draft, the writer writes so that
// it is read back whole and equal: a fixed point after one round. The
// drafts are mutated at random from a fixed seed, so a failure repeats.
void TestVisitDraftFile::damagedDraftWrittenAgainReadsTheSame()
{
    std::mt19937 random(20261217);
    const QList<VisitDraft> starts = seeds();
    int partial = 0;
    for (int round = 0; round < 4000; ++round) {
        const VisitDraft& start = starts.at(round % starts.size());
        QJsonValue tree = QJsonDocument::fromJson(written(start)).object();
        for (unsigned n = 1 + random() % 3; n > 0; --n)
            tree = mutate(tree, random);
        QByteArray bytes = QJsonDocument(tree.toObject()).toJson(QJsonDocument::Compact);
        if (random() % 2)
            bytes = with_odd_text(bytes, random);

        VisitDraft first;
        const DraftRead how = read_bytes(bytes, first);
        if (how == DraftRead::NotADraft || how == DraftRead::None)
            continue;
        partial += how == DraftRead::Partial;
        const QByteArray again = written(first);
        // A draft without its time stays one (so it is read as partly
        // damaged again); anything else the writer writes is whole.
        VisitDraft second;
        const DraftRead how_again = read_bytes(again, second);
        QVERIFY2(how_again == DraftRead::Whole || (how_again == DraftRead::Partial && !first.written.isValid()),
                 qPrintable(QStringLiteral("%1\n-> %2").arg(QString::fromUtf8(bytes), QString::fromUtf8(again))));
        QVERIFY2(second == first,
                 qPrintable(QStringLiteral("%1\n-> %2").arg(QString::fromUtf8(bytes), QString::fromUtf8(again))));
    }
    // The mutations reached the reader's damaged paths, not only whole drafts.
    QVERIFY2(partial > 1000, qPrintable(QString::number(partial)));
}

QTEST_MAIN(TestVisitDraftFile)
#include "tst_visit_draft_file.moc"
