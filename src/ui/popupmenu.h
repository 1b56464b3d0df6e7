#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace tamlo::ui {

// One item of a popup menu; the chosen item's id is what the menu returns.
struct MenuItem
{
    int id = 0;
    QString caption;
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    QList<MenuItem> submenu;

    static MenuItem action(int id, const QString &caption, bool enabled = true, bool checked = false)
    {
        MenuItem item;
        item.id = id;
        item.caption = caption;
        item.enabled = enabled;
        item.checked = checked;
        return item;
    }

    static MenuItem subMenu(const QString &caption, QList<MenuItem> items, bool enabled = true)
    {
        MenuItem item;
        item.caption = caption;
        item.enabled = enabled;
        item.submenu = std::move(items);
        return item;
    }

    static MenuItem separatorItem()
    {
        MenuItem item;
        item.separator = true;
        return item;
    }
};

class PopupMenus
{
public:
    using Handler = std::function<int(const QList<MenuItem> &)>;

    // Shows the menu at a screen position; returns the chosen id, 0 when dismissed.
    static int exec(QWidget *parent, const QList<MenuItem> &items, const QPoint &globalPos);

    // Fills a QMenu with the items (the action data is the id).
    static void fill(QMenu *menu, const QList<MenuItem> &items);

    static void setHandler(Handler handler); // test hook
    static void reset();
};

} // namespace tamlo::ui
