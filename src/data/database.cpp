/*
 * Wraps one SQLite connection with helpers that run parameterized queries, build INSERT, UPDATE
 * and DELETE statements from column maps checked against the schema, and nest savepoints. select,
 * selectFirst, scalar and count build on each other. insert and update pass each value through
 * valueToStore, so text is cut to the schema's length. Transaction opens a uniquely named
 * savepoint when constructed and rolls it back in its destructor unless commit ran first.
 */
#include "database.h"

#include "databaselock.h"
#include "dbquery.h"
#include "dbvalue.h"
#include "helpers.h"
#include "schema.h"

#include <QSqlDatabase>

#include <sqlite3.h>

namespace tamlo {

namespace {

void requireColumn(const QString &table, const QString &column)
{
    if (!schema::hasColumn(table, column))
        throw DbError(QStringLiteral("Neznámý sloupec %1.%2").arg(table, column));
}

QVariant valueToStore(const QString &table, const QString &column, const QVariant &value)
{
    // The value is converted to its stored form first, then a non-null string is cut to the
    // column's limit; a limit of 0 or less means no limit.
    QVariant stored = dbvalue::toStored(value);
    const int limit = schema::maxTextLength(table, column);
    if (limit > 0 && stored.typeId() == QMetaType::QString && !stored.isNull())
        return cutToLength(stored.toString(), limit);
    return stored;
}

} // namespace

Database::Database(QString connectionName, QString path)
    : m_connectionName(std::move(connectionName)), m_path(std::move(path)),
      m_db(QSqlDatabase::database(m_connectionName, false))
{}

// The member handle is dropped before removeDatabase so that Qt no longer sees the connection as
// in use.
Database::~Database()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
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
    // No row and a NULL value both give a null QVariant, which count and sumWhole turn into 0.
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
    // SQL's SUM over no rows is NULL, which is read here as 0.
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
    // Every column is checked as it is collected and before any SQL runs, so an unknown name
    // throws DbError with nothing written.
    for (const auto &[column, value] : fields) {
        requireColumn(table, column);
        columns << column;
        marks << QStringLiteral("?");
        values << valueToStore(table, column, value);
    }
    if (!schema::hasTable(table))
        throw DbError(QStringLiteral("Neznámá tabulka %1").arg(table));
    // With no fields, the row is inserted with all its column defaults.
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    Query(m_handle, sql, values).run();
    // The ID of the new row is read from the same handle right after the insert.
    return int(sqlite3_last_insert_rowid(m_handle));
}

int Database::update(const QString &table, int id, const Fields &fields)
{
    requireColumn(table, QStringLiteral("ID"));
    // The ID column is checked first. An empty field list then changes nothing and reports 0 rows,
    // the same as a missing ID.
    if (fields.isEmpty())
        return 0;
    QStringList assignments;
    Params values;
    for (const auto &[column, value] : fields) {
        requireColumn(table, column);
        assignments << column + QStringLiteral(" = ?");
        values << valueToStore(table, column, value);
    }
    // The ID binds to the final ?, after all the SET values.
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

// ROLLBACK TO leaves the savepoint open, so it is released afterwards to close it.
void Database::rollbackSavepoint(const QString &name)
{
    exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

// Turns a DbError from step into a logged warning and a false result; any other exception still
// propagates.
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
    // Each transaction takes a fresh number from nextSavepointNumber, so nested transactions
    // become distinct nested savepoints.
    m_db.beginSavepoint(m_name);
}

Transaction::~Transaction()
{
    // After commit nothing is undone. Otherwise, leaving scope, whether normally or through an
    // exception, rolls the work back.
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
    // m_open is cleared only after the release succeeds, so a failed release is still rolled back
    // by the destructor.
    m_db.releaseSavepoint(m_name);
    m_open = false;
}

} // namespace tamlo
