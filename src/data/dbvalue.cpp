/*
 * Converts values to the forms stored in the database and reads stored date and date-time text
 * back. toStored turns dates and date-times into fixed-format text, booleans into 1/0 and Money
 * into its integer units, and passes other values through. Reading treats Null, blank text and "0"
 * as not set, then parses by fixed character positions, so a misplaced separator or a non-digit
 * gives an invalid result.
 */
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
    // Trimmed first, so " 0 " or whitespace alone also counts as not set.
    return text.isEmpty() || text == QLatin1String("0");
}
} // namespace

QVariant fromDate(QDate date)
{
    return date.isValid() ? QVariant(date.toString(QLatin1String(DateFormat)))
                          : QVariant(QMetaType::fromType<QString>());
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
    // Money is not one of the built-in type ids in the switch, so it is matched by meta type
    // afterwards.
    if (value.metaType() == QMetaType::fromType<Money>())
        return QVariant(value.value<Money>().units());
    return value;
}

namespace {

// Stored dates are read by position, not by the general parser: a list reads thousands of them.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "yyyy-MM-dd" at the start of the text.
QDate parseDate(QStringView text)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    // Ranges are left to QDate: "2024-02-30" passes the digit checks but yields an invalid date.
    return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
}

// "HH:mm:ss" after the date and its "T".
QTime parseTime(QStringView text)
{
    if (text.size() < 19 || text.at(10) != u'T' || text.at(13) != u':' || text.at(16) != u':')
        return {};
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    return hour < 0 || minute < 0 || second < 0 ? QTime() : QTime(hour, minute, second);
}

} // namespace

QDate toDate(const QVariant &stored)
{
    if (isUnset(stored))
        return {};
    // parseDate reads only the first ten characters, so a stored date-time also reads as its date.
    return parseDate(stored.toString());
}

QDateTime toDateTime(const QVariant &stored)
{
    if (isUnset(stored))
        return {};
    const QString text = stored.toString();
    const QDate date = parseDate(text);
    // A bare date reads as midnight; a text of any other length must carry the full time, so a
    // text of 11 to 18 characters is invalid.
    if (text.size() == 10)
        return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    const QTime time = parseTime(text);
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

} // namespace tamlo::dbvalue
