#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QTreeWidget;
class QWidget;

namespace tamlo::ui {

// A list in report view: one row per record, whole rows selected, nothing
// edited in place, headers that do not sort unless the window says so.
QTreeWidget *reportList(QWidget *parent, const QString &name, const QStringList &headers);

// A sizable window with minimize and maximize buttons, as the list windows are.
void makeSizable(QWidget *window);

// The hidden button `cmdCancel` through which Escape closes a list window.
void addEscapeButton(QDialog *window);

} // namespace tamlo::ui
