/*
 * Turns the benchmark's figures into JSON and back, and into Markdown tables. NaN marks a missing
 * value throughout: number writes it as JSON null and numberOf reads any non-number back as None,
 * so gaps survive the round trip. Both tables print cells through shown and factor, which show a
 * dash for a missing value, and growthTable pairs the figures of two sizes by key.
 */
#include "benchreport.h"

#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace tamlo::bench {

namespace {

// Operations above these bounds are marked: 3 times the floor, 6 times the growth.
constexpr double RatioBound = 3;
constexpr double GrowthBound = 6;

QJsonValue number(double value)
{
    return std::isnan(value) ? QJsonValue() : QJsonValue(value);
}

double numberOf(const QJsonValue &value)
{
    return value.isDouble() ? value.toDouble() : None;
}

QString shown(double value)
{
    if (std::isnan(value))
        return QStringLiteral("–");
    // Two decimals below 10 and one from 10 up, with English grouping: 7.456 shows as 7.46 and
    // 1234.56 as 1,234.6.
    return QLocale(QLocale::English).toString(value, 'f', value < 10 ? 2 : 1);
}

// A factor, bold when it exceeds its bound.
QString factor(double value, double bound)
{
    // A zero floor or zero earlier median gives infinity, shown as a dash like NaN.
    if (std::isnan(value) || std::isinf(value))
        return QStringLiteral("–");
    const QString text = QString::number(value, 'f', 1) + QStringLiteral("×");
    // The test is strictly greater: against bound 3, a value of 3.2 prints **3.2×**, while 3.0
    // stays plain.
    return value > bound ? QStringLiteral("**") + text + QStringLiteral("**") : text;
}

QString row(const QStringList &cells)
{
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

// The first match wins when keys repeat, and the pointer stays valid only while the list is left
// unchanged.
const Figure *findFigure(const QList<Figure> &figures, const QString &key)
{
    for (const Figure &figure : figures)
        if (figure.key == key)
            return &figure;
    return nullptr;
}

} // namespace

QJsonArray toJson(const QList<Figure> &figures)
{
    QJsonArray array;
    for (const Figure &figure : figures)
        array.append(QJsonObject{{"key", figure.key},
                                 {"label", figure.label},
                                 {"unit", figure.unit},
                                 {"first", number(figure.first)},
                                 {"median", number(figure.median)},
                                 {"floor", number(figure.floor)}});
    return array;
}

QList<Figure> figuresFromJson(const QJsonArray &array)
{
    QList<Figure> figures;
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        figures.append({object.value("key").toString(), object.value("label").toString(),
                        object.value("unit").toString(), numberOf(object.value("first")),
                        numberOf(object.value("median")), numberOf(object.value("floor"))});
    }
    return figures;
}

QString sizeTable(const QList<Figure> &figures)
{
    QString table = row({"Operation", "first", "median", "floor", "ratio"}) + row({"---", "--:", "--:", "--:", "--:"});
    for (const Figure &figure : figures) {
        // Milliseconds go unmarked; other units, such as MB, are appended to the median cell only.
        const QString unit = figure.unit == u"ms" ? QString() : u' ' + figure.unit;
        table += row({figure.label, shown(figure.first), shown(figure.median) + unit, shown(figure.floor),
                      factor(figure.ratio(), RatioBound)});
    }
    return table;
}

QString growthTable(int smallDogs, const QList<Figure> &small, int largeDogs, const QList<Figure> &large)
{
    QString table =
        row({"Operation", dogCount(smallDogs), dogCount(largeDogs), "growth"}) + row({"---", "--:", "--:", "--:"});
    for (const Figure &figure : large) {
        // Rows follow the order of large, and a key missing from small drops its row.
        const Figure *before = findFigure(small, figure.key);
        if (!before)
            continue;
        const QString unit = figure.unit == u"ms" ? QString() : u' ' + figure.unit;
        // Medians of 20 and 130 give 6.5×, which is bold against the bound of 6.
        table += row({figure.label, shown(before->median) + unit, shown(figure.median) + unit,
                      factor(figure.median / before->median, GrowthBound)});
    }
    return table;
}

QString dogCount(int dogs)
{
    return QLocale(QLocale::English).toString(dogs);
}

} // namespace tamlo::bench
