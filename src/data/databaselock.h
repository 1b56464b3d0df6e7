#pragma once

#include <QLockFile>
#include <QString>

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
        Failed,
    };

    explicit DatabaseLock(const QString &databasePath);
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    Outcome take();
    QString fileName() const { return m_file.fileName(); }
    // After Failed: the system's error (errno) that kept the file from being made, when known, else 0.
    int systemError() const { return m_systemError; }

    static QString fileNameFor(const QString &databasePath);

private:
    bool tryLock();
    bool removeUnwrittenLock();
    bool isLeftInReadOnlyFolder() const;

    QLockFile m_file;
    int m_systemError = 0;
};

} // namespace tamlo
