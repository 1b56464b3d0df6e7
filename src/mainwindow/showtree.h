#pragma once

#include <QHash>
#include <QTreeWidget>

namespace tamlo {
class Database;
class DbRow;
struct DogPlace;
struct ShowLayout;
namespace ui {
class InPlaceRename;
}
} // namespace tamlo

// The show tree: rings, their breeds, optionally the classes of each breed,
// and the dogs. Every node is addressed by its key, whose first letter tells
// its kind: "K0" the root of breeds without a ring, "K" + ring ID, "R" + breed
// ID, "T" + breed key + "|" + class, "P" + dog ID. The keys are remembered in
// the settings file, so their form stays; code asks kindOf and builds keys
// with the builders below. The tree also numbers its nodes in creation order,
// which the search walks.
class ShowTree : public QTreeWidget
{
    Q_OBJECT

public:
    enum class Kind { None, Root, Ring, Breed, Class, Dog };

    static constexpr int KeyRole = Qt::UserRole + 1;
    static constexpr int TagRole = Qt::UserRole + 2;
    static constexpr int DogPlaceRole = Qt::UserRole + 3; // a dog's DogPlace, as the rebuild orders dogs
    static inline const QString RootKey = QStringLiteral("K0");
    static inline const QString RootText = QStringLiteral("Nezařazeno v kruhu");

    // The root and the rings: the nodes breeds hang under.
    static bool holdsBreeds(Kind kind) { return kind == Kind::Root || kind == Kind::Ring; }

    ShowTree(tamlo::Database &db, QWidget *parent = nullptr);

    // Clears and rebuilds the whole tree from the database, then expands
    // the nodes remembered from the last run.
    void LoadData();

    static QString keyOf(const QTreeWidgetItem *node);
    static QString tagOf(const QTreeWidgetItem *node); // "P " + ID on a dog, the key on a ring, "C" + class
    static Kind kindOf(const QTreeWidgetItem *node);   // None for no node
    static Kind kindOfKey(const QString &key);
    // The ring's, breed's or dog's ID; 0 for the root and the class nodes.
    static int idOf(const QTreeWidgetItem *node);
    static int classNumberOf(const QTreeWidgetItem *classNode);
    // The breed a dog hangs under, directly or through its class node.
    static int breedIdOfDogNode(const QTreeWidgetItem *dogNode);

    static QString ringKey(int ringId);
    static QString breedKey(int breedId);
    static QString classKey(int breedId, int classNumber);
    static QString dogKey(int dogId);

    QTreeWidgetItem *nodeByKey(const QString &key) const;
    QTreeWidgetItem *ringNode(int ringId) const { return nodeByKey(ringKey(ringId)); }
    QTreeWidgetItem *breedNode(int breedId) const { return nodeByKey(breedKey(breedId)); }
    QTreeWidgetItem *dogNode(int dogId) const { return nodeByKey(dogKey(dogId)); }
    QTreeWidgetItem *selectedNode() const;
    QString selectedKey() const;
    // Expands its ancestors and scrolls it into view.
    void revealNode(QTreeWidgetItem *node);
    // Reveals it and selects it.
    void selectNode(QTreeWidgetItem *node);
    // Where a dog of the breed hangs: its class node when classes are shown
    // and the class has one, else the breed node.
    QTreeWidgetItem *dogParent(QTreeWidgetItem *breedNode, int classNumber) const;

    // Adds a node as the last child of `parent` (null: at the top level).
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, Kind kind, const QString &key, const QString &text,
                             const QString &tag = QString());
    // Adds a dog's node under its breed, or under its class when classes are shown.
    QTreeWidgetItem *addDogNode(QTreeWidgetItem *breedNode, const tamlo::DogPlace &dog, int catalogueNumber);
    // Puts a dog's node, new or existing, where a rebuild would put it: under
    // its breed or class, in the order of DogPlace.
    QTreeWidgetItem *placeDogNode(QTreeWidgetItem *breedNode, const tamlo::DogPlace &dog, int catalogueNumber);
    void setNodeText(QTreeWidgetItem *node, const QString &text);
    // Removes the node and its whole subtree.
    void removeNode(QTreeWidgetItem *node);
    // Makes the node, with everything under it, the last child of `parent`.
    void moveNode(QTreeWidgetItem *node, QTreeWidgetItem *parent);

    // Starts the one in-place edit the tree allows: naming a ring just added.
    void startRename(QTreeWidgetItem *node);

    // While on, the selection bar disappears when the tree loses the focus:
    // the selected node then shows its own colours, as every other node.
    void setHideSelectionWhenInactive(bool on);
    bool hidesSelectionWhenInactive() const { return m_hideSelection; }
    bool showsSelection() const;

    // Nodes in the order they were created (the search order), and in pre-order.
    const QList<QTreeWidgetItem *> &nodesInCreationOrder() const { return m_created; }
    // Every node but the dogs, in the order they were made.
    const QList<QTreeWidgetItem *> &branchNodes() const { return m_branches; }
    QList<QTreeWidgetItem *> nodesInPreOrder() const;
    int creationIndex(const QTreeWidgetItem *node) const; // 1-based; 0 when unknown

    QStringList expandedKeys() const;

    static QString classTitle(int classNumber, bool specialBreed);
    static QString dogText(const QString &name, int catalogueNumber);

    // The next breed or dog node from the 1-based creation index `start` on
    // whose text matches "*" + text + "*" (case ignored, ? # [list] as
    // wildcards); returns its index, 0 when there is none.
    int findNext(const QString &text, int start) const;

    // The MIME type of a dragged node; nothing from outside the tree carries it.
    static inline const QString DragMimeType = QStringLiteral("application/x-tamlo-tree-key");

signals:
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void contextMenuWanted(QTreeWidgetItem *node, const QPoint &globalPos); // node null: the background
    void nodeDropped(const QString &draggedKey, QTreeWidgetItem *target);
    // An edit started by startRename ended with this text (Esc sends nothing).
    void renamed(QTreeWidgetItem *node, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool acceptsDrag(const QDropEvent *event) const;

    void build(const tamlo::ShowLayout &rows);
    void buildBranches(const tamlo::ShowLayout &rows);
    void addBreedNode(QTreeWidgetItem *parent, const tamlo::DbRow &breed, bool nameFallback,
                      const QHash<int, QList<tamlo::DbRow>> &dogsByBreed);
    void addClassNodes(QTreeWidgetItem *breedNode);
    void restoreExpandedItems();
    void forget(QTreeWidgetItem *node);
    void keepSelection(QTreeWidgetItem *selected);

    tamlo::Database &m_db;
    QHash<QString, QTreeWidgetItem *> m_byKey;
    QList<QTreeWidgetItem *> m_created;
    QList<QTreeWidgetItem *> m_branches;
    QList<QTreeWidgetItem *> *m_pendingTopLevel = nullptr; // while a rebuild grows the branches
    bool m_hideSelection = false;
    tamlo::ui::InPlaceRename *m_rename = nullptr;
};
