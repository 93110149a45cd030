// CSV as spreadsheets and this program save it: the encoding and separator
// found from the first bytes, records read from any device a piece at a
// time, and the faults that stop a file from being read wrong.

#include <QBuffer>
#include <QStringEncoder>
#include <QtTest>

#include <algorithm>

#include "core/csv_reader.h"

using namespace orvenna;

// Feeds small byte strings to the CSV code and compares what comes back with tables of expected
// results. The table tests come in pairs: Qt Test calls the function ending in _data first to fill
// named columns, then runs its partner once per row, where QFETCH takes the values out by name and
// type. Column values travel as QVariant, so the three enums are registered here before addColumn
// uses them. Reading goes through read_all(), which drains a CsvReader into a ReadOutcome; the
// guessing functions are called directly on the bytes or text.
Q_DECLARE_METATYPE(orvenna::TextEncoding)
Q_DECLARE_METATYPE(orvenna::CsvFault)
Q_DECLARE_METATYPE(orvenna::FileLook)

namespace {

using Records = QList<QStringList>;

// A device that hands out at most `step` bytes per read, as a pipe or a slow
// disk may, so a record, a character or the byte-order mark comes in pieces.
class TrickleDevice : public QIODevice {
public:
    TrickleDevice(QByteArray bytes, qint64 step) : bytes_(std::move(bytes)), step_(step) { open(ReadOnly); }
    bool isSequential() const override { return true; }
    // QIODevice may hold bytes it has already pulled through readData(), so the end is reached
    // only when both the source and that buffer are used up.
    bool atEnd() const override { return at_ >= bytes_.size() && QIODevice::atEnd(); }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // The third bound keeps the copy inside bytes_. With 5 bytes and a step of 2 the calls
        // give 2, 2, 1 and then 0, so at_ never passes the end.
        const qint64 n = std::min({max, step_, qint64(bytes_.size()) - at_});
        memcpy(data, bytes_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 step_;
    qint64 at_ = 0;
};

// records and lines run in parallel: lines[i] is the line number the reader gave for records[i].
// fault_line has a meaning only when fault is not None.
struct ReadOutcome {
    Records records;
    CsvFault fault = CsvFault::None;
    qint64 fault_line = 0;
    QList<qint64> lines;
};

// next() returns false both at the end of the data and at a fault, so the fault is asked for after
// the loop. Records read before a fault stay in the outcome. line() belongs to the record just
// returned and must be asked before the next call.
ReadOutcome read_all(QIODevice* device, TextEncoding encoding, QChar separator)
{
    ReadOutcome out;
    CsvReader reader(device, encoding, separator);
    QStringList fields;
    while (reader.next(fields)) {
        out.records << fields;
        out.lines << reader.line();
    }
    out.fault = reader.fault();
    out.fault_line = reader.fault_line();
    return out;
}

ReadOutcome read_bytes(const QByteArray& bytes, TextEncoding encoding = TextEncoding::Utf8,
                       QChar separator = QLatin1Char(','))
{
    // The reader works through a pointer to this buffer, which is why the whole read finishes
    // before the function returns. setData() has to come before open(), as QBuffer does not accept
    // new data while open.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read_all(&buffer, encoding, separator);
}

QByteArray encoded(const QString& text, const char* encoding)
{
    // A name Qt has no converter for gives an invalid encoder; legacy code pages such as
    // windows-1250 depend on how Qt was built. encode() returns a proxy, and the conversion
    // happens when it is assigned to the QByteArray.
    QStringEncoder encoder(encoding);
    QByteArray out = encoder.encode(text);
    return out;
}

// Letters such as ą, ś and ź have different byte values in Windows-1250 and ISO-8859-2, so a wrong
// guess between the two changes the text. The semicolon inside also splits it into two fields when
// that is the separator.
const QString POLISH = QStringLiteral("Zażółć gęślą jaźń; ŻÓŁĆ ĘŚĄŹŃ");

}  // namespace

class TestCsvReader : public QObject {
    Q_OBJECT
private slots:
    void records_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<Records>("expected");
        // The line on which each record starts, counted from 1 in lines of the file, not in
        // records.
        QTest::addColumn<QList<qint64>>("lines");
        QTest::newRow("commas, CR LF") << QByteArray("a,b\r\nc,d\r\n") << QChar(u',') << Records{{"a", "b"}, {"c", "d"}}
                                       << QList<qint64>{1, 2};
        QTest::newRow("semicolons, no last line end")
            << QByteArray("Jan;Nowak\nAnna;Kowalska") << QChar(u';') << Records{{"Jan", "Nowak"}, {"Anna", "Kowalska"}}
            << QList<qint64>{1, 2};
        QTest::newRow("tabs") << QByteArray("a\tb, c\tx\n") << QChar(u'\t') << Records{{"a", "b, c", "x"}}
                              << QList<qint64>{1};
        QTest::newRow("mixed CR, LF and CR LF") << QByteArray("a\rb\nc\r\nd") << QChar(u',')
                                                << Records{{"a"}, {"b"}, {"c"}, {"d"}} << QList<qint64>{1, 2, 3, 4};
        QTest::newRow("quoted separators, quotes and line breaks")
            << QByteArray("\"a,b\",\"say \"\"hi\"\"\",\"x\r\ny\"\nnext,\"\"\n") << QChar(u',')
            << Records{{"a,b", "say \"hi\"", "x\r\ny"}, {"next", ""}} << QList<qint64>{1, 3};
        QTest::newRow("blank lines passed over, empty fields kept")
            << QByteArray("\n\na,,\n\r\n,\n") << QChar(u',') << Records{{"a", "", ""}, {"", ""}} << QList<qint64>{3, 5};
        // A quote opens a quoted field only as the field's first character; here it follows "5",
        // so the comma after it still separates.
        QTest::newRow("quote inside an unquoted field is a character")
            << QByteArray("5\" nail,x\n") << QChar(u',') << Records{{"5\" nail", "x"}} << QList<qint64>{1};
        QTest::newRow("BOM taken off, a second one kept")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx,y\n") << QChar(u',') << Records{{QStringLiteral("\uFEFFx"), "y"}}
            << QList<qint64>{1};
        QTest::newRow("header only") << QByteArray("imie;nazwisko\r\n") << QChar(u';') << Records{{"imie", "nazwisko"}}
                                     << QList<qint64>{1};
    }
    void records()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QChar, separator);
        QFETCH(Records, expected);
        QFETCH(QList<qint64>, lines);
        const ReadOutcome whole = read_bytes(bytes, TextEncoding::Utf8, separator);
        QCOMPARE(whole.fault, CsvFault::None);
        QCOMPARE(whole.records, expected);
        QCOMPARE(whole.lines, lines);
        // The same records when the device gives one byte at a time.
        TrickleDevice trickle(bytes, 1);
        // A CR LF pair, a doubled quote or the three BOM bytes may now be split between reads, so
        // the reader has to carry its state from one piece to the next.
        const ReadOutcome trickled = read_all(&trickle, TextEncoding::Utf8, separator);
        QCOMPARE(trickled.fault, CsvFault::None);
        QCOMPARE(trickled.records, expected);
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("guessed");
        const QString text = QStringLiteral("Imię;Nazwisko\r\nŁucja;") + POLISH + QStringLiteral("\r\n");
        // toUtf8() writes no byte-order mark, so it is put in front by hand.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << TextEncoding::Utf8;
        QTest::newRow("UTF-8 without BOM") << text.toUtf8() << TextEncoding::Utf8;
        QTest::newRow("Windows-1250") << encoded(text, "windows-1250") << TextEncoding::Windows1250;
        QTest::newRow("ISO-8859-2") << encoded(text, "ISO-8859-2") << TextEncoding::Iso8859_2;
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, guessed);
        QCOMPARE(guess_encoding(bytes), guessed);
        const ReadOutcome out = read_bytes(bytes, guessed, QLatin1Char(';'));
        QCOMPARE(out.fault, CsvFault::None);
        // The semicolon in POLISH makes three fields of the second record. The third keeps its
        // leading space: fields are not trimmed.
        QCOMPARE(out.records, (Records{{"Imię", "Nazwisko"}, {"Łucja", POLISH.section(u';', 0, 0), " ŻÓŁĆ ĘŚĄŹŃ"}}));
    }

    void encodingLabels()
    {
        QCOMPARE(encoding_label(TextEncoding::Utf8), QStringLiteral("UTF-8"));
        QCOMPARE(encoding_label(TextEncoding::Windows1250), QStringLiteral("Windows-1250"));
        QCOMPARE(encoding_label(TextEncoding::Iso8859_2), QStringLiteral("ISO-8859-2"));
    }

    void separators_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("commas") << QStringLiteral("a,b,c\n1,2,3\n") << QChar(u',');
        // Both characters occur three times in all, so a plain total cannot decide. Semicolons
        // come once on each line, commas 0, 1 and 2 times.
        QTest::newRow("semicolons beside commas in addresses")
            << QStringLiteral("Imię;Adres\nJan;ul. Długa 1, Łódź\nAnna;Rynek 2, Kraków, Polska\n") << QChar(u';');
        QTest::newRow("tabs") << QStringLiteral("a\tb\n1\t2\n") << QChar(u'\t');
        // Counting inside quotes would give three commas against two semicolons and pick the wrong
        // one.
        QTest::newRow("quoted commas do not count") << QStringLiteral("\"a,b,c\";x\n\"d,e\";y\n") << QChar(u';');
        // With no candidate in the text the guess falls back to a comma, which leaves each line a
        // single field.
        QTest::newRow("one column") << QStringLiteral("Nowak\nKowalski\n") << QChar(u',');
    }
    void separators()
    {
        QFETCH(QString, head);
        QFETCH(QChar, separator);
        QCOMPARE(guess_separator(head), separator);
    }

    void faults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<CsvFault>("fault");
        QTest::addColumn<qint64>("line");
        // The explicit length keeps the bytes after the NUL; without it QByteArray would stop at
        // the zero.
        QTest::newRow("NUL byte") << QByteArray("a,b\nc,d\x00x\n", 10) << TextEncoding::Utf8 << CsvFault::Nul
                                  << qint64(2);
        // 0xC3 opens a two-byte character, but 0x28 cannot continue one.
        QTest::newRow("invalid UTF-8") << QByteArray("a\nb\n\xC3\x28z\n") << TextEncoding::Utf8 << CsvFault::InvalidText
                                       << qint64(3);
        QTest::newRow("unbalanced quote")
            << QByteArray("a,b\n\"c,d\ne,f\n") << TextEncoding::Utf8 << CsvFault::UnbalancedQuote << qint64(2);
        // 100,000 commas make 100,001 empty fields, all on one line.
        QTest::newRow("100,000 fields") << QByteArray(100000, ',') << TextEncoding::Utf8 << CsvFault::TooManyFields
                                        << qint64(1);
        QTest::newRow("record too long") << QByteArray("a\n") + QByteArray(CsvReader::MAX_RECORD_CHARS + 10, 'x')
                                         << TextEncoding::Utf8 << CsvFault::RecordTooLong << qint64(2);
        // As long as the row above, yet the open quote is reported instead of the length, since it
        // is the cause the user can find.
        QTest::newRow("quote never closed in a long file")
            << QByteArray("\"") + QByteArray(CsvReader::MAX_RECORD_CHARS + 10, 'x') << TextEncoding::Utf8
            << CsvFault::UnbalancedQuote << qint64(1);
    }
    void faults()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(CsvFault, fault);
        QFETCH(qint64, line);
        const ReadOutcome out = read_bytes(bytes, encoding);
        QCOMPARE(out.fault, fault);
        QCOMPARE(out.fault_line, line);
    }

    // Memory does not grow with the file: a file far larger than one
    // record's limit is read record by record.
    void largeFileIsStreamed()
    {
        // "ł" takes two bytes in UTF-8, so a row is 36 bytes and the whole file 7,200,000.
        QByteArray line = QByteArray("Jan;Nowak;ul. Długa 1;600 100 200\r\n");
        const int rows = 200000;
        QByteArray bytes;
        bytes.reserve(line.size() * rows);
        for (int i = 0; i < rows; ++i)
            bytes += line;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CsvReader reader(&buffer, TextEncoding::Utf8, QLatin1Char(';'));
        QStringList fields;
        int n = 0;
        while (reader.next(fields)) {
            ++n;
            QCOMPARE(fields.size(), 4);
        }
        // A fault also ends the loop, so it is checked before the row count to show the cause
        // first.
        QCOMPARE(reader.fault(), CsvFault::None);
        QCOMPARE(n, rows);
        // bytes_read() counts bytes of the device, not decoded characters, which would be one
        // fewer per row.
        QCOMPARE(reader.bytes_read(), qint64(bytes.size()));
    }

    void looks_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<FileLook>("look");
        QTest::newRow("empty") << QByteArray() << FileLook::Empty;
        QTest::newRow("text") << QByteArray("Imię;Nazwisko\r\nJan;Nowak\r\n") << FileLook::Text;
        QTest::newRow("xlsx") << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) << FileLook::Spreadsheet;
        QTest::newRow("xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10) << FileLook::Spreadsheet;
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1A\n\x00\x00", 10) << FileLook::Binary;
        QTest::newRow("pdf") << QByteArray("%PDF-1.7\n") << FileLook::Binary;
        // The last letter is written \x65 because a plain "e" after \x00 would be read as one more
        // hex digit of that escape.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFEI\x00m\x00i\x00\x65\x00", 10) << FileLook::Binary;
        // One zero among twelve bytes still looks like text, unlike the UTF-16 row above, where
        // four of ten are zero. The reader can then name the line it is on.
        QTest::newRow("one NUL in a text is the reader's to report")
            << QByteArray("Jan;Nowak\x00\r\n", 12) << FileLook::Text;
    }
    void looks()
    {
        QFETCH(QByteArray, head);
        QFETCH(FileLook, look);
        QCOMPARE(look_of(head), look);
    }
};

// Runs with QCoreApplication, so no display is needed. The .moc include must follow because a
// class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csv_reader.moc"
