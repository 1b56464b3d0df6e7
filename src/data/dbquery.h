#pragma once

#include "database.h"

#include <QList>
#include <QStringList>

#include <memory>

#include <sqlite3.h>

namespace tamlo {

struct StatementFinalizer
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};

// One prepared statement with bound values, on the connection's own handle.
class Database::Query
{
public:
    Query(sqlite3 *handle, const QString &sql, const Params &params);

    // The column names are read once and shared by every row.
    QList<DbRow> rows(int limit = -1);

    // Runs the statement through; returns the number of rows it changed.
    int run();

private:
    bool step();
    std::shared_ptr<const QStringList> columnNames(int count) const;

    sqlite3 *m_handle;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> m_statement;
};

} // namespace tamlo
