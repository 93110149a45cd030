// Configuration and translation files: reading, lookup, rewrite.

#include <QtTest>

#include <QBuffer>
#include <QDir>

#include "core/save_file.h"

#include "common/work_dir.h"
#include "common/translation_keys.h"
#include "core/config.h"
#include "core/json_text.h"
#include "core/language_download.h"

using namespace orvenna;

// Tests that touch files of their own start with a WorkDir, so relative paths such as
// data/setup.json land in a fresh temporary folder and no test depends on another's files. A slot
// ending in _data fills the table for the slot of the same name, which then runs once for each
// row.
class TestConfig : public QObject {
    Q_OBJECT
private slots:
    void shippedLanguageFilesHoldEveryKey_data();
    void shippedLanguageFilesHoldEveryKey();
    void translationLookup();
    void paletteSelection_data();
    void paletteSelection();
    void readConfigRejects_data();
    void readConfigRejects();
    void rewrite_data();
    void rewrite();
    void rewriteFailureKeepsOldFile();
    void fullDiskKeepsOldFiles();
    void writerFailingHalfWayKeepsOldFile();
    void installedLanguages();
    void nestingDepthIsLimited_data();
    void nestingDepthIsLimited();
    void writerTakesAnyDepth();
    void writerKeepsItsBytes_data();
    void writerKeepsItsBytes();
    void notJsonSaysWhereInPlainWords();
    void languageFiles_data();
    void languageFiles();
    void largeLanguageFile();
};

namespace {

// Accepts a number of bytes, then fails every write.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 accept) : accept_(accept) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // With accept_ at 10, a first write of 15 bytes stores 10 and returns 10, a short write; the
    // next one finds no room left and returns -1. A caller can therefore meet both a short count
    // and an error.
    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 n = std::min(len, accept_ - written.size());
        if (n <= 0)
            return -1;
        written.append(data, n);
        return n;
    }

private:
    qint64 accept_;
};

// A fixture that does not parse ends the run through qFatal, so a mistyped text cannot pass for a
// failure of the code under test.
ConfigMap parse(const QByteArray& text)
{
    ConfigMap m;
    QString reason;
    if (!parse_json(text, m, &reason))
        qFatal("bad fixture: %s", qPrintable(reason));
    return m;
}

// Its line breaks and indentation differ from the one-line form the writer produces, so comparing
// bytes shows whether the file was rewritten at all. The keys are not in alphabetical order, which
// lets the rewrite rows check that their order is kept.
const QByteArray INDENTED = R"({
  "jezyk": {
    "value": "polski"
  },
  "notatka": "Zażółć \"gęślą\" jaźń\n",
  "kolor": "primary",
  "primary": {"first": "#df00ff63", "second": "#ff66ef"},
  "orvenna": {"first": "#1f5f57", "second": "#3fa28c"},
  "lista": [1, 2.5, true, null],
  "website": {"value": "https://example.invalid/"}
}
)";

}  // namespace

void TestConfig::shippedLanguageFilesHoldEveryKey_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("polski") << "polski";
    QTest::newRow("english") << "english";
}

