#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace tamlo::bench {

// The SQLite handle of the one connection opened since `before` was taken
// (QSqlDatabase::connectionNames()), so floors run on the program's own
// connection with its settings and its CZ collation.
sqlite3 *newConnectionHandle(const QStringList &before);

// Prepares one statement, binds the integers to ?1, ?2..., steps through
// every row reading each column as SQLite stores it, and finalizes: what
// SQLite itself needs to hand the rows over. Returns the number of rows.
qint64 stepAll(sqlite3 *handle, const QString &sql, const QList<qint64> &params = {});

// Writes that many bytes into a new file, as a document's output would.
void writeBytes(const QString &path, qint64 bytes);

} // namespace tamlo::bench
