#pragma once
// Every file dialog of the program runs through these calls, so tests can
// answer them without opening a dialog.

#include <QString>

#include <functional>

class QWidget;

namespace orvenna {

// The chosen path, or an empty text when the dialog was cancelled.
QString get_save_file_name(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);

// Test hook: while set, no dialog opens; the answerer gets the caption,
// directory and filter and returns the path (empty for a cancel).
using SaveFileAnswerer =
    std::function<QString(const QString& caption, const QString& directory, const QString& filter)>;
void set_save_file_answerer(SaveFileAnswerer answerer);

// The chosen folder, or an empty text when the dialog was cancelled.
QString get_existing_directory(QWidget* parent, const QString& caption, const QString& directory);

// Test hook: while set, no folder dialog opens; the answerer gets the caption
// and directory and returns the folder (empty for a cancel).
using DirectoryAnswerer = std::function<QString(const QString& caption, const QString& directory)>;
void set_directory_answerer(DirectoryAnswerer answerer);

// The chosen existing file, or an empty text when the dialog was cancelled.
QString get_open_file_name(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);

// Test hook: while set, no open dialog opens; the answerer gets the caption,
// directory and filter and returns the path (empty for a cancel).
using OpenFileAnswerer =
    std::function<QString(const QString& caption, const QString& directory, const QString& filter)>;
void set_open_file_answerer(OpenFileAnswerer answerer);

}  // namespace orvenna
