#include "refusingplace.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>

namespace tamlo::test {

namespace {

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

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

RefusingPlace::RefusingPlace(Kind kind, const QString &path) : m_kind(kind), m_path(path)
{
    if (kind == Immutable)
        m_made = run(QStringLiteral("chattr"), {QStringLiteral("+i"), path});
    else
        m_made = mountReadOnlyCopy();
}

RefusingPlace::~RefusingPlace()
{
    if (m_kind == Immutable && m_made)
        run(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    if (m_mounted)
        run(QStringLiteral("umount"), {m_path});
}

// Mounted over the folder, the disk hides what it held: copies stand in for it.
bool RefusingPlace::mountReadOnlyCopy()
{
    const QHash<QString, QByteArray> files = filesIn(m_path);
    qint64 bytes = 64 * 1024;
    for (const QByteArray &content : files)
        bytes += content.size();
    m_mounted = run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), m_path});
    return m_mounted && writeFiles(m_path, files) &&
           run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_path});
}

} // namespace tamlo::test
