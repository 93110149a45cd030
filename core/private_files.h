#pragma once
// Client records are health data: whatever the program keeps is readable by
// the account that runs it alone. Every folder it makes is 0700 and every
// file it writes 0600, whatever the umask; the one place that decides it.
//
// Writers of whole files go through save_file() (core/save_file.h), which
// calls make_file_private(); folders are made by make_private_folder().

#include <QFileDevice>
#include <QString>
#include <QStringList>

namespace orvenna {

struct FileError;

inline constexpr QFileDevice::Permissions PRIVATE_FILE_MODE = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions PRIVATE_FOLDER_MODE =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Makes path and the folders above it that are missing, each one it makes
// with mode 0700; folders that exist keep their mode. False with the reason
// in *error (when given) when a folder cannot be made.
bool make_private_folder(const QString& path, FileError* error = nullptr);

// Gives an open file (a QSaveFile's temporary file before its commit, so the
// final name never holds looser bits) mode 0600.
bool make_file_private(QFileDevice& file);

// Creates path as an empty file of mode 0600 when nothing of that name
// exists, for files another library creates (SQLite makes a new database
// 0644 and gives its journal, WAL and shared-memory files the database's own
// mode). True when the file is there afterwards.
bool create_private_file(const QString& path, FileError* error = nullptr);

// What tighten_private_folder found.
struct Tightening {
    QStringList tightened;  // folders and files whose group and other bits were taken away
    QStringList foreign;  // open to others but owned by another account: left alone
    QStringList failed;  // ours, open to others, and chmod refused
};

// Takes the group and other bits from folder and from every folder and file
// under it that this account owns (symbolic links are not followed). A
// folder or file of another account that others may read or write is left
// as it is and named in `foreign`.
Tightening tighten_private_folder(const QString& folder);

}  // namespace orvenna
