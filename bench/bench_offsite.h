#pragma once
// Benchmark scenario of the copies kept outside the computer: a store of
// 100,000 clients and 1,000,000 visits copied encrypted into a folder, and
// brought back, each beside SQLite's plain backup-API copy of the same store
// into the same folder, measured side by side in one run.

#include <QString>

namespace orvenna::bench {

struct OffsiteRun {
    double plain_copy_ms = 0;  // SQLite's backup API into the folder
    double copy_ms = 0;  // the encrypted copy: snapshot, encryption, sync, read back, integrity check
    double plain_restore_ms = 0;  // the plain copy brought back (check, the database kept, the backup API)
    double restore_ms = 0;  // the encrypted one: Argon2id, decryption into a temporary file, then the same
    double kdf_ms = 0;  // the Argon2id derivation alone (MODERATE), part of restore_ms
};

// Makes work_dir/data/orvenna.db with the store (bench/bench_export.h's).
void fill_offsite_database(const QString& work_dir);

// One run of all four in work_dir (the folder work_dir/stick).
OffsiteRun offsite_run_once(const QString& work_dir);

// In work_dir: one encrypted copy, for a process whose peak memory covers
// nothing else.
void offsite_copy_once(const QString& work_dir);

}  // namespace orvenna::bench
