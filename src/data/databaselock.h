#pragma once

#include <QLockFile>
#include <QString>

#include <optional>

namespace tamlo {

// Keeps other copies of this program off one database file for as long as it
// is held: the lock file "<database>.lock" beside the file, deleted when
// released. Other programs (the sqlite3 shell) are not kept out. A lock left
// by a copy that was killed is taken over: its process is gone, the machine
// has restarted since, or the file never got its contents.
class DatabaseLock
{
public:
    enum class Outcome {
        Taken,
        HeldByAnotherCopy,
        // Nothing can be created or removed there (a killed copy's lock
        // stays), so no copy can change the database either.
        FolderReadOnly,
        // A killed copy's lock that this user cannot remove (see cause());
        // deleted by hand, it lets the next start go on.
        LeftUnremovable,
        // A killed copy's lock that cannot be replaced: no file can be
        // written beside it (see cause()).
        LeftIrreplaceable,
        Failed,
    };

    explicit DatabaseLock(const QString &databasePath);
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    Outcome take();
    QString fileName() const { return m_file.fileName(); }
    // After Failed or Left…: the system's error (errno) behind it, when known, else 0.
    int systemError() const { return m_systemError; }
    // After Left…: why, as a sentence the user reads; empty when not known.
    QString cause() const;

    static QString fileNameFor(const QString &databasePath);

private:
    bool removeUnwrittenLock();
    bool isLeftByEndedCopy() const;
    bool isUnheld() const;
    std::optional<Outcome> removeEndedCopysLock();

    QLockFile m_file;
    int m_systemError = 0;
    QString m_notPlainFile;
};

} // namespace tamlo
