// Language codes and language files received from the web site: the one rule
// for what a code may be (shared by the configuration and the download), the
// download address, the check of a received body and what installing it
// tells when it fails.

#include <QtTest>

#include <QDir>

#include "common/file_size_limit.h"
#include "common/language_codes.h"
#include "common/work_dir.h"
#include "core/config.h"
#include "core/language_download.h"

using namespace orvenna;

// Takes a language code and a received body through the steps of a download: the code is checked,
// the address built, the body examined and the file installed under data/language, then read back
// by the configuration. Failures are compared as outcome, fault and path, not just as success or
// failure. Those paths are relative, so a test that touches the disk makes its WorkDir before
// calling the functions. Enum values travel through the tables as int.
class TestLanguageCode : public QObject {
    Q_OBJECT
private slots:
    void oneRuleForCodes_data();
    void oneRuleForCodes();
    void downloadAddressIsPercentEncoded_data();
    void downloadAddressIsPercentEncoded();
    void receivedBodies_data();
    void receivedBodies();
    void failedWritesSayWhy_data();
    void failedWritesSayWhy();
    void keysNamedToTheUser_data();
    void keysNamedToTheUser();
};

// No addColumn here: add_listed_code_rows() has to set up the "code" and "plain" columns, so its
// call must stay ahead of the first newRow below.
void TestLanguageCode::oneRuleForCodes_data()
{
    // Letters and digits of any alphabet, "_" and "-"; and what a site may
    // list besides.
    test::add_listed_code_rows();
    // The last character is a decimal digit of another script and is allowed; the fraction further
    // down is a number but no digit, and is refused.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("عربي٢") << true;
    QTest::newRow("underscore and digits") << QStringLiteral("pt_BR-2") << true;
    // Marks that an alphabet writes over or beside a letter belong to it.
    QTest::newRow("हिन्दी (vowel signs, virama)") << QStringLiteral("हिन्दी") << true;
    // The combining caron follows "c", so it counts as part of that letter. In the next row the
    // same mark has no letter before it and the code is refused.
    QTest::newRow("čeština decomposed") << QStringLiteral("c\u030Ce\u0161tina") << true;
    QTest::newRow("a mark first") << QStringLiteral("\u030Cx") << false;
    // Everything else.
    QTest::newRow(".") << QStringLiteral(".") << false;
    QTest::newRow("..") << QStringLiteral("..") << false;
    QTest::newRow("slash") << QStringLiteral("a/b") << false;
    QTest::newRow("backslash") << QStringLiteral("a\\b") << false;
    QTest::newRow("line break") << QStringLiteral("a\nb") << false;
    QTest::newRow("NUL") << QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b") << false;
    QTest::newRow("no-break space") << QStringLiteral("a\u00A0b") << false;
    QTest::newRow("zero-width space") << QStringLiteral("\u200Bx") << false;
    QTest::newRow("hidden name") << QStringLiteral(".hidden") << false;
    QTest::newRow("dot inside") << QStringLiteral("pt.BR") << false;
    // "%2F" is a percent-encoded slash, so decoding this name once would turn it into a path of
    // two parts.
    QTest::newRow("percent") << QStringLiteral("a%2Fb") << false;
    QTest::newRow("colon") << QStringLiteral("c:x") << false;
    QTest::newRow("fraction (a number, not a digit)") << QStringLiteral("x½") << false;
    QTest::newRow("emoji") << QStringLiteral("x\U0001F600") << false;
    // Half of a surrogate pair is no character and has no valid UTF-8 form, so it can become
    // neither an address nor a file name.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false;
}

