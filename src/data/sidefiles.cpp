/*
 * Checks the lock and helper files kept beside a database and builds a Czech refusal when any of
 * them exists but is not a plain file. The side-file names are built on the database's canonical
 * path, so links to the same database lead to the same side files.
 */
#include "sidefiles.h"

#include "helpers.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace tamlo {

namespace {

// What stands at `path` as a message names it, when it is there and is no
// plain file; else empty. A place that cannot be looked at is left to the
// open, which names its own cause.
QString otherKindAt(const QString &path)
{
    // lstat does not follow links, so a symbolic link is reported as a link, not as what it points
    // to. A failing lstat, as on a missing path, gives empty.
    struct stat status = {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("složka");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("symbolický odkaz");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("pojmenovaná roura");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("soket");
    // Any kind still left, such as a character or block device, is reported as a device.
    return QStringLiteral("zařízení");
}

QString refusalOf(const QString &notPlain)
{
    return notPlain.isEmpty() ? notPlain : notPlain + QStringLiteral(" Program nelze spustit.");
}

} // namespace

QString notPlainFileText(const QString &title, const QString &path)
{
    const QString kind = otherKindAt(path);
    if (kind.isEmpty())
        return {};
    return QStringLiteral("%1 %2 není obyčejný soubor, ale %3.").arg(title, quotedPath(path), kind);
}

QString notPlainHelperFileText(const QString &path)
{
    return notPlainFileText(QStringLiteral("Pomocný soubor databáze"), path);
}

QString removalLockName(const QString &lockName)
{
    return lockName + QStringLiteral(".rmlock");
}

QString sideFileName(const QString &databasePath, QStringView suffix)
{
    const QFileInfo file(databasePath);
    // canonicalFilePath is empty when the file does not exist, so the absolute path is used
    // instead.
    QString name = file.canonicalFilePath();
    if (name.isEmpty())
        name = file.absoluteFilePath();
    return name += suffix;
}

QString sideFileRefusal(const QString &databasePath, bool withLock)
{
    if (withLock) {
        if (QString refusal =
                refusalOf(notPlainFileText(QStringLiteral("Zámek databáze"), sideFileName(databasePath, u".lock")));
            !refusal.isEmpty())
            return refusal;
    }
    // The first offending file ends the search, so only one refusal is reported, with the lock
    // checked before the helper files.
    for (const QStringView suffix : {u"-journal", u"-wal", u"-shm"}) {
        if (QString refusal = refusalOf(notPlainHelperFileText(sideFileName(databasePath, suffix))); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

} // namespace tamlo
