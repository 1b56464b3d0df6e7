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

// Under a file size limit (ulimit -f) the system ends a program whose write
// passes the limit (SIGXFSZ); after this call such a write fails with EFBIG
// instead and is refused like any other. Programs started later keep the
// default, since a handler, unlike an ignored signal, does not survive exec.
void refuseWritesPastFileSizeLimit();

namespace wholefile {
// Test hook: the disk takes only this many more bytes from writeWholeFile and
// then reports it is full, as a real one does (negative: no limit).
void setRoomForTests(qint64 bytes);
} // namespace wholefile

} // namespace tamlo