void TestLanguageCode::oneRuleForCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, plain);
    QCOMPARE(is_plain_name(code), plain);

    // A WorkDir made without "false" starts with the english and polski languages in
    // data/language, which the checks below rely on.
    test::WorkDir dir;
    // The download offers the code exactly when the rule allows it...
    QCOMPARE(missing_languages({code}, {}), plain ? QStringList{code} : QStringList{});
    // ...installs it only then, and the configuration reads it only then.
    const InstallResult installed = install_language_file(code, R"({"ok": "Bien"})");
    // The body is a good one, so the code alone decides whether the install succeeds.
    QCOMPARE(installed.ok(), plain);
    if (!plain) {
        QCOMPARE(installed.outcome, InstallResult::Outcome::NotPlainName);
        QCOMPARE(installed_languages(), QStringList({"english", "polski"}));
    }
    Translations read;
    FileError error;
    QCOMPARE(read_language_file(code, read, &error), plain);
    if (plain) {
        QVERIFY(QFileInfo(QStringLiteral("data/language/") + code + QStringLiteral("/language.json")).isFile());
        QCOMPARE(read.text(QStringLiteral("ok"), QString()), QString("Bien"));
    } else {
        // The Polish words say that the name is not a plain name; reading must fail for that
        // reason and not merely because the file is absent.
        QVERIFY2(error.message.contains(QStringLiteral("nie jest prostą nazwą")), qPrintable(error.message));
    }
    // A folder made by hand under such a name is not offered for choosing.
    const bool folder_name = !code.isEmpty() && code != "." && code != ".." && !code.contains('/')
        && !code.contains(QChar(0)) && !code.contains(QChar(0xD800));
    // Left out are names that cannot be a folder of their own: an empty one or "." would put the
    // file in data/language itself, ".." one level up, and a slash would nest it. For an allowed
    // code this overwrites the installed file with "{}", which still counts as loadable.
    if (folder_name)
        dir.write(QStringLiteral("data/language/") + code + QStringLiteral("/language.json"), "{}");
    QCOMPARE(loadable_languages().contains(code), plain);
}

void TestLanguageCode::downloadAddressIsPercentEncoded_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("address");
    QTest::newRow("ASCII") << "english"
                           << "http://site/data/language/english/language.json";
    QTest::newRow("español") << QStringLiteral("español") << "http://site/data/language/espa%C3%B1ol/language.json";
    // Each of the three characters is three bytes in UTF-8, hence nine escapes.
    QTest::newRow("日本語") << QStringLiteral("日本語")
                            << "http://site/data/language/%E6%97%A5%E6%9C%AC%E8%AA%9E/language.json";
    // "_" and "-" are unreserved in addresses and stay as they are.
    QTest::newRow("pt-BR and _") << "pt_BR-x"
                                 << "http://site/data/language/pt_BR-x/language.json";
}

void TestLanguageCode::downloadAddressIsPercentEncoded()
{
    QFETCH(QString, code);
    QFETCH(QString, address);
    const QString url = language_file_url(QStringLiteral("http://site"), code);
    QCOMPARE(url, address);
    // A valid address whose path names the code again.
    const QUrl parsed(url, QUrl::StrictMode);
    // StrictMode refuses a malformed address where the default mode would quietly repair it.
    // path() decodes the escapes, so the comparison below shows that the encoding loses nothing.
    QVERIFY(parsed.isValid());
    QCOMPARE(parsed.path(), QStringLiteral("/data/language/") + code + QStringLiteral("/language.json"));
}

