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
        FolderReadOnly, // nothing can be created there, so no copy can change the database either
        Failed,
    };

    explicit DatabaseLock(const QString &databasePath);
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    Outcome take();
    QString fileName() const { return m_file.fileName(); }

    static QString fileNameFor(const QString &databasePath);

private:
    bool removeUnwrittenLock();

    QLockFile m_file;
};

} // namespace tamlo
