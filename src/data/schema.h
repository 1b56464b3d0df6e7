#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tamlo::schema {

struct Table
{
    QString name;
    QStringList columns;
};

// Every table and column the program relies on; opening refuses a file that
// lacks any of them, and no SQL is built with a name outside this list.
const QList<Table> &tables();

bool hasTable(QStringView table);
bool hasColumn(QStringView table, QStringView column);

// Longest text a column keeps (0 = no limit); longer text is cut on write.
int maxTextLength(QStringView table, QStringView column);

} // namespace tamlo::schema
