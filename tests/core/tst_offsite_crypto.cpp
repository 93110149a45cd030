// The format of a copy kept outside the computer: what is written reads back
// whole, and every fault of the file is told apart and refused.

#include <QBuffer>
#include <QFile>
#include <QtTest>

#include <sodium.h>

#include "core/offsite_crypto.h"
#include "core/secret_bytes.h"

using namespace orvenna;

namespace {

// The format's tests derive with libsodium's least cost; the program uses
// MODERATE, which the screens' tests go through.
const KdfLimits FAST{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
// Small chunks let a few kilobytes of plaintext span several of them, so chunk borders and chunk
// order can be tested with short buffers.
constexpr quint32 CHUNK = 1024;
// The sealed key takes 80 bytes, offsets 90 to 169: the 32-byte file key plus the 48 bytes
// crypto_box_seal adds.
constexpr int SEALED = 90;  // offset of the sealed key in the header
// The 16-byte check sits right behind the bytes it covers, so the header ends at 194 + 16 = 210,
// where the first chunk starts.
constexpr int CHECKED = 194;  // bytes the header check covers

// Holds a passphrase in a SecretBytes of the full permitted size. The member initializer runs
// before the constructor body, so the buffer exists when append fills it. Texts must fit, because
// append refuses an overlong one whole and its result is not looked at here.
struct Secret {
    explicit Secret(const QByteArray& text) { bytes.append(text.constData(), std::size_t(text.size())); }
    SecretBytes bytes{OFFSITE_MAX_PASSPHRASE_BYTES};
};

// One passphrase shared by the tests, built on the first call and not at program start. Its Polish
// letters take two bytes each in UTF-8, so the derivation is fed more than plain ASCII.
const Secret& passphrase()
{
    static const Secret p(QByteArrayLiteral("zielona łąka nad Wisłą"));
    return p;
}

// Without a salt make_offsite_key fills in the whole key, with a new salt on each call, so two
// calls with one passphrase give different public keys. With a salt the key pair is derived from
// exactly that salt. The helpers that return a value stop through qFatal because QVERIFY returns
// without one and fits only void functions.
OffsiteKey key_for(const Secret& p, const QByteArray& salt = {})
{
    OffsiteKey key;
    if (salt.isEmpty()) {
        if (!make_offsite_key(p.bytes, FAST, &key))
            qFatal("no key");
    } else {
        key.salt = salt;
        key.limits = FAST;
        if (!derive_key_pair(p.bytes, salt, FAST, &key.public_key))
            qFatal("no key");
    }
    return key;
}

QByteArray some_bytes(int n)
{
    QByteArray out(n, '\0');
    randombytes_buf(out.data(), std::size_t(n));
    return out;
}

// Runs encrypt_copy from one memory buffer to another and returns the finished file. The file key
// and the separate header it hands back are dropped, so a caller can read the copy only through
// the passphrase, as decrypt does.
QByteArray encrypt(const QByteArray& plain, const OffsiteKey& key, quint32 chunk = CHUNK)
{
    QBuffer in;
    in.setData(plain);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    SecretBytes file_key(32);
    QByteArray header;
    QString error;
    if (!encrypt_copy(&in, plain.size(), &out, key, &file_key, &header, &error, chunk))
        qFatal("encryption failed: %s", qPrintable(error));
    return out.data();
}

// Goes through the three reading steps in their required order and returns the first fault. All
// share one device: decrypt_chunks continues where read_copy_header left the position, so nothing
// may seek in between. After a header or key fault *plain is left untouched; after a chunk fault
// it holds whatever was written before it.
CopyFault decrypt(const QByteArray& copy, const SecretBytes& p, QByteArray* plain = nullptr)
{
    QBuffer in;
    in.setData(copy);
    in.open(QIODevice::ReadOnly);
    CopyHeader header;
    if (const CopyFault f = read_copy_header(&in, &header, nullptr); f != CopyFault::None)
        return f;
    SecretBytes file_key(32);
    if (const CopyFault f = open_file_key(header, p, &file_key, nullptr); f != CopyFault::None)
        return f;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const CopyFault f = decrypt_chunks(&in, header, file_key, &out, nullptr);
    if (plain)
        *plain = out.data();
    return f;
}

// Recomputes the header check after a test has changed the header: an unkeyed 16-byte generichash
// of bytes 0 to 193, written to 194 to 209. Without it read_copy_header would stop at the check
// and the fault the test is after would not be reached. The copy must hold at least the 210 header
// bytes.
void put_check(QByteArray& copy)
{
    crypto_generichash(reinterpret_cast<unsigned char*>(copy.data()) + CHECKED, 16,
                       reinterpret_cast<const unsigned char*>(copy.constData()), CHECKED, nullptr, 0);
}

// The flags of the mapping that holds address, from /proc/self/smaps.
QByteArray mapping_flags(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto at = reinterpret_cast<quintptr>(address);
    bool inside = false;
    // smaps gives each mapping a line such as "7f10a000-7f10c000 rw-p ..." followed by lines of
    // details, VmFlags among them. The loop remembers whether the last address line covered the
    // address and takes the first VmFlags line after that.
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        // An address line is told from a detail line by a dash before the first space and a
        // hexadecimal number in front of the dash; toULongLong gives 0 for text that is no number.
        if (dash > 0 && space > dash && line.left(dash).toULongLong(nullptr, 16) != 0) {
            const quintptr from = line.left(dash).toULongLong(nullptr, 16);
            const quintptr to = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            // The end address is exclusive, so an address equal to it belongs to the next mapping.
            inside = at >= from && at < to;
        } else if (inside && line.startsWith("VmFlags:")) {
            // Skips the eight characters of "VmFlags:" and leaves the two-letter flags separated
            // by spaces.
            return line.mid(8).trimmed();
        }
    }
    return {};
}

}  // namespace

