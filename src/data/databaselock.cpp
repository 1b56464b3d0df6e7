#include "databaselock.h"

#include "sidefiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tamlo {

namespace {

// A lock file gets its contents the moment it is created; one still empty
// after this long was left by a copy that died in between.
constexpr qint64 UnwrittenLockAgeMs = 5000;

} // namespace

DatabaseLock::DatabaseLock(const QString &databasePath) : m_file(fileNameFor(databasePath))
{
    // Held for a whole run: its age never makes it stale, only a dead holder does.
    m_file.setStaleLockTime(0);
}

QString DatabaseLock::fileNameFor(const QString &databasePath)
{
    return sideFileName(databasePath, u".lock");
}

DatabaseLock::Outcome DatabaseLock::take()
{
    if (tryLock())
        return Outcome::Taken;
    if (m_file.error() == QLockFile::LockFailedError && removeUnwrittenLock() && tryLock())
        return Outcome::Taken;
    switch (m_file.error()) {
    case QLockFile::LockFailedError:
        return isLeftInReadOnlyFolder() ? Outcome::FolderReadOnly : Outcome::HeldByAnotherCopy;
    case QLockFile::PermissionError:
        return Outcome::FolderReadOnly;
    default:
        return Outcome::Failed;
    }
}

// QLockFile names the system's error only by its kind; errno still holds it.
bool DatabaseLock::tryLock()
{
    errno = 0;
    const bool taken = m_file.tryLock();
    const int afterCall = errno;
    m_systemError = !taken && m_file.error() == QLockFile::UnknownError ? afterCall : 0;
    return taken;
}

// QLockFile never gives up a lock file that names no process. Removing it
// fails while any process still holds the file open with its lock.
bool DatabaseLock::removeUnwrittenLock()
{
    if (m_file.getLockInfo(nullptr, nullptr, nullptr))
        return false;
    const QFileInfo file(m_file.fileName());
    if (!file.exists())
        return true; // released meanwhile
    const qint64 age = file.lastModified().msecsTo(QDateTime::currentDateTime());
    return qAbs(age) > UnwrittenLockAgeMs && m_file.removeStaleLockFile();
}

// QLockFile cannot remove a killed copy's lock where the folder cannot be
// changed, and takes it for a held one. A running copy holds its lock file
// locked (flock) for as long as it runs; that lock can be tried through a
// read-only descriptor. A file naming another machine stays held, as there.
bool DatabaseLock::isLeftInReadOnlyFolder() const
{
    const QByteArray name = QFile::encodeName(m_file.fileName());
    if (access(QFile::encodeName(QFileInfo(m_file.fileName()).absolutePath()).constData(), W_OK) == 0)
        return false;
    QString host;
    if (m_file.getLockInfo(nullptr, &host, nullptr) && !host.isEmpty() && host != QSysInfo::machineHostName())
        return false;
    // Never waits on a named pipe put there meanwhile, nor follows a link.
    const int fd = open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool unheld = flock(fd, LOCK_SH | LOCK_NB) == 0;
    close(fd); // also lets go of the lock just tried
    return unheld;
}

} // namespace tamlo
