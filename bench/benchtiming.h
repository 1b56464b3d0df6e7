#pragma once

#include <QList>

#include <functional>
#include <utility>

namespace tamlo::bench {

// One operation's times in milliseconds: the first run, which warms caches
// up and is kept apart, and the median of the runs after it.
struct Timing
{
    double first = 0;
    double median = 0;
};

// One run of an operation; only `action` is timed.
struct Steps
{
    std::function<void()> prepare;
    std::function<void()> action;
    std::function<void()> cleanup;
};

// Runs the steps once to warm up, then `runs` times more.
Timing measure(int runs, const Steps &steps);

// Two operations measured by turns, so that whatever the process still warms
// up over its first runs favours neither.
std::pair<Timing, Timing> measureByTurns(int runs, const Steps &first, const Steps &second);

double median(QList<double> values);

} // namespace tamlo::bench
