/*
 * Makes a path refuse changes for as long as a RefusingPlace lives, by one of three means: chattr
 * +i, clearing its write permission bits, or mounting a tmpfs over a folder and filling it with
 * copies of the folder's files. The destructor undoes only what succeeded. ReadOnlyView
 * bind-mounts a folder onto a temporary folder and then remounts that bind read-only. Every
 * outside program runs through run().
 */
#include "refusingplace.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>

#include <unistd.h>

namespace tamlo::test {

namespace {

// True only when the program started, ended normally and exited with 0; waitForFinished(-1) waits
// with no time limit.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Only the folder's own regular files, hidden ones included; subfolders are not copied and a file
// that cannot be opened is left out.
QHash<QString, QByteArray> filesIn(const QString &folder)
{
    QHash<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

// Stops at the first file that cannot be opened or is not written in full.
bool writeFiles(const QString &folder, const QHash<QString, QByteArray> &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(QDir(folder).filePath(it.key()));
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size())
            return false;
    }
    return true;
}

} // namespace

// The permissions are read before anything changes, so the destructor can restore them exactly.
RefusingPlace::RefusingPlace(Kind kind, const QString &path)
    : m_kind(kind), m_path(path), m_permissions(QFile::permissions(path))
{
    if (marksImmutable())
        m_made = run(QStringLiteral("chattr"), {QStringLiteral("+i"), path});
    else if (kind == UnwritableFolder)
        m_made = QFile::setPermissions(
            path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
    else
        m_made = mountCopy();
}

// Unmounting depends on m_mounted alone, since the tmpfs may be mounted while writing the copies
// or the remount failed.
RefusingPlace::~RefusingPlace()
{
    if (marksImmutable() && m_made)
        run(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    else if (m_kind == UnwritableFolder && m_made)
        QFile::setPermissions(m_path, m_permissions);
    if (m_mounted)
        run(QStringLiteral("umount"), {m_path});
}

bool RefusingPlace::marksImmutable() const
{
    // Root passes any permission check, so for root an unwritable folder has to be made immutable
    // instead.
    return m_kind == Immutable || (m_kind == UnwritableFolder && geteuid() == 0);
}

// Mounted over the folder, the disk hides what it held: copies stand in for it.
bool RefusingPlace::mountCopy()
{
    const QHash<QString, QByteArray> files = filesIn(m_path);
    // 64 KiB of room on top of the files' total size: files of 1000 and 3000 bytes give
    // size=69536.
    qint64 bytes = 64 * 1024;
    for (const QByteArray &content : files)
        bytes += content.size();
    QString options = QStringLiteral("size=%1").arg(bytes);
    if (m_kind == NoRoomForFiles)
        options += QStringLiteral(",nr_inodes=%1").arg(files.size() + 1); // the folder itself takes one
    m_mounted = run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              options, QStringLiteral("tmpfs"), m_path});
    // On failure m_mounted may still be true, so the destructor still unmounts.
    if (!m_mounted || !writeFiles(m_path, files))
        return false;
    // The remount read-only comes only after the copies are written, since no write would succeed
    // after it.
    return m_kind != ReadOnlyDisk ||
           run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_path});
}

ReadOnlyView::ReadOnlyView(const QString &folder)
{
    m_mounted = m_dir.isValid() && run(QStringLiteral("mount"), {QStringLiteral("--bind"), folder, m_dir.path()});
    // The bind and the read-only flag take two mounts; m_made needs both, m_mounted only the
    // first.
    m_made = m_mounted &&
             run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), m_dir.path()});
}

// The temporary folder itself is removed after this body, when m_dir is destroyed.
ReadOnlyView::~ReadOnlyView()
{
    if (m_mounted)
        run(QStringLiteral("umount"), {m_dir.path()});
}

} // namespace tamlo::test
