/*
 * Times operations: each run calls prepare, times only action in milliseconds, then calls cleanup,
 * and the first run is reported apart from the median of the rest.
 */
#include "benchtiming.h"

#include <QElapsedTimer>

#include <algorithm>

namespace tamlo::bench {

double median(QList<double> values)
{
    // Empty input gives 0, which happens when runs is 0 and only the warm-up run exists.
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    // Even sizes average the two middle values: {4, 1, 3, 2} sorts to 1 2 3 4 and gives 2.5.
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

namespace {

double timeOnce(const Steps &steps)
{
    if (steps.prepare)
        steps.prepare();
    QElapsedTimer clock;
    clock.start();
    steps.action();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (steps.cleanup)
        steps.cleanup();
    return ms;
}

// The first of the times apart, the median of the others.
Timing timingOf(const QList<double> &times)
{
    return {times.first(), median(times.mid(1))};
}

} // namespace

Timing measure(int runs, const Steps &steps)
{
    QList<double> times;
    // The loop runs from 0 to runs inclusive, so runs of 5 makes six timings: the warm-up plus
    // five for the median.
    for (int run = 0; run <= runs; ++run)
        times << timeOnce(steps);
    return timingOf(times);
}

std::pair<Timing, Timing> measureByTurns(int runs, const Steps &first, const Steps &second)
{
    QList<double> firstTimes;
    QList<double> secondTimes;
    for (int run = 0; run <= runs; ++run) {
        firstTimes << timeOnce(first);
        secondTimes << timeOnce(second);
    }
    return {timingOf(firstTimes), timingOf(secondTimes)};
}

} // namespace tamlo::bench
