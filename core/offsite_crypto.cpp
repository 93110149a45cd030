/*
 * Writes a snapshot as an encrypted copy and reads one back, chunk by chunk, so memory use follows
 * the chunk size and not the file size. For writing, make_offsite_key yields the stored key,
 * encrypt_copy writes header and chunks, and check_copy_with_file_key rereads the result with the
 * file key still in memory. For reading, read_copy_header comes first, open_file_key turns the
 * passphrase into the file key, and decrypt_chunks continues from where the header ended. These
 * steps share the device's position and the header's exact bytes, so neither may be altered in
 * between.
 */
#include "core/offsite_crypto.h"

#include <QtEndian>

#include <sodium.h>

#include <cstring>
#include <vector>

#include "core/secret_bytes.h"

namespace orvenna {

namespace {

// Sizes come from libsodium's own constants where it has them. CHUNK_OVERHEAD is what each push
// adds to a chunk: one encrypted tag byte and a 16-byte authenticator, 17 in all.
constexpr int MAGIC_BYTES = 8;
constexpr int CHECK_BYTES = 16;
constexpr int SEALED_KEY_BYTES = crypto_box_SEALBYTES + crypto_secretstream_xchacha20poly1305_KEYBYTES;
constexpr int STREAM_HEADER_BYTES = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr int FILE_KEY_BYTES = crypto_secretstream_xchacha20poly1305_KEYBYTES;
constexpr qint64 CHUNK_OVERHEAD = crypto_secretstream_xchacha20poly1305_ABYTES;

// These tie the format's fixed sizes to the library's, so a mismatch stops the build instead of
// producing files that older copies of the program cannot read.
static_assert(OFFSITE_PUBLIC_KEY_BYTES == crypto_box_PUBLICKEYBYTES);
static_assert(OFFSITE_SALT_BYTES == crypto_pwhash_SALTBYTES);
static_assert(crypto_box_SEEDBYTES == 32 && crypto_box_SECRETKEYBYTES == 32);
// The terms stand in the order the fields are written: 8 + 2 + 4 + 8 + 4 + 8 + 8 + 16 + 32 + 80 +
// 24 + 16 = 210. A field added, dropped or resized has to be changed here, in encrypt_copy and in
// read_copy_header together.
static_assert(MAGIC_BYTES + 2 + 4 + 8 + 4 + 8 + 8 + OFFSITE_SALT_BYTES + OFFSITE_PUBLIC_KEY_BYTES + SEALED_KEY_BYTES
                  + STREAM_HEADER_BYTES + CHECK_BYTES
              == OFFSITE_HEADER_BYTES);

// The header read or written field by field.
class HeaderWriter {
public:
    void bytes(const void* data, int n) { out_.append(static_cast<const char*>(data), n); }
    void bytes(const QByteArray& data) { out_.append(data); }
    // T alone decides how many bytes go out, so callers name it explicitly instead of letting a
    // constant's own type choose the width. number<quint32>(1) appends 01 00 00 00 on any machine.
    template <typename T> void number(T value)
    {
        char little[sizeof(T)];
        qToLittleEndian(value, little);
        out_.append(little, sizeof(T));
    }
    QByteArray& result() { return out_; }

private:
    QByteArray out_;
};

// Keeps a reference, so the array must outlive the reader. Nothing here checks bounds: number()
// reads straight from memory, and the caller must already hold the complete header. Calls must
// follow the order of the writer's calls, because the position only moves forward.
class HeaderReader {
public:
    explicit HeaderReader(const QByteArray& in) : in_(in) { }
    QByteArray bytes(int n)
    {
        const QByteArray out = in_.mid(at_, n);
        at_ += n;
        return out;
    }
    template <typename T> T number()
    {
        const T value = qFromLittleEndian<T>(in_.constData() + at_);
        at_ += sizeof(T);
        return value;
    }

private:
    const QByteArray& in_;
    int at_ = 0;
};

// An unkeyed hash, which anyone can recompute: it finds accidental damage only. Its length is an
// input of BLAKE2b, so the 16-byte result is not the start of a longer one.
QByteArray header_check(const QByteArray& bytes)
{
    QByteArray check(CHECK_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(check.data()), CHECK_BYTES,
                       reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(), nullptr, 0);
    return check;
}

// Reads until n bytes are there or the device has no more; -1 on an error.
qint64 read_fully(QIODevice* in, unsigned char* into, qint64 n)
{
    qint64 got = 0;
    while (got < n) {
        const qint64 r = in->read(reinterpret_cast<char*>(into) + got, n - got);
        if (r < 0)
            return -1;
        // A read of 0 bytes is not yet the end on a sequential device, which may merely have
        // nothing ready; this waits without a time limit and stops only when the wait fails. The
        // result is then below n, and callers tell a short input from an error by that.
        if (r == 0 && (in->atEnd() || !in->waitForReadyRead(-1)))
            break;
        got += r;
    }
    return got;
}

// Writes all n bytes; a device may take fewer at a time.
bool write_all(QIODevice* out, const unsigned char* data, qint64 n)
{
    qint64 done = 0;
    while (done < n) {
        const qint64 w = out->write(reinterpret_cast<const char*>(data) + done, n - done);
        // Zero counts as a failure too, since a device that keeps accepting nothing would hold the
        // loop forever.
        if (w <= 0)
            return false;
        done += w;
    }
    return true;
}

// Rounds up: 2500000 bytes in chunks of 1048576 make 3. An empty snapshot still gets one chunk,
// because the final tag needs a chunk to travel in. chunk_bytes must not be 0; callers check its
// range first.
qint64 chunk_count(quint64 plain_bytes, quint32 chunk_bytes)
{
    return plain_bytes == 0 ? 1 : qint64((plain_bytes + chunk_bytes - 1) / chunk_bytes);
}

// Hands the kind back so that a caller can store the text and return in one statement. detail may
// be null.
CopyFault fault(CopyFault kind, QString* detail, const QString& text)
{
    if (detail)
        *detail = text;
    return kind;
}

// The pointer is valid only while the array lives and is not modified.
const unsigned char* bytes_of(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}

}  // namespace

KdfLimits moderate_kdf_limits()
{
    return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}

// Also keeps values out of crypto_pwhash that it would reject, so a failure there points to memory
// rather than to bad parameters.
bool kdf_limits_allowed(const KdfLimits& limits)
{
    return limits.ops >= crypto_pwhash_OPSLIMIT_MIN && limits.ops <= crypto_pwhash_OPSLIMIT_SENSITIVE
        && limits.memory >= crypto_pwhash_MEMLIMIT_MIN && limits.memory <= crypto_pwhash_MEMLIMIT_SENSITIVE;
}

bool OffsiteKey::valid() const
{
    return public_key.size() == OFFSITE_PUBLIC_KEY_BYTES && salt.size() == OFFSITE_SALT_BYTES
        && kdf_limits_allowed(limits);
}

// The result depends on nothing but passphrase, salt and limits, so repeating the call with the
// values in a copy's header gives the same pair again. That is how open_file_key recognises the
// right passphrase. *public_key is assigned only on success.
bool derive_key_pair(const SecretBytes& passphrase, const QByteArray& salt, const KdfLimits& limits,
                     QByteArray* public_key, SecretBytes* secret_key)
{
    if (!sodium_ready() || salt.size() != OFFSITE_SALT_BYTES || !kdf_limits_allowed(limits) || !passphrase.usable())
        return false;
    SecretBytes seed(crypto_box_SEEDBYTES);
    SecretBytes own_secret(crypto_box_SECRETKEYBYTES);
    // Without a caller's buffer the secret half goes into a local one, since the key pair function
    // must write it somewhere.
    SecretBytes& secret = secret_key ? *secret_key : own_secret;
    if (!seed.usable() || !secret.usable() || secret.capacity() < crypto_box_SECRETKEYBYTES)
        return false;
    // Argon2id yields a seed, not the secret key itself; the seed then fixes both halves of the
    // key pair.
    const int derived = crypto_pwhash(seed.data(), crypto_box_SEEDBYTES,
                                      reinterpret_cast<const char*>(passphrase.data()), passphrase.size(),
                                      bytes_of(salt), limits.ops, size_t(limits.memory), crypto_pwhash_ALG_ARGON2ID13);
    // Argon2's first hash read the passphrase through a buffer on the stack.
    wipe_stack_below();
    if (derived != 0)
        return false;
    QByteArray pk(OFFSITE_PUBLIC_KEY_BYTES, '\0');
    crypto_box_seed_keypair(reinterpret_cast<unsigned char*>(pk.data()), secret.data(), seed.data());
    secret.set_size(crypto_box_SECRETKEYBYTES);
    wipe_stack_below();
    *public_key = pk;
    return true;
}

// Each call draws a new salt, so the same passphrase gives a different key pair every time.
// Earlier copies stay readable, because each carries its own salt and limits in its header.
bool make_offsite_key(const SecretBytes& passphrase, const KdfLimits& limits, OffsiteKey* out)
{
    if (!sodium_ready())
        return false;
    QByteArray salt(OFFSITE_SALT_BYTES, '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    QByteArray pk;
    if (!derive_key_pair(passphrase, salt, limits, &pk))
        return false;
    *out = {pk, salt, limits};
    return true;
}

QString key_fingerprint(const QByteArray& public_key)
{
    if (!sodium_ready())
        return {};
    // Only the first 4 of the 16 bytes are shown: 3f 7a 91 c2 becomes "3f7a-91c2". Changing the
    // hash length would change every fingerprint, even though the rest of it is unused.
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, bytes_of(public_key), size_t(public_key.size()), nullptr, 0);
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(hash), 4).toHex();
    return QString::fromLatin1(hex.left(4) + '-' + hex.mid(4));
}

