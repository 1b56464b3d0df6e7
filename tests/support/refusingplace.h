#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tamlo::test {

// A file or folder the system refuses to change, the way a user meets it:
// marked immutable (`Immutable`), or on a disk that holds what the folder held
// and is mounted read-only (`ReadOnlyDisk`) or takes no further file
// (`NoRoomForFiles`), folders only. Needs root and a file system that allows
// it; isMade() tells whether it could be done here. `UnwritableFolder`: a
// folder in which nothing can be created or removed while the files in it
// stay writable; its write permission taken away (chmod a-w), or for root,
// whom permissions do not stop, marked immutable.
class RefusingPlace
{
public:
    enum Kind { Immutable, ReadOnlyDisk, NoRoomForFiles, UnwritableFolder };

    RefusingPlace(Kind kind, const QString &path);
    ~RefusingPlace();
    RefusingPlace(const RefusingPlace &) = delete;
    RefusingPlace &operator=(const RefusingPlace &) = delete;
    bool isMade() const { return m_made; }

private:
    bool mountCopy();
    bool marksImmutable() const;

    Kind m_kind;
    QString m_path;
    QFile::Permissions m_permissions;
    bool m_mounted = false;
    bool m_made = false;
};

// The folder seen at another place through a read-only bind mount, as after
// a remount read-only: the same files, locks included, that cannot be changed
// there. Needs root; isMade() tells whether it could be done here.
class ReadOnlyView
{
public:
    explicit ReadOnlyView(const QString &folder);
    ~ReadOnlyView();
    ReadOnlyView(const ReadOnlyView &) = delete;
    ReadOnlyView &operator=(const ReadOnlyView &) = delete;
    bool isMade() const { return m_made; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_made = false;
};

} // namespace tamlo::test
