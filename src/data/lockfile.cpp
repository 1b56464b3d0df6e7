#include "lockfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace tamlo::lockfile {

namespace {

// More than any lock file holds; the rest of a larger one is not needed to tell it.
constexpr qsizetype ReadLimit = 4096;

// Never waits on a named pipe or device, nor follows a link.
constexpr int OpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY;

QByteArray nameOf(const QString &path)
{
    return QFile::encodeName(path);
}

bool isPlainFileAt(const QByteArray &name, struct stat *status)
{
    return lstat(name.constData(), status) == 0 && S_ISREG(status->st_mode);
}

// What opening a folder, a socket or a link with OpenFlags gives.
bool isNotPlainFileError(int error)
{
    return error == ELOOP || error == EISDIR || error == ENXIO;
}

bool isSameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QByteArray readFrom(int fd)
{
    QByteArray contents(ReadLimit, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < ReadLimit) {
        const ssize_t got = pread(fd, contents.data() + size, size_t(ReadLimit - size), off_t(size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        size += got;
    }
    contents.truncate(size);
    return contents;
}

// Whether all of `contents` went in; else errno tells why.
bool writeWhole(int fd, const QByteArray &contents)
{
    qsizetype written = 0;
    while (written < contents.size()) {
        const ssize_t put = write(fd, contents.constData() + written, size_t(contents.size() - written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        written += put;
    }
    return true;
}

// Takes the file's lock if no other open file holds it; also where the file
// system keeps no such locks, as QLockFile goes on there.
bool holdLock(int fd)
{
    return flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// Lets go of a file this process made, holding it, so that it is never found unheld.
void dropMade(int fd, const QByteArray &name)
{
    const int error = errno;
    unlink(name.constData());
    close(fd);
    errno = error;
}

} // namespace

QByteArray contentsForThisProcess()
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + program.toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
           '\n';
}

std::optional<Maker> makerIn(const QByteArray &contents)
{
    const QList<QByteArray> lines = contents.split('\n');
    bool isNumber = false;
    Maker maker;
    maker.pid = lines.value(0).toLongLong(&isNumber);
    if (!isNumber || maker.pid <= 0)
        return std::nullopt;
    maker.program = QString::fromUtf8(lines.value(1));
    maker.host = QString::fromUtf8(lines.value(2));
    maker.machine = lines.value(3);
    maker.boot = lines.value(4);
    return maker;
}

bool Sight::isSameAs(const Sight &other) const
{
    return kind == Seen && other.kind == Seen && device == other.device && inode == other.inode &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           contents == other.contents;
}

qint64 Sight::ageMs() const
{
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec - modified.tv_sec) * 1000 + (now.tv_nsec - modified.tv_nsec) / 1000000;
}

Sight look(const QString &path)
{
    Sight sight;
    const QByteArray name = nameOf(path);
    struct stat status = {};
    if (lstat(name.constData(), &status) != 0) {
        sight.kind = errno == ENOENT ? Sight::Missing : Sight::Unreadable;
        sight.error = errno;
        return sight;
    }
    if (!S_ISREG(status.st_mode)) {
        sight.kind = Sight::NotPlain;
        return sight;
    }
    const int fd = open(name.constData(), O_RDONLY | OpenFlags);
    if (fd < 0) {
        sight.kind = errno == ENOENT              ? Sight::Missing
                     : isNotPlainFileError(errno) ? Sight::NotPlain
                                                  : Sight::Unreadable;
        sight.error = errno;
        return sight;
    }
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        sight.kind = Sight::NotPlain;
        return sight;
    }
    sight.kind = Sight::Seen;
    sight.device = status.st_dev;
    sight.inode = status.st_ino;
    sight.modified = status.st_mtim;
    // A shared lock is refused while any other open file holds the lock; closing lets it go.
    sight.held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    sight.contents = readFrom(fd);
    close(fd);
    return sight;
}

HeldFile::HeldFile(HeldFile &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

HeldFile &HeldFile::operator=(HeldFile &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

void HeldFile::release()
{
    if (m_fd < 0)
        return;
    const QByteArray name = nameOf(m_path);
    struct stat held = {};
    struct stat there = {};
    // Someone may have deleted it by hand and another copy made a new one: that one stays.
    if (fstat(m_fd, &held) == 0 && lstat(name.constData(), &there) == 0 && isSameFile(held, there) &&
        unlink(name.constData()) != 0)
        qWarning("Tamlo: %s could not be removed: %s", name.constData(), strerror(errno));
    close(m_fd);
    m_fd = -1;
}

HeldFile create(const QString &path, const QByteArray &contents, int *error)
{
    const QByteArray name = nameOf(path);
    const int fd = open(name.constData(), O_RDWR | O_CREAT | O_EXCL | OpenFlags, 0666);
    if (fd < 0 || !holdLock(fd) || !writeWhole(fd, contents)) {
        *error = errno;
        if (fd >= 0)
            dropMade(fd, name);
        return {};
    }
    fdatasync(fd);
    return HeldFile(fd, path);
}

HeldFile claim(const QString &path, const QByteArray &contents, Claim *result, int *error)
{
    const QByteArray name = nameOf(path);
    // A process that ended its hold removes the file: opened before that, the file held is no longer the one there.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat status = {};
        if (lstat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
            *result = Claim::NotPlain;
            return {};
        }
        const int fd = open(name.constData(), O_RDWR | O_CREAT | OpenFlags, 0666);
        if (fd < 0) {
            *error = errno;
            *result = isNotPlainFileError(errno) ? Claim::NotPlain : Claim::Failed;
            return {};
        }
        if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            close(fd);
            *result = Claim::NotPlain;
            return {};
        }
        if (!holdLock(fd)) {
            close(fd);
            *result = Claim::Busy;
            return {};
        }
        struct stat there = {};
        if (!isPlainFileAt(name, &there) || !isSameFile(status, there)) {
            close(fd);
            continue;
        }
        if (ftruncate(fd, 0) != 0 || !writeWhole(fd, contents)) {
            *error = errno;
            dropMade(fd, name);
            *result = Claim::Failed;
            return {};
        }
        *result = Claim::Held;
        return HeldFile(fd, path);
    }
    *result = Claim::Busy;
    return {};
}

Removal removeIfUnchanged(const QString &path, const Sight &seen, int *error)
{
    const QByteArray name = nameOf(path);
    // Opened for writing, as QLockFile removes a lock: a lock this user may not change is not his to remove.
    const int fd = open(name.constData(), O_RDWR | OpenFlags);
    if (fd < 0) {
        *error = errno;
        return errno == ENOENT ? Removal::Gone : isNotPlainFileError(errno) ? Removal::Changed : Removal::Refused;
    }
    Removal removal = Removal::Changed;
    struct stat status = {};
    struct stat there = {};
    Sight now;
    now.kind = Sight::Seen;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
        now.device = status.st_dev;
        now.inode = status.st_ino;
        now.modified = status.st_mtim;
        now.contents = readFrom(fd);
        if (now.isSameAs(seen) && isPlainFileAt(name, &there) && isSameFile(status, there)) {
            removal = Removal::Removed;
            if (unlink(name.constData()) != 0) {
                *error = errno;
                removal = errno == ENOENT ? Removal::Gone : Removal::Refused;
            }
        }
    }
    close(fd);
    return removal;
}

} // namespace tamlo::lockfile
