// The settings of the copies kept outside the computer in data/setup.json:
// written into their own object with every other member left where it was,
// read back only when whole, and when a copy is due.

#include <QtTest>

#include <sodium.h>

#include "common/work_dir.h"
#include "core/config.h"
#include "core/offsite_settings.h"

using namespace orvenna;

namespace {

// The moment the test key was set. The due dates below are counted from it, which keeps them
// independent of the clock.
const QDateTime SET(QDate(2026, 3, 1), QTime(9, 0));

// No real key pair, only fields of the right lengths with permitted limits. That is enough here
// because the settings are stored and read without deriving or opening anything.
OffsiteKey some_key()
{
    OffsiteKey key;
    key.public_key = QByteArray(OFFSITE_PUBLIC_KEY_BYTES, 'k');
    key.salt = QByteArray(OFFSITE_SALT_BYTES, 's');
    key.limits = moderate_kdf_limits();
    return key;
}

// Uses the program's own parse_json, and ends the test run with its reason if the text is not
// accepted.
ConfigMap parse(const QByteArray& text)
{
    ConfigMap out;
    QString reason;
    if (!parse_json(text, out, &reason))
        qFatal("%s", qPrintable(reason));
    return out;
}

}  // namespace

class TestOffsiteSettings : public QObject {
    Q_OBJECT
private slots:
    // Saves twice to the same file and compares its raw bytes, because a parsed comparison alone
    // could miss a changed order or layout of the other members.
    void writesItsOwnObjectOnly()
    {
        test::WorkDir dir(false);
        const QByteArray before =
            R"({"jezyk": {"value": "polski"}, "kolor": "orvenna", "website": {"value": "http://127.0.0.1:8741/"}})";
        dir.write(QStringLiteral("data/setup.json"), before);
        ConfigMap written;
        FileError error;
        QVERIFY(save_offsite_settings(
            SETUP_PATH,
            [](OffsiteSettings& s) {
                s.folder = QStringLiteral("/media/anna/PENDRIVE/orvenna");
                s.key = some_key();
                s.key_set = SET;
            },
            &written, &error));
        const QByteArray after = dir.read(QStringLiteral("data/setup.json"));
        // The members that were there stay as they were, and where; the new object goes last.
        QVERIFY2(after.startsWith(before.chopped(1) + ", \"kopia_poza_komputerem\": {\"folder\": "), after.constData());
        QVERIFY(!after.contains('\n'));
        QCOMPARE(parse(after), written);

        // A copy recorded later changes only its own member.
        const QDateTime copied(QDate(2026, 3, 4), QTime(18, 30, 12));
        QVERIFY(save_offsite_settings(
            SETUP_PATH,
            [&](OffsiteSettings& s) {
                // The callback gets the settings as already stored, so s.folder is the folder
                // saved by the first call. The key and its date are not touched here and must
                // still be there afterwards.
                s.last = {copied, QStringLiteral("orvenna-kopia-2026-03-04-183012.orvk"), 4096, s.folder};
            },
            nullptr, &error));
        const OffsiteSettings read = read_offsite_settings(parse(dir.read(QStringLiteral("data/setup.json"))));
        QCOMPARE(read.folder, QStringLiteral("/media/anna/PENDRIVE/orvenna"));
        QVERIFY(read.key.has_value());
        QCOMPARE(read.key->public_key, some_key().public_key);
        QCOMPARE(read.key->salt, some_key().salt);
        QCOMPARE(read.key->limits.ops, quint64(crypto_pwhash_OPSLIMIT_MODERATE));
        QCOMPARE(read.key->limits.memory, quint64(crypto_pwhash_MEMLIMIT_MODERATE));
        QCOMPARE(read.key_set, SET);
        // No callback set this number, so reading has to give the default.
        QCOMPARE(read.keep, OFFSITE_DEFAULT_KEEP);
        QCOMPARE(read.last.when, copied);
        QCOMPARE(read.last.bytes, 4096);
        QCOMPARE(read.last.folder, read.folder);
        QVERIFY(dir.read(QStringLiteral("data/setup.json")).startsWith(before.chopped(1) + ", "));
    }

