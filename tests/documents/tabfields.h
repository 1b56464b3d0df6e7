#pragma once

#include "odtreader.h"
#include "textcolumns.h"

#include <algorithm>

namespace tamlo::test {

// Where each tab-separated field of a paragraph starts, in centimetres from the left margin, as a word
// processor sets the runs in their fonts and moves each tab to the first of the paragraph's own stops
// past the text; -1 from the first tab that finds no such stop.
inline QList<double> fieldStartsCm(const OdtParagraph &paragraph)
{
    double x = paragraph.leftIndentCm + paragraph.firstLineIndentCm;
    QList<double> starts{x};
    for (const OdtRun &run : paragraph.runs) {
        const TextWidth width(CharFormat{run.fontName, run.sizePt, run.bold, run.italic, run.underline});
        const QStringList pieces = run.text.split(u'\t');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                const auto stop = std::find_if(paragraph.tabStops.cbegin(), paragraph.tabStops.cend(),
                                               [x](const OdtTabStop &s) { return x >= 0 && s.positionCm > x; });
                x = stop == paragraph.tabStops.cend() ? -1 : stop->positionCm;
                starts << x;
            }
            if (x >= 0)
                x += width.cm(pieces.at(i));
        }
    }
    return starts;
}

} // namespace tamlo::test