// For 2500000 bytes in chunks of 1048576 this gives 210 + 2500000 + 3 * 17 = 2500261; an empty
// snapshot gives 210 + 0 + 17 = 227. The sum fits qint64 because read_copy_header limits both
// fields before calling it.
qint64 CopyHeader::file_bytes() const
{
    return OFFSITE_HEADER_BYTES + qint64(plain_bytes) + chunk_count(plain_bytes, chunk_bytes) * CHUNK_OVERHEAD;
}

// The order of the checks decides which fault is reported: magic, version, length, header check,
// then the fields. On success the device stands at the first chunk, where decrypt_chunks must
// start; *out is left untouched on any fault.
CopyFault read_copy_header(QIODevice* in, CopyHeader* out, QString* detail)
{
    QByteArray bytes(OFFSITE_HEADER_BYTES, '\0');
    const qint64 got = read_fully(in, reinterpret_cast<unsigned char*>(bytes.data()), OFFSITE_HEADER_BYTES);
    if (got < 0)
        return fault(CopyFault::ReadFailed, detail, in->errorString());
    if (got < MAGIC_BYTES || std::memcmp(bytes.constData(), OFFSITE_MAGIC, MAGIC_BYTES) != 0)
        return fault(CopyFault::NotACopy, detail, QStringLiteral("the file does not start with ORVKOPIA"));
    if (got < MAGIC_BYTES + 2)
        return fault(CopyFault::CutShort, detail, QStringLiteral("the file ends inside its header"));
    // The version is judged before the full 210 bytes are required, so a newer format with a
    // header of another length is still reported as newer and not as cut short or damaged.
    const quint16 version = qFromLittleEndian<quint16>(bytes.constData() + MAGIC_BYTES);
    if (version > OFFSITE_FORMAT_VERSION)
        return fault(CopyFault::NewerFormat, detail,
                     QStringLiteral("format version %1; this program reads version %2")
                         .arg(version)
                         .arg(OFFSITE_FORMAT_VERSION));
    if (version == 0)
        return fault(CopyFault::Damaged, detail, QStringLiteral("format version 0"));
    if (got < OFFSITE_HEADER_BYTES)
        return fault(CopyFault::CutShort, detail, QStringLiteral("the file ends inside its header"));
    // Covers bytes 0 to 193; the stored check is the 16 bytes after them.
    const QByteArray checked = bytes.left(OFFSITE_HEADER_BYTES - CHECK_BYTES);
    if (sodium_memcmp(header_check(checked).constData(), bytes.constData() + checked.size(), CHECK_BYTES) != 0)
        return fault(CopyFault::Damaged, detail, QStringLiteral("the header check does not match the header"));

    HeaderReader r(bytes);
    r.bytes(MAGIC_BYTES);
    CopyHeader h;
    h.version = r.number<quint16>();
    h.chunk_bytes = r.number<quint32>();
    h.plain_bytes = r.number<quint64>();
    const quint32 algorithm = r.number<quint32>();
    h.limits.ops = r.number<quint64>();
    h.limits.memory = r.number<quint64>();
    h.salt = r.bytes(OFFSITE_SALT_BYTES);
    h.public_key = r.bytes(OFFSITE_PUBLIC_KEY_BYTES);
    h.sealed_key = r.bytes(SEALED_KEY_BYTES);
    h.stream_header = r.bytes(STREAM_HEADER_BYTES);
    h.bytes = bytes;
    // derive_key_pair refuses such limits as well, but there the failure would be reported as a
    // lack of memory instead of a damaged header.
    if (algorithm != crypto_pwhash_ALG_ARGON2ID13 || !kdf_limits_allowed(h.limits))
        return fault(CopyFault::Damaged, detail,
                     QStringLiteral("key derivation %1 with limits %2/%3 is not one this program uses")
                         .arg(algorithm)
                         .arg(h.limits.ops)
                         .arg(h.limits.memory));
    // The chunk size determines the buffers allocated later, so it is bounded before use. With at
    // most 2^50 bytes and chunks of at least 1024 there are at most 2^40 chunks, which keeps the
    // length arithmetic far from overflow.
    if (h.chunk_bytes < OFFSITE_MIN_CHUNK_BYTES || h.chunk_bytes > OFFSITE_MAX_CHUNK_BYTES
        || h.plain_bytes > (quint64(1) << 50))
        return fault(CopyFault::Damaged, detail,
                     QStringLiteral("chunk size %1 or size %2 out of range").arg(h.chunk_bytes).arg(h.plain_bytes));
    // This finds a wrong length before the slow key derivation. A sequential device has no known
    // size, so there decrypt_chunks finds missing or extra bytes itself.
    if (!in->isSequential()) {
        const qint64 length = in->size();
        if (length < h.file_bytes())
            return fault(CopyFault::CutShort, detail,
                         QStringLiteral("%1 bytes of the %2 the header gives").arg(length).arg(h.file_bytes()));
        if (length > h.file_bytes())
            return fault(CopyFault::Damaged, detail,
                         QStringLiteral("%1 bytes after the end the header gives").arg(length - h.file_bytes()));
    }
    *out = h;
    return CopyFault::None;
}

