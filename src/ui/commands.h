#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QToolBar;
class QWidget;

namespace tamlo::ui {

// One command button, shared by every window that shows it. Keys are
// "AREA:ACTION"; the drop-down buttons of the main tool bar are bare areas.
struct CommandDef
{
    QString key;
    QString caption; // "&" marks the access key
    QString icon;    // name in the icon resources; empty: none
    bool separator = false;
    QString toolTip;
    bool checkable = false;
};

// Every command of the program, in the order of definition.
const QList<CommandDef> &commandRegistry();
const CommandDef *findCommand(const QString &key);

// The buttons of a bar, by the bar's key ("STANDARD", "TABLES", "PLEMENA"...);
// empty for a key that is no bar.
QStringList commandBarButtons(const QString &barKey);

using CommandHandler = std::function<void(const QString &key)>;

// Builds a window's bar from the registry: one action per button (its
// objectName and data are the key), separators as separators. A button whose
// key names a bar of its own opens that bar as its drop-down menu. A click on
// any other button calls `onCommand` with its key. Unknown keys are skipped.
QToolBar *buildCommandBar(QWidget *window, const QString &barKey, const CommandHandler &onCommand);

// Puts a registry command that no bar carries at the end of a bar built
// above; null for an unknown key.
QAction *addCommandButton(QToolBar *bar, const QString &key, const CommandHandler &onCommand);

// The action of a key in a bar built above (also inside its drop-down menus).
QAction *commandAction(const QToolBar *bar, const QString &key);

QIcon commandIcon(const QString &name);

// A list window's own toolbar, whose buttons are named by their keys
// ("Add", "Edit", "Remove") rather than registry commands.
QToolBar *windowToolBar(QWidget *window, const QString &name);
QAction *addWindowButton(QToolBar *bar, const QString &key, const QString &text, const QString &icon);

} // namespace tamlo::ui