void TestConfig::shippedLanguageFilesHoldEveryKey()
{
    QFETCH(QString, code);
    const QStringList& keys = test::TRANSLATION_KEYS;
    // Pins the size of the list, so a key dropped both from the list and from the files still
    // fails here.
    QCOMPARE(keys.size(), 86);
    const QStringList& additions = test::ADDED_TRANSLATION_KEYS;

    QFile f(test::shipped("language/" + code + "/language.json"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "no byte-order mark");
    ConfigMap m;
    QString reason;
    QVERIFY2(parse_json(bytes, m, &reason), qPrintable(reason));
    QStringList got;
    for (auto it = m.begin(); it != m.end(); ++it) {
        got << QString::fromStdString(it.key());
        // A value must be a text and not empty: an empty one would be shown as it is, since a
        // present key wins over the default.
        QVERIFY2(it->is_string() && !it->get<std::string>().empty(), it.key().c_str());
    }
    QStringList want = keys + additions;
    got.sort();
    want.sort();
    QCOMPARE(got, want);
}

void TestConfig::translationLookup()
{
    const Translations t = Translations::from_json(parse(R"({"pusty": "", "ok": "Dobrze", "n": 5})"));
    QCOMPARE(t.text("pusty", "domyślny"), QString(""));  // a present key wins even when empty
    QCOMPARE(t.text("ok", "OK"), QString("Dobrze"));
    QCOMPARE(t.text("brak", "domyślny"), QString("domyślny"));
    QCOMPARE(t.text("n", "x"), QString("x"));  // a value that is no text counts as missing
    QCOMPARE(Translations().text("ok", "OK"), QString("OK"));

    // A language file's values of every other type: each counts as missing,
    // and its key is named, in sorted order.
    test::WorkDir dir(false);
    dir.write("data/language/czech/language.json",
              R"({"menu_exit": {"a": 1}, "okno_glowne": null, "n": 5, "lista": [1], "b": false, "ok": "Dobrze",
                  "pusty": ""})");
    Translations read;
    FileError error;
    // Seeded with an entry, so the comparison below also proves that reading replaces the list and
    // does not append to it.
    QStringList not_texts{"left over"};
    QVERIFY(read_language_file("czech", read, &error, LANGUAGE_DIR, &not_texts));
    QCOMPARE(not_texts, QStringList({"b", "lista", "menu_exit", "n", "okno_glowne"}));
    for (const QString& key : not_texts)
        QCOMPARE(read.text(key, "domyślny"), QString("domyślny"));
    QCOMPARE(read.text("ok", "OK"), QString("Dobrze"));
    QCOMPARE(read.text("pusty", "domyślny"), QString(""));
    // Of the seven keys only ok and pusty hold texts; the other five are not counted.
    QCOMPARE(read.size(), 2);
    // The same list is passed again: a file with texts alone must empty it, or the five old names
    // would remain.
    dir.write("data/language/czech/language.json", R"({"ok": "Dobrze"})");
    QVERIFY(read_language_file("czech", read, &error, LANGUAGE_DIR, &not_texts));
    QCOMPARE(not_texts, QStringList());
}

void TestConfig::paletteSelection_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("kolor names a scheme") << QByteArray(
        R"({"kolor": "orvenna", "primary": {"first": "#111111", "second": "#222222"}, "orvenna": {"first": "#333333", "second": "#444444"}})")
                                          << "#333333"
                                          << "#444444";
    // Without kolor the primary scheme is taken, although another scheme is present.
    QTest::newRow("kolor missing") << QByteArray(
        R"({"primary": {"first": "#111111", "second": "#222222"}, "orvenna": {"first": "#333333"}})")
                                   << "#111111"
                                   << "#222222";
    QTest::newRow("kolor names nothing") << QByteArray(
        R"({"kolor": "nic", "primary": {"first": "#111111", "second": "#222222"}})")
                                         << "#111111"
                                         << "#222222";
    // With no scheme to read, both colours come from the built-in defaults.
    QTest::newRow("no primary either") << QByteArray(R"({"kolor": "nic"})") << "#df00ff63"
                                       << "#ff66ef";
    // The fallback works member by member: first is read from the file, and second alone takes its
    // default.
    QTest::newRow("member missing") << QByteArray(R"({"primary": {"first": "#111111"}})") << "#111111"
                                    << "#ff66ef";
}

void TestConfig::paletteSelection()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const SchemeColors c = palette_selection(parse(config));
    QCOMPARE(c.first, first);
    QCOMPARE(c.second, second);
}

void TestConfig::readConfigRejects_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::newRow("valid") << QByteArray(R"({"jezyk": {"value": "english"}})") << true;
    QTest::newRow("not JSON") << QByteArray("{\"jezyk\": ") << false;
    // Well-formed JSON is not enough: the object must hold jezyk with a value, or the file is
    // refused.
    QTest::newRow("no jezyk") << QByteArray(R"({"kolor": "primary"})") << false;
    QTest::newRow("jezyk without value") << QByteArray(R"({"jezyk": {}})") << false;
    QTest::newRow("not an object") << QByteArray(R"(["jezyk"])") << false;
}

void TestConfig::readConfigRejects()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    test::WorkDir dir(false);
    dir.write("data/setup.json", content);
    ConfigMap m;
    FileError error;
    QCOMPARE(read_config("data/setup.json", m, &error), ok);
    if (ok) {
        QCOMPARE(language_code(m), QString("english"));
    } else {
        QCOMPARE(error.file, QString("data/setup.json"));
        QVERIFY(!error.reason.isEmpty());
    }
    QVERIFY(!read_config("data/missing.json", m, &error));
    QVERIFY(!error.reason.isEmpty());
}

