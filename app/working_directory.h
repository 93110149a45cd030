#pragma once
// Where the program keeps its data: the data folder of the working directory
// when there is one (as in every test and in a copied or portable set-up);
// otherwise, for an installed program started from anywhere, the user's own
// data directory, filled from the installed shipped data on its first use.

#include <QString>

namespace orvenna {

// Makes the user's data directory the working directory when the current one
// has no data folder, copying shipped_data into it the first time. Returns
// the directory now in use. Nothing changes when the current directory has a
// data folder or when there is no shipped data to copy (the missing
// configuration is then reported as usual).
QString choose_working_directory(const QString& user_data_dir, const QString& shipped_data);

// The shipped data installed beside the program: <prefix>/share/orvenna/data.
QString installed_shipped_data();

}  // namespace orvenna