// Exactly size bytes are taken, because the header with that number is written before the first
// chunk is read. On failure *file_key is cleared, while out may already hold part of a copy, which
// the caller has to discard.
bool encrypt_copy(QIODevice* in, qint64 size, QIODevice* out, const OffsiteKey& key, SecretBytes* file_key,
                  QByteArray* header, QString* error, quint32 chunk_bytes)
{
    const auto failed = [&](const QString& why) {
        file_key->clear();
        if (error)
            *error = why;
        return false;
    };
    if (!sodium_ready() || !key.valid() || size < 0 || chunk_bytes < OFFSITE_MIN_CHUNK_BYTES
        || chunk_bytes > OFFSITE_MAX_CHUNK_BYTES || !file_key->usable() || file_key->capacity() < FILE_KEY_BYTES)
        return failed(QStringLiteral("no usable key"));

    // A fresh random key for each copy. Its size is set explicitly because decrypt_chunks accepts
    // only a key of exactly 32 bytes.
    crypto_secretstream_xchacha20poly1305_keygen(file_key->data());
    file_key->set_size(FILE_KEY_BYTES);
    crypto_secretstream_xchacha20poly1305_state state;
    unsigned char stream_header[STREAM_HEADER_BYTES];
    // Fills stream_header with random bytes that the reader needs to start the same stream, so
    // this must run before the header is assembled.
    crypto_secretstream_xchacha20poly1305_init_push(&state, stream_header, file_key->data());
    unsigned char sealed[SEALED_KEY_BYTES];
    // Sealing needs only the public key, which is why no passphrase is asked for here. It adds 48
    // bytes to the 32 of the key, giving the 80 in the header.
    if (crypto_box_seal(sealed, file_key->data(), FILE_KEY_BYTES, bytes_of(key.public_key)) != 0)
        return failed(QStringLiteral("the file key could not be sealed"));

    HeaderWriter w;
    w.bytes(OFFSITE_MAGIC, MAGIC_BYTES);
    w.number<quint16>(OFFSITE_FORMAT_VERSION);
    w.number<quint32>(chunk_bytes);
    w.number<quint64>(quint64(size));
    w.number<quint32>(crypto_pwhash_ALG_ARGON2ID13);
    w.number<quint64>(key.limits.ops);
    w.number<quint64>(key.limits.memory);
    w.bytes(key.salt);
    w.bytes(key.public_key);
    w.bytes(sealed, SEALED_KEY_BYTES);
    w.bytes(stream_header, STREAM_HEADER_BYTES);
    // The check is computed over the 194 bytes collected so far and only then appended, so it does
    // not cover itself.
    w.bytes(header_check(w.result()));
    *header = w.result();
    if (!write_all(out, bytes_of(*header), header->size()))
        return failed(out->errorString());

    std::vector<unsigned char> plain(chunk_bytes);
    std::vector<unsigned char> cipher(chunk_bytes + CHUNK_OVERHEAD);
    const qint64 chunks = chunk_count(quint64(size), chunk_bytes);
    qint64 left = size;
    for (qint64 k = 0; k < chunks; ++k) {
        // With 2500000 bytes the chunks are 1048576, 1048576 and 402848 bytes; for an empty
        // snapshot the single pass has n = 0.
        const qint64 n = qMin<qint64>(left, chunk_bytes);
        if (read_fully(in, plain.data(), n) != n)
            return failed(QStringLiteral("the snapshot ended %1 bytes early; %2").arg(left).arg(in->errorString()));
        left -= n;
        // The final tag marks the true end inside the encrypted stream, so a copy cut exactly
        // between two chunks cannot pass for a complete one.
        const unsigned char tag = k + 1 == chunks ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                                                  : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
        unsigned long long written = 0;
        // Each push advances the state, so chunks open only in the order they were written. The
        // 210 header bytes are authenticated with every chunk but not stored again; the reader
        // must supply them identically.
        crypto_secretstream_xchacha20poly1305_push(&state, cipher.data(), &written, plain.data(),
                                                   static_cast<unsigned long long>(n), bytes_of(*header),
                                                   static_cast<unsigned long long>(header->size()), tag);
        if (!write_all(out, cipher.data(), qint64(written)))
            return failed(out->errorString());
    }
    sodium_memzero(&state, sizeof state);
    // The snapshot's bytes stay out of freed memory too.
    sodium_memzero(plain.data(), plain.size());
    return true;
}

