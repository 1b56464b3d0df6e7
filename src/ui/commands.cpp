/*
 * Commands are defined once in a static registry and bars are lists of command keys; addButtons
 * turns a bar's keys into actions and, when a key names a bar of its own, hangs a drop-down menu
 * of that bar off the button, recursing. Each action forwards its click to the caller's handler
 * through guarded, with the window that shows the bar as the place to report failures. Actions and
 * menus are parented to the bar or menu they sit in, so commandAction can find them later. Icons
 * are loaded from the resources on the first commandIcon call and cached by name.
 */
#include "commands.h"

#include "errorguard.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

// The icons live in this static library; make sure the linker keeps them.
static void initIconResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper sits outside
    // tamlo::ui.
    Q_INIT_RESOURCE(icons);
}

namespace tamlo::ui {

namespace {

CommandDef command(const char *key, const char *caption, const char *icon, const char *toolTip = "")
{
    // The braces follow the field order of CommandDef: key, caption, icon, separator, toolTip,
    // checkable. An empty toolTip makes makeAction fall back to the caption.
    return {QString::fromUtf8(key),     QString::fromUtf8(caption),
            QString::fromUtf8(icon),    false,
            QString::fromUtf8(toolTip), false};
}

CommandDef separator(const char *key)
{
    // Only the key and the flag are set: a separator has no caption or icon and never reaches
    // makeAction.
    CommandDef def;
    def.key = QString::fromUtf8(key);
    def.separator = true;
    return def;
}

CommandDef checkCommand(const char *key, const char *caption, const char *icon)
{
    CommandDef def = command(key, caption, icon);
    def.checkable = true;
    return def;
}

QList<CommandDef> defineCommands()
{
    // The registry keeps this order, and findCommand scans it from the front, so a repeated key
    // would always resolve to its first entry. The separator keys here must exist for the bars
    // below to show their lines.
    return {
        command("ADD", "Přidat", "add"),
        command("TABLES", "Tabulky", "tables"),
        command("EXPORT", "Export", "export"),
        command("SETTINGS", "Nastavení", "settings"),
        command("HELP", "Nápověda", "help"),
        command("CURRENCIESLIST:ADD", "Přidat měnu", "add"),
        command("CURRENCIESLIST:EDIT", "Upravit měnu", "edit"),
        command("CURRENCIESLIST:DELETE", "Smazat měnu", "delete"),
        command("DOGLIST:FILTER", "Filtr", "filter"),
        command("PLEMENA:ADD", "Přidat plemeno", "add"),
        command("PLEMENA:EDIT", "Přejmenovat plemeno", "edit"),
        command("PLEMENA:DELETE", "Smazat plemeno", "delete"),
        checkCommand("PLEMENA:HIDEUNUSED", "Skrýt nepoužitá", "hideunused"),
        command("PLEMENA:HELP", "Nápověda", "help", "Nápověda"),
        command("VYSTAVY:ADD", "Přidat výstavu", "add"),
        command("VYSTAVY:EDIT", "Editovat výstavu", "edit"),
        command("VYSTAVY:DELETE", "Smazat výstavu", "delete"),
        command("ADD:CIRCLE", "Přidat &kruh", "ring"),
        command("ADD:DOG", "Přidat p&sa", "dog"),
        command("TABLES:PSI", "Seznam psů", "dog"),
        command("TABLES:PLEMENA", "Seznam plemen", "breeds"),
        command("TABLES:VYSTAVY", "Výstavy", "shows"),
        command("TABLES:SOUTEZE", "Soutěže", "competitions"),
        command("TABLES:VYSTAVOVATELE", "Vystavovatelé", "exhibitors"),
        command("TABLES:PLATBY", "Přehled plateb", "payments"),
        command("TABLES:OCENENI", "Ocenění ve výstavních třídách", "awards"),
        command("TABLES:RODICE", "Rodiče", "parents"),
        command("TABLES:BARVY", "Barvy psů", "colours"),
        command("TABLES:TRIDY", "Třídy", "node-class"),
        separator("TABLES:SEP1"),
        separator("TABLES:SEP2"),
        command("EXPORT:KATALOG", "Katalog", "document"),
        command("EXPORT:SEZNAMPSU", "Seznam psů", "document"),
        command("EXPORT:PREHLEDPLEMEN", "Přehled plemen", "document"),
        command("EXPORT:SEZNAMVYSTAVOVATELU", "Seznam vystavovatelů", "document"),
        command("EXPORT:PLATBY", "Přehled plateb", "document"),
        command("EXPORT:DIPLOMY", "Diplomy", "document"),
        command("EXPORT:POSUDKOVELISTY", "Posudkové listy", "document"),
        command("EXPORT:POZVANKY", "Pozvánky", "document"),
        command("HELP:GENERAL", "Nápověda", "help"),
        command("HELP:ABOUT", "O programu", "about"),
    };
}

const QList<QPair<QString, QStringList>> &barDefinitions()
{
    // A button key that is also a bar key here becomes a drop-down: "ADD", "TABLES", "EXPORT" and
    // "HELP" in "STANDARD" each open their own bar as a menu.
    static const QList<QPair<QString, QStringList>> bars = {
        {"STANDARD", {"ADD", "TABLES", "EXPORT", "SETTINGS", "HELP"}},
        {"ADD", {"ADD:CIRCLE", "ADD:DOG"}},
        {"TABLES",
         {"TABLES:PSI", "TABLES:PLEMENA", "TABLES:SEP1", "TABLES:VYSTAVY", "TABLES:SOUTEZE", "TABLES:VYSTAVOVATELE",
          "TABLES:PLATBY", "TABLES:OCENENI", "TABLES:BARVY", "TABLES:TRIDY", "TABLES:SEP2", "TABLES:RODICE"}},
        {"EXPORT",
         {"EXPORT:KATALOG", "EXPORT:SEZNAMPSU", "EXPORT:DIPLOMY", "EXPORT:PREHLEDPLEMEN", "EXPORT:SEZNAMVYSTAVOVATELU",
          "EXPORT:POSUDKOVELISTY", "EXPORT:POZVANKY", "EXPORT:PLATBY"}},
        {"HELP", {"HELP:GENERAL", "HELP:ABOUT"}},
        {"CURRENCIESLIST", {"CURRENCIESLIST:ADD", "CURRENCIESLIST:EDIT", "CURRENCIESLIST:DELETE"}},
        {"DOGLIST", {"DOGLIST:FILTER"}},
        {"PLEMENA", {"PLEMENA:ADD", "PLEMENA:EDIT", "PLEMENA:DELETE", "PLEMENA:HELP"}},
        {"VYSTAVY", {"VYSTAVY:ADD", "VYSTAVY:EDIT", "VYSTAVY:DELETE"}},
    };
    return bars;
}

QAction *makeAction(const CommandDef &def, QObject *parent, QWidget *window, const CommandHandler &onCommand)
{
    auto *action = new QAction(commandIcon(def.icon), def.caption, parent);
    action->setObjectName(def.key);
    action->setData(def.key);
    // The access-key marker is stripped for the tool tip, so "Přidat &kruh" shows as "Přidat
    // kruh". The copy is needed because def is const.
    action->setToolTip(def.toolTip.isEmpty() ? QString(def.caption).remove(u'&') : def.toolTip);
    action->setCheckable(def.checkable);
    const QString key = def.key;
    // The handler and key are captured by value, so the connection does not depend on the caller's
    // references after this returns.
    QObject::connect(action, &QAction::triggered, action, [window, onCommand, key] {
        // An empty handler leaves the click doing nothing.
        if (onCommand)
            guarded(window, [&] { onCommand(key); });
    });
    return action;
}

// `window` is the window that shows the bar: failures are reported over it, not over a drop-down menu.
void addButtons(QWidget *target, QWidget *window, const QString &barKey, const CommandHandler &onCommand);

QMenu *dropDownMenu(QWidget *parent, QWidget *window, const QString &barKey, const CommandHandler &onCommand)
{
    // The menu is a child of the bar or menu it hangs from, so it is deleted with it and its
    // actions stay reachable from the bar by findChild.
    auto *menu = new QMenu(parent);
    menu->setObjectName(barKey);
    addButtons(menu, window, barKey, onCommand);
    return menu;
}

void addButtons(QWidget *target, QWidget *window, const QString &barKey, const CommandHandler &onCommand)
{
    for (const QString &key : commandBarButtons(barKey)) {
        const CommandDef *def = findCommand(key);
        if (!def)
            continue;
        if (def->separator) {
            QAction *line = new QAction(target);
            line->setSeparator(true);
            line->setObjectName(key);
            target->addAction(line);
            continue;
        }
        QAction *action = makeAction(*def, target, window, onCommand);
        target->addAction(action);
        // A non-empty button list means the key names a bar. Comparing with barKey stops a bar
        // that lists its own key from nesting menus without end.
        if (!commandBarButtons(key).isEmpty() && key != barKey)
            action->setMenu(dropDownMenu(target, window, key, onCommand));
    }
}

} // namespace

const QList<CommandDef> &commandRegistry()
{
    // Built on first use and never changed afterwards, so the pointers findCommand returns stay
    // valid for the rest of the run.
    static const QList<CommandDef> all = defineCommands();
    return all;
}

const CommandDef *findCommand(const QString &key)
{
    for (const CommandDef &def : commandRegistry())
        if (def.key == key)
            return &def;
    return nullptr;
}

QStringList commandBarButtons(const QString &barKey)
{
    for (const auto &[key, buttons] : barDefinitions())
        if (key == barKey)
            return buttons;
    // An unknown bar key yields no buttons, and addButtons then adds nothing.
    return {};
}

QIcon commandIcon(const QString &name)
{
    // The comma expression runs the resource registration exactly once, before any icon is looked
    // up.
    static const bool loaded = (initIconResources(), true);
    Q_UNUSED(loaded);
    // One icon object per name: the show tree asks for one per node.
    static QHash<QString, QIcon> icons;
    if (name.isEmpty())
        return QIcon();
    auto found = icons.constFind(name);
    // Each name is loaded once and the cached icon is returned for every later call.
    if (found == icons.cend())
        found = icons.insert(name, QIcon(QStringLiteral(":/icons/%1.png").arg(name)));
    return *found;
}

QToolBar *buildCommandBar(QWidget *window, const QString &barKey, const CommandHandler &onCommand)
{
    auto *bar = new QToolBar(window);
    bar->setObjectName(barKey);
    // The bar is part of the window: it cannot be moved, floated or hidden,
    // and offers no menu of its own (Qt's would hide it for the rest of the run).
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    // Disabling and hiding the toggle action keeps any other menu from hiding the bar.
    bar->toggleViewAction()->setEnabled(false);
    bar->toggleViewAction()->setVisible(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addButtons(bar, window, barKey, onCommand);
    for (QAction *action : bar->actions()) {
        // With an instant popup a click on a drop-down button opens its menu instead of running
        // the button's own command.
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)); button && action->menu())
            button->setPopupMode(QToolButton::InstantPopup);
    }
    return bar;
}

QAction *addCommandButton(QToolBar *bar, const QString &key, const CommandHandler &onCommand)
{
    const CommandDef *def = findCommand(key);
    // A separator key is refused because makeAction would build a captionless action from it.
    if (!def || def->separator)
        return nullptr;
    // The bar's window takes the failure reports, as it does for buttons built by buildCommandBar.
    QAction *action = makeAction(*def, bar, bar->window(), onCommand);
    bar->addAction(action);
    return action;
}

QAction *commandAction(const QToolBar *bar, const QString &key)
{
    // findChild searches recursively by objectName, so actions inside drop-down menus and
    // separators, named by their keys, are found as well.
    return bar->findChild<QAction *>(key);
}

QToolBar *windowToolBar(QWidget *window, const QString &name)
{
    auto *bar = new QToolBar(window);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return bar;
}

QAction *addWindowButton(QToolBar *bar, const QString &key, const QString &text, const QString &icon)
{
    // Unlike makeAction, this sets no data, tool tip or handler: the caller connects the action
    // itself.
    QAction *action = bar->addAction(commandIcon(icon), text);
    action->setObjectName(key);
    return action;
}

} // namespace tamlo::ui
