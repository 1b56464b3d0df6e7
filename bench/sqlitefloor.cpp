/*
 * Measures what SQLite alone costs for the same rows, on the connection the program itself opened.
 * newConnectionHandle compares connection names with a list taken beforehand and extracts the raw
 * sqlite3 handle of the one new connection. stepAll runs a statement over that handle and touches
 * every column of every row through readRow. The values are folded into a volatile sink so the
 * reads cannot be optimised away. writeBytes gives the matching baseline for writing a file.
 */
#include "sqlitefloor.h"

#include "database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <optional>
#include <stdexcept>

namespace tamlo::bench {

namespace {

// Keeps the compiler from dropping the reads.
volatile qint64 sink = 0;

// Sums integers, truncated floats, text as its first byte plus its length, and blobs as their
// length. NULL columns add nothing.
void readRow(sqlite3_stmt *statement)
{
    qint64 sum = 0;
    for (int column = 0, columns = sqlite3_column_count(statement); column < columns; ++column) {
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            sum += sqlite3_column_int64(statement, column);
            break;
        case SQLITE_FLOAT:
            sum += qint64(sqlite3_column_double(statement, column));
            break;
        case SQLITE_TEXT:
            if (const unsigned char *text = sqlite3_column_text(statement, column))
                sum += *text + sqlite3_column_bytes(statement, column);
            break;
        case SQLITE_BLOB:
            sum += sqlite3_column_bytes(statement, column);
            break;
        default:
            break;
        }
    }
    sink = sink + sum;
}

DbError sqliteError(sqlite3 *handle, const QString &sql)
{
    // The SQL is simplified to one line, with its runs of whitespace collapsed.
    return DbError(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errmsg(handle)), sql.simplified()));
}

} // namespace

sqlite3 *newConnectionHandle(const QStringList &before)
{
    QStringList added;
    for (const QString &name : QSqlDatabase::connectionNames())
        if (!before.contains(name))
            added << name;
    // Zero new connections, or two or more, are both rejected, and the message gives the count.
    if (added.size() != 1)
        throw DbError(QStringLiteral("%1 new database connections, expected one").arg(added.size()));
    // database(name, false) looks up the connection without opening it again.
    const QVariant handle = QSqlDatabase::database(added.first(), false).driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("The connection %1 is not SQLite").arg(added.first()));
    // The handle still belongs to the Qt connection, so callers use it but never close it.
    return *static_cast<sqlite3 *const *>(handle.data());
}

qint64 stepAll(sqlite3 *handle, const QString &sql, const QList<qint64> &params)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    // Only the first statement in sql is prepared.
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        throw sqliteError(handle, sql);
    for (int i = 0; i < params.size(); ++i)
        sqlite3_bind_int64(statement, i + 1, params.at(i));
    qint64 rows = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        readRow(statement);
        ++rows;
    }
    const std::optional<DbError> error =
        step == SQLITE_DONE ? std::nullopt : std::optional<DbError>(sqliteError(handle, sql));
    sqlite3_finalize(statement);
    if (error)
        throw *error;
    return rows;
}

void writeBytes(const QString &path, qint64 bytes)
{
    static const QByteArray block(64 * 1024, 'x');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("cannot write %1").arg(path).toStdString());
    // Writes in 64 KiB blocks with a shorter last block. 150000 bytes becomes 65536 + 65536 +
    // 18928. A size of zero or less leaves an empty, truncated file.
    for (qint64 left = bytes; left > 0; left -= block.size())
        file.write(block.constData(), qMin<qint64>(left, block.size()));
    file.close();
}

} // namespace tamlo::bench
