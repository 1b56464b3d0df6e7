#include "databaselock.h"

#include "helpers.h"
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

// QLockFile names the system's error only by its kind; errno still holds it.
bool tryLock(QLockFile &file, int *systemError)
{
    errno = 0;
    const bool taken = file.tryLock();
    const int afterCall = errno;
    *systemError = taken || file.error() == QLockFile::LockFailedError ? 0 : afterCall;
    return taken;
}

// QLockFile reads a remove-lock it finds before it removes a stale lock: a
// named pipe would keep it waiting for ever. What stands there instead of a
// plain file, or an empty text.
QString removalLockRefusal(const QString &lockName)
{
    return notPlainHelperFileText(removalLockName(lockName));
}

bool isFolderWritable(const QString &fileName)
{
    return access(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(), W_OK) == 0;
}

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

QString DatabaseLock::cause() const
{
    return m_notPlainFile.isEmpty() ? systemFailureCause(m_systemError) : m_notPlainFile;
}

// QLockFile takes a killed copy's lock over by itself, but where it cannot it
// tells that lock from a held one by nothing: it is taken over here first.
DatabaseLock::Outcome DatabaseLock::take()
{
    if (isLeftByEndedCopy()) {
        if (!isFolderWritable(fileName()))
            return Outcome::FolderReadOnly;
        if (const std::optional<Outcome> refused = removeEndedCopysLock())
            return *refused;
    }
    if (tryLock(m_file, &m_systemError))
        return Outcome::Taken;
    if (m_file.error() == QLockFile::LockFailedError && removeUnwrittenLock() && tryLock(m_file, &m_systemError))
        return Outcome::Taken;
    switch (m_file.error()) {
    case QLockFile::LockFailedError:
        // Also one left empty: in a folder that cannot be changed none is being written.
        return !isFolderWritable(fileName()) && isUnheld() ? Outcome::FolderReadOnly : Outcome::HeldByAnotherCopy;
    case QLockFile::PermissionError:
        return Outcome::FolderReadOnly;
    default:
        return Outcome::Failed;
    }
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
    return qAbs(age) > UnwrittenLockAgeMs && removalLockRefusal(fileName()).isEmpty() && m_file.removeStaleLockFile();
}

// A lock that names its process and that nobody holds. One still empty may be
// being written this moment (see removeUnwrittenLock).
bool DatabaseLock::isLeftByEndedCopy() const
{
    return m_file.getLockInfo(nullptr, nullptr, nullptr) && isUnheld();
}

// A running copy holds its lock file locked (flock) for as long as it runs;
// that lock can be tried through a read-only descriptor. A file naming
// another machine stays held, as there.
bool DatabaseLock::isUnheld() const
{
    QString host;
    if (m_file.getLockInfo(nullptr, &host, nullptr) && !host.isEmpty() && host != QSysInfo::machineHostName())
        return false;
    // Never waits on a named pipe put there meanwhile, nor follows a link.
    const int fd = open(QFile::encodeName(fileName()).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool unheld = flock(fd, LOCK_SH | LOCK_NB) == 0;
    close(fd); // also lets go of the lock just tried
    return unheld;
}

// As QLockFile removes a stale lock, keeping the cause when it cannot: under
// its remove-lock, which keeps two copies starting at once from both taking
// the file over, the file is opened for writing and locked (a copy that took
// it over meanwhile holds that lock), then removed. Nothing to refuse when it
// is gone, or was taken over meanwhile.
std::optional<DatabaseLock::Outcome> DatabaseLock::removeEndedCopysLock()
{
    m_notPlainFile = removalLockRefusal(fileName());
    if (!m_notPlainFile.isEmpty())
        return Outcome::LeftUnremovable;
    QLockFile removal(removalLockName(fileName()));
    if (!tryLock(removal, &m_systemError)) {
        if (removal.error() == QLockFile::LockFailedError)
            return std::nullopt; // another copy is taking it over
        return Outcome::LeftIrreplaceable;
    }
    const auto unremovable = [this](int error) -> std::optional<Outcome> {
        if (error == ENOENT)
            return std::nullopt; // removed meanwhile
        m_systemError = error;
        return Outcome::LeftUnremovable;
    };
    const QByteArray name = QFile::encodeName(fileName());
    const int fd = open(name.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return unremovable(errno);
    std::optional<Outcome> refused;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(name.constData()) != 0)
        refused = unremovable(errno);
    close(fd);
    return refused;
}

} // namespace tamlo
