#pragma once

#include <QHeaderView>
#include <QtTest>

namespace tamlo::test {

// A click in the middle of a column's header, as a user sorts a list.
inline void clickHeader(QHeaderView *header, int column)
{
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

} // namespace tamlo::test
