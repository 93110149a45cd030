// The report documents byte for byte, and saving them through a failing device.

#include <QBuffer>
#include <QtTest>

#include "common/filling_device.h"
#include "common/db_fixtures.h"
#include "documents/visit_report.h"

using namespace orvenna;

namespace {

// The expected strings in the tests below are the texts that a default-constructed Translations
// gives, such as "Wyniki" and "Rekomendacje". Changing those defaults breaks the whole-document
// comparison.
VisitReportTexts default_texts()
{
    return VisitReportTexts::from(Translations());
}

// Two given names in one field put a blank inside the name: the documents keep it, while the
// suggested file name turns it into an underscore. The recommendations start empty, and a test
// that needs some sets them on its own copy.
VisitReportRow jan()
{
    return VisitReportRow{7,         QStringLiteral("2024-03-05"), QString(),
                          QString(), QStringLiteral("Jan Maria"),  QStringLiteral("Nowak")};
}

}  // namespace

// The tests call the document functions directly with a hand-made row, so neither a database nor a
// widget takes part. They go from the escaping of single characters through the whole text and the
// written bytes to the saved file.
class TestVisitReport : public QObject {
    Q_OBJECT
private slots:
    void rtfEscape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("polish") << QStringLiteral("Łódź") << QStringLiteral("\\u321?\\u243?d\\u378?");
        QTest::newRow("braces") << QStringLiteral("{a}") << QStringLiteral("\\{a\\}");
        QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a\\\\b");
        // The empty group ends the control word. Without it the letter after the break would join
        // the name, and "\lineb" is not a line break.
        QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("a\\line{}b");
        QTest::newRow("cr and tab kept") << QStringLiteral("a\r\tb") << QStringLiteral("a\r\tb");
        QTest::newRow("replacement char") << QString(QChar(0xFFFD)) << QStringLiteral("\\u-3?");
        QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600") << QStringLiteral("\\u-10179?\\u-8704?");
        // Both sides of each limit: 127 is written as it is and 128 is the first to be escaped;
        // 32767 is the largest positive number and 32768 the first negative one.
        QTest::newRow("edges") << (QString(QChar(127)) + QChar(128) + QChar(32767) + QChar(32768))
                               << (QString(QChar(127)) + QStringLiteral("\\u128?\\u32767?\\u-32768?"));
        QTest::newRow("empty") << QString() << QString();
    }
    void rtfEscape()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(_rtf_escape(text), written);
    }

    void rtfDocument_data()
    {
        QTest::addColumn<QStringList>("findings");
        QTest::addColumn<QString>("zalecenia");
        QTest::addColumn<QString>("middle");
        // An empty list of findings still gives one paragraph, holding a dash.
        QTest::newRow("no findings, no recommendations")
            << QStringList() << QString() << QStringLiteral("\\pard\\li360 -\\par\r\n");
        QTest::newRow("escaped findings, two-line recommendations")
            << QStringList{QStringLiteral("Ząb {x}"), QStringLiteral("a\\b")} << QStringLiteral("Pić\nspać")
            << QStringLiteral("\\pard\\li360 Z\\u261?b \\{x\\}\\par\r\n\\pard\\li360 a\\\\b\\par\r\n");
    }
    // The table varies just the findings paragraphs; the text around them is spelled out here, so
    // a change to the layout has to be made in this literal too.
    void rtfDocument()
    {
        QFETCH(QStringList, findings);
        QFETCH(QString, zalecenia);
        QFETCH(QString, middle);
        VisitReportRow row = jan();
        row.zalecenia = zalecenia;
        // The expected text is tied to the one non-empty value in the table, "Pić\nspać". A new
        // row with other recommendations needs its own expected text here.
        const QString z = zalecenia.isEmpty() ? QStringLiteral("-") : QStringLiteral("Pi\\u263?\\line{}spa\\u263?");
        const QString expected = QStringLiteral("{\\rtf1\\ansi\\deff0\\uc1\r\n"
                                                "{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                                                "\\viewkind4\r\n"
                                                "\\paperw11906\\paperh16838\r\n"
                                                "\\margl1440\\margr1440\\margt1200\\margb1200\r\n"
                                                "\\f0\\fs24\r\n"
                                                "\\pard\\qc\\b\\fs44 Podsumowanie konsultacji\\b0\\fs24\\par\r\n"
                                                "\\pard\\qc\\par\r\n"
                                                "\\pard\\qc\\b\\fs32 Jan Maria Nowak\\b0\\fs24\\par\r\n"
                                                "\\pard\\qc Data badania: 2024-03-05\\par\r\n"
                                                "\\pard\\par\\par\r\n"
                                                "\\pard\\ql\\b\\fs30 Wyniki\\b0\\fs24\\par\r\n"
                                                "\\pard\\par\r\n")
            + middle
            + QStringLiteral("\\pard\\par\\par\r\n"
                             "\\pard\\ql\\b\\fs30 Rekomendacje\\b0\\fs24\\par\r\n"
                             "\\pard\\par\r\n"
                             "\\pard\\ql ")
            + z + QStringLiteral("\\par\r\n}");
        QCOMPARE(_visit_preview_rtf(row, findings, default_texts()), expected);
    }

    // Checks the encoded bytes, which the comparison of strings above cannot see.
    void writtenBytesAreAsciiWithCrLf()
    {
        VisitReportRow row = jan();
        row.zalecenia = QStringLiteral("Dużo wody\nmało cukru ") + QString::fromUcs4(U"\U0001F600");
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(
            write_visit_preview_rtf(&buffer, row, {QStringLiteral("Żółć"), QStringLiteral("<b>")}, default_texts()));
        const QByteArray bytes = buffer.data();
        // Where char is signed, a byte of 128 or more is negative and would pass a plain
        // comparison with 128, hence the cast.
        for (const char b : bytes)
            QVERIFY2(static_cast<unsigned char>(b) < 128, "a byte of 128 or more");
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes.back(), '}');
        // Equal counts mean that no line feed stands without a carriage return before it.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count("\r\n"), 19);  // 20 lines with two findings
    }

    void html_data()
    {
        QTest::addColumn<QStringList>("findings");
        QTest::addColumn<QString>("zalecenia");
        QTest::addColumn<QStringList>("pieces");  // must appear in this order
        QTest::newRow("no findings, empty recommendations")
            << QStringList() << QString()
            << QStringList{QStringLiteral("<!DOCTYPE html>"),
                           QStringLiteral("<meta charset=\"utf-8\">"),
                           QStringLiteral("<h1>Podsumowanie konsultacji</h1>"),
                           QStringLiteral("<p class=\"client\">Jan Maria Nowak</p>"),
                           QStringLiteral("<p class=\"date\">Data badania: 2024-03-05</p>"),
                           QStringLiteral("<h2>Wyniki</h2>"),
                           QStringLiteral("<div class=\"results\"><div class=\"result-item\">-</div></div>"),
                           QStringLiteral("<h2>Rekomendacje</h2>"),
                           QStringLiteral("<div class=\"recommendations\">-</div>")};
        // The finding "x\ny" keeps its raw line feed, while the one in the recommendations turns
        // into <br>.
        QTest::newRow("escaping, br only in recommendations")
            << QStringList{QStringLiteral("a<b & \"c\" 'd'"), QStringLiteral("x\ny")}
            << QStringLiteral("one & <two>\nthree")
            << QStringList{QStringLiteral("<div class=\"result-item\">a&lt;b &amp; &quot;c&quot; &#x27;d&#x27;</div>"
                                          "<div class=\"result-item\">x\ny</div></div>"),
                           QStringLiteral("<div class=\"recommendations\">one &amp; &lt;two&gt;<br>three</div>")};
    }
    void html()
    {
        QFETCH(QStringList, findings);
        QFETCH(QString, zalecenia);
        QFETCH(QStringList, pieces);
        VisitReportRow row = jan();
        row.zalecenia = zalecenia;
        const QString html = _visit_preview_html(row, findings, default_texts());
        // The search for a piece starts where the previous one ended, so pieces in the wrong order
        // or overlapping fail even when each is present somewhere.
        qsizetype at = 0;
        for (const QString& piece : pieces) {
            const qsizetype found = html.indexOf(piece, at);
            QVERIFY2(found >= 0, qPrintable(piece));
            at = found + piece.size();
        }
        // In the second row a finding holds a line feed as well, so a break made from it would
        // raise the count to two against the expected one.
        QCOMPARE(html.count(QStringLiteral("<br>")), zalecenia.count(QLatin1Char('\n')));
    }

    // The suffix is recognised in either case and then left as typed. Another suffix is not
    // replaced: ".rtf" stays and ".doc" follows it.
    void fileNames()
    {
        QCOMPARE(default_report_file_name(jan()),
                 QStringLiteral("podsumowanie_konsultacji_Jan_Maria_Nowak_2024-03-05.doc"));
        QCOMPARE(with_doc_suffix(QStringLiteral("raport")), QStringLiteral("raport.doc"));
        QCOMPARE(with_doc_suffix(QStringLiteral("RAPORT.DOC")), QStringLiteral("RAPORT.DOC"));
        QCOMPARE(with_doc_suffix(QStringLiteral("raport.rtf")), QStringLiteral("raport.rtf.doc"));
    }

    // A device that fails half-way leaves the old file whole.
    void failedSaveKeepsOldFile()
    {
        test::WorkDir dir(false);
        dir.write(QStringLiteral("r.doc"), QByteArrayLiteral("old content"));
        // The RTF header alone is longer than 100 bytes, so the write breaks off before the title
        // is reached.
        set_report_device_wrapper(
            [](QIODevice* file) { return std::unique_ptr<QIODevice>(new test::FillingDevice(file, 100)); });
        FileError error;
        const bool ok =
            save_visit_report(dir.file(QStringLiteral("r.doc")), jan(), {QStringLiteral("a")}, default_texts(), &error);
        // Reset before the first check, because a failing QVERIFY returns at once and would leave
        // the failing device in place for later saves.
        set_report_device_wrapper({});
        QVERIFY(!ok);
        QCOMPARE(error.reason, QStringLiteral("No space left on device"));
        QCOMPARE(dir.read(QStringLiteral("r.doc")), QByteArrayLiteral("old content"));
        // No half-written or temporary file may stay beside the old one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("r.doc")});

        // The same call on the same path now replaces the old content, which shows that the
        // refusal above came from the device and not from the existing file.
        QVERIFY(save_visit_report(dir.file(QStringLiteral("r.doc")), jan(), {QStringLiteral("a")}, default_texts(),
                                  &error));
        QVERIFY(dir.read(QStringLiteral("r.doc")).startsWith("{\\rtf1"));
    }
};

QTEST_MAIN(TestVisitReport)
#include "tst_visit_report.moc"
