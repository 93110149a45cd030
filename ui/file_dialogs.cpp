#include "ui/file_dialogs.h"

#include <QFileDialog>

namespace orvenna {

namespace {
SaveFileAnswerer& answerer()
{
    static SaveFileAnswerer instance;
    return instance;
}
DirectoryAnswerer& directory_answerer()
{
    static DirectoryAnswerer instance;
    return instance;
}
}  // namespace

void set_save_file_answerer(SaveFileAnswerer a)
{
    answerer() = std::move(a);
}

QString get_save_file_name(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    if (answerer())
        return answerer()(caption, directory, filter);
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

void set_directory_answerer(DirectoryAnswerer a)
{
    directory_answerer() = std::move(a);
}

QString get_existing_directory(QWidget* parent, const QString& caption, const QString& directory)
{
    if (directory_answerer())
        return directory_answerer()(caption, directory);
    return QFileDialog::getExistingDirectory(parent, caption, directory);
}

namespace {
OpenFileAnswerer& open_answerer()
{
    static OpenFileAnswerer instance;
    return instance;
}
}  // namespace

void set_open_file_answerer(OpenFileAnswerer a)
{
    open_answerer() = std::move(a);
}

QString get_open_file_name(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    if (open_answerer())
        return open_answerer()(caption, directory, filter);
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

}  // namespace orvenna
