#pragma once

class QString;
class QTreeWidgetItem;

// What the tree's actions ask of the window that holds the tree. The window
// implements it, so the actions never need to know the window itself.
class TreeHost
{
public:
    virtual ~TreeHost() = default;

    // Shows a node in the details pane.
    virtual void ShowNodeInfo(QTreeWidgetItem *node) = 0;
    // Shows the selected node again, or clears the pane when none is selected.
    virtual void showSelectedNode() = 0;
    // Nothing selected, nothing shown.
    virtual void clearSelection() = 0;
    // Rebuilds the tree from the database, keeping the selection when it can.
    virtual void LoadData() = 0;
    // Opens a modal dialog by name, then refreshes.
    virtual bool runDialog(const QString &name) = 0;

protected:
    TreeHost() = default;
    TreeHost(const TreeHost &) = default;
    TreeHost &operator=(const TreeHost &) = default;
};