void TestLanguageCode::receivedBodies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("fault");  // BodyFault
    QTest::addColumn<QStringList>("keys");

    // Turns a fault into the int its column holds, so BodyFault needs no metatype declaration.
    const auto f = [](BodyFault fault) { return static_cast<int>(fault); };
    QTest::newRow("texts") << QByteArray(R"({"ok": "Gut", "pusty": ""})") << f(BodyFault::None) << QStringList{};
    QTest::newRow("empty object") << QByteArray("{}") << f(BodyFault::None) << QStringList{};
    // Ten bytes of JSON surround the text, so the body is MAX_DOWNLOAD_BYTES + 10 long. It is
    // otherwise valid, which leaves the size as the one reason to refuse it.
    QTest::newRow("over 1 MB") << R"({"ok": ")" + QByteArray(MAX_DOWNLOAD_BYTES, 'a') + "\"}" << f(BodyFault::TooLarge)
                               << QStringList{};
    // 0xFC is "ü" in Latin-1, but no UTF-8 sequence contains that byte.
    QTest::newRow("not UTF-8") << QByteArray("{\"ok\": \"G\xfct\"}") << f(BodyFault::NotUtf8) << QStringList{};
    QTest::newRow("not JSON") << QByteArray("<html>deutsch</html>") << f(BodyFault::NotJson) << QStringList{};
    QTest::newRow("cut short") << QByteArray(R"({"ok": "Gu)") << f(BodyFault::NotJson) << QStringList{};
    // The value is a list and so not a text either; the expected fault shows that depth is judged
    // before the types of values.
    QTest::newRow("too deep") << QByteArray(R"({"a": [[[[[[[[[1]]]]]]]]]})") << f(BodyFault::TooDeep) << QStringList{};
    // This row and the next are valid JSON, but the top level is not an object, so there are no
    // keys to name.
    QTest::newRow("a list") << QByteArray(R"(["a", "b"])") << f(BodyFault::NotAnObject) << QStringList{};
    QTest::newRow("a text") << QByteArray(R"("ok")") << f(BodyFault::NotAnObject) << QStringList{};
    // "ok" holds a text and is not listed. The other five are, in sorted order and not in the
    // order of the body.
    QTest::newRow("values of every other type")
        << QByteArray(R"({"ok": "Gut", "menu_exit": {"a": 1}, "okno_glowne": null, "n": 5, "l": [], "b": true})")
        << f(BodyFault::NotTexts) << QStringList{"b", "l", "menu_exit", "n", "okno_glowne"};
}

void TestLanguageCode::receivedBodies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, fault);
    QFETCH(QStringList, keys);
    const BodyCheck check = check_language_body(body);
    QCOMPARE(static_cast<int>(check.fault), fault);
    QCOMPARE(check.keys, keys);
    // raw carries the detail of a refusal, so it is empty exactly when the body is accepted.
    QCOMPARE(check.raw.isEmpty(), check.ok());

    // A refused body creates nothing; a good one is stored as received.
    test::WorkDir dir;
    // The same body goes through the install, which must reach the same verdict and pass the fault
    // on in its result.
    const InstallResult installed = install_language_file(QStringLiteral("deutsch"), body);
    QCOMPARE(installed.ok(), check.ok());
    if (check.ok()) {
        QCOMPARE(dir.read(QStringLiteral("data/language/deutsch/language.json")), body);
    } else {
        QCOMPARE(installed.outcome, InstallResult::Outcome::NotALanguageFile);
        QCOMPARE(static_cast<int>(installed.body.fault), fault);
        // Even the folder must be absent: the body is judged before anything is made on disk.
        QVERIFY(!QFileInfo::exists(QStringLiteral("data/language/deutsch")));
    }
}

void TestLanguageCode::failedWritesSayWhy_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("fault");  // WriteFault
    QTest::addColumn<QString>("path");  // what the failure names
    QTest::addColumn<QStringList>("left");  // data/language afterwards

    const auto f = [](WriteFault fault) { return static_cast<int>(fault); };
    const QStringList shipped{"english", "polski"};
    QTest::newRow("disk fills up") << "full" << f(WriteFault::NoSpace) << "data/language/deutsch/language.json"
                                   << shipped;
    // Without write permission the "deutsch" folder cannot be created, so the failure names its
    // parent.
    QTest::newRow("language folder closed for writing")
        << "closed" << f(WriteFault::NoPermission) << "data/language" << shipped;
    // Here the folder existed before the install, so it must remain afterwards, while a folder the
    // install made itself is removed.
    QTest::newRow("the language's own folder closed for writing")
        << "own folder closed" << f(WriteFault::NoPermission) << "data/language/deutsch"
        << QStringList{"deutsch", "english", "polski"};
    // The list stays empty and is not compared, since data/language is no folder in this case.
    QTest::newRow("data/language is a file") << "file" << f(WriteFault::Other) << "data/language" << QStringList{};
}

