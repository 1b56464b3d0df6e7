#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tamlo::ui {

// A list in report view: one row per record, whole rows selected, nothing
// edited in place, headers that do not sort unless the window says so. Its
// columns open as fitColumnsWhenShown says, from the initial widths given.
QTreeWidget *reportList(QWidget *parent, const QString &name, const QStringList &headers,
                        const QList<int> &initialTwips = {});

// Opens each column wide enough for its header and the rows of the first
// screen, and never narrower than its initial width (in 1/1440 inch; a
// column without one takes what its texts need). Done once, when the list is
// first shown with rows; a width kept from an earlier run stays as it was.
// A fill column, when given, gives up what the others need of the list's
// width, down to its initial width, so that they are all in sight.
void fitColumnsWhenShown(QTreeView *list, const QList<int> &initialTwips = {}, int fillColumn = -1);

// The list's rows, top to bottom.
QList<QTreeWidgetItem *> topLevelItems(const QTreeWidget *list);

// The column's width came from an earlier run: opening leaves it alone.
void markWidthRestored(QTreeView *list, int column);

// A sizable window with minimize and maximize buttons, as the list windows are.
void makeSizable(QWidget *window);

// The hidden button `cmdCancel` through which Escape closes a list window.
void addEscapeButton(QDialog *window);

} // namespace tamlo::ui
