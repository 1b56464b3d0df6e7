#include "database.h"

#include "czcollation.h"
#include "databaselock.h"
#include "dbvalue.h"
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

void requireColumn(const QString &table, const QString &column)
{
    if (!schema::hasColumn(table, column))
        throw DbError(QStringLiteral("Neznámý sloupec %1.%2").arg(table, column));
}

QVariant valueToStore(const QString &table, const QString &column, const QVariant &value)
{
    QVariant stored = dbvalue::toStored(value);
    const int limit = schema::maxTextLength(table, column);
    if (limit > 0 && stored.typeId() == QMetaType::QString && !stored.isNull())
        return cutToLength(stored.toString(), limit);
    return stored;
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

// The lock a copy left when it was killed, which this start cannot take over:
// its cause, and what lets the program start.
QString endedCopysLock(const DatabaseLock &lock, bool removable)
{
    QString text =
        QStringLiteral("Zámek databáze %1 zanechal program, který už neběží, a nelze jej %2.")
            .arg(quotedPath(lock.fileName()), removable ? QStringLiteral("odstranit") : QStringLiteral("nahradit"));
    if (const QString cause = lock.cause(); !cause.isEmpty())
        text += u' ' + cause;
    // With no room for a new file, a lock deleted by hand could not be made again either.
    return text + (removable ? QStringLiteral(" Po smazání zámku půjde program spustit.")
                             : QStringLiteral(" Program nelze spustit."));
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
// removed gets no lock (nor loses a killed copy's): the file is opened
// read-only there, so no copy writes to it, not even through a journal left
// in the folder, which SQLite could fill but never remove. Any other failure
// refuses, or two copies could both write later on; a killed copy's lock
// that stays is never called another program's.
Access takeLock(DatabaseLock &lock, const QString &path, QString *error)
{
    switch (const DatabaseLock::Outcome outcome = lock.take()) {
    case DatabaseLock::Outcome::Taken:
        return Access::ReadWrite;
    case DatabaseLock::Outcome::FolderReadOnly:
        qWarning("Tamlo: %s cannot be taken in a read-only folder; the database is opened read-only without it",
                 qUtf8Printable(lock.fileName()));
        return Access::ReadOnly;
    case DatabaseLock::Outcome::HeldByAnotherCopy:
        *error = heldElsewhere(path);
        return Access::Refused;
    case DatabaseLock::Outcome::LeftUnremovable:
    case DatabaseLock::Outcome::LeftIrreplaceable:
        *error = endedCopysLock(lock, outcome == DatabaseLock::Outcome::LeftUnremovable);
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

// ---- DbRow ----

int DbRow::position(QAnyStringView column) const
{
    const QStringList &columns = *m_columns;
    // Column names are ASCII: a name of another length is not worth comparing.
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).size() == column.size() && QAnyStringView::compare(columns.at(i), column) == 0)
            return int(i);
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (QAnyStringView::compare(columns.at(i), column, Qt::CaseInsensitive) == 0)
            return int(i);
    throw DbError(QStringLiteral("Sloupec %1 není ve výsledku dotazu").arg(column.toString()));
}

QVariant DbRow::value(QAnyStringView column) const
{
    return m_values.at(position(column));
}

QVariant DbRow::value(int position) const
{
    if (position < 0 || position >= m_values.size())
        throw DbError(QStringLiteral("Sloupec %1 není ve výsledku dotazu").arg(position));
    return m_values.at(position);
}

QString DbRow::text(QAnyStringView column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

int DbRow::integer(QAnyStringView column) const
{
    return static_cast<int>(integer64(column));
}

qint64 DbRow::integer64(QAnyStringView column) const
{
    const QVariant v = value(column);
    return v.isNull() ? 0 : v.toLongLong();
}

bool DbRow::flag(QAnyStringView column) const
{
    return integer64(column) != 0;
}

Money DbRow::money(QAnyStringView column) const
{
    return Money::fromUnits(integer64(column));
}

QDate DbRow::date(QAnyStringView column) const
{
    return dbvalue::toDate(value(column));
}

QDateTime DbRow::dateTime(QAnyStringView column) const
{
    return dbvalue::toDateTime(value(column));
}

// ---- Query: one prepared statement with bound values ----

namespace {

// Qt's own rule for what binds as NULL: also a null string, byte array or date.
bool bindsAsNull(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(value.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(value.constData())->isNull();
    default:
        return false;
    }
}

int bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (bindsAsNull(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(value.constData());
        return sqlite3_bind_blob64(statement, index, bytes->constData(), sqlite3_uint64(bytes->size()),
                                   SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    default: {
        const QString text = value.toString();
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(char16_t)),
                                   SQLITE_TRANSIENT);
    }
    }
}

// Values as the program expects them: integers as qint64, NULL as a null string.
QVariant columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    }
}

struct StatementFinalizer
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};

bool onlyBlanksFollow(const void *rest, const QString &sql)
{
    if (!rest)
        return true;
    const auto *from = static_cast<const QChar *>(rest);
    return QStringView(from, sql.constData() + sql.size() - from).trimmed().isEmpty();
}

} // namespace

