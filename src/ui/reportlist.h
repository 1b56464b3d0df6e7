#pragma once

#include "columnfit.h"

#include <QString>
#include <QStringList>

class QDialog;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tamlo::ui {

// A list in report view: one row per record, whole rows selected, nothing
// edited in place, headers that do not sort unless the window says so. Its
// columns fit their texts as fitColumns says, from the initial widths given;
// the last one is as wide as it needs, like the others.
QTreeWidget *reportList(QWidget *parent, const QString &name, const QStringList &headers,
                        const QList<int> &initialTwips = {}, const QList<int> &fillColumns = {});

// The list's rows, top to bottom.
QList<QTreeWidgetItem *> topLevelItems(const QTreeWidget *list);

// A sizable window with minimize and maximize buttons, as the list windows are.
void makeSizable(QWidget *window);

// The hidden button `cmdCancel` through which Escape closes a list window.
void addEscapeButton(QDialog *window);

} // namespace tamlo::ui
