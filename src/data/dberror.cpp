/*
 * Builds the DbError values the data layer throws and finds the system error behind a failed
 * SQLite call. DbError keeps only the primary result code, so cause, isLocked and isDamage treat
 * every extended code like its base one. A FailureWatch notes SQLite's recorded system error and
 * clears errno before a call; after a failure it hands a system error to the DbError it builds.
 */
#include "dberror.h"

#include "helpers.h"

#include <sqlite3.h>

#include <cerrno>

namespace tamlo {

// The low byte is the primary code: SQLITE_BUSY_SNAPSHOT (517) becomes 517 & 0xff = 5,
// SQLITE_BUSY.
DbError::DbError(const QString &text, int code, int systemError)
    : std::runtime_error(text.toStdString()), m_text(text), m_code(code & 0xff), m_systemError(systemError)
{}

QString DbError::cause() const
{
    // A system error names the cause more exactly than SQLite's code, so it wins when both are
    // known.
    if (const QString system = systemFailureCause(m_systemError); !system.isEmpty())
        return system;
    switch (m_code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Databázi právě používá jiný program.");
    case SQLITE_READONLY:
        return QStringLiteral("Databáze je jen pro čtení.");
    case SQLITE_FULL:
        return diskFullText();
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Databáze je poškozena.");
    default:
        return {};
    }
}

bool DbError::isLocked() const
{
    return m_code == SQLITE_BUSY || m_code == SQLITE_LOCKED;
}

bool DbError::isDamage() const
{
    return m_code == SQLITE_CORRUPT || m_code == SQLITE_NOTADB;
}

DbError sqliteError(sqlite3 *handle, int code, int systemError)
{
    return DbError(QString::fromUtf8(sqlite3_errmsg(handle)).trimmed(), code, systemError);
}

FailureWatch::FailureWatch(sqlite3 *handle) : m_handle(handle), m_recorded(handle ? sqlite3_system_errno(handle) : 0)
{
    // Cleared so that an errno left by earlier calls is not blamed on this one.
    errno = 0;
}

DbError FailureWatch::failure(int code) const
{
    const int afterCall = errno;
    return sqliteError(m_handle, code, systemError(code, afterCall));
}

DbError FailureWatch::failure(int code, const QString &text) const
{
    const int afterCall = errno;
    return DbError(text, code, systemError(code, afterCall));
}

int FailureWatch::systemError(int code, int afterCall) const
{
    // Only I/O and open failures carry a system error; any other code gets 0.
    if ((code & 0xff) != SQLITE_IOERR && (code & 0xff) != SQLITE_CANTOPEN)
        return 0;
    const int recorded = m_handle ? sqlite3_system_errno(m_handle) : 0;
    // A value that changed since the watch was made was recorded by this call; an unchanged one
    // belongs to an earlier failure, so errno read right after the call is used instead.
    return recorded != m_recorded ? recorded : afterCall;
}

} // namespace tamlo