// The tests build real copies in memory with encrypt, change bytes at known header and chunk
// offsets, and check which CopyFault comes back. Because they patch raw offsets, a change to the
// header layout has to be carried into the numbers used here as well.
class TestOffsiteCrypto : public QObject {
    Q_OBJECT
private slots:
    void readsBackWhatWasWritten_data();
    void readsBackWhatWasWritten();
    void refusesEveryFault_data();
    void refusesEveryFault();
    void headerFieldsAreBoundToTheChunks_data();
    void headerFieldsAreBoundToTheChunks();
    void fileKeyChecksTheCopyJustWritten();
    void copiesNeedTheKeyTheyWereSealedTo();
    void passphraseBuffer();
};

// The sizes sit around the chunk borders: nothing, one byte, exactly 1024, and 1025, which needs a
// second chunk of a single byte. The last row uses OFFSITE_CHUNK_BYTES, with three full chunks and
// a fourth of 5 bytes.
void TestOffsiteCrypto::readsBackWhatWasWritten_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<quint32>("chunk");
    QTest::newRow("empty") << 0 << CHUNK;
    QTest::newRow("one byte") << 1 << CHUNK;
    QTest::newRow("one whole chunk") << int(CHUNK) << CHUNK;
    QTest::newRow("a byte into the second chunk") << int(CHUNK) + 1 << CHUNK;
    QTest::newRow("four chunks and a bit") << 4 * int(CHUNK) + 100 << CHUNK;
    QTest::newRow("three chunks as written") << 3 * int(OFFSITE_CHUNK_BYTES) + 5 << OFFSITE_CHUNK_BYTES;
}

void TestOffsiteCrypto::readsBackWhatWasWritten()
{
    QFETCH(int, size);
    QFETCH(quint32, chunk);
    const OffsiteKey key = key_for(passphrase());
    const QByteArray plain = some_bytes(size);
    const QByteArray copy = encrypt(plain, key, chunk);
    QVERIFY(copy.startsWith("ORVKOPIA"));
    // The plaintext appears nowhere in the copy.
    if (size >= 64)
        QVERIFY(!copy.contains(plain.mid(size / 2, 32)));

    QBuffer in;
    in.setData(copy);
    in.open(QIODevice::ReadOnly);
    CopyHeader header;
    QCOMPARE(read_copy_header(&in, &header, nullptr), CopyFault::None);
    // The file length is worked out from header fields alone, so it has to agree with what was
    // really written; this is how a reader can know where a copy should end.
    QCOMPARE(header.file_bytes(), copy.size());
    QCOMPARE(header.plain_bytes, quint64(size));
    QCOMPARE(header.public_key, key.public_key);
    QCOMPARE(header.salt, key.salt);

    QByteArray back;
    QCOMPARE(decrypt(copy, passphrase().bytes, &back), CopyFault::None);
    QCOMPARE(back, plain);
}

