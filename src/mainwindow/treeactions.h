#pragma once

#include "recorduses.h"

#include <QObject>
#include <QPoint>

class QTreeWidgetItem;
class QWidget;
class ShowTree;
class TreeHost;

namespace tamlo {
class Database;
}

// What the user does to the show through the tree: adding and deleting rings,
// breeds and dogs, the keys, the context menus and drag and drop.
class TreeActions : public QObject
{
    Q_OBJECT

public:
    // `window` owns the actions and parents their messages; `host` is the
    // same window seen through what the actions need of it.
    TreeActions(QWidget &window, TreeHost &host, ShowTree &tree, tamlo::Database &db);

    void AddRing();
    // Adds a dog to the breed of the selected node.
    void AddDog();
    // Opens the dog dialog for a new dog of the breed, after the checks that
    // keep the show consistent (main currency, no catalogue numbers yet, a
    // show and its date).
    void addDogToBreed(int breedId);
    void DeleteRing(QTreeWidgetItem *node);
    void DeleteBreed(QTreeWidgetItem *node);
    void DeleteDog(QTreeWidgetItem *node);

    void handleKey(int key, Qt::KeyboardModifiers modifiers);
    void showContextMenu(QTreeWidgetItem *node, const QPoint &globalPos);
    void handleDrop(const QString &draggedKey, QTreeWidgetItem *target);
    void openDogForEditing(QTreeWidgetItem *node);

    void hideEmptyNodes();
    void showAllNodes();
    void clearAllHighlight();
    void highlightOwnerDogs(int ownerId);
    void clearOwnerHighlight();

private:
    struct DeleteRule
    {
        QString table;
        tamlo::UsesCount uses; // counts the records that still use it; null: none can
        QString refusal;
        QString question; // %1: the node's text
    };
    void deleteRecord(QTreeWidgetItem *node, const DeleteRule &rule);
    bool refuseAddingDog();
    void findNext();
    void backgroundCommand(int id);
    void ringMenu(QTreeWidgetItem *node, const QPoint &globalPos);
    void breedMenu(QTreeWidgetItem *node, const QPoint &globalPos);
    void dogMenu(QTreeWidgetItem *node, const QPoint &globalPos);
    void dogCommand(int id, QTreeWidgetItem *node, int ownerId);
    void makeFirstDog(int dogId, int ownerId);
    void ringRenamed(QTreeWidgetItem *node, const QString &text);
    void warn(const QString &text);
    bool confirm(const QString &text);

    QWidget &m_window;
    TreeHost &m_host;
    ShowTree &m_tree;
    tamlo::Database &m_db;
};
