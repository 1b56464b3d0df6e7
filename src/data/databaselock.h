#pragma once

#include "lockfile.h"

#include <QString>

#include <functional>
#include <optional>

namespace tamlo {

// Keeps other copies of this program off one database file for as long as it
// is held: the lock file "<database>.lock" beside the file, which names this
// process and is held locked (flock), deleted when released. Other programs
// (the sqlite3 shell) are not kept out. A lock left by a copy of this computer
// that no longer runs is taken over: its process is gone, the machine has
// restarted since, or the file never got its contents. One made on another
// computer is never taken over.
class DatabaseLock
{
public:
    enum class Outcome {
        Taken,
        HeldByAnotherCopy,
        // Made on another computer (see otherComputer()), which may still use the file.
        HeldOnAnotherComputer,
        // Nothing can be created or removed there (a left lock stays, see
        // foundLeftLock()), so no copy can change the database either.
        FolderReadOnly,
        // A left lock that this user cannot remove (see cause()); deleted by
        // hand, it lets the next start go on.
        LeftUnremovable,
        // A left lock that cannot be replaced: no file can be written beside
        // it (see cause()).
        LeftIrreplaceable,
        // The lock cannot be told: it cannot be read or is no plain file, or
        // the remove-lock beside it is no plain file (cause() says which).
        Unusable,
        Failed,
    };

    explicit DatabaseLock(const QString &databasePath);
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    Outcome take();
    QString fileName() const { return m_fileName; }
    // After Failed, FolderReadOnly or Left…: the system's error (errno) behind it, when known, else 0.
    int systemError() const { return m_systemError; }
    // After Left…, FolderReadOnly or Unusable: why, as a sentence the user reads; empty when not known.
    QString cause() const;
    // After FolderReadOnly: whether a lock left by a copy no longer running stands there.
    bool foundLeftLock() const { return m_foundLeftLock; }
    // After HeldOnAnotherComputer: its name as the lock gives it.
    QString otherComputer() const { return m_otherComputer; }

    static QString fileNameFor(const QString &databasePath);

    // For tests: runs once a lock has been judged left and the remove-lock is
    // held, just before the lock is read again and removed.
    static void setBeforeRemoval(std::function<void()> hook);

private:
    std::optional<Outcome> tell(const lockfile::Sight &sight);
    bool isLeft(const lockfile::Sight &sight, const std::optional<lockfile::Maker> &maker);
    Outcome held();
    std::optional<Outcome> removeLeft(const lockfile::Sight &sight);
    int folderWriteError() const;

    QString m_fileName;
    lockfile::HeldFile m_held;
    int m_systemError = 0;
    QString m_cause;
    QString m_otherComputer;
    bool m_foundLeftLock = false;
};

} // namespace tamlo