// The header must come from read_copy_header, which has bounded the sizes used here, and in must
// stand just behind it. Chunks are written as soon as each has passed, so after a fault out can
// hold a valid beginning of the snapshot; only None means it is whole.
CopyFault decrypt_chunks(QIODevice* in, const CopyHeader& header, const SecretBytes& file_key, QIODevice* out,
                         QString* detail)
{
    if (!sodium_ready() || file_key.size() != FILE_KEY_BYTES)
        return fault(CopyFault::Damaged, detail, QStringLiteral("no file key"));
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, bytes_of(header.stream_header), file_key.data()) != 0)
        return fault(CopyFault::Damaged, detail, QStringLiteral("the stream header is not valid"));
    std::vector<unsigned char> cipher(header.chunk_bytes + CHUNK_OVERHEAD);
    std::vector<unsigned char> plain(header.chunk_bytes);
    const qint64 chunks = chunk_count(header.plain_bytes, header.chunk_bytes);
    quint64 left = header.plain_bytes;
    CopyFault result = CopyFault::None;
    for (qint64 k = 0; k < chunks && result == CopyFault::None; ++k) {
        // The stored length of this chunk, its 17 extra bytes included. Only the last chunk can be
        // shorter than the rest.
        const qint64 n = qint64(qMin<quint64>(left, header.chunk_bytes)) + CHUNK_OVERHEAD;
        const qint64 got = read_fully(in, cipher.data(), n);
        if (got < 0) {
            result = fault(CopyFault::ReadFailed, detail, in->errorString());
            break;
        }
        if (got < n) {
            result = fault(CopyFault::CutShort, detail,
                           QStringLiteral("the file ends inside chunk %1 of %2").arg(k + 1).arg(chunks));
            break;
        }
        unsigned long long plain_n = 0;
        unsigned char tag = 0;
        // Fails when the chunk, its position in the stream, the header or the file key differs
        // from what was used for writing. Nothing from a chunk is written before this succeeds.
        if (crypto_secretstream_xchacha20poly1305_pull(&state, plain.data(), &plain_n, &tag, cipher.data(),
                                                       static_cast<unsigned long long>(n), bytes_of(header.bytes),
                                                       static_cast<unsigned long long>(header.bytes.size()))
            != 0) {
            result = fault(CopyFault::Damaged, detail,
                           QStringLiteral("chunk %1 of %2 fails its tag").arg(k + 1).arg(chunks));
            break;
        }
        const bool last = k + 1 == chunks;
        // The tag is authentic at this point, but it must also fit the chunk count from the
        // header: a final tag too early or a missing one at the end means the two disagree.
        if (tag
            != (last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                     : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE)) {
            result = fault(CopyFault::Damaged, detail,
                           QStringLiteral("chunk %1 of %2 carries tag %3").arg(k + 1).arg(chunks).arg(tag));
            break;
        }
        left -= plain_n;
        // No break is needed here, as the loop condition ends the loop on a fault.
        if (out && !write_all(out, plain.data(), qint64(plain_n)))
            result = fault(CopyFault::WriteFailed, detail, out->errorString());
    }
    if (result == CopyFault::None) {
        char extra;
        // One byte is enough to show that something follows the final chunk, and this also works
        // on devices without a known size.
        if (in->read(&extra, 1) > 0)
            result = fault(CopyFault::Damaged, detail, QStringLiteral("bytes follow the final chunk"));
    }
    sodium_memzero(&state, sizeof state);
    sodium_memzero(plain.data(), plain.size());
    return result;
}

