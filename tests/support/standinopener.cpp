/*
 * Puts a temporary folder at the head of PATH, or makes it all of PATH, so the program's opener
 * finds the script written there or nothing; the destructor restores PATH and shell recording.
 */
#include "standinopener.h"

#include "seams.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace tamlo::test {

namespace {
bool writeScript(const QString &path, int exitCode, int secondsFirst)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    // A negative code makes the script kill itself: -9 gives "kill -9 $$".
    const QByteArray end = exitCode < 0 ? "kill -" + QByteArray::number(-exitCode) + " $$\n"
                                        : "exit " + QByteArray::number(exitCode) + '\n';
    script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"${0%/*}/handed\"\nsleep " + QByteArray::number(secondsFirst) +
                 '\n' + end);
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

StandInOpener::StandInOpener(SeamRecorder &seams, std::optional<int> exitCode, int secondsFirst)
    : m_seams(seams), m_savedPath(qgetenv("PATH"))
{
    // Recording stops even when the folder could not be made.
    m_seams.recordShell(false);
    if (!m_dir.isValid())
        return;
    QByteArray path = QFile::encodeName(m_dir.path());
    if (exitCode) {
        if (!writeScript(m_dir.filePath(QStringLiteral("xdg-open")), *exitCode, secondsFirst))
            return;
        path += ':' + m_savedPath;
    }
    m_made = qputenv("PATH", path);
}

StandInOpener::~StandInOpener()
{
    qputenv("PATH", m_savedPath);
    m_seams.recordShell(true);
}

QStringList StandInOpener::handed() const
{
    QFile file(m_dir.filePath(QStringLiteral("handed")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool StandInOpener::anyRunning()
{
    // Counts the QProcess objects that are direct children of the application object.
    return !QCoreApplication::instance()->findChildren<QProcess *>(Qt::FindDirectChildrenOnly).isEmpty();
}

} // namespace tamlo::test
