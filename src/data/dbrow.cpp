/*
 * Reads one query result row by column name or position and converts its values to text, integers,
 * flags, money and dates. Lookup by name tries an exact match and then a case-insensitive one,
 * throwing DbError when neither finds the column. Every typed reader goes through value(), and a
 * Null value reads as empty text, 0, false or an invalid date.
 */
#include "database.h"

#include "dbvalue.h"

namespace tamlo {

int DbRow::position(QAnyStringView column) const
{
    const QStringList &columns = *m_columns;
    // Column names are ASCII: a name of another length is not worth comparing.
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).size() == column.size() && QAnyStringView::compare(columns.at(i), column) == 0)
            return int(i);
    // Only reached when no name matches exactly, so a query's "id" still finds "ID", while an
    // exact match found in the first pass always wins.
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

} // namespace tamlo
