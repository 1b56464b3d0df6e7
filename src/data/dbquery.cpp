/*
 * Runs one SQL statement straight on SQLite's handle: Qt values are bound as SQLite types, and
 * result columns come back as QVariants. The Query constructor prepares and binds, throwing
 * DbError on any failure; rows() or run() then step the statement, each step under its own
 * FailureWatch. The rows of one result share a single column-name list, built at the first row.
 */
#include "dbquery.h"

#include "dberror.h"
#include "dbvalue.h"

#include <QDate>
#include <QDateTime>

namespace tamlo {

namespace {

// Qt's own rule for what binds as NULL: also a null string, byte array or date.
bool bindsAsNull(const QVariant &value)
{
    // The switch catches values whose variant is not null but whose contents are, such as
    // QString() as against QString("").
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

// Returns SQLite's result code for the bind, which the caller checks.
int bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (bindsAsNull(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(value.constData());
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because the value bound here does not
        // outlive the call while the statement does.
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
        // The length is in bytes: "abc" is 3 UTF-16 units, so 6 bytes.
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
        // A null QString variant, so DbRow reads it as Null and text() gives "".
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    default: {
        // This branch covers SQLITE_TEXT. sqlite3_column_text is called before
        // sqlite3_column_bytes, so the byte count is that of the UTF-8 form.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    }
}

// `rest` points into sql's UTF-16 buffer just past the first statement. "SELECT 1; " leaves " "
// and passes, while "SELECT 1; SELECT 2" fails.
bool onlyBlanksFollow(const void *rest, const QString &sql)
{
    if (!rest)
        return true;
    const auto *from = static_cast<const QChar *>(rest);
    return QStringView(from, sql.constData() + sql.size() - from).trimmed().isEmpty();
}

} // namespace

Database::Query::Query(sqlite3 *handle, const QString &sql, const Params &params) : m_handle(handle)
{
    // Thrown when the connection gave no SQLite handle.
    if (!m_handle)
        throw DbError(QStringLiteral("Databáze není otevřena"));
    const void *rest = nullptr;
    sqlite3_stmt *statement = nullptr;
    const FailureWatch watch(m_handle);
    const int prepared =
        sqlite3_prepare16_v2(m_handle, sql.utf16(), int(sql.size() * sizeof(char16_t)), &statement, &rest);
    // Stored before the result is checked, so that m_statement holds whatever prepare returned
    // even when the check below throws.
    m_statement.reset(statement);
    if (prepared != SQLITE_OK)
        throw watch.failure(prepared);
    // One statement a call, as before: neither nothing nor a second one slips through unseen.
    if (!m_statement || !onlyBlanksFollow(rest, sql))
        throw DbError(QStringLiteral("Dotaz musí obsahovat právě jeden příkaz"));
    // "WHERE id = ?" with two values, or with none, is refused before anything runs.
    if (sqlite3_bind_parameter_count(m_statement.get()) != params.size())
        throw DbError(QStringLiteral("Počet hodnot neodpovídá dotazu"));
    for (int i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1. Each value is first converted by dbvalue::toStored.
        if (const int bound = bind(m_statement.get(), i + 1, dbvalue::toStored(params.at(i))); bound != SQLITE_OK)
            throw sqliteError(m_handle, bound); // binding touches no file
    }
}

QList<DbRow> Database::Query::rows(int limit)
{
    QList<DbRow> result;
    // The column count is known before any step, but names are fetched only once a row exists, so
    // an empty result builds no list.
    const int count = sqlite3_column_count(m_statement.get());
    std::shared_ptr<const QStringList> columns;
    // A negative limit reads every row. A positive one stops stepping once that many rows are
    // read.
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

int Database::Query::run()
{
    while (step()) {
    }
    // sqlite3_changes gives the rows changed by the latest INSERT, UPDATE or DELETE on this
    // connection.
    return sqlite3_changes(m_handle);
}

bool Database::Query::step()
{
    // A new watch for each step, so that a failure is matched only with the system error from this
    // step.
    const FailureWatch watch(m_handle);
    const int result = sqlite3_step(m_statement.get());
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throw watch.failure(result);
}

std::shared_ptr<const QStringList> Database::Query::columnNames(int count) const
{
    auto names = std::make_shared<QStringList>();
    names->reserve(count);
    for (int i = 0; i < count; ++i)
        names->append(QString::fromUtf8(sqlite3_column_name(m_statement.get(), i)));
    return names;
}

} // namespace tamlo
