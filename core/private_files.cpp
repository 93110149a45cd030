/*
 * Creates folders and files that only their owner can use, and takes the bits of others from a
 * tree that already exists. Creation sets the mode twice, in the creating call and again
 * afterwards, because the umask acts on the first. Creating stops at the first error and reports
 * it through fail(), while tightening carries on and sorts its results into lists.
 */
#include "core/private_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/config.h"

namespace orvenna {

namespace {

bool fail(FileError* error, const QString& file, const QString& reason)
{
    if (error)
        *error = FileError{file, reason};
    return false;
}

QString errno_text(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

}  // namespace

bool make_private_folder(const QString& path, FileError* error)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // The folders that are missing, outermost first.
    QStringList missing;
    // Walks up until something exists: with only /a present, /a/b/c gives /a/b and then /a/b/c.
    // The root is its own parent, which ends the loop below.
    for (QString p = clean; !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        missing.prepend(p);
        if (QFileInfo(p).path() == p)
            break;
    }
    for (const QString& folder : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), 0700) != 0) {
            // errno is saved first, because the isDir() check may overwrite it.
            const int number = errno;
            if (number == EEXIST && QFileInfo(folder).isDir())
                continue;  // made meanwhile by someone else: its mode is theirs
            return fail(error, folder, errno_text(number));
        }
        // The umask may have taken bits from the owner too; the mode is set whole.
        if (::chmod(name.constData(), 0700) != 0)
            return fail(error, folder, errno_text(errno));
    }
    // Catches a path that already exists as something else, such as a file, for which the loop
    // above had nothing to make.
    if (!QFileInfo(clean).isDir())
        return fail(error, clean, QStringLiteral("not a folder"));
    return true;
}

bool make_file_private(QFileDevice& file)
{
    return file.setPermissions(PRIVATE_FILE_MODE);
}

bool create_private_file(const QString& path, FileError* error)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL lets the kernel decide whether the name is free, in one step with the creation. An
    // existing file is neither opened nor emptied, and its mode stays.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int number = errno;
        if (number == EEXIST)
            return true;
        return fail(error, path, errno_text(number));
    }
    const bool ok = ::fchmod(fd, 0600) == 0;
    // Read before close(), which may change errno; it is used only when fchmod failed.
    const int number = errno;
    ::close(fd);
    return ok || fail(error, path, errno_text(number));
}

namespace {

void tighten_one(const QString& path, Tightening& out)
{
    struct stat st { };
    // lstat looks at a link itself, not its target. An entry that has vanished meanwhile lands in
    // none of the lists.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return;
    if ((st.st_mode & 077) == 0)
        return;
    if (st.st_uid != ::geteuid()) {
        out.foreign << path;
        return;
    }
    // The mask keeps the owner's bits and the set-id and sticky bits: 0755 becomes 0700, 0644
    // becomes 0600 and 02750 becomes 02700.
    if (::chmod(QFile::encodeName(path).constData(), st.st_mode & 07700) == 0)
        out.tightened << path;
    else
        out.failed << path;
}

}  // namespace

Tightening tighten_private_folder(const QString& folder)
{
    Tightening out;
    if (!QFileInfo(folder).isDir())
        return out;
    tighten_one(folder, out);
    // A folder that stays open to others (another account's) is still walked:
    // what lies in it may be ours.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        tighten_one(it.next(), out);
    return out;
}

}  // namespace orvenna
