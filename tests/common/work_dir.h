#pragma once
// What every suite shares, whatever floor it tests: a temporary working
// directory of its own, with the shipped data files when asked for.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "common/file_size_limit.h"

namespace orvenna::test {

// Path of a file shipped in the source tree's data/ folder.
QString shipped(const QString& relative);

// Makes a fresh temporary directory the working directory for the lifetime of
// the object; with with_data, data/setup.json and the language files are copied in.
class WorkDir {
public:
    explicit WorkDir(bool with_data = true);
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

}  // namespace orvenna::test
