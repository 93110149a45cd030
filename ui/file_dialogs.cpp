/*
 * Puts a replaceable function in front of each of Qt's three static file dialogs. Each kind has
 * its own holder, which its setter fills and its getter asks first. An empty holder means the real
 * dialog opens, so setting an empty function brings the dialog back.
 */
#include "ui/file_dialogs.h"

#include <QFileDialog>

namespace orvenna {

namespace {
SaveFileAnswerer& save_answerer()
{
    // Built on first use and returned by reference, so the setter and the getter work on the same
    // object.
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
    save_answerer() = std::move(a);
}

QString get_save_file_name(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    // An empty std::function tests false, and calling it would throw. The parent is not passed on,
    // as the answerer opens no window.
    if (save_answerer())
        return save_answerer()(caption, directory, filter);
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