// Each row names a kind of damage, a number for it and the fault expected. The number is an offset
// for "flip" and "swap", a length for "truncate" and the version itself for "version"; the other
// kinds do not use it.
void TestOffsiteCrypto::refusesEveryFault_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("at");
    QTest::addColumn<CopyFault>("fault");
    // Four whole chunks of 1024 + 17 bytes after the 210-byte header, and a
    // last one of 100 + 17.
    const int chunk = int(CHUNK) + 17;
    const int chunks_at = 210;
    // With chunk = 1041 this is 210 + 4164 + 117 = 4491, the full length of the copy, so end - 1
    // is its last byte.
    const int end = chunks_at + 4 * chunk + 117;
    QTest::newRow("wrong passphrase") << "passphrase" << 0 << CopyFault::WrongPassphrase;
    // An empty file has no magic to recognise and is NotACopy, while the 100-byte cut further down
    // still begins with the magic and counts as CutShort.
    QTest::newRow("an empty file") << "truncate" << 0 << CopyFault::NotACopy;
    QTest::newRow("a database, no copy") << "sqlite" << 0 << CopyFault::NotACopy;
    QTest::newRow("magic") << "flip" << 0 << CopyFault::NotACopy;
    QTest::newRow("newer format version") << "version" << 2 << CopyFault::NewerFormat;
    QTest::newRow("format version 0") << "version" << 0 << CopyFault::Damaged;
    // This flip and the next ones up to offset 200 hit the bytes under the header check or the
    // check itself. Put_check is not run for them, so they count as damage before the passphrase
    // matters.
    QTest::newRow("chunk size") << "flip" << 11 << CopyFault::Damaged;
    QTest::newRow("Argon2id limits") << "flip" << 27 << CopyFault::Damaged;
    QTest::newRow("salt") << "flip" << 45 << CopyFault::Damaged;
    QTest::newRow("public key") << "flip" << 60 << CopyFault::Damaged;
    QTest::newRow("sealed key") << "flip" << SEALED + 7 << CopyFault::Damaged;
    QTest::newRow("stream header") << "flip" << 171 << CopyFault::Damaged;
    QTest::newRow("header check") << "flip" << 200 << CopyFault::Damaged;
    QTest::newRow("first chunk") << "flip" << chunks_at + 5 << CopyFault::Damaged;
    QTest::newRow("a middle chunk") << "flip" << chunks_at + 2 * chunk + 500 << CopyFault::Damaged;
    QTest::newRow("a middle chunk's tag") << "flip" << chunks_at + 3 * chunk - 1 << CopyFault::Damaged;
    QTest::newRow("the final tag") << "flip" << end - 1 << CopyFault::Damaged;
    // Swaps the second and third chunks, at 1251 and 2292. Both stay intact and equally long, so
    // the order is the one thing wrong.
    QTest::newRow("two chunks swapped") << "swap" << chunks_at + chunk << CopyFault::Damaged;
    // The file ends after four whole chunks, at 4374, each with a valid tag. The missing last
    // chunk must still be noticed and reported as a cut, not as damage.
    QTest::newRow("cut at a chunk boundary") << "truncate" << chunks_at + 4 * chunk << CopyFault::CutShort;
    QTest::newRow("cut inside a chunk") << "truncate" << chunks_at + 2 * chunk + 300 << CopyFault::CutShort;
    QTest::newRow("cut inside the header") << "truncate" << 100 << CopyFault::CutShort;
    QTest::newRow("bytes after the end") << "append" << end << CopyFault::Damaged;
}

