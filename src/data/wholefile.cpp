#include "wholefile.h"

#include "helpers.h"

#include <QSaveFile>

#include <csignal>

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

void keepRunning(int)
{
}

} // namespace

bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error)
{
    QSaveFile file(path);
    bool full = false;
    // Unbuffered: every count the system returns is seen here, none hides in Qt's buffer.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, bytes, &full) && file.commit())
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
