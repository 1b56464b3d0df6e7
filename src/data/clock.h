#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

namespace tamlo {

// The program's one source of the current time, so tests can fix it.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    static void setSource(std::function<QDateTime()> source); // test hook
    static void reset();
};

} // namespace tamlo