void TestOffsiteCrypto::refusesEveryFault()
{
    QFETCH(QString, damage);
    QFETCH(int, at);
    QFETCH(CopyFault, fault);
    const QByteArray plain = some_bytes(4 * int(CHUNK) + 100);
    QByteArray copy = encrypt(plain, key_for(passphrase()));
    // Guards the offsets in the data rows: if the header or the chunk overhead changed size, the
    // rows would damage other places than their names say.
    QCOMPARE(copy.size(), 210 + 4 * (int(CHUNK) + 17) + 117);
    // Differs from the right passphrase by one added character.
    const Secret wrong("zielona łąka nad Wisłą!");
    const SecretBytes* used = &passphrase().bytes;
    if (damage == "passphrase") {
        used = &wrong.bytes;
    } else if (damage == "flip") {
        copy[at] = char(copy[at] ^ 0x01);
    } else if (damage == "version") {
        copy[8] = char(at);
        put_check(copy);  // the header stays whole but for its version
    } else if (damage == "swap") {
        const QByteArray first = copy.mid(at, int(CHUNK) + 17);
        const QByteArray second = copy.mid(at + int(CHUNK) + 17, int(CHUNK) + 17);
        copy.replace(at, first.size(), second);
        copy.replace(at + first.size(), second.size(), first);
    } else if (damage == "truncate") {
        copy.truncate(at);
    } else if (damage == "append") {
        copy.append("x");
    } else if (damage == "sqlite") {
        copy = QByteArrayLiteral("SQLite format 3") + QByteArray(1, '\0') + some_bytes(4000);
    }
    // Stays empty when decrypt stops at the header or the key. For the appended byte every chunk
    // is intact, so the comparison below also demands that the complete plaintext is not handed
    // out along with the fault.
    QByteArray back;
    QCOMPARE(decrypt(copy, *used, &back), fault);
    // Whatever was decrypted before the fault is no whole copy.
    QVERIFY(back != plain);
}

void TestOffsiteCrypto::headerFieldsAreBoundToTheChunks_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("salt") << "salt";
    QTest::newRow("operations limit") << "ops";
}

// A header rewritten consistently (another salt or limit, the file key
// sealed anew to the key they give, the header check made again) opens with
// the passphrase, yet its chunks are bound to the header they were written
// with and refuse it.
void TestOffsiteCrypto::headerFieldsAreBoundToTheChunks()
{
    QFETCH(QString, field);
    const OffsiteKey key = key_for(passphrase());
    QByteArray copy = encrypt(some_bytes(3000), key);

    SecretBytes secret(32);
    QByteArray pk;
    QVERIFY(derive_key_pair(passphrase().bytes, key.salt, FAST, &pk, &secret));
    unsigned char file_key[32];
    QCOMPARE(crypto_box_seal_open(file_key, reinterpret_cast<const unsigned char*>(copy.constData()) + SEALED, 80,
                                  reinterpret_cast<const unsigned char*>(pk.constData()), secret.data()),
             0);

    QByteArray salt = key.salt;
    KdfLimits limits = FAST;
    if (field == "salt") {
        salt = some_bytes(16);
        copy.replace(42, 16, salt);
    } else {
        limits.ops += 1;
        // The operations limit is stored as eight little-endian bytes from offset 26, with the
        // salt following at 42 and the public key at 58.
        qToLittleEndian<quint64>(limits.ops, copy.data() + 26);
    }
    QByteArray new_pk;
    QVERIFY(derive_key_pair(passphrase().bytes, salt, limits, &new_pk));
    copy.replace(58, 32, new_pk);
    QVERIFY(crypto_box_seal(reinterpret_cast<unsigned char*>(copy.data()) + SEALED, file_key, 32,
                            reinterpret_cast<const unsigned char*>(new_pk.constData()))
            == 0);
    // Has to come last, since the salt or limit, the public key and the sealed key all lie under
    // the check.
    put_check(copy);

    QBuffer in;
    in.setData(copy);
    in.open(QIODevice::ReadOnly);
    CopyHeader header;
    QCOMPARE(read_copy_header(&in, &header, nullptr), CopyFault::None);
    SecretBytes opened(32);
    QCOMPARE(open_file_key(header, passphrase().bytes, &opened, nullptr), CopyFault::None);
    QString detail;
    // Without an output device the chunks are only checked. The 3000 bytes make chunks of 1024,
    // 1024 and 952, hence "1 of 3" in the detail, and the very first one must fail.
    QCOMPARE(decrypt_chunks(&in, header, opened, nullptr, &detail), CopyFault::Damaged);
    QCOMPARE(detail, QStringLiteral("chunk 1 of 3 fails its tag"));
}

