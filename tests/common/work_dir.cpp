/*
 * Moves the process into a fresh temporary directory and back again, so relative paths such as
 * data/setup.json resolve inside it. The constructor remembers the old working directory and the
 * destructor restores it; write and read go through the temporary directory's own path.
 */
#include "common/work_dir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include "core/config.h"
#include "core/data_folder.h"

namespace orvenna::test {

QString shipped(const QString& relative)
{
    return QStringLiteral(ORVENNA_SOURCE_DIR "/data/") + relative;
}

WorkDir::WorkDir(bool with_data) : previous_(QDir::currentPath())
{
    QDir::setCurrent(dir_.path());
    if (!with_data)
        return;
    FileError error;
    if (!prepare_data_folder(shipped(QString()), dir_.path(), &error))
        qFatal("cannot prepare data/: %s: %s", qPrintable(error.file), qPrintable(error.reason));
}

WorkDir::~WorkDir()
{
    // This body runs before dir_ is destroyed, so the process has left the folder before it is
    // removed.
    QDir::setCurrent(previous_);
}

void WorkDir::write(const QString& relative, const QByteArray& bytes) const
{
    const QString path = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

QByteArray WorkDir::read(const QString& relative) const
{
    QFile f(dir_.filePath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace orvenna::test
