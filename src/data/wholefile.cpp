#include "wholefile.h"

#include "helpers.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace tamlo {

namespace {

qint64 testRoom = -1;

// A short count is not an error to Qt: the rest is written again, so that the
// call that cannot store anything reports why.
bool writeAll(QSaveFile &file, QByteArrayView bytes, bool *full)
{
    while (!bytes.isEmpty()) {
        qint64 chunk = bytes.size();
        if (testRoom >= 0) {
            if (testRoom == 0) {
                *full = true;
                return false;
            }
            chunk = qMin(chunk, testRoom);
            testRoom -= chunk;
        }
        const qint64 written = file.write(bytes.data(), chunk);
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

void keepRunning(int) {}

// QSaveFile refuses an existing file it may not write with words of its own
// that name no cause; the system still knows it.
QString openFailureCause(const QSaveFile &file, const QString &path)
{
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
        if (const QString cause = systemFailureCause(errno); !cause.isEmpty())
            return cause;
    return fileFailureCause(file);
}

} // namespace

bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error)
{
    QSaveFile file(path);
    // Unbuffered: every count the system returns is seen here, none hides in Qt's buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = fileNotSavedMessage(path, openFailureCause(file, path));
        return false;
    }
    bool full = false;
    if (writeAll(file, bytes, &full) && file.commit())
        return true;
    *error = fileNotSavedMessage(path, full ? diskFullText() : fileFailureCause(file));
    file.cancelWriting();
    return false;
}

void refuseWritesPastFileSizeLimit()
{
    struct sigaction action = {};
    action.sa_handler = keepRunning;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
}

QString fileNotSavedMessage(const QString &path, const QString &cause)
{
    return QStringLiteral("Soubor %1 nelze uložit.\n%2").arg(quotedPath(path), cause);
}

namespace wholefile {

void setRoomForTests(qint64 bytes)
{
    testRoom = bytes;
}

} // namespace wholefile

} // namespace tamlo
