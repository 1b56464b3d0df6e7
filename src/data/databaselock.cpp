#include "databaselock.h"

#include <QDateTime>
#include <QFileInfo>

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
    // Beside the real file, so that copies reaching it through a link meet the same lock.
    const QFileInfo file(databasePath);
    const QString real = file.canonicalFilePath();
    return (real.isEmpty() ? file.absoluteFilePath() : real) + QStringLiteral(".lock");
}

DatabaseLock::Outcome DatabaseLock::take()
{
    if (m_file.tryLock())
        return Outcome::Taken;
    if (m_file.error() == QLockFile::LockFailedError && removeUnwrittenLock() && m_file.tryLock())
        return Outcome::Taken;
    switch (m_file.error()) {
    case QLockFile::LockFailedError:
        return Outcome::HeldByAnotherCopy;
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
    return qAbs(age) > UnwrittenLockAgeMs && m_file.removeStaleLockFile();
}

} // namespace tamlo
