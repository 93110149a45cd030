// A client's export files byte for byte: the JSON read back, the RTF plain
// ASCII with CR LF line ends, both saved side by side, and a device that
// fails half-way.

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "common/filling_device.h"
#include "common/db_fixtures.h"
#include "db/visit_record.h"
#include "documents/client_export.h"

using namespace orvenna;

namespace {

// Values a client's record may hold that a careless writer would mangle.
const QString HOSTILE =
    QString::fromUtf8("\"Łódź\", {a}\\b\r\nnext\rline\ttab =1+2 \xEF\xBF\xBD ") + QString::fromUcs4(U"\U0001F600");

// Only the address takes HOSTILE whole. The names hold Polish letters, an apostrophe and a hyphen,
// which the RTF test expects partly as escapes and partly unchanged.
Client hostile_client()
{
    Client c;
    c.id = 42;
    c.imie = QString::fromUtf8("Żaneta");
    c.nazwisko = QString::fromUtf8("O'Brien-Świątek");
    c.data_urodzenia = QStringLiteral("1985-12-31");
    c.adres = HOSTILE;
    c.telefon = QStringLiteral("+48 600");
    c.email = QStringLiteral("z@x.pl");
    c.plec = WOMAN;
    return c;
}

// One visit in the separator form and one in the older line form, so both ways of reading wynik
// reach the exports. HOSTILE begins and ends with characters that trimming leaves alone, which
// lets it come back whole as a finding.
QList<VisitListRow> two_visits()
{
    return {{9, QStringLiteral("2024-05-06"), join_visit_results({QStringLiteral("Serce • Płuca"), HOSTILE}),
             QStringLiteral("Pić wodę\nrano")},
            {3, QStringLiteral("2023-01-02"), QStringLiteral("- stare\n- drugie"), QString()}};
}

}  // namespace

// The builders client_export_json and client_export_rtf are checked on bytes in memory. Their
// output then goes through save_client_export into a working directory, once normally and once
// with devices that run full, and last the writer is tried alone on such a device.
class TestClientExport : public QObject {
    Q_OBJECT
private slots:
    void jsonReadsBack();
    void rtfIsAsciiWithCrLf_data();
    void rtfIsAsciiWithCrLf();
    void fileStemIsAPlainName_data();
    void fileStemIsAPlainName();
    void savesBothFilesPrivately();
    void failingDeviceLeavesOldFilesWhole_data();
    void failingDeviceLeavesOldFilesWhole();
    void writerReportsDeviceError();
};

void TestClientExport::jsonReadsBack()
{
    const QByteArray bytes = client_export_json(hostile_client(), two_visits());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // UTF-8 as it is, not escaped.
    QVERIFY(bytes.contains(QString::fromUtf8("Świątek").toUtf8()));
    QVERIFY(bytes.contains(QString::fromUcs4(U"\U0001F600").toUtf8()));
    QVERIFY(bytes.endsWith("}\n"));

    const QJsonObject klient = doc["klient"].toObject();
    // QJsonObject::keys() returns the names sorted, so this proves which members exist but not
    // their order in the file; the order is checked on the raw bytes further down.
    QCOMPARE(klient.keys(),
             (QStringList{"adres", "data_urodzenia", "email", "id", "imie", "nazwisko", "plec", "telefon"}));
    QCOMPARE(klient["id"].toInteger(), 42);
    QCOMPARE(klient["nazwisko"].toString(), QString::fromUtf8("O'Brien-Świątek"));
    QCOMPARE(klient["adres"].toString(), HOSTILE);
    // hostile_client sets WOMAN, which is exported as the number 2 and not as a word.
    QCOMPARE(klient["plec"].toInt(), 2);
    const QJsonArray wizyty = doc["wizyty"].toArray();
    QCOMPARE(wizyty.size(), 2);
    const QJsonObject first = wizyty[0].toObject();
    QCOMPARE(first.keys(), (QStringList{"data", "id", "wyniki", "zalecenia"}));
    QCOMPARE(first["id"].toInteger(), 9);
    QCOMPARE(first["data"].toString(), QStringLiteral("2024-05-06"));
    // The wynik text is exported as parsed findings, one array element each, so the separator
    // never shows in the JSON. Line ends inside a finding stay part of its element.
    QCOMPARE(first["wyniki"].toArray().toVariantList(), (QVariantList{QString::fromUtf8("Serce • Płuca"), HOSTILE}));
    QCOMPARE(first["zalecenia"].toString(), QString::fromUtf8("Pić wodę\nrano"));
    // The older one-finding-per-line form is read as the program reads it.
    QCOMPARE(wizyty[1].toObject()["wyniki"].toArray().toVariantList(), (QVariantList{"stare", "drugie"}));
    // The members come in a fixed order: client columns as the table has them.
    QVERIFY(bytes.indexOf("\"id\"") < bytes.indexOf("\"imie\""));
    QVERIFY(bytes.indexOf("\"imie\"") < bytes.indexOf("\"plec\""));

    // A client without visits has an empty list.
    QCOMPARE(QJsonDocument::fromJson(client_export_json(hostile_client(), {}))["wizyty"].toArray().size(), 0);
}

