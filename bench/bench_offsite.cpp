/*
 * Times an encrypted copy of the store and its restoration beside a plain SQLite copy of the same
 * store. A full run makes both copies in the "stick" folder first, then opens the database and
 * restores the plain copy and the encrypted one into it, so the restores depend on the files made
 * before them. A separate entry point makes a single encrypted copy without any passphrase. Both
 * work on paths relative to work_dir and leave it as the current directory, so a caller that
 * repeats them needs an absolute path.
 */
#include "bench/bench_offsite.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sodium.h>
#include <sqlite3.h>

#include "bench/bench_export.h"
#include "bench/bench_setup.h"
#include "core/offsite_crypto.h"
#include "core/secret_bytes.h"
#include "db/baza.h"
#include "db/offsite_copy.h"
#include "db/restore.h"

namespace orvenna::bench {

namespace {

// Used both to make the key and to decrypt, so the two must see the same bytes. size() counts
// bytes, not characters: "ą" takes two in UTF-8.
const QByteArray PASSPHRASE = QByteArrayLiteral("Mglisty poranek nad Wartą 1987");

double ms_since(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// SQLite's backup API from the store into a new file, as a plain copy onto
// a stick would be made (its default journal and syncing).
void plain_copy(const QString& db_path, const QString& target)
{
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    sqlite3_open_v2(QFile::encodeName(db_path).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(QFile::encodeName(target).constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The destination comes before the source in this call. A null result means the backup could
    // not be set up and counts as a failure below.
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    // A step of -1 copies all remaining pages in one call, so success is SQLITE_DONE, not
    // SQLITE_OK.
    const bool ok =
        backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE && sqlite3_backup_finish(backup) == SQLITE_OK;
    sqlite3_close(copy);
    sqlite3_close(source);
    if (!ok)
        fail("the plain backup-API copy failed");
}

// The key is derived on the first call and kept for the life of the process; later calls return
// the same object, salt included.
const OffsiteKey& moderate_key()
{
    static const OffsiteKey key = [] {
        SecretBytes secret(OFFSITE_MAX_PASSPHRASE_BYTES);
        secret.append(PASSPHRASE.constData(), std::size_t(PASSPHRASE.size()));
        OffsiteKey k;
        if (!make_offsite_key(secret, moderate_kdf_limits(), &k))
            fail("no key");
        return k;
    }();
    return key;
}

// Deletes the databases set aside by a restore, matched by their name prefix. It is called after
// the elapsed time has been read, so the deletion is not measured and the files do not pile up
// from run to run.
void remove_kept(const QString& backup_dir)
{
    for (const QString& name : QDir(backup_dir).entryList({QStringLiteral("orvenna-before-restore-*")}))
        QFile::remove(QDir(backup_dir).filePath(name));
}

}  // namespace

void fill_offsite_database(const QString& work_dir)
{
    fill_export_database(work_dir);
}

void offsite_copy_once(const QString& work_dir)
{
    // Writing a copy needs the public key alone: no passphrase, no Argon2id.
    OffsiteKey key;
    key.public_key = QByteArray(crypto_box_PUBLICKEYBYTES, '\0');
    // The secret half is dropped on return, so the copy made here cannot be decrypted afterwards;
    // only the making of it matters.
    QByteArray secret(crypto_box_SECRETKEYBYTES, '\0');
    crypto_box_keypair(reinterpret_cast<unsigned char*>(key.public_key.data()),
                       reinterpret_cast<unsigned char*>(secret.data()));
    // No key is derived from this salt here; it only fills the field to its required length.
    key.salt = QByteArray(OFFSITE_SALT_BYTES, 's');
    key.limits = moderate_kdf_limits();
    QDir::setCurrent(work_dir);
    QDir(QStringLiteral("stick")).removeRecursively();
    QDir().mkpath(QStringLiteral("stick"));
    const OffsiteCopyResult made = make_offsite_copy(QStringLiteral("data/orvenna.db"), QStringLiteral("data"),
                                                     QStringLiteral("stick"), key, QDateTime::currentDateTime(), 0);
    if (made.status != OffsiteCopyResult::Status::Made)
        fail(qPrintable(QStringLiteral("the encrypted copy failed: ") + made.error));
}

OffsiteRun offsite_run_once(const QString& work_dir)
{
    QDir::setCurrent(work_dir);
    const QString db_path = QStringLiteral("data/orvenna.db");
    const QString stick = QStringLiteral("stick");
    // Clears what an interrupted run may have left, so both copies are written into an empty
    // folder.
    QDir(stick).removeRecursively();
    QDir().mkpath(stick);
    const QString plain = stick + QStringLiteral("/plain.db");
    OffsiteRun run;

    QElapsedTimer timer;
    timer.start();
    plain_copy(db_path, plain);
    run.plain_copy_ms = ms_since(timer);

    timer.restart();
    const OffsiteCopyResult made =
        make_offsite_copy(db_path, QStringLiteral("data"), stick, moderate_key(), QDateTime::currentDateTime(), 0);
    run.copy_ms = ms_since(timer);
    if (made.status != OffsiteCopyResult::Status::Made)
        fail(qPrintable(QStringLiteral("the encrypted copy failed: ") + made.error));

    SecretBytes passphrase(OFFSITE_MAX_PASSPHRASE_BYTES);
    passphrase.append(PASSPHRASE.constData(), std::size_t(PASSPHRASE.size()));
    {
        // Opened only after both copies are made, and outside the timed sections. The seed loader
        // supplies a tiny document with one entry per language.
        baza db({}, [] {
            baza::Options o;
            o.seed_loader = [] {
                return SeedDocument::parse(R"({"lista_badan_polski": [{"file_name": "pl.json", "tree": ["A"]}],
                                               "lista_badan_english": [{"file_name": "en.json", "tree": ["X"]}]})");
            };
            return o;
        }());
        const QString backup_dir = QStringLiteral("data/backup");
        // The plain copy through the daily copies' path: checked, the
        // database kept, the backup API into the open connection.
        timer.restart();
        // The check comes first and stops the chain: a copy that fails it is never restored over
        // the open database.
        if (!check_daily_copy(plain).ok()
            || !restore_daily_copy(db, plain, backup_dir, QDateTime::currentDateTime()).ok())
            fail("the plain copy could not be restored");
        run.plain_restore_ms = ms_since(timer);
        remove_kept(backup_dir);

        // The encrypted copy: the passphrase's key, the decryption into a
        // private temporary file, then the same path.
        timer.restart();
        OffsiteRestore copy(made.path);
        // Must precede the derivation, which takes its salt and limits from the header.
        if (copy.read_header(nullptr) != CopyFault::None)
            fail("the encrypted copy's header is refused");
        QElapsedTimer kdf;
        kdf.start();
        QByteArray pk;
        // Run only to time Argon2id by itself; the public key it yields is not used. decrypt gets
        // the passphrase and not this result.
        if (!derive_key_pair(passphrase, copy.header().salt, copy.header().limits, &pk))
            fail("no key");
        run.kdf_ms = ms_since(kdf);
        timer.restart();  // the derivation above is counted once, inside decrypt below
        // The order is binding: decrypted_path is needed by the check and the restore, and a
        // failure at any step skips the rest. The added second gives this restore a later time
        // than the plain one, even when both fall within the same second of the clock.
        if (copy.decrypt(passphrase, QStringLiteral("data"), nullptr) != CopyFault::None
            || !check_daily_copy(copy.decrypted_path()).ok()
            || !restore_daily_copy(db, copy.decrypted_path(), backup_dir, QDateTime::currentDateTime().addSecs(1)).ok())
            fail("the encrypted copy could not be restored");
        run.restore_ms = ms_since(timer);
        remove_kept(backup_dir);
    }
    // Comes after the block, so the database and the restore object are already destroyed when the
    // folder goes.
    QDir(stick).removeRecursively();
    return run;
}

}  // namespace orvenna::bench