void TestConfig::rewrite_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QByteArray>("after");  // empty: the file is left untouched

    // The part after kolor is the same in both rows that use it. Numbers, true, null and the order
    // of the keys come back unchanged, with one space after the separators.
    const QByteArray oneLineTail =
        R"(, "primary": {"first": "#df00ff63", "second": "#ff66ef"}, "orvenna": {"first": "#1f5f57", "second": "#3fa28c"}, "lista": [1, 2.5, true, null], "website": {"value": "https://example.invalid/"}})";
    QTest::newRow("nothing changed") << INDENTED << "polski"
                                     << "primary" << QByteArray();
    // A language of blanks alone and an empty scheme both mean no choice, so nothing is written.
    QTest::newRow("empty choices") << INDENTED << "  "
                                   << "" << QByteArray();
    // The blanks around the code are trimmed before it is stored.
    QTest::newRow("language changed")
        << INDENTED << " english "
        << "primary"
        << QByteArray(R"({"jezyk": {"value": "english"}, "notatka": "Zażółć \"gęślą\" jaźń\n", "kolor": "primary")")
            + oneLineTail;
    QTest::newRow("scheme changed")
        << INDENTED << ""
        << "orvenna"
        << QByteArray(R"({"jezyk": {"value": "polski"}, "notatka": "Zażółć \"gęślą\" jaźń\n", "kolor": "orvenna")")
            + oneLineTail;
    QTest::newRow("kolor added last")
        << QByteArray("{\"jezyk\": {\"value\": \"polski\", \"x\": 1}, \"ü\": \"\\u00fc\\u0001\"}") << "polski"
        << "orvenna"
        << QByteArray("{\"jezyk\": {\"value\": \"polski\", \"x\": 1}, \"ü\": \"ü\\u0001\", \"kolor\": \"orvenna\"}");
}

void TestConfig::rewrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, language);
    QFETCH(QString, scheme);
    QFETCH(QByteArray, after);
    test::WorkDir dir(false);
    dir.write("data/setup.json", before);
    ConfigMap m;
    FileError error;
    QVERIFY(read_config("data/setup.json", m, &error));
    // No path is given, so the default one is used; it resolves inside the temporary folder, which
    // is why the WorkDir must exist first.
    const RewriteResult r = rewrite_config(m, language, scheme);
    // Unchanged must mean that the bytes stay as they were: the indented fixture would otherwise
    // come back on one line.
    if (after.isEmpty()) {
        QCOMPARE(r, RewriteResult::Unchanged);
        QCOMPARE(dir.read("data/setup.json"), before);
    } else {
        QCOMPARE(r, RewriteResult::Written);
        QCOMPARE(dir.read("data/setup.json"), after);
    }
}

void TestConfig::rewriteFailureKeepsOldFile()
{
    ConfigMap m = parse(INDENTED);
    // The text is far longer than ten bytes, so the device gives out in the middle and
    // write_config must report it.
    FailingDevice device(10);
    QVERIFY(!write_config(m, &device));

    test::WorkDir dir(false);
    dir.write("data/setup.json", INDENTED);
    QVERIFY(read_config("data/setup.json", m, nullptr));
    // The target's folder cannot hold the temporary file: nothing is replaced.
    QString error;
    QCOMPARE(rewrite_config(m, "english", "", "data/nowhere/setup.json", &error), RewriteResult::Failed);
    QVERIFY(!error.isEmpty());
    QCOMPARE(dir.read("data/setup.json"), INDENTED);
}

void TestConfig::fullDiskKeepsOldFiles()
{
    test::WorkDir dir(false);
    dir.write("data/setup.json", INDENTED);
    dir.write("data/language/czech/language.json", "{\"ok\": \"Dobrze\"}");
    ConfigMap m;
    QVERIFY(read_config("data/setup.json", m, nullptr));
    {
        // The new text is buffered whole and only fails when flushed.
        test::FileSizeLimit full(64);
        FileError error;
        QCOMPARE(rewrite_config(m, "english", "orvenna", SETUP_PATH, &error), RewriteResult::Failed);
        QCOMPARE(error.file, SETUP_PATH);
        QVERIFY(!error.reason.isEmpty());
        QVERIFY(error.message.contains(SETUP_PATH));
        // Blanks before {} are valid JSON, so the content is acceptable and only its 202 bytes,
        // over the limit of 64, make the install fail.
        const InstallResult czech = install_language_file("czech", QByteArray(200, ' ') + "{}");
        QCOMPARE(czech.outcome, InstallResult::Outcome::NotWritten);
        QCOMPARE(czech.write, WriteFault::NoSpace);
        QCOMPARE(install_language_file("slovak", QByteArray(200, ' ') + "{}").write, WriteFault::NoSpace);
    }
    QCOMPARE(dir.read("data/setup.json"), INDENTED);
    QCOMPARE(dir.read("data/language/czech/language.json"), QByteArray("{\"ok\": \"Dobrze\"}"));
    QVERIFY(!QFile::exists("data/language/slovak/language.json"));
    // No temporary file is left beside the old ones.
    QCOMPARE(QDir("data").entryList(QDir::Files), QStringList{"setup.json"});
    QCOMPARE(QDir("data/language/czech").entryList(QDir::Files), QStringList{"language.json"});
}

