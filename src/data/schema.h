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

// The fee column of a show for a closing date, a fee class and a first or
// further dog, e.g. "PoplatkyIIClass5D2"; and all 36 of them.
QString feeColumnName(bool firstClosing, int feeClass, bool firstDog);
QStringList feeColumns();
bool hasColumn(QStringView table, QStringView column);

// Longest text a column keeps (0 = no limit); longer text is cut on write.
int maxTextLength(QStringView table, QStringView column);

} // namespace tamlo::schema
