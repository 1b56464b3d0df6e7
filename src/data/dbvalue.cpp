#include "dbvalue.h"

#include "money.h"

namespace tamlo::dbvalue {

namespace {
constexpr auto DateFormat = "yyyy-MM-dd";
constexpr auto DateTimeFormat = "yyyy-MM-ddTHH:mm:ss";

bool isUnset(const QVariant &stored)
{
    if (stored.isNull())
        return true;
    const QString text = stored.toString().trimmed();
    return text.isEmpty() || text == QLatin1String("0");
}
} // namespace

QVariant fromDate(QDate date)
{
    return date.isValid() ? QVariant(date.toString(QLatin1String(DateFormat))) : QVariant(QMetaType::fromType<QString>());
}

QVariant fromDateTime(const QDateTime &dateTime)
{
    return dateTime.isValid() ? QVariant(dateTime.toString(QLatin1String(DateTimeFormat)))
                              : QVariant(QMetaType::fromType<QString>());
}

QVariant toStored(const QVariant &value)
{
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return fromDate(value.toDate());
    case QMetaType::QDateTime:
        return fromDateTime(value.toDateTime());
    case QMetaType::Bool:
        return QVariant(value.toBool() ? 1 : 0);
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Money>())
        return QVariant(value.value<Money>().units());
    return value;
}

QDate toDate(const QVariant &stored)
{
    if (isUnset(stored))
        return {};
    return QDate::fromString(stored.toString().left(10), QLatin1String(DateFormat));
}

QDateTime toDateTime(const QVariant &stored)
{
    if (isUnset(stored))
        return {};
    const QString text = stored.toString();
    if (text.size() == 10)
        return QDateTime(toDate(stored), QTime(0, 0));
    return QDateTime::fromString(text.left(19), QLatin1String(DateTimeFormat));
}

} // namespace tamlo::dbvalue