void TestConfig::writerFailingHalfWayKeepsOldFile()
{
    test::WorkDir dir(false);
    dir.write("data/setup.json", INDENTED);
    FileError error;
    // The callback writes a fragment to the device and then returns false; save_file must drop the
    // fragment and leave the old file in place.
    QVERIFY(!save_file(
        SETUP_PATH,
        [](QIODevice* device) {
            device->write("{\"jezyk\": ");
            return false;  // the rest could not be written
        },
        &error));
    QCOMPARE(dir.read("data/setup.json"), INDENTED);
    // The same path then takes a complete text, so a failed save does not stand in the way of the
    // next one.
    QVERIFY(save_file(
        SETUP_PATH, [](QIODevice* device) { return device->write("{}") == 2; }, &error));
    QCOMPARE(dir.read("data/setup.json"), QByteArray("{}"));
}

void TestConfig::installedLanguages()
{
    test::WorkDir dir(false);
    // Without a data/language folder the list is empty.
    QCOMPARE(installed_languages(), QStringList());
    for (const char* code : {"polski", "english", "Zulu", "ñandú", "deutsch"})
        QVERIFY(QDir().mkpath(QString("data/language/") + QString::fromUtf8(code)));
    dir.write("data/language/english/language.json", "{}");
    dir.write("data/language/plik.txt", "");
    // Code-point order; a folder without a language file is listed too.
    QCOMPARE(installed_languages(), (QStringList{"Zulu", "deutsch", "english", "polski", "ñandú"}));
    // Above U+FFFF comes after U+E000..U+FFFF, as code points have it.
    const QString astral = QString::fromUcs4(U"\U0001F600");
    const QString privateUse = QString(QChar(0xE000));
    QVERIFY(QDir().mkpath("data/language/" + astral));
    QVERIFY(QDir().mkpath("data/language/" + privateUse));
    // mid(5) skips the five names checked above, whose code points are all lower than these two.
    QCOMPARE(installed_languages().mid(5), (QStringList{privateUse, astral}));

    // The czech folder does not exist yet: installing creates it and stores the bytes as given.
    QVERIFY(install_language_file("czech", "{\"ok\": \"Dobře\"}").ok());
    QCOMPARE(dir.read("data/language/czech/language.json"), QByteArray("{\"ok\": \"Dobře\"}"));
}

void TestConfig::nestingDepthIsLimited_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("ok");
    QTest::newRow("64 levels") << 64 << true;
    QTest::newRow("65 levels") << 65 << false;
    QTest::newRow("100,000 levels") << 100000 << false;
}

void TestConfig::nestingDepthIsLimited()
{
    QFETCH(int, depth);
    QFETCH(bool, ok);
    // The top-level object is one level; the rest are arrays, one holding a
    // text with brackets that must not count.
    const QByteArray text = "{\"jezyk\": {\"value\": \"polski\"}, \"x\": " + QByteArray(depth - 1, '[') + "\"[[{\""
        + QByteArray(depth - 1, ']') + "}";
    test::WorkDir dir(false);
    dir.write("data/setup.json", text);
    ConfigMap m;
    FileError error;
    QCOMPARE(read_config("data/setup.json", m, &error), ok);
    if (ok) {
        QCOMPARE(serialize_config(m).count('['), depth - 1 + 2);  // two inside the text
    } else {
        // The first array bracket stands in column 37 and opens level 2, so level 65 opens in
        // column 36 + 64 = 100. Both failing rows stop there, however many brackets follow.
        QVERIFY2(error.message.contains("nie jest poprawnym plikiem JSON (wiersz 1, kolumna 100)"),
                 qPrintable(error.message));
    }
}

