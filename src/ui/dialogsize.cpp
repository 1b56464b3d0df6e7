/*
 * Converts twips to pixels at the logical DPI: 4320 twips at 96 dpi is 288 pixels, and never below
 * the minimum hint.
 */
#include "dialogsize.h"

#include <QWidget>

namespace tamlo::ui {

void setFixedClientSize(QWidget *dialog, int widthTwips, int heightTwips)
{
    const QSize designed(qRound(widthTwips * dialog->logicalDpiX() / 1440.0),
                         qRound(heightTwips * dialog->logicalDpiY() / 1440.0));
    dialog->setFixedSize(designed.expandedTo(dialog->minimumSizeHint()));
}

} // namespace tamlo::ui
