#pragma once

#include <QDate>
#include <QDateTime>
#include <QVariant>

// The one place where values cross between C++ and the stored file:
// dates as 'YYYY-MM-DD', date-times as 'YYYY-MM-DDTHH:MM:SS', yes/no as 0/1,
// money as ten-thousandths.
namespace tamlo::dbvalue {

QVariant toStored(const QVariant &value);

QVariant fromDate(QDate date);           // invalid date -> Null
QVariant fromDateTime(const QDateTime &); // invalid -> Null

// Null, empty text and "0" mean "not set" and read as an invalid date.
QDate toDate(const QVariant &stored);
QDateTime toDateTime(const QVariant &stored);

} // namespace tamlo::dbvalue