// The check after writing needs no passphrase: the file key kept from the
// encryption reads the copy, and sees a byte changed after it was written.
void TestOffsiteCrypto::fileKeyChecksTheCopyJustWritten()
{
    QBuffer in;
    in.setData(some_bytes(2500));
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    SecretBytes file_key(32);
    QByteArray header;
    QVERIFY(encrypt_copy(&in, 2500, &out, key_for(passphrase()), &file_key, &header, nullptr, CHUNK));
    QCOMPARE(file_key.size(), std::size_t(32));
    // Takes the header as a separate argument, so the header kept from writing can be compared
    // with a file that starts with another one.
    const auto check = [&](const QByteArray& bytes, const QByteArray& written_header) {
        QBuffer back;
        back.setData(bytes);
        back.open(QIODevice::ReadOnly);
        return check_copy_with_file_key(&back, written_header, file_key, nullptr);
    };
    QCOMPARE(check(out.data(), header), CopyFault::None);
    QByteArray changed = out.data();
    // The byte 40 from the end lies in the last chunk, which holds 452 + 17 bytes, and ahead of
    // the 17 added bytes. The check therefore has to read to the end of the file to see it.
    changed[changed.size() - 40] = char(changed[changed.size() - 40] ^ 0x80);
    QCOMPARE(check(changed, header), CopyFault::Damaged);
    // Another copy's header (a file swapped in meanwhile) is not this one.
    QCOMPARE(check(encrypt(some_bytes(2500), key_for(passphrase())), header), CopyFault::Damaged);
}

// A new passphrase makes a new key pair: copies sealed before open only
// with the old one, and the fingerprints tell the keys apart.
void TestOffsiteCrypto::copiesNeedTheKeyTheyWereSealedTo()
{
    const Secret old_passphrase("stare hasło do kopii");
    const Secret new_passphrase("nowe hasło do kopii!");
    const OffsiteKey old_key = key_for(old_passphrase);
    const OffsiteKey new_key = key_for(new_passphrase);
    const QByteArray old_copy = encrypt(some_bytes(1500), old_key);
    QCOMPARE(decrypt(old_copy, new_passphrase.bytes), CopyFault::WrongPassphrase);
    QCOMPARE(decrypt(old_copy, old_passphrase.bytes), CopyFault::None);
    // The same passphrase set again gets a new salt, so a new key too.
    QVERIFY(key_for(old_passphrase).public_key != old_key.public_key);

    const QString fingerprint = key_fingerprint(old_key.public_key);
    // Two groups of four lower-case hexadecimal digits, such as 12ab-34cd.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{4}-[0-9a-f]{4}$")).match(fingerprint).hasMatch(),
             qPrintable(fingerprint));
    QVERIFY(fingerprint != key_fingerprint(new_key.public_key));
}

// Covers the buffer a passphrase is typed into: it counts and removes UTF-8 characters, not bytes,
// and stays as it was when an append is refused.
void TestOffsiteCrypto::passphraseBuffer()
{
    SecretBytes typed(OFFSITE_MAX_PASSPHRASE_BYTES);
    QVERIFY(typed.usable());
    const QByteArray text = QStringLiteral("zażółć gęślą").toUtf8();
    QVERIFY(typed.append(text.constData(), std::size_t(text.size())));
    // The text has 12 characters in 19 bytes, because seven of its letters take two bytes each.
    QCOMPARE(typed.utf8_characters(), std::size_t(12));
    typed.remove_last_utf8_character();  // "ą": two bytes
    QCOMPARE(typed.utf8_characters(), std::size_t(11));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(typed.data()), int(typed.size())),
             QStringLiteral("zażółć gęśl").toUtf8());
    // More than it holds is refused whole.
    const QByteArray too_much(int(OFFSITE_MAX_PASSPHRASE_BYTES), 'x');
    // The text is as long as the whole buffer and 17 bytes are in use already, so it cannot fit,
    // and no part of it may be added.
    QVERIFY(!typed.append(too_much.constData(), std::size_t(too_much.size())));
    QCOMPARE(typed.utf8_characters(), std::size_t(11));
    // Its pages are left out of a core dump.
    const QList<QByteArray> flags = mapping_flags(typed.data()).split(' ');
    // "dd" is the kernel's flag for a mapping marked with MADV_DONTDUMP. The flags come from
    // /proc, so this part needs Linux.
    QVERIFY2(flags.contains("dd"), mapping_flags(typed.data()).constData());
}

QTEST_GUILESS_MAIN(TestOffsiteCrypto)
#include "tst_offsite_crypto.moc"
