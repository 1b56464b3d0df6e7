#pragma once

#include "odtdocument.h"

#include <QFontMetricsF>
#include <QList>
#include <QStringList>

namespace tamlo {

// How wide text comes out in a document's font, from the font's own unhinted advances as a word
// processor sets them (Arial is measured in its metric twin where Arial itself is not installed).
class TextWidth
{
public:
    explicit TextWidth(const CharFormat &format);

    double cm(const QString &text) const;

private:
    QFontMetricsF m_metrics;
    double m_cmPerUnit;
};

// The columns of a list typed a line per record with its values separated by tabs. Each column is as
// wide as the widest value it holds, so that every column starts at one position and no value runs
// into the next one.
class TabColumns
{
public:
    explicit TabColumns(qsizetype count);

    // Takes in one line's values, column by column, as `width` sets them.
    void measure(const QStringList &values, const TextWidth &width);
    // A left stop at the start of every column but the first, and one after the last for the tab that
    // closes a line; `gapCm` follows every column. When `lineWidthCm` cannot hold the columns, the widest
    // ones are narrowed to one width so that the rest keep theirs.
    QList<TabStop> tabStops(double gapCm, double lineWidthCm) const;

private:
    QList<double> m_widthsCm;
};

} // namespace tamlo
