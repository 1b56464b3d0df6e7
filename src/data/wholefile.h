#pragma once

#include <QByteArrayView>
#include <QString>

namespace tamlo {

// Replaces the file at `path` with `bytes` as a whole, or fails and leaves the
// previous file (or its absence) byte for byte. A write the system cuts short
// is a failure too. On failure `error` names the file and the cause (see
// fileFailureCause).
bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error);

// The message for a file that cannot be saved, naming it and the cause.
QString fileNotSavedMessage(const QString &path, const QString &cause);

namespace wholefile {
// Test hook: the disk takes only this many more bytes from writeWholeFile and
// then reports it is full, as a real one does (negative: no limit).
void setRoomForTests(qint64 bytes);
} // namespace wholefile

} // namespace tamlo