void TestLanguageCode::failedWritesSayWhy()
{
    QFETCH(QString, damage);
    QFETCH(int, fault);
    QFETCH(QString, path);
    QFETCH(QStringList, left);
    test::WorkDir dir;
    // 4010 bytes in all, well over the limit of 1000 set below, so writing breaks off partway
    // through the file.
    const QByteArray body = R"({"ok": ")" + QByteArray(4000, 'g') + "\"}";
    InstallResult installed;
    if (damage == "full") {
        // Lives in this block only, so the limit object is gone before the checks at the end.
        test::FileSizeLimit limit(1000);
        QVERIFY(limit.ok());
        installed = install_language_file(QStringLiteral("deutsch"), body);
    } else {
        if (damage == "closed") {
            // Reading and entering stay allowed, only writing is taken away. Permission bits do
            // not bind root, so the two closed cases need an ordinary user.
            QVERIFY(QFile::setPermissions(LANGUAGE_DIR, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else if (damage == "own folder closed") {
            QVERIFY(QDir().mkpath(QStringLiteral("data/language/deutsch")));
            QVERIFY(QFile::setPermissions(QStringLiteral("data/language/deutsch"),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else {
            // The folder has to go first, as a file cannot be written where a folder of that name
            // stands.
            QVERIFY(QDir(LANGUAGE_DIR).removeRecursively());
            dir.write(LANGUAGE_DIR, "not a folder");
        }
        installed = install_language_file(QStringLiteral("deutsch"), body);
        // Write permission is given back before the checks, because a failing QVERIFY returns at
        // once and would skip it. In the cases where one of these paths does not exist the call
        // simply fails, so its result is ignored.
        QFile::setPermissions(LANGUAGE_DIR, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(QStringLiteral("data/language/deutsch"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QCOMPARE(installed.outcome, InstallResult::Outcome::NotWritten);
    // QVERIFY2 is used to print raw, the detail of the failure, when the fault is not the expected
    // one.
    QVERIFY2(static_cast<int>(installed.write) == fault, qPrintable(installed.raw));
    QCOMPARE(installed.path, path);
    QVERIFY(!installed.raw.isEmpty());
    // Nothing half-written: no file, no temporary file, no folder made by the install.
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/language/deutsch/language.json")));
    if (QFileInfo(LANGUAGE_DIR).isDir()) {
        // QDir::Hidden matters here: a leftover temporary file whose name starts with a dot would
        // otherwise go unseen.
        QCOMPARE(QDir(LANGUAGE_DIR).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), left);
        if (left.contains("deutsch"))
            QCOMPARE(QDir(QStringLiteral("data/language/deutsch"))
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList());
    }
}

void TestLanguageCode::keysNamedToTheUser_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("named");
    QTest::newRow("one") << QStringList{"menu_exit"} << "„menu_exit”";
    QTest::newRow("two") << QStringList{"a", "okno_glowne"} << "„a”, „okno_glowne”";
    QStringList many;
    // Padded to two digits, giving k00 to k24.
    for (int i = 0; i < 25; ++i)
        many << QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0'));
    QStringList first20;
    for (int i = 0; i < 20; ++i)
        first20 << QStringLiteral("„k%1”").arg(i, 2, 10, QLatin1Char('0'));
    // 25 keys: k00 to k19 are named and the remaining five become "(+5)".
    QTest::newRow("more than twenty") << many << first20.join(", ") + ", … (+5)";
    // 70 characters are cut to 60, and the ellipsis goes inside the quotes to show that the key
    // itself goes on.
    QTest::newRow("a long key is cut") << QStringList{QString(70, 'x')} << "„" + QString(60, 'x') + "…”";
    // The line break becomes U+FFFD, so a key from a received file cannot split the message into
    // two lines.
    QTest::newRow("a line break in a key") << QStringList{"a\nb"} << "„a\uFFFDb”";
}

void TestLanguageCode::keysNamedToTheUser()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, named);
    QCOMPARE(key_list(keys), named);
}

QTEST_GUILESS_MAIN(TestLanguageCode)
#include "tst_language_code.moc"
