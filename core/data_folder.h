#pragma once
// A working directory's data/ folder made from the data files that come with
// the program: the configuration and every language's translation file. The
// program's tests, the benchmark and scripts/run.sh all prepare it this way.

#include <QString>

#include "core/config.h"

namespace orvenna {

// Copies shipped/setup.json and shipped/language/<code>/language.json into
// work/data, creating the folders. A file already in work/data stays as it
// is, so what the program has changed there is kept. The folders it makes
// are 0700 and the copies 0600, readable and writable by their owner alone,
// whatever the shipped files' modes (core/private_files.h). On failure
// returns false and names the file and the reason in *error (when given).
bool prepare_data_folder(const QString& shipped, const QString& work, FileError* error = nullptr);

}  // namespace orvenna
