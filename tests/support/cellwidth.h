#pragma once

#include <QFontMetrics>
#include <QStyle>
#include <QTreeWidget>

namespace tamlo::test {

// The width a cell needs to show its text whole, as the style lays out an
// item view's cell: the text in the cell's own font (bold included), the
// style's margins, the icon and the check box; the tree's indentation is
// not counted.
inline int cellContentWidth(const QTreeWidget *list, const QTreeWidgetItem *item, int column)
{
    const QStyle *style = list->style();
    const QFont font = item->data(column, Qt::FontRole).value<QFont>().resolve(list->font());
    int width = QFontMetrics(font).horizontalAdvance(item->text(column)) +
                2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    if (!item->icon(column).isNull())
        width += (list->iconSize().isValid() ? list->iconSize().width()
                                             : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list)) +
                 4;
    if (item->data(column, Qt::CheckStateRole).isValid())
        width += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list) + 4;
    return width;
}

} // namespace tamlo::test