void TestClientExport::rtfIsAsciiWithCrLf_data()
{
    QTest::addColumn<int>("visits");
    QTest::newRow("two visits") << 2;
    QTest::newRow("no visits") << 0;
}

void TestClientExport::rtfIsAsciiWithCrLf()
{
    QFETCH(int, visits);
    const QList<VisitListRow> rows = two_visits().mid(0, visits);
    const Client c = hostile_client();
    const QByteArray rtf = client_export_rtf(c, {c.imie + QLatin1Char(' ') + c.nazwisko, "Adres: " + c.adres}, rows,
                                             VisitReportTexts::from(Translations()));
    // A CR or LF must not occur alone: each LF needs a CR before it and each CR an LF after it.
    // The byte's index is the failure message, as the document is too long to search by eye.
    for (int i = 0; i < rtf.size(); ++i) {
        const uchar b = uchar(rtf[i]);
        QVERIFY2(b < 128, qPrintable(QString::number(i)));
        if (b == '\n')
            QVERIFY2(i > 0 && rtf[i - 1] == '\r', qPrintable(QString::number(i)));
        if (b == '\r')
            QVERIFY2(i + 1 < rtf.size() && rtf[i + 1] == '\n', qPrintable(QString::number(i)));
    }
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
    QVERIFY(rtf.endsWith("\r\n}"));
    // Each visit starts on a page of its own after the client's details, so there are as many page
    // breaks as visits and none without visits.
    QCOMPARE(rtf.count("\r\n\\page\r\n"), visits);
    QCOMPARE(rtf.count("Podsumowanie konsultacji"), visits);
    QVERIFY(rtf.contains("\\u379?aneta O'Brien-\\u346?wi\\u261?tek"));
    // The value's own line ends become \line{}, its braces and backslash escaped.
    QVERIFY(rtf.contains("\\{a\\}\\\\b\\line{}next\\line{}line\ttab =1+2 \\u-3? \\u-10179?\\u-8704?"));
    if (visits)
        QVERIFY(rtf.contains("Data badania: 2024-05-06"));
}

void TestClientExport::fileStemIsAPlainName_data()
{
    QTest::addColumn<QString>("imie");
    QTest::addColumn<QString>("nazwisko");
    QTest::addColumn<QString>("stem");
    // The two blanks that meet between the names give one underscore, and the one at the end gives
    // none.
    QTest::newRow("blanks") << "Jan Maria"
                            << " Nowak "
                            << "Jan_Maria_Nowak";
    // Slash, backslash, colon and blank each become an underscore. One more goes in front because
    // the name would otherwise start with a dot.
    QTest::newRow("separators") << "../a"
                                << "b/c\\d:e"
                                << "_.._a_b_c_d_e";
    QTest::newRow("polish kept") << QString::fromUtf8("Żaneta") << QString::fromUtf8("Łęcka")
                                 << QString::fromUtf8("Żaneta_Łęcka");
}

void TestClientExport::fileStemIsAPlainName()
{
    QFETCH(QString, imie);
    QFETCH(QString, nazwisko);
    QFETCH(QString, stem);
    Client c;
    c.imie = imie;
    c.nazwisko = nazwisko;
    QCOMPARE(client_export_file_stem(c), stem);
    QVERIFY(!stem.contains(QLatin1Char('/')));
}

