#pragma once

#include "treehost.h"

#include <QMainWindow>

#include <optional>

class QLabel;
class QSplitter;
class QToolBar;
class QTreeWidgetItem;

namespace tamlo {
class AppPaths;
class Database;
}

class DetailsPane;
class ShowTree;
class StatusPath;
class TreeActions;

// The main window: the command bars, the show tree on the left, the details
// pane on the right, the status bar. It is the one refresh point: after
// every modal dialog it opened it re-reads the options, rebuilds the tree
// when asked to and shows the selected node again.
class fm_main : public QMainWindow, public TreeHost
{
    Q_OBJECT

public:
    fm_main(tamlo::Database &db, const tamlo::AppPaths &paths, QWidget *parent = nullptr);

    // Rebuilds the show tree from the database.
    void LoadData() override;
    // Shows a node of the tree in the details pane.
    void ShowNodeInfo(QTreeWidgetItem *node) override;

    // The refresh that follows every modal dialog and the first showing.
    void activate();
    // Runs the command of a bar button.
    void dispatch(const QString &key);
    // Opens a modal dialog by name, then refreshes; false when no such window exists.
    bool runDialog(const QString &name) override;
    // Shows the tree's selected node, or clears the pane when none is selected.
    void showSelectedNode() override;
    // Nothing selected, nothing shown, no current dog or owner.
    void clearSelection() override;
    // Offers only the commands whose windows exist.
    void refreshCommandStates();

    ShowTree *tree() const { return m_tree; }
    const tamlo::AppPaths &paths() const { return m_paths; }
    TreeActions *treeActions() const { return m_actions; }
    QToolBar *commandBar() const { return m_commandBar; }
    QSplitter *splitter() const { return m_splitter; }
    DetailsPane *detailsPane() const { return m_pane; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    void buildLayout();
    void load();
    void restoreSplitter();
    void restoreRememberedNode();
    bool openDialog(const QString &name);
    bool openBreedList();
    bool openDogList();
    void openHelp();
    void saveSplitter();
    void saveTreeState();
    void paintAncestors(QTreeWidgetItem *node);
    void clearPane();
    void showDog(QTreeWidgetItem *node);
    std::optional<QString> fillDogCard(int dogId);
    void stepHistory(bool back);
    void goToDog(const QString &key);
    void wirePaneLinks();
    void editDog(int dogId);
    void renameRing(int ringId);
    void OpenOwnerView(int ownerId);
    void ShowOwnerDogsMenu(int dogId);
    void sendMail(const QString &address);
    void receivePayment(int dogId);
    void listPayments(int dogId, int ownerId);
    void editOwner(int ownerId);
    void backFromOwnerView();
    void reshowDog(int dogId);

    tamlo::Database &m_db;
    const tamlo::AppPaths &m_paths;
    QToolBar *m_commandBar = nullptr;
    ShowTree *m_tree = nullptr;
    TreeActions *m_actions = nullptr;
    QSplitter *m_splitter = nullptr;
    DetailsPane *m_pane = nullptr;
    bool m_navigating = false; // a history step is showing its node: nothing is recorded
    StatusPath *m_statusPath = nullptr;
    bool m_shownOnce = false;
};
