#include "databaselock.h"

#include "helpers.h"
#include "sidefiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <unistd.h>

namespace tamlo {

namespace {

// A lock file gets its contents the moment it is made; one still without
// them after this long was left by a copy that died in between.
constexpr qint64 UnwrittenLockAgeMs = 5000;

// Each round ends with the lock taken, or told, or a left one removed for the
// next round to replace: more rounds mean other starts keep taking it meanwhile.
constexpr int TakeRounds = 3;

std::function<void()> &beforeRemovalHook()
{
    static std::function<void()> hook;
    return hook;
}

bool isOtherComputer(const lockfile::Maker &maker)
{
    // The machine id, where both sides know it, tells a renamed computer from another one.
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (!maker.machine.isEmpty() && !ours.isEmpty())
        return maker.machine != ours;
    return !maker.host.isEmpty() && maker.host != QSysInfo::machineHostName();
}

// The program a process runs, as a lock file names it; empty when not known.
QString programOf(qint64 pid)
{
    char target[PATH_MAX];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t size = readlink(link.constData(), target, sizeof target);
    if (size <= 0 || size_t(size) >= sizeof target)
        return {};
    QString path = QFile::decodeName(QByteArray(target, size));
    path.remove(QStringLiteral(" (deleted)")); // rebuilt while it runs
    return QFileInfo(path).fileName();
}

// On this computer: whether the process the lock names still runs this program.
bool hasEnded(const lockfile::Maker &maker)
{
    if (!maker.boot.isEmpty() && maker.boot != QSysInfo::bootUniqueId())
        return true;
    if (maker.pid > INT_MAX || (kill(pid_t(maker.pid), 0) != 0 && errno == ESRCH))
        return true;
    const QString running = programOf(maker.pid);
    return !running.isEmpty() && running != QFileInfo(maker.program).fileName();
}

} // namespace

DatabaseLock::DatabaseLock(const QString &databasePath) : m_fileName(fileNameFor(databasePath)) {}

QString DatabaseLock::fileNameFor(const QString &databasePath)
{
    return sideFileName(databasePath, u".lock");
}

void DatabaseLock::setBeforeRemoval(std::function<void()> hook)
{
    beforeRemovalHook() = std::move(hook);
}

QString DatabaseLock::cause() const
{
    return m_cause.isEmpty() ? systemFailureCause(m_systemError) : m_cause;
}

DatabaseLock::Outcome DatabaseLock::take()
{
    for (int round = 0; round < TakeRounds; ++round) {
        m_cause.clear();
        m_held = lockfile::create(fileName(), lockfile::contentsForThisProcess(), &m_systemError);
        if (m_held.isHeld()) {
            m_systemError = 0;
            return Outcome::Taken;
        }
        if (m_systemError != EEXIST)
            return folderWriteError() != 0 ? Outcome::FolderReadOnly : Outcome::Failed;
        if (const std::optional<Outcome> told = tell(lockfile::look(fileName())))
            return *told;
    }
    return Outcome::HeldByAnotherCopy;
}

// What the lock found is; nothing when it is gone, so that the next round makes it.
std::optional<DatabaseLock::Outcome> DatabaseLock::tell(const lockfile::Sight &sight)
{
    switch (sight.kind) {
    case lockfile::Sight::Missing:
        return std::nullopt; // released meanwhile
    case lockfile::Sight::NotPlain:
        m_cause = notPlainFileText(QStringLiteral("Zámek databáze"), fileName());
        return m_cause.isEmpty() ? std::nullopt : std::optional(Outcome::Unusable);
    case lockfile::Sight::Unreadable:
        m_systemError = sight.error;
        m_cause = QStringLiteral("Zámek databáze %1 nelze přečíst.").arg(quotedPath(fileName()));
        if (const QString cause = systemFailureCause(sight.error); !cause.isEmpty())
            m_cause += u' ' + cause;
        return Outcome::Unusable;
    case lockfile::Sight::Seen:
        break;
    }
    const std::optional<lockfile::Maker> maker = lockfile::makerIn(sight.contents);
    if (maker && isOtherComputer(*maker)) {
        m_otherComputer = maker->host.isEmpty() ? QString::fromUtf8(maker->machine) : maker->host;
        return Outcome::HeldOnAnotherComputer;
    }
    if (!isLeft(sight, maker))
        return held();
    if (const int error = folderWriteError()) {
        m_systemError = error;
        m_foundLeftLock = true;
        return Outcome::FolderReadOnly;
    }
    return removeLeft(sight);
}

// A running copy holds its lock locked for as long as it runs. One that
// names no process may be being written this moment, unless it is older or
// lies in a folder that cannot be changed.
bool DatabaseLock::isLeft(const lockfile::Sight &sight, const std::optional<lockfile::Maker> &maker)
{
    if (sight.held)
        return false;
    if (!maker)
        return qAbs(sight.ageMs()) > UnwrittenLockAgeMs || folderWriteError() != 0;
    return hasEnded(*maker);
}

// A remove-lock that is no plain file would stop the lock's takeover once its
// copy ends: named now, while the copy that holds it can still be asked.
DatabaseLock::Outcome DatabaseLock::held()
{
    m_cause = notPlainHelperFileText(removalLockName(fileName()));
    return m_cause.isEmpty() ? Outcome::HeldByAnotherCopy : Outcome::Unusable;
}

// Under the remove-lock, which keeps two starts from both removing the lock
// and making their own, the lock is read again and removed only while it is
// the same file as judged, unchanged and unheld: one that a start made
// meanwhile, even still empty, stays and refuses this start. Nothing when it
// is gone, so that the next round makes a new one.
std::optional<DatabaseLock::Outcome> DatabaseLock::removeLeft(const lockfile::Sight &sight)
{
    const QString removalName = removalLockName(fileName());
    m_cause = notPlainHelperFileText(removalName);
    if (!m_cause.isEmpty())
        return Outcome::LeftUnremovable;
    lockfile::Claim claimed = lockfile::Claim::Failed;
    int error = 0;
    const lockfile::HeldFile removal =
        lockfile::claim(removalName, lockfile::contentsForThisProcess(), &claimed, &error);
    switch (claimed) {
    case lockfile::Claim::Held:
        break;
    case lockfile::Claim::Busy:
        return Outcome::HeldByAnotherCopy; // another start is taking it over
    case lockfile::Claim::NotPlain:
        m_cause = notPlainHelperFileText(removalName);
        return Outcome::LeftUnremovable;
    case lockfile::Claim::Failed:
        m_systemError = error;
        return Outcome::LeftIrreplaceable;
    }
    if (beforeRemovalHook())
        beforeRemovalHook()();
    switch (lockfile::removeIfUnchanged(fileName(), sight, &error)) {
    case lockfile::Removal::Removed:
    case lockfile::Removal::Gone:
        return std::nullopt;
    case lockfile::Removal::Changed:
        return Outcome::HeldByAnotherCopy;
    case lockfile::Removal::Refused:
        m_systemError = error;
        return Outcome::LeftUnremovable;
    }
    return Outcome::HeldByAnotherCopy;
}

// 0 when files can be made and removed in the lock's folder, else the system's error.
int DatabaseLock::folderWriteError() const
{
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName()).absolutePath());
    return access(folder.constData(), W_OK) == 0 ? 0 : errno;
}

} // namespace tamlo
