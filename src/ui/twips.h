#pragma once

#include <QtGlobal>

namespace tamlo::ui {

// Layout measures are kept in 1/1440 inch and converted through the
// widget's logical DPI, in floating point so no stored value can overflow.
inline int twipsToPixels(qint64 twips, int dpi)
{
    return qRound(double(twips) * dpi / 1440.0);
}

inline double pixelsToTwips(int pixels, int dpi)
{
    return pixels * 1440.0 / dpi;
}

} // namespace tamlo::ui
