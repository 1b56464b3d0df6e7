#pragma once

#include "dberror.h"
#include "money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QAnyStringView>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct sqlite3;

namespace tamlo {

class DatabaseLock;

// One row of a result, with Null read the way the program needs it. Rows of
// one result share their column names; a column is found by its name in any
// letter case.
class DbRow
{
public:
    DbRow(std::shared_ptr<const QStringList> columns, QVariantList values)
        : m_columns(std::move(columns)), m_values(std::move(values))
    {}

    QVariant value(QAnyStringView column) const;
    QVariant value(int position) const;
    bool isNull(QAnyStringView column) const { return value(column).isNull(); }

    QString text(QAnyStringView column) const;     // Null -> ""
    int integer(QAnyStringView column) const;      // Null -> 0
    qint64 integer64(QAnyStringView column) const; // Null -> 0
    bool flag(QAnyStringView column) const;        // Null -> false
    Money money(QAnyStringView column) const;      // Null -> 0
    QDate date(QAnyStringView column) const;       // Null, "" or "0" -> invalid
    QDateTime dateTime(QAnyStringView column) const;

private:
    int position(QAnyStringView column) const;

    std::shared_ptr<const QStringList> m_columns;
    QVariantList m_values;
};

using Params = QVariantList;
using Fields = QList<std::pair<QString, QVariant>>;

// The one connection to the show's database file.
class Database
{
public:
    // Whether another copy of this program may open the file meanwhile.
    enum class Sharing { AnyCopy, ThisCopyOnly };

    // Opens an existing file; never creates one. On refusal returns null and
    // sets `error` to a Czech message for the user. ThisCopyOnly holds a
    // DatabaseLock until the object is destroyed and refuses a file another
    // copy holds (also on another computer), or a left lock it cannot take
    // over, naming why; it is taken before anything else touches the file. In
    // a read-only folder, where no lock can be taken, the file is opened
    // read-only (see readOnlyNotice). A lock or journal beside the file that
    // is no plain file is refused before anything is opened (see
    // sideFileRefusal).
    static std::unique_ptr<Database> open(const QString &path, QString *error, Sharing sharing = Sharing::AnyCopy);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return m_path; }
    // Opened without its lock, read-only: why, as the user is to be told; empty when changes can be stored.
    QString readOnlyNotice() const { return m_readOnlyNotice; }
    bool isReadOnly() const { return !m_readOnlyNotice.isEmpty(); }

    QList<DbRow> select(const QString &sql, const Params &params = {}) const;
    std::optional<DbRow> selectFirst(const QString &sql, const Params &params = {}) const;
    QVariant scalar(const QString &sql, const Params &params = {}) const;
    int count(const QString &sql, const Params &params = {}) const;
    Money sumMoney(const QString &sql, const Params &params = {}) const; // empty SUM -> 0
    qint64 sumWhole(const QString &sql, const Params &params = {}) const;

    // Runs any other statement; returns the number of rows it changed.
    int exec(const QString &sql, const Params &params = {});

    // Inserts one row and returns the ID the database assigned it.
    int insert(const QString &table, const Fields &fields);
    int update(const QString &table, int id, const Fields &fields);
    int deleteById(const QString &table, int id);

    // Used by Transaction: nested guards become savepoints.
    void beginSavepoint(const QString &name);
    void releaseSavepoint(const QString &name);
    void rollbackSavepoint(const QString &name);
    int nextSavepointNumber() { return ++m_savepoints; }

private:
    Database(QString connectionName, QString path);
    QString unusableParts() const;
    class Query;

    std::unique_ptr<DatabaseLock> m_lock; // first member: released after the connection closes
    QString m_connectionName;
    QString m_path;
    QString m_readOnlyNotice;
    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr; // the same connection, read without Qt's per-value conversions
    int m_savepoints = 0;
};

// Runs a step that may fail without stopping the steps after it (start-up,
// refresh): a database error is logged and the step skipped. Returns whether
// the step ran through.
bool tolerateDbError(const std::function<void()> &step);

// Makes the writes of one operation all-or-none: they are undone unless
// commit() is reached.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database &m_db;
    QString m_name;
    bool m_open = true;
};

} // namespace tamlo
