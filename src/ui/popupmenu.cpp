/*
 * Builds and shows popup menus from MenuItem lists, recursing into submenus and storing each
 * action's id as its data. A handler set through setHandler replaces the real menu: exec then
 * returns whatever the handler picks, until reset clears it.
 */
#include "popupmenu.h"

#include <QAction>
#include <QMenu>

namespace tamlo::ui {

namespace {
// A function-local static, so one handler is shared by every exec call and starts empty.
PopupMenus::Handler &handler()
{
    static PopupMenus::Handler current;
    return current;
}
} // namespace

void PopupMenus::fill(QMenu *menu, const QList<MenuItem> &items)
{
    for (const MenuItem &item : items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        if (!item.submenu.isEmpty()) {
            QMenu *sub = menu->addMenu(item.caption);
            sub->setEnabled(item.enabled);
            fill(sub, item.submenu);
            continue;
        }
        QAction *action = menu->addAction(item.caption);
        action->setData(item.id);
        action->setEnabled(item.enabled);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
    }
}

int PopupMenus::exec(QWidget *parent, const QList<MenuItem> &items, const QPoint &globalPos)
{
    if (handler())
        return handler()(items);
    QMenu menu(parent);
    fill(&menu, items);
    // Blocks until an item is chosen or the menu is dismissed; dismissal gives null, hence 0.
    const QAction *chosen = menu.exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

void PopupMenus::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

void PopupMenus::reset()
{
    handler() = nullptr;
}

} // namespace tamlo::ui