// Needs in at the very start of the copy, since the header is read again.
CopyFault check_copy_with_file_key(QIODevice* in, const QByteArray& header, const SecretBytes& file_key,
                                   QString* detail)
{
    CopyHeader read;
    if (const CopyFault f = read_copy_header(in, &read, detail); f != CopyFault::None)
        return f;
    // A header can be intact and still belong to another copy, so it is compared byte for byte
    // with the one just written.
    if (read.bytes != header)
        return fault(CopyFault::Damaged, detail, QStringLiteral("the header read back is not the header written"));
    return decrypt_chunks(in, read, file_key, nullptr, detail);
}

// Cost and memory are set by the header's limits, not by the program's current ones.
CopyFault open_file_key(const CopyHeader& header, const SecretBytes& passphrase, SecretBytes* file_key, QString* detail)
{
    SecretBytes secret(crypto_box_SECRETKEYBYTES);
    QByteArray public_key;
    if (!derive_key_pair(passphrase, header.salt, header.limits, &public_key, &secret))
        return fault(CopyFault::ReadFailed, detail, QStringLiteral("the key could not be derived (memory)"));
    // Comparing the public keys before opening the seal separates the two causes: a mismatch here
    // is a wrong passphrase, while a seal that fails with the right key is damage.
    if (public_key != header.public_key)
        return fault(CopyFault::WrongPassphrase, detail,
                     QStringLiteral("the passphrase gives key %1; the copy needs %2")
                         .arg(key_fingerprint(public_key), key_fingerprint(header.public_key)));
    if (!file_key->usable() || file_key->capacity() < FILE_KEY_BYTES)
        return fault(CopyFault::ReadFailed, detail, QStringLiteral("no memory for the file key"));
    const int opened = crypto_box_seal_open(file_key->data(), bytes_of(header.sealed_key), SEALED_KEY_BYTES,
                                            bytes_of(header.public_key), secret.data());
    wipe_stack_below();
    if (opened != 0) {
        // Leaves no partial result in the caller's buffer; the size is set only once the seal has
        // opened.
        file_key->clear();
        return fault(CopyFault::Damaged, detail, QStringLiteral("the sealed file key does not open"));
    }
    file_key->set_size(FILE_KEY_BYTES);
    return CopyFault::None;
}

}  // namespace orvenna
