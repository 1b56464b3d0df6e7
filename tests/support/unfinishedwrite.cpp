/*
 * Leaves a SQLite database and its rollback journal as a killed writer would: the statement runs
 * in an open transaction on a separate connection, both files are copied, the transaction is
 * rolled back, and the copies are written back over the files. Returns an empty string on success,
 * otherwise why not.
 */
#include "unfinishedwrite.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace tamlo::test {

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool replaceContents(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The files as they stand in the middle of the transaction: what a kill leaves.
QString snapshotMidWrite(const QString &path, const QString &sql, QByteArray *data, QByteArray *journal)
{
    // Under a name of its own so the program's default connection is untouched.
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("unfinished"));
    raw.setDatabaseName(path);
    if (!raw.open())
        return raw.lastError().text();
    QSqlQuery query(raw);
    // A small cache spills the changed pages into the file before the commit.
    for (const QString &statement : {QStringLiteral("PRAGMA cache_size = 10"), QStringLiteral("BEGIN"), sql}) {
        if (!query.exec(statement))
            return query.lastError().text();
    }
    *data = contentsOf(path);
    *journal = contentsOf(path + QStringLiteral("-journal"));
    query.exec(QStringLiteral("ROLLBACK"));
    return {};
}

} // namespace

QString leaveUnfinishedWrite(const QString &path, const QString &sql)
{
    QByteArray data;
    QByteArray journal;
    const QString failure = snapshotMidWrite(path, sql, &data, &journal);
    // Only here, once snapshotMidWrite has returned and its connection objects are gone, can the
    // connection be removed.
    QSqlDatabase::removeDatabase(QStringLiteral("unfinished"));
    if (!failure.isEmpty())
        return failure;
    // An empty journal, or a file the rollback left as it was mid-write, means the changed pages
    // were never written out.
    if (journal.isEmpty() || data == contentsOf(path))
        return QStringLiteral("the change never reached the file");
    if (!replaceContents(path, data) || !replaceContents(path + QStringLiteral("-journal"), journal))
        return QStringLiteral("the files cannot be written");
    return {};
}

} // namespace tamlo::test
