/*
 * Holds one replaceable time source in a function-local static. now uses the system clock while
 * that source is empty, and reset empties it again.
 */
#include "clock.h"

namespace tamlo {

namespace {
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> current;
    return current;
}
} // namespace

QDateTime Clock::now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

void Clock::setSource(std::function<QDateTime()> newSource)
{
    source() = std::move(newSource);
}

void Clock::reset()
{
    source() = nullptr;
}

} // namespace tamlo
