#pragma once
// The file format of a copy kept outside the computer (on a USB stick, a
// network share, a folder a cloud client synchronises), and its encryption.
// Every primitive is libsodium's.
//
// The passphrase gives a key pair through Argon2id (crypto_pwhash) with a
// random salt; the program keeps only the public half, the salt and the
// limits. Each copy gets a random file key, sealed to that public key
// (crypto_box_seal), so a copy is written without the passphrase and read
// only with it. The database snapshot is encrypted in chunks with
// crypto_secretstream_xchacha20poly1305; the whole header, as written, is the
// additional data of every chunk, so no field of it can be changed without
// every chunk failing its tag.
//
// Layout of format version 1 (integers little-endian):
//
//   offset  bytes  field
//        0      8  magic "ORVKOPIA"
//        8      2  format version: 1
//       10      4  plaintext bytes per chunk (1 MiB as written)
//       14      8  plaintext bytes in all (the snapshot's size)
//       22      4  key derivation: crypto_pwhash algorithm id (2: Argon2id 1.3)
//       26      8  Argon2id operations limit
//       34      8  Argon2id memory limit, in bytes
//       42     16  salt
//       58     32  public key the file key is sealed to (X25519)
//       90     80  sealed file key: crypto_box_seal of the 32-byte stream key
//      170     24  crypto_secretstream header
//      194     16  header check: BLAKE2b-128 of bytes 0..193
//      210         chunks
//
// Chunk k holds the next min(chunk size, what is left) plaintext bytes
// (at least one chunk, possibly empty), pushed with TAG_FINAL for the last
// and TAG_MESSAGE for every other, each 17 bytes longer than its plaintext.
// The file's length therefore follows from the header; a file shorter than
// that was cut short, a longer one carries bytes after its end.
//
// The header check is a plain hash: it tells a damaged header from a wrong
// passphrase. What makes a change of the header fail is the additional data.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstddef>

namespace orvenna {

class SecretBytes;

inline constexpr char OFFSITE_MAGIC[] = "ORVKOPIA";  // written without its NUL
inline constexpr quint16 OFFSITE_FORMAT_VERSION = 1;
inline constexpr qint64 OFFSITE_HEADER_BYTES = 210;
inline constexpr quint32 OFFSITE_CHUNK_BYTES = 1u << 20;
// What a header may name: anything outside is a damaged header.
inline constexpr quint32 OFFSITE_MIN_CHUNK_BYTES = 1024;
inline constexpr quint32 OFFSITE_MAX_CHUNK_BYTES = 16u << 20;
// A passphrase has at least this many characters; the field takes at most
// this many bytes.
inline constexpr std::size_t OFFSITE_MIN_PASSPHRASE_CHARACTERS = 12;
inline constexpr std::size_t OFFSITE_MAX_PASSPHRASE_BYTES = 1024;
inline constexpr int OFFSITE_PUBLIC_KEY_BYTES = 32;
inline constexpr int OFFSITE_SALT_BYTES = 16;

// Argon2id's cost: operations and memory in bytes.
struct KdfLimits {
    quint64 ops = 0;
    quint64 memory = 0;
};

// libsodium's MODERATE limits (about a second, 256 MiB): what setting a
// passphrase uses.
KdfLimits moderate_kdf_limits();

// Between libsodium's MIN and SENSITIVE limits: a header or a configuration
// naming more is refused rather than let run for hours or take all memory.
bool kdf_limits_allowed(const KdfLimits& limits);

// What the program keeps of a passphrase: nothing that opens a copy.
struct OffsiteKey {
    QByteArray public_key;  // OFFSITE_PUBLIC_KEY_BYTES
    QByteArray salt;  // OFFSITE_SALT_BYTES
    KdfLimits limits;
    bool valid() const;
};

// A new key pair from a passphrase, with a random salt; the secret half is
// wiped before it returns. False when libsodium fails (memory).
bool make_offsite_key(const SecretBytes& passphrase, const KdfLimits& limits, OffsiteKey* out);

// The key pair a passphrase gives with a salt and limits. secret_key, when
// given, must hold 32 bytes and receives the secret half.
bool derive_key_pair(const SecretBytes& passphrase, const QByteArray& salt, const KdfLimits& limits,
                     QByteArray* public_key, SecretBytes* secret_key = nullptr);

// A short fingerprint of a public key, "3f7a-91c2": enough to tell which
// passphrase a copy needs.
QString key_fingerprint(const QByteArray& public_key);

// Why a copy cannot be read (or written).
enum class CopyFault {
    None,
    NotACopy,  // no magic: some other file
    NewerFormat,  // a format version this program does not know
    Damaged,  // header check, a tag, a field out of range, bytes after the end
    CutShort,  // the file ends before its final chunk
    WrongPassphrase,
    ReadFailed,  // the file could not be read
    WriteFailed,  // the output could not be written
};

// The fields of a header, and its bytes as read.
struct CopyHeader {
    quint16 version = 0;
    quint32 chunk_bytes = 0;
    quint64 plain_bytes = 0;
    KdfLimits limits;
    QByteArray salt;
    QByteArray public_key;
    QByteArray sealed_key;
    QByteArray stream_header;
    QByteArray bytes;  // the whole header: the additional data of every chunk

    // The length of the whole file this header describes.
    qint64 file_bytes() const;
};

// Reads and checks the header at the start of `in`; when `in` is a file
// (not sequential), also that its length is the one the header gives.
// detail gets what was found, in English, for a box's details.
CopyFault read_copy_header(QIODevice* in, CopyHeader* out, QString* detail);

// Encrypts the `size` bytes that `in` holds into `out`, sealed to `key`.
// The file key stays in *file_key (32 bytes) for the check that follows
// the write; header gets the header as written. False with the reason when
// `in` gives fewer bytes or `out` takes fewer than it should.
bool encrypt_copy(QIODevice* in, qint64 size, QIODevice* out, const OffsiteKey& key, SecretBytes* file_key,
                  QByteArray* header, QString* error, quint32 chunk_bytes = OFFSITE_CHUNK_BYTES);

// Reads a copy just written with the key it was written with: the header
// must be the one written, every chunk's tag, the final tag in its place
// and nothing after it. Nothing is decrypted into a file.
CopyFault check_copy_with_file_key(QIODevice* in, const QByteArray& header, const SecretBytes& file_key,
                                   QString* detail);

// Opens the file key of a copy whose header has been read: derives the key
// pair from the passphrase with the header's salt and limits (Argon2id:
// about a second), checks it is the header's, opens the sealed key.
CopyFault open_file_key(const CopyHeader& header, const SecretBytes& passphrase, SecretBytes* file_key,
                        QString* detail);

// Decrypts the chunks that follow the header in `in` into `out` (which may
// be null: every tag is checked and nothing is written).
CopyFault decrypt_chunks(QIODevice* in, const CopyHeader& header, const SecretBytes& file_key, QIODevice* out,
                         QString* detail);

}  // namespace orvenna
