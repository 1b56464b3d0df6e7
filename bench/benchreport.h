#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include <limits>

namespace tamlo::bench {

constexpr double None = std::numeric_limits<double>::quiet_NaN();

// Starts the line of the measuring process's output that carries its figures.
constexpr char ResultMark[] = "TAMLO-BENCH-RESULT ";

// One line of the report: an operation's times, or a single value such as
// the peak memory, with the floor it is compared against when it has one.
struct Figure
{
    QString key;
    QString label;
    QString unit = QStringLiteral("ms");
    double first = None;  // the warm-up run
    double median = None; // of the runs after it
    double floor = None;  // SQLite's own time for the same rows, in the same run

    double ratio() const { return median / floor; }
};

QJsonArray toJson(const QList<Figure> &figures);
QList<Figure> figuresFromJson(const QJsonArray &array);

// Markdown tables: one size's figures with floors and ratios, and the growth
// of every figure from one size to the other.
QString sizeTable(const QList<Figure> &figures);
QString growthTable(int smallDogs, const QList<Figure> &small, int largeDogs, const QList<Figure> &large);

// "10,000"
QString dogCount(int dogs);

} // namespace tamlo::bench