void TestClientExport::savesBothFilesPrivately()
{
    test::WorkDir wd(false);
    const QByteArray json = client_export_json(hostile_client(), two_visits());
    const QByteArray rtf = client_export_rtf(hostile_client(), {"x"}, two_visits(), VisitReportTexts::from({}));
    FileError error;
    // The first argument is a path without an extension; saving adds .json and .rtf to it.
    QVERIFY(save_client_export(wd.file("out"), json, rtf, &error));
    QCOMPARE(wd.read("out.json"), json);
    QCOMPARE(wd.read("out.rtf"), rtf);
    // A known extension is taken off whatever its case, so that it isn't doubled on saving. An
    // unknown one such as .doc counts as part of the name.
    QCOMPARE(client_export_base(wd.file("out.JSON")), wd.file("out"));
    QCOMPARE(client_export_base(wd.file("out.rtf")), wd.file("out"));
    QCOMPARE(client_export_base(wd.file("out.doc")), wd.file("out.doc"));
    for (const char* name : {"out.json", "out.rtf"}) {
        // The files hold a client's personal record, so neither the group nor others may read or
        // write them.
        const QFileDevice::Permissions p = QFileInfo(wd.file(QString::fromLatin1(name))).permissions();
        QCOMPARE(
            p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());
        QVERIFY(p & QFileDevice::WriteOwner);
    }
}

void TestClientExport::failingDeviceLeavesOldFilesWhole_data()
{
    QTest::addColumn<int>("fails_at");  // which file's device fills up: 0 the JSON, 1 the RTF
    QTest::addColumn<qint64>("budget");  // bytes it takes before failing
    QTest::newRow("JSON, at once") << 0 << qint64(0);
    QTest::newRow("JSON, half-way") << 0 << qint64(200);
    // The JSON has been written in full when the RTF's device fills up. It must not replace the
    // old file on its own, or the two exports would no longer belong together.
    QTest::newRow("RTF, half-way") << 1 << qint64(300);
}

void TestClientExport::failingDeviceLeavesOldFilesWhole()
{
    QFETCH(int, fails_at);
    QFETCH(qint64, budget);
    test::WorkDir wd(false);
    wd.write("out.json", "old json");
    wd.write("out.rtf", "old rtf");
    // Counts the devices wrapped so far. The JSON's is opened first and the RTF's second, so
    // comparing the count with fails_at picks the one that runs full; the other gets 1 MiB, ample
    // for this record.
    int opened = 0;
    set_client_export_device_wrapper([&](QIODevice* file) -> std::unique_ptr<QIODevice> {
        return std::make_unique<test::FillingDevice>(file, opened++ == fails_at ? budget : qint64(1) << 20);
    });
    FileError error;
    const bool saved = save_client_export(wd.file("out"), client_export_json(hostile_client(), two_visits()),
                                          client_export_rtf(hostile_client(), {"x"}, two_visits(), {}), &error);
    // The wrapper stays set after the save and holds references to this function's locals, so it
    // is removed before the first check that could leave the function.
    set_client_export_device_wrapper({});
    QVERIFY(!saved);
    // The error names the file the user asked for, not whatever was being written at the time.
    QCOMPARE(error.file, wd.file(fails_at == 0 ? "out.json" : "out.rtf"));
    QCOMPARE(error.reason, QStringLiteral("No space left on device"));
    QCOMPARE(wd.read("out.json"), QByteArray("old json"));
    QCOMPARE(wd.read("out.rtf"), QByteArray("old rtf"));
    // Hidden files are listed as well, so a leftover temporary file would show up here.
    QCOMPARE(QDir(wd.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"out.json", "out.rtf"}));
}

void TestClientExport::writerReportsDeviceError()
{
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    test::FillingDevice full(&target, 10);
    QString reason;
    QVERIFY(!write_client_export(&full, QByteArray(100, 'x'), &reason));
    QCOMPARE(reason, QStringLiteral("No space left on device"));
    // The writer doesn't take back the 10 bytes that got through. Keeping an old file whole is
    // therefore the task of save_client_export.
    QCOMPARE(target.data(), QByteArray(10, 'x'));
}

QTEST_GUILESS_MAIN(TestClientExport)
#include "tst_client_export.moc"
