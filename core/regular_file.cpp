/*
 * Opens files for reading only once the opened descriptor has proved to be a regular file, and
 * reads them with a size limit. open_regular_file opens without waiting, asks the kernel what it
 * got, restores blocking mode and hands the descriptor to the QFile. file_kind answers the same
 * question by name alone, without opening anything. Both classify through kind_of.
 */
#include "core/regular_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvenna {

namespace {

FileKind kind_of(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    return FileKind::Other;
}

}  // namespace

QString describe(FileKind kind)
{
    switch (kind) {
    case FileKind::Missing:
        return QStringLiteral("nothing");
    case FileKind::Regular:
        return QStringLiteral("a regular file");
    case FileKind::Folder:
        return QStringLiteral("a folder");
    case FileKind::Fifo:
        return QStringLiteral("a FIFO");
    case FileKind::Socket:
        return QStringLiteral("a socket");
    case FileKind::Device:
        return QStringLiteral("a device");
    case FileKind::Other:
        break;
    }
    return QStringLiteral("not a regular file");
}

bool open_regular_file(QFile& file, const QString& path, QString* reason, FileKind* kind)
{
    // Fills whichever outputs the caller asked for and returns false, so each refusal below is a
    // single return.
    const auto refuse = [&](FileKind found, const QString& why) {
        if (kind)
            *kind = found;
        if (reason)
            *reason = why;
        return false;
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since the stat() below may overwrite errno.
        const int number = errno;
        // A socket cannot be opened at all (ENXIO); say what it is.
        struct stat st { };
        // The lookup by name only serves the message, as nothing was opened. A regular file
        // without read permission is reported as Regular with the system's text, so a kind of
        // Regular alone does not mean success.
        const FileKind found = number == ENOENT                     ? FileKind::Missing
            : ::stat(QFile::encodeName(path).constData(), &st) == 0 ? kind_of(st.st_mode)
                                                                    : FileKind::Other;
        if (found != FileKind::Missing && found != FileKind::Regular && found != FileKind::Other)
            return refuse(found, QStringLiteral("%1, not a regular file").arg(describe(found)));
        return refuse(found, QString::fromLocal8Bit(std::strerror(number)));
    }
    struct stat st { };
    if (::fstat(fd, &st) != 0) {
        const int number = errno;
        ::close(fd);
        return refuse(FileKind::Other, QString::fromLocal8Bit(std::strerror(number)));
    }
    const FileKind found = kind_of(st.st_mode);
    // A folder, for one, opens read-only without error and is caught here.
    if (found != FileKind::Regular) {
        ::close(fd);
        return refuse(found, QStringLiteral("%1, not a regular file").arg(describe(found)));
    }
    // A regular file is read as usual, blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // From here the QFile owns the descriptor and closes it; up to this point each refusal has to
    // close it itself.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(FileKind::Other, file.errorString());
    }
    if (kind)
        *kind = FileKind::Regular;
    return true;
}

FileKind file_kind(const QString& path)
{
    struct stat st { };
    // Any failure except a missing name, such as a folder that may not be searched, counts as
    // Other.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? FileKind::Missing : FileKind::Other;
    return kind_of(st.st_mode);
}

QByteArray read_at_most(QFile& file, qint64 limit)
{
    // QIODevice::read(n) sets n bytes aside before it reads: a limit of
    // tens of megabytes would be allocated for a file of a few hundred bytes.
    QByteArray bytes;
    char chunk[64 * 1024];
    while (bytes.size() <= limit) {
        // Asks for one byte beyond the limit at most. With a limit of 100000 a larger file is read
        // as 65536 and then 34465 bytes, 100001 in all, which ends the loop; a file of exactly
        // 100000 ends when the last request, for 1 byte, returns 0.
        const qint64 n = file.read(chunk, qMin<qint64>(sizeof chunk, limit + 1 - bytes.size()));
        // The end of the file and a read error both stop here, and the bytes read so far are
        // returned either way.
        if (n <= 0)
            break;
        bytes.append(chunk, n);
    }
    return bytes;
}

}  // namespace orvenna