    // Each row replaces one member of a valid object, named by its path, with a JSON value. A bad
    // part of the key costs the whole key, while a bad "zachowaj" only falls back to 30 and leaves
    // the key usable.
    void readsOnlyAWholeKey_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("key");
        QTest::addColumn<int>("keep");
        QTest::newRow("whole") << ""
                               << "" << true << 30;
        QTest::newRow("public key not base64") << "klucz.publiczny"
                                               << "\"@@@\"" << false << 30;
        // "a2tr" is valid base64 but decodes to the three bytes "kkk", so the length is what rules
        // it out.
        QTest::newRow("public key short") << "klucz.publiczny"
                                          << "\"a2tr\"" << false << 30;
        QTest::newRow("salt missing") << "klucz.sol"
                                      << "null" << false << 30;
        // The value is 2^33 bytes, or 8 GiB. A limit read from the file is what a later derivation
        // would try to allocate, so it is judged on reading.
        QTest::newRow("memory beyond libsodium's most") << "klucz.argon2id_pamiec"
                                                        << "8589934592" << false << 30;
        QTest::newRow("no operations") << "klucz.argon2id_ops"
                                       << "0" << false << 30;
        QTest::newRow("keep ten") << "zachowaj"
                                  << "10" << true << 10;
        // Keeping no copies is not accepted as a setting and reads as 30.
        QTest::newRow("keep none") << "zachowaj"
                                   << "0" << true << 30;
        QTest::newRow("keep as text") << "zachowaj"
                                      << "\"10\"" << true << 30;
    }

    void readsOnlyAWholeKey()
    {
        QFETCH(QString, member);
        QFETCH(QString, value);
        QFETCH(bool, key);
        QFETCH(int, keep);
        OffsiteSettings settings;
        settings.folder = QStringLiteral("/mnt/kopie");
        settings.key = some_key();
        ConfigMap setup = ConfigMap::object();
        write_offsite_settings(setup, settings);
        if (!member.isEmpty()) {
            ConfigMap& object = setup[OFFSITE_CONFIG_KEY];
            const QStringList path = member.split(QLatin1Char('.'));
            // A path with a dot, such as "klucz.sol", leads into the nested object; a single name
            // is a member of the settings object itself. The references point into setup, so the
            // assignment changes what is read next.
            ConfigMap& target = path.size() == 2 ? object[path[0].toStdString()] : object;
            target[path.last().toStdString()] = ConfigMap::parse(value.toStdString());
        }
        const OffsiteSettings read = read_offsite_settings(setup);
        QCOMPARE(read.key.has_value(), key);
        // The folder is set in every row, so configured() depends on the key alone here.
        QCOMPARE(read.configured(), key);
        QCOMPARE(read.keep, keep);
    }

    // The days without a copy are -1 while the folder or the key is missing, since nothing can be
    // due then.
    void dueOnceADay_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("key");
        QTest::addColumn<int>("copied_days_ago");  // -1: never
        QTest::addColumn<bool>("due");
        QTest::addColumn<int>("days_without");
        QTest::newRow("nothing set up") << false << false << -1 << false << -1;
        QTest::newRow("a folder, no passphrase") << true << false << -1 << false << -1;
        // With no copy yet the days count from key_set: 1 March to 4 March is 3.
        QTest::newRow("set up three days ago, never copied") << true << true << -1 << true << 3;
        QTest::newRow("copied today") << true << true << 0 << false << 0;
        QTest::newRow("copied yesterday") << true << true << 1 << true << 1;
        // Nine days back is 23 February, before the key was set, and the expected 9 shows that the
        // last copy counts ahead of key_set.
        QTest::newRow("copied nine days ago") << true << true << 9 << true << 9;
    }

    void dueOnceADay()
    {
        QFETCH(bool, folder);
        QFETCH(bool, key);
        QFETCH(int, copied_days_ago);
        QFETCH(bool, due);
        QFETCH(int, days_without);
        const QDate today = SET.date().addDays(3);
        OffsiteSettings settings;
        if (folder)
            settings.folder = QStringLiteral("/mnt/kopie");
        if (key) {
            settings.key = some_key();
            settings.key_set = SET;
        }
        if (copied_days_ago >= 0)
            settings.last.when = QDateTime(today.addDays(-copied_days_ago), QTime(23, 59));
        QCOMPARE(offsite_copy_due(settings, today), due);
        QCOMPARE(days_without_offsite_copy(settings, today), days_without);
    }
};

// Runs without a GUI application, as the settings need only files and JSON.
QTEST_GUILESS_MAIN(TestOffsiteSettings)
#include "tst_offsite_settings.moc"