void TestConfig::writerTakesAnyDepth()
{
    // A map built in the program is not limited by the reader: the writer
    // must cope with any depth.
    ConfigMap m = {{"jezyk", {{"value", "polski"}}}};
    // inner points at the value to fill next. Each pass turns it into [null, {}] and moves on to k
    // in that object, so 100,000 passes give 200,000 levels below x. Building through a pointer
    // keeps the test itself from recursing.
    ConfigMap* inner = &m["x"];
    for (int i = 0; i < 100000; ++i) {
        *inner = ConfigMap::array({nullptr, ConfigMap::object()});
        inner = &(*inner)[1]["k"];
    }
    *inner = "ü";
    // A writer that called itself for each level could run out of stack here.
    const QByteArray out = serialize_config(m);
    QCOMPARE(out.count('['), 100000);
    // The start, the innermost text and the end are checked, so the brackets must close in reverse
    // order after the deepest value.
    QVERIFY(out.startsWith(R"({"jezyk": {"value": "polski"}, "x": [null, {"k": [null, {"k": )"));
    QVERIFY(out.contains("{\"k\": \"ü\"}]}]}"));
    QVERIFY(out.endsWith("}]}"));
    QCOMPARE(out.count(']'), 100000);
}

// The configuration file's texts are written as they always have been
// (files in use and the tests that read them rely on the bytes), and every
// other JSON the program writes by hand escapes a text the same way.
void TestConfig::writerKeepsItsBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("quote, backslash, slash") << QStringLiteral("a\"b\\c/d") << QByteArray(R"("a\"b\\c/d")");
    QTest::newRow("named escapes") << QStringLiteral("\n\r\t\b\f") << QByteArray(R"("\n\r\t\b\f")");
    QTest::newRow("other controls") << QString(QStringLiteral("\x01\x1f") + QChar(0))
                                    << QByteArray(R"("\u0001\u001f\u0000")");
    // DEL lies outside the range JSON requires to be escaped, which ends at 0x1f.
    QTest::newRow("DEL stays") << QStringLiteral("\x7f") << QByteArray("\"\x7f\"");
    QTest::newRow("Polish letters and emoji as UTF-8")
        << QString::fromUtf8("Zażółć 😀") << QByteArray("\"Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 \xf0\x9f\x98\x80\"");
    // The expected bytes are split into pieces because a hex escape in C++ takes in every hex
    // digit that follows: \xbf directly before the letter a would be read as \xbfa.
    QTest::newRow("byte-order mark and separators as they are") << QStringLiteral("\ufeffa\u2028b")
                                                                << QByteArray("\"\xef\xbb\xbf"
                                                                              "a\xe2\x80\xa8"
                                                                              "b\"");
}

void TestConfig::writerKeepsItsBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    ConfigMap m = ConfigMap::object();
    m["k"] = text.toStdString();
    // The same text goes through both writers, the whole map and json_string alone, and must give
    // the same bytes.
    QCOMPARE(serialize_config(m), QByteArray("{\"k\": ") + bytes + '}');
    QCOMPARE(json_string(text), bytes);
}

void TestConfig::notJsonSaysWhereInPlainWords()
{
    test::WorkDir dir(false);
    // The stray x on the second line is character 29. The position counts characters, not bytes:
    // ż, ó and ł take two bytes each in UTF-8, so a byte count would give 32.
    dir.write("data/setup.json", "{\n  \"jezyk\": {\"value\": \"żółw\" x}\n}");
    ConfigMap m;
    FileError error;
    QVERIFY(!read_config("data/setup.json", m, &error));
    QCOMPARE(error.message, QString("Plik data/setup.json nie jest poprawnym plikiem JSON (wiersz 2, kolumna 29)."));
    QVERIFY2(error.reason.contains("parse_error"), qPrintable(error.reason));
}

