#include "textcolumns.h"

#include <QFont>

#include <algorithm>

namespace tamlo {

namespace {

// Measured at a large size, so that the advances scale to any point size without rounding.
constexpr int MeasurePixels = 1000;

QFont measuringFont(const CharFormat &format)
{
    QFont font(format.fontName);
    font.setPixelSize(MeasurePixels);
    font.setBold(format.bold);
    font.setItalic(format.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The one width every column wider than it is cut to, so that all of them fit into `room`.
double widthLimit(QList<double> widths, double room)
{
    std::sort(widths.begin(), widths.end());
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const qsizetype left = widths.size() - i;
        if (widths.at(i) * double(left) > room)
            return std::max(0.0, room / double(left));
        room -= widths.at(i);
    }
    return widths.isEmpty() ? 0 : widths.last();
}

} // namespace

TextWidth::TextWidth(const CharFormat &format)
    : m_metrics(measuringFont(format)), m_cmPerUnit(format.sizePt / MeasurePixels * 2.54 / 72)
{}

double TextWidth::cm(const QString &text) const
{
    return m_metrics.horizontalAdvance(text) * m_cmPerUnit;
}

TabColumns::TabColumns(qsizetype count) : m_widthsCm(count, 0.0) {}

void TabColumns::measure(const QStringList &values, const TextWidth &width)
{
    for (qsizetype i = 0; i < m_widthsCm.size() && i < values.size(); ++i)
        m_widthsCm[i] = std::max(m_widthsCm.at(i), width.cm(values.at(i)));
}

QList<TabStop> TabColumns::tabStops(double gapCm, double lineWidthCm) const
{
    const double limit = widthLimit(m_widthsCm, lineWidthCm - gapCm * double(m_widthsCm.size()));
    QList<TabStop> stops;
    double position = 0;
    for (const double width : m_widthsCm) {
        position += std::min(width, limit) + gapCm;
        stops.append(TabStop{position});
    }
    return stops;
}

} // namespace tamlo
