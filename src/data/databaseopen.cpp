// Opening the show's database: the checks made before anything is written,
// and the texts that tell the user why a start is refused.
#include "database.h"

#include "czcollation.h"
#include "databaselock.h"
#include "helpers.h"
#include "schema.h"
#include "sidefiles.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUrl>

#include <sqlite3.h>

namespace tamlo {

namespace {

QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QString heldElsewhere(const QString &path)
{
    return QStringLiteral("Databázi %1 právě používá jiný program. Program nelze spustit.").arg(quotedPath(path));
}

QString lockFailure(const DatabaseLock &lock)
{
    QString text = QStringLiteral("Zámek databáze %1 nelze vytvořit.").arg(quotedPath(lock.fileName()));
    QString cause = systemFailureCause(lock.systemError());
    // Less than a few blocks free: creating even a small file fails.
    const QStorageInfo disk(QFileInfo(lock.fileName()).absolutePath());
    if (cause.isEmpty() && disk.isValid() && disk.bytesAvailable() < 64 * 1024)
        cause = diskFullText();
    if (!cause.isEmpty())
        text += u' ' + cause;
    return text + QStringLiteral(" Program nelze spustit.");
}

// "… zanechal program, který už neběží, a nelze jej odstranit." with its cause.
QString leftLockText(const DatabaseLock &lock, const QString &undone)
{
    QString text = QStringLiteral("Zámek databáze %1 zanechal program, který už neběží, a nelze jej %2.")
                       .arg(quotedPath(lock.fileName()), undone);
    if (const QString cause = lock.cause(); !cause.isEmpty())
        text += u' ' + cause;
    return text;
}

// The lock a copy left when it ended, which this start cannot take over:
// its cause, and what lets the program start.
QString endedCopysLock(const DatabaseLock &lock, bool removable)
{
    // With no room for a new file, a lock deleted by hand could not be made again either.
    return removable ? leftLockText(lock, QStringLiteral("odstranit")) +
                           QStringLiteral(" Po smazání zámku půjde program spustit.")
                     : leftLockText(lock, QStringLiteral("nahradit")) + QStringLiteral(" Program nelze spustit.");
}

// Only the person can tell whether the program still runs on that computer.
QString otherComputersLock(const DatabaseLock &lock)
{
    return QStringLiteral("Zámek databáze %1 vytvořil program na počítači „%2“. Až tam program Tamlo nepoběží, po "
                          "smazání zámku půjde program spustit.")
        .arg(quotedPath(lock.fileName()), lock.otherComputer());
}

// Why a start without its lock goes on read-only.
QString readOnlyNotice(const DatabaseLock &lock)
{
    QString text;
    if (lock.foundLeftLock()) {
        text = leftLockText(lock, QStringLiteral("odstranit"));
    } else {
        text = QStringLiteral("Zámek databáze %1 nelze vytvořit.").arg(quotedPath(lock.fileName()));
        if (const QString cause = lock.cause(); !cause.isEmpty())
            text += u' ' + cause;
    }
    return text + QStringLiteral(" Databáze je proto otevřena jen pro čtení a změny nepůjde uložit.");
}

QString notTamloDatabase(const QString &path, const QString &detail)
{
    return QStringLiteral("Soubor %1 není databáze programu Tamlo nebo je poškozen. Program nelze spustit.\n\n%2")
        .arg(quotedPath(path), detail);
}

// Only a file whose contents are at fault is called damaged: one the system
// keeps from being read, or from having an unfinished write undone, is sound
// and opens once the obstacle is gone.
QString startRefusal(const QString &path, const DbError &error)
{
    if (error.isLocked())
        return heldElsewhere(path);
    if (error.isDamage())
        return notTamloDatabase(path, error.text());
    QString text = QStringLiteral("Databázi %1 nelze otevřít.").arg(quotedPath(path));
    if (const QString cause = error.cause(); !cause.isEmpty())
        text += u' ' + cause;
    return text + QStringLiteral(" Program nelze spustit.\n\n") + error.text();
}

enum class Access { Refused, ReadWrite, ReadOnly };

// How the file may be opened. A folder where nothing can be created or
// removed gets no lock (nor loses a left one): the file is opened read-only
// there, so no copy writes to it, not even through a journal left in the
// folder, which SQLite could fill but never remove; `notice` says why. Any
// other failure refuses, or two copies could both write later on; a lock left
// behind that stays is never called another program's.
Access takeLock(DatabaseLock &lock, const QString &path, QString *error, QString *notice)
{
    switch (const DatabaseLock::Outcome outcome = lock.take()) {
    case DatabaseLock::Outcome::Taken:
        return Access::ReadWrite;
    case DatabaseLock::Outcome::FolderReadOnly:
        *notice = readOnlyNotice(lock);
        return Access::ReadOnly;
    case DatabaseLock::Outcome::HeldByAnotherCopy:
        *error = heldElsewhere(path);
        return Access::Refused;
    case DatabaseLock::Outcome::HeldOnAnotherComputer:
        *error = otherComputersLock(lock);
        return Access::Refused;
    case DatabaseLock::Outcome::LeftUnremovable:
    case DatabaseLock::Outcome::LeftIrreplaceable:
        *error = endedCopysLock(lock, outcome == DatabaseLock::Outcome::LeftUnremovable);
        return Access::Refused;
    case DatabaseLock::Outcome::Unusable:
        *error = lock.cause() + QStringLiteral(" Program nelze spustit.");
        return Access::Refused;
    case DatabaseLock::Outcome::Failed:
        break;
    }
    *error = lockFailure(lock);
    return Access::Refused;
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

} // namespace

std::unique_ptr<Database> Database::open(const QString &path, QString *error, Sharing sharing)
{
    const QFileInfo file(path);
    if (!file.isFile()) {
        *error = QStringLiteral("Soubor s daty %1 nebyl nalezen. Program nelze spustit.").arg(quotedPath(path));
        return nullptr;
    }
    const bool withLock = sharing == Sharing::ThisCopyOnly;
    if (const QString refusal = sideFileRefusal(path, withLock); !refusal.isEmpty()) {
        *error = refusal;
        return nullptr;
    }
    std::unique_ptr<DatabaseLock> lock;
    Access access = Access::ReadWrite;
    QString notice;
    if (withLock) {
        lock = std::make_unique<DatabaseLock>(path);
        access = takeLock(*lock, path, error, &notice);
        if (access == Access::Refused)
            return nullptr;
    }

    static int connections = 0;
    const QString name = QStringLiteral("tamlo-%1").arg(++connections);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Neither mode lets SQLite create the file, even if it vanished meanwhile; ro tries no write at all.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
        db.setDatabaseName(QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                           (access == Access::ReadOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw")));
    }
    std::unique_ptr<Database> database(new Database(name, file.absoluteFilePath()));
    database->m_lock = std::move(lock);
    database->m_readOnlyNotice = notice;

    const FailureWatch watch;
    if (!database->m_db.open()) {
        const QSqlError failed = database->m_db.lastError();
        *error = startRefusal(path, watch.failure(failed.nativeErrorCode().toInt(), errorText(failed)));
        return nullptr;
    }
    database->m_handle = sqliteHandle(database->m_db);
    try {
        if (const QString unusable = database->unusableParts(); !unusable.isEmpty()) {
            *error = notTamloDatabase(path, unusable);
            return nullptr;
        }
    } catch (const DbError &e) {
        *error = startRefusal(path, e);
        return nullptr;
    }
    if (!registerCzechCollation(database->m_handle)) {
        *error = QStringLiteral("Databázi %1 nelze připravit k použití.").arg(quotedPath(path));
        return nullptr;
    }
    // A large show's tables and sorts outgrow SQLite's 2 MB default cache; the cache only grows as pages are read.
    // Set after the integrity check, which reads every page once and would only fill the larger cache at a cost.
    QSqlQuery pragmas(database->m_db);
    pragmas.exec(QStringLiteral("PRAGMA cache_size = -32768"));
    pragmas.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    return database;
}

// Missing tables or columns, or damaged pages, which the first change would
// write into; empty when the file is usable.
QString Database::unusableParts() const
{
    QStringList missing;
    for (const schema::Table &table : schema::tables()) {
        QStringList present;
        for (const DbRow &column : select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table.name}))
            present << column.text("name");
        if (present.isEmpty()) {
            missing << table.name;
            continue;
        }
        for (const QString &column : table.columns)
            if (!present.contains(column))
                missing << table.name + u'.' + column;
    }
    if (!missing.isEmpty())
        return QStringLiteral("Chybí: ") + missing.join(QStringLiteral(", "));
    QStringList damage;
    for (const DbRow &finding : select(QStringLiteral("PRAGMA quick_check(5)")))
        damage << finding.value(0).toString();
    return damage == QStringList{QStringLiteral("ok")} ? QString() : damage.join(u'\n');
}

} // namespace tamlo