void TestConfig::languageFiles_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("content");  // null: no file
    QTest::addColumn<QString>("message");  // empty: read
    // Values that are not texts do not make the file unreadable; n and x merely count as missing.
    QTest::newRow("read") << "czech" << QByteArray(R"({"ok": "Dobře", "n": 5, "x": [1]})") << "";
    QTest::newRow("missing") << "czech" << QByteArray()
                             << "Nie można otworzyć pliku data/language/czech/language.json.";
    // The unexpected text fills columns 7 to 9, and the message names its last one.
    QTest::newRow("not JSON") << "czech" << QByteArray("{\"ok\" \"x\"}")
                              << "Plik data/language/czech/language.json nie jest poprawnym plikiem JSON (wiersz 1, "
                                 "kolumna 9).";
    QTest::newRow("not an object") << "czech" << QByteArray("[]")
                                   << "Plik data/language/czech/language.json nie zawiera obiektu JSON.";
    // Refused at the 65th bracket, before it matters that the top level is no object.
    QTest::newRow("too deep") << "czech" << QByteArray(70, '[') + QByteArray(70, ']')
                              << "Plik data/language/czech/language.json nie jest poprawnym plikiem JSON (wiersz 1, "
                                 "kolumna 65).";
    QTest::newRow("path outside") << "../../../../etc" << QByteArray("{}")
                                  << "Kod języka „../../../../etc” nie jest "
                                     "prostą nazwą (litery, cyfry, „_”, „-”).";
    QTest::newRow("dot") << "." << QByteArray() << "Kod języka „.” nie jest prostą nazwą (litery, cyfry, „_”, „-”).";
    QTest::newRow("slash") << "czech/x" << QByteArray()
                           << "Kod języka „czech/x” nie jest prostą nazwą (litery, "
                              "cyfry, „_”, „-”).";
    QTest::newRow("empty") << "" << QByteArray() << "Kod języka „” nie jest prostą nazwą (litery, cyfry, „_”, „-”).";
    QTest::newRow("plain name") << "pt_BR-2" << QByteArray(R"({"ok": "Bom"})") << "";
}

void TestConfig::languageFiles()
{
    QFETCH(QString, code);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    test::WorkDir dir(false);
    QVERIFY(QDir().mkpath("data/language/czech"));
    if (!content.isNull())
        dir.write("data/language/" + (code.contains("..") ? QString("czech/../../../../etc") : code) + "/language.json",
                  content);
    // What a path made of the code would reach exists: only the check keeps it out.
    dir.write("etc/language.json", R"({"ok": "z zewnątrz"})");
    Translations t;
    FileError error;
    QCOMPARE(read_language_file(code, t, &error), message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(t.size() >= 1);
        QVERIFY(!t.text("ok", "OK").isEmpty());
        QCOMPARE(t.text("brak", "d"), QString("d"));
    } else {
        QCOMPARE(error.message, message);
        QVERIFY(!error.reason.isEmpty());
        // A refused file must leave the translations empty, so lookups fall back to the defaults.
        QCOMPARE(t.size(), 0);
    }
    // Installing must succeed for a plain name and fail for any other code in the table. It comes
    // after the read because it replaces the file that was just checked.
    QCOMPARE(install_language_file(code, "{}").ok(), is_plain_name(code));
    QCOMPARE(dir.read("etc/language.json"), QByteArray(R"({"ok": "z zewnątrz"})"));
}

void TestConfig::largeLanguageFile()
{
    test::WorkDir dir(false);
    QByteArray text = "{";
    // Each entry takes about 30 bytes, so the text stays near 3 MB, under the limit, and must be
    // read whole.
    for (int i = 0; i < 100000; ++i)
        text += "\"klucz_" + QByteArray::number(i) + "\": \"tekst " + QByteArray::number(i) + "\", ";
    text += "\"ok\": \"Dobrze\"}";
    dir.write("data/language/duzy/language.json", text);
    Translations t;
    FileError error;
    QVERIFY(read_language_file("duzy", t, &error));
    QCOMPARE(t.size(), 100001);
    QCOMPARE(t.text("klucz_99999", ""), QString("tekst 99999"));

    // Over 4 MB the file is refused unread.
    text.insert(1, "\"wypelnienie\": \"" + QByteArray(MAX_LANGUAGE_FILE_BYTES - text.size(), 'x') + "\", ");
    // The padding fills the text up to the limit, and the 19 characters around it, its key, quotes
    // and separators, carry it past. The text is still valid JSON, so size alone is the ground for
    // refusal.
    QVERIFY(text.size() > MAX_LANGUAGE_FILE_BYTES);
    dir.write("data/language/duzy/language.json", text);
    QVERIFY(!read_language_file("duzy", t, &error));
    QCOMPARE(error.message, QString("Plik data/language/duzy/language.json jest za duży (ponad 4 MB)."));
}

// These tests need no window, so a main with a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