class Database::Query
{
public:
    Query(sqlite3 *handle, const QString &sql, const Params &params) : m_handle(handle)
    {
        if (!m_handle)
            throw DbError(QStringLiteral("Databáze není otevřena"));
        const void *rest = nullptr;
        sqlite3_stmt *statement = nullptr;
        const FailureWatch watch(m_handle);
        const int prepared =
            sqlite3_prepare16_v2(m_handle, sql.utf16(), int(sql.size() * sizeof(char16_t)), &statement, &rest);
        m_statement.reset(statement);
        if (prepared != SQLITE_OK)
            throw watch.failure(prepared);
        // One statement a call, as before: neither nothing nor a second one slips through unseen.
        if (!m_statement || !onlyBlanksFollow(rest, sql))
            throw DbError(QStringLiteral("Dotaz musí obsahovat právě jeden příkaz"));
        if (sqlite3_bind_parameter_count(m_statement.get()) != params.size())
            throw DbError(QStringLiteral("Počet hodnot neodpovídá dotazu"));
        for (int i = 0; i < params.size(); ++i) {
            if (const int bound = bind(m_statement.get(), i + 1, dbvalue::toStored(params.at(i))); bound != SQLITE_OK)
                throw sqliteError(m_handle, bound); // binding touches no file
        }
    }

    // The column names are read once and shared by every row.
    QList<DbRow> rows(int limit = -1)
    {
        QList<DbRow> result;
        const int count = sqlite3_column_count(m_statement.get());
        std::shared_ptr<const QStringList> columns;
        while ((limit < 0 || result.size() < limit) && step()) {
            if (!columns)
                columns = columnNames(count);
            QVariantList values;
            values.reserve(count);
            for (int i = 0; i < count; ++i)
                values.append(columnValue(m_statement.get(), i));
            result.append(DbRow(columns, std::move(values)));
        }
        return result;
    }

    // Runs the statement through; returns the number of rows it changed.
    int run()
    {
        while (step()) {
        }
        return sqlite3_changes(m_handle);
    }

private:
    bool step()
    {
        const FailureWatch watch(m_handle);
        const int result = sqlite3_step(m_statement.get());
        if (result == SQLITE_ROW)
            return true;
        if (result == SQLITE_DONE)
            return false;
        throw watch.failure(result);
    }

    std::shared_ptr<const QStringList> columnNames(int count) const
    {
        auto names = std::make_shared<QStringList>();
        names->reserve(count);
        for (int i = 0; i < count; ++i)
            names->append(QString::fromUtf8(sqlite3_column_name(m_statement.get(), i)));
        return names;
    }

    sqlite3 *m_handle;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> m_statement;
};

// ---- Database ----

Database::Database(QString connectionName, QString path)
    : m_connectionName(std::move(connectionName)), m_path(std::move(path)),
      m_db(QSqlDatabase::database(m_connectionName, false))
{}

Database::~Database()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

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
    if (withLock) {
        lock = std::make_unique<DatabaseLock>(path);
        access = takeLock(*lock, path, error);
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

QList<DbRow> Database::select(const QString &sql, const Params &params) const
{
    return Query(m_handle, sql, params).rows();
}

std::optional<DbRow> Database::selectFirst(const QString &sql, const Params &params) const
{
    const QList<DbRow> rows = Query(m_handle, sql, params).rows(1);
    return rows.isEmpty() ? std::nullopt : std::optional<DbRow>(rows.first());
}

QVariant Database::scalar(const QString &sql, const Params &params) const
{
    const std::optional<DbRow> row = selectFirst(sql, params);
    return row ? row->value(0) : QVariant();
}

int Database::count(const QString &sql, const Params &params) const
{
    return scalar(sql, params).toInt();
}

Money Database::sumMoney(const QString &sql, const Params &params) const
{
    return Money::fromUnits(sumWhole(sql, params));
}

qint64 Database::sumWhole(const QString &sql, const Params &params) const
{
    const QVariant sum = scalar(sql, params);
    return sum.isNull() ? 0 : sum.toLongLong();
}

int Database::exec(const QString &sql, const Params &params)
{
    return Query(m_handle, sql, params).run();
}

int Database::insert(const QString &table, const Fields &fields)
{
    QStringList columns;
    QStringList marks;
    Params values;
    for (const auto &[column, value] : fields) {
        requireColumn(table, column);
        columns << column;
        marks << QStringLiteral("?");
        values << valueToStore(table, column, value);
    }
    if (!schema::hasTable(table))
        throw DbError(QStringLiteral("Neznámá tabulka %1").arg(table));
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    Query(m_handle, sql, values).run();
    return int(sqlite3_last_insert_rowid(m_handle));
}

int Database::update(const QString &table, int id, const Fields &fields)
{
    requireColumn(table, QStringLiteral("ID"));
    if (fields.isEmpty())
        return 0;
    QStringList assignments;
    Params values;
    for (const auto &[column, value] : fields) {
        requireColumn(table, column);
        assignments << column + QStringLiteral(" = ?");
        values << valueToStore(table, column, value);
    }
    values << id;
    return exec(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(table, assignments.join(QStringLiteral(", "))),
                values);
}

int Database::deleteById(const QString &table, int id)
{
    requireColumn(table, QStringLiteral("ID"));
    return exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table), {id});
}

void Database::beginSavepoint(const QString &name)
{
    exec(QStringLiteral("SAVEPOINT ") + name);
}

void Database::releaseSavepoint(const QString &name)
{
    exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void Database::rollbackSavepoint(const QString &name)
{
    exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

bool tolerateDbError(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const DbError &error) {
        qWarning("Skipped after a database error: %s", qPrintable(error.text()));
        return false;
    }
}

// ---- Transaction ----

Transaction::Transaction(Database &db) : m_db(db), m_name(QStringLiteral("op%1").arg(db.nextSavepointNumber()))
{
    m_db.beginSavepoint(m_name);
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_db.rollbackSavepoint(m_name);
    } catch (const DbError &) {
        // Nothing more can be undone; the error that got us here is reported.
    }
}

void Transaction::commit()
{
    m_db.releaseSavepoint(m_name);
    m_open = false;
}

} // namespace tamlo
