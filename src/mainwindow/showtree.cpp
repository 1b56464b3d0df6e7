/*
 * Keeps the show's tree: a root holding breeds without a ring, top-level ring nodes holding their
 * breeds, optional class nodes under each breed, and dog nodes under a class or breed. Each node
 * stores a key whose first letter gives its kind (K ring, R breed, T class, P dog). m_byKey maps
 * keys to nodes, m_created lists nodes in creation order and m_branches holds the non-dog nodes.
 * LoadData reads every row before it rebuilds, and placing, moving and removing nodes restore the
 * user's selection with signals blocked. Drops, keys, right clicks and renames are only emitted as
 * signals for others to act on.
 */
#include "showtree.h"

#include "classes.h"
#include "showlayout.h"
#include "commands.h"
#include "database.h"
#include "settingsstore.h"
#include "sharedstate.h"

#include "helpers.h"
#include "inplacerename.h"
#include "treefit.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>

using namespace tamlo;

namespace {

// Dog text colours by sex: blue for a male, red for a female.
const QColor MaleColour(0, 0, 255);
const QColor FemaleColour(255, 0, 0);

// The command icon name for each node kind; Kind::None gets an empty name.
QString iconName(ShowTree::Kind kind)
{
    switch (kind) {
    case ShowTree::Kind::Root:
        return QStringLiteral("node-root");
    case ShowTree::Kind::Ring:
        return QStringLiteral("node-ring");
    case ShowTree::Kind::Breed:
        return QStringLiteral("node-breed");
    case ShowTree::Kind::Class:
        return QStringLiteral("node-class");
    case ShowTree::Kind::Dog:
        return QStringLiteral("node-dog");
    case ShowTree::Kind::None:
        break;
    }
    return {};
}

// Column 0's delegate: renames a new ring in place, and draws the selected
// node as any other while the tree hides its selection.
class NodeDelegate : public tamlo::ui::InPlaceRename
{
public:
    // Of the four hooks passed in by the tree, only the one called with the node and its new text
    // is set.
    NodeDelegate(ShowTree *tree, Hooks hooks) : InPlaceRename(tree, 0, std::move(hooks)), m_tree(tree) {}

protected:
    // While the tree hides its selection, the selected flag is dropped here, so the text is drawn
    // like any other row.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        InPlaceRename::initStyleOption(option, index);
        if (!m_tree->showsSelection())
            option->state &= ~QStyle::State_Selected;
    }

private:
    const ShowTree *m_tree;
};

} // namespace

ShowTree::ShowTree(Database &db, QWidget *parent) : QTreeWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("tvwMain"));
    setColumnCount(1);
    header()->hide();
    setUniformRowHeights(true);
    // Only a ring just added is renamed in place, and only when the program starts the edit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Drags carry a node's key; the drop handler moves records, never Qt's rows.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    // The third hook emits renamed with the node and the edited text; the other three hooks are
    // left empty.
    m_rename = new NodeDelegate(
        this,
        {nullptr, nullptr, [this](QTreeWidgetItem *node, const QString &text) { emit renamed(node, text); }, nullptr});
    // Every name in sight is whole; a longer one than the pane scrolls sideways.
    tamlo::ui::fitTreeToRowsInSight(this);
}

QString ShowTree::keyOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

QString ShowTree::tagOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, TagRole).toString() : QString();
}

ShowTree::Kind ShowTree::kindOf(const QTreeWidgetItem *node)
{
    return kindOfKey(keyOf(node));
}

// The root key is checked first, since the first-letter test alone could not tell it apart.
// Examples: "K5" is a ring, "TR3|2" a class, and "" or an unknown letter is None.
ShowTree::Kind ShowTree::kindOfKey(const QString &key)
{
    if (key == RootKey)
        return Kind::Root;
    switch (key.isEmpty() ? char16_t() : key.front().unicode()) {
    case u'K':
        return Kind::Ring;
    case u'R':
        return Kind::Breed;
    case u'T':
        return Kind::Class;
    case u'P':
        return Kind::Dog;
    default:
        return Kind::None;
    }
}

int ShowTree::idOf(const QTreeWidgetItem *node)
{
    switch (kindOf(node)) {
    case Kind::Ring:
    case Kind::Breed:
    case Kind::Dog:
        // The id is the number after the letter: "P17" gives 17. Class keys hold two numbers, so
        // classes, the root and None give 0.
        return keyOf(node).mid(1).toInt();
    default:
        return 0;
    }
}

int ShowTree::classNumberOf(const QTreeWidgetItem *classNode)
{
    // The class number follows the '|': "TR3|2" gives 2; any other kind gives 0.
    return kindOf(classNode) == Kind::Class ? keyOf(classNode).section(u'|', 1).toInt() : 0;
}

int ShowTree::breedIdOfDogNode(const QTreeWidgetItem *dogNode)
{
    const QTreeWidgetItem *parent = dogNode ? dogNode->parent() : nullptr;
    // With classes shown a dog hangs under a class whose parent is the breed; otherwise it hangs
    // under the breed itself. A dog under "TR3|2" gives 3. A null dog node gives 0, because idOf
    // of a null node is 0.
    return kindOf(parent) == Kind::Class ? idOf(parent->parent()) : idOf(parent);
}

QString ShowTree::ringKey(int ringId)
{
    return u'K' + QString::number(ringId);
}

QString ShowTree::breedKey(int breedId)
{
    return u'R' + QString::number(breedId);
}

QString ShowTree::classKey(int breedId, int classNumber)
{
    // A class key embeds the breed key: classKey(3, 2) is "TR3|2".
    return u'T' + breedKey(breedId) + u'|' + QString::number(classNumber);
}

QString ShowTree::dogKey(int dogId)
{
    return u'P' + QString::number(dogId);
}

QTreeWidgetItem *ShowTree::nodeByKey(const QString &key) const
{
    // Null when no node carries the key.
    return m_byKey.value(key, nullptr);
}

QTreeWidgetItem *ShowTree::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    // Selection is single, so this is the one selected node or null.
    return selected.isEmpty() ? nullptr : selected.first();
}

QString ShowTree::selectedKey() const
{
    return keyOf(selectedNode());
}

void ShowTree::revealNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Every ancestor is expanded so that scrollToItem can bring the node into view.
    for (QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        up->setExpanded(true);
    scrollToItem(node);
}

void ShowTree::selectNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Unlike keepSelection, no signals are blocked here, so listeners to selection changes do run.
    revealNode(node);
    setCurrentItem(node);
    node->setSelected(true);
}

QTreeWidgetItem *ShowTree::dogParent(QTreeWidgetItem *breedNode, int classNumber) const
{
    // With classes hidden, dogs go straight under the breed. A class number with no class node,
    // such as 0, also falls back to the breed.
    if (!sharedState().ShowClassesFlag)
        return breedNode;
    QTreeWidgetItem *classNode = nodeByKey(classKey(idOf(breedNode), classNumber));
    return classNode ? classNode : breedNode;
}

QTreeWidgetItem *ShowTree::addNode(QTreeWidgetItem *parent, Kind kind, const QString &key, const QString &text,
                                   const QString &tag)
{
    // During build, top-level nodes are collected in the pending list and added in one step;
    // otherwise they join the tree at once.
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
    if (!parent && !m_pendingTopLevel)
        addTopLevelItem(node);
    else if (!parent)
        m_pendingTopLevel->append(node);
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    node->setData(0, TagRole, tag);
    node->setIcon(0, tamlo::ui::commandIcon(iconName(kind)));
    // Root, ring and breed nodes are bold; class and dog nodes are not.
    if (kind == Kind::Root || kind == Kind::Ring || kind == Kind::Breed) {
        QFont bold = node->font(0);
        bold.setBold(true);
        node->setFont(0, bold);
    }
    // A second node with the same key replaces the first in m_byKey, while both stay in m_created.
    m_byKey.insert(key, node);
    m_created.append(node);
    if (kind != Kind::Dog)
        m_branches.append(node);
    return node;
}

QString ShowTree::dogText(const QString &name, int catalogueNumber)
{
    // With a catalogue number 12 and name "Rex" the text is "12 Rex"; a number of 0 or less leaves
    // just the name.
    return catalogueNumber > 0 ? QString::number(catalogueNumber) + u' ' + name : name;
}

namespace {

void dressDogNode(QTreeWidgetItem *node, const DogPlace &place, int catalogueNumber)
{
    node->setText(0, ShowTree::dogText(place.name, catalogueNumber));
    node->setForeground(0, place.male ? MaleColour : FemaleColour);
    // The place is stored on the node so that placeOf can compare siblings when a dog is placed
    // later.
    node->setData(0, ShowTree::DogPlaceRole, QVariant::fromValue(place));
}

DogPlace placeOf(const QTreeWidgetItem *dogNode)
{
    return dogNode->data(0, ShowTree::DogPlaceRole).value<DogPlace>();
}

} // namespace

QTreeWidgetItem *ShowTree::addDogNode(QTreeWidgetItem *breedNode, const DogPlace &dog, int catalogueNumber)
{
    // The tag is "P " and the id, e.g. "P 17". The text stays empty until dressDogNode sets it.
    QTreeWidgetItem *node = addNode(dogParent(breedNode, dog.classNumber), Kind::Dog, dogKey(dog.id), QString(),
                                    QStringLiteral("P ") + QString::number(dog.id));
    dressDogNode(node, dog, catalogueNumber);
    return node;
}

QTreeWidgetItem *ShowTree::placeDogNode(QTreeWidgetItem *breedNode, const DogPlace &dog, int catalogueNumber)
{
    // The selection is taken before any row moves, because removing and inserting children can
    // shift Qt's selection.
    QTreeWidgetItem *selected = selectedNode();
    QTreeWidgetItem *node = dogNode(dog.id);
    // An existing node is detached, dressed with the new place and hung under the parent its class
    // number now gives; otherwise a new node is made.
    if (node) {
        node->parent()->removeChild(node);
        dressDogNode(node, dog, catalogueNumber);
        dogParent(breedNode, dog.classNumber)->addChild(node);
    } else {
        node = addDogNode(breedNode, dog, catalogueNumber);
    }
    QTreeWidgetItem *parent = node->parent();
    // The node is taken out again, so that the loop compares it only with its siblings.
    parent->removeChild(node);
    int position = parent->childCount();
    // The node goes before the first dog sibling whose place compares greater, e.g. at index 2
    // when that sibling is the first larger one, or at the end when none is larger. Class nodes
    // are skipped in the comparison.
    for (int i = 0; i < parent->childCount(); ++i) {
        const QTreeWidgetItem *sibling = parent->child(i);
        if (kindOf(sibling) == Kind::Dog && placeOf(node) < placeOf(sibling)) {
            position = i;
            break;
        }
    }
    parent->insertChild(position, node);
    keepSelection(selected);
    return node;
}

void ShowTree::setNodeText(QTreeWidgetItem *node, const QString &text)
{
    if (node)
        node->setText(0, text);
}

// Drops the node and all its descendants from the key map and both lists without deleting them;
// removeNode deletes afterwards.
void ShowTree::forget(QTreeWidgetItem *node)
{
    for (int i = 0; i < node->childCount(); ++i)
        forget(node->child(i));
    m_byKey.remove(keyOf(node));
    m_created.removeOne(node);
    m_branches.removeOne(node);
}

namespace {

// True when subtree is the node itself or one of its ancestors; a null node gives false.
bool isWithin(const QTreeWidgetItem *node, const QTreeWidgetItem *subtree)
{
    for (const QTreeWidgetItem *up = node; up; up = up->parent())
        if (up == subtree)
            return true;
    return false;
}

} // namespace

// Qt hands the selection of a removed or moved row to a neighbour; ours stays
// where the user put it, or goes when its node goes.
void ShowTree::keepSelection(QTreeWidgetItem *selected)
{
    // No selection signals fire while the old selection is put back, so listeners never see the
    // brief change Qt made.
    const QSignalBlocker quiet(this);
    if (selected) {
        setCurrentItem(selected);
        selected->setSelected(true);
    } else {
        clearSelection();
        setCurrentItem(nullptr);
    }
}

void ShowTree::removeNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    QTreeWidgetItem *selected = selectedNode();
    // A selection inside the removed subtree is dropped, and keepSelection then clears the
    // selection.
    if (isWithin(selected, node))
        selected = nullptr;
    forget(node);
    delete node;
    keepSelection(selected);
}

void ShowTree::moveNode(QTreeWidgetItem *node, QTreeWidgetItem *parent)
{
    if (!node || !parent || node == parent)
        return;
    // A node is never moved under one of its own descendants, which would detach the branch from
    // the tree.
    for (QTreeWidgetItem *up = parent; up; up = up->parent())
        if (up == node)
            return; // never under itself
    QTreeWidgetItem *selected = selectedNode();
    QTreeWidgetItem *oldParent = node->parent();
    if (oldParent)
        oldParent->removeChild(node);
    else
        takeTopLevelItem(indexOfTopLevelItem(node));
    parent->addChild(node);
    keepSelection(selected);
    // A moved breed node is made bold again.
    if (kindOf(node) == Kind::Breed) {
        QFont bold = node->font(0);
        bold.setBold(true);
        node->setFont(0, bold);
    }
}

void ShowTree::startRename(QTreeWidgetItem *node)
{
    m_rename->start(node);
}

void ShowTree::setHideSelectionWhenInactive(bool on)
{
    m_hideSelection = on;
    // Repaints at once so the change shows without waiting for a focus change.
    viewport()->update();
}

bool ShowTree::showsSelection() const
{
    return !m_hideSelection || hasFocus();
}

// A hidden selection leaves no bar in the branch area either.
void ShowTree::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A selected row, while the selection is hidden, is drawn with the highlight brushes replaced
    // by the base and text brushes, so the branch area shows no bar either.
    if (showsSelection() || !selectionModel()->isSelected(index)) {
        QTreeWidget::drawRow(painter, option, index);
        return;
    }
    QStyleOptionViewItem plain = option;
    plain.palette.setBrush(QPalette::Highlight, plain.palette.brush(QPalette::Base));
    plain.palette.setBrush(QPalette::HighlightedText, plain.palette.brush(QPalette::Text));
    QTreeWidget::drawRow(painter, plain, index);
}

// Left and Right close, open and walk the nodes wherever the tree is scrolled
// sideways; Qt would scroll the wide column first and act only at its edge.
QModelIndex ShowTree::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || (action != MoveLeft && action != MoveRight))
        return QTreeWidget::moveCursor(action, modifiers);
    const bool open = isExpanded(current) && model()->hasChildren(current);
    if (action == MoveLeft) {
        // Left collapses an open node and stays on it; on a closed node it moves to the parent,
        // and a top-level node stays where it is.
        if (open)
            collapse(current);
        else if (current.parent().isValid())
            return current.parent();
        return current;
    }
    // Right stays on a node without children, opens a closed node and stays on it, and moves to
    // the first child of an open one.
    if (!model()->hasChildren(current))
        return current;
    if (!open) {
        expand(current);
        return current;
    }
    return QTreeWidget::moveCursor(MoveDown, modifiers); // the first node under it
}

// Qt scrolls a column wider than the view back to its left edge whenever the
// current node changes; the tree stays where the user scrolled it sideways
// while the node's beginning is in sight there.
void ShowTree::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QScrollBar *across = horizontalScrollBar();
    const int before = across->value();
    QTreeWidget::scrollTo(index, hint);
    if (!index.isValid() || across->value() == before)
        return;
    // start is the node's left edge in content coordinates. When it lies within the old view, Qt's
    // sideways jump is undone: with before 200, a 300-wide viewport and indentation 20, a node
    // starting at 250 keeps 200, while one at 100 keeps Qt's value.
    const int start = visualRect(index).left() + across->value();
    if (start >= before && start + indentation() <= before + viewport()->width())
        across->setValue(before);
}

// The selection comes and goes with the focus while it is hidden without it.
void ShowTree::focusInEvent(QFocusEvent *event)
{
    QTreeWidget::focusInEvent(event);
    // Repaints on focus changes, because showsSelection depends on hasFocus.
    if (m_hideSelection)
        viewport()->update();
}

void ShowTree::focusOutEvent(QFocusEvent *event)
{
    QTreeWidget::focusOutEvent(event);
    if (m_hideSelection)
        viewport()->update();
}

QList<QTreeWidgetItem *> ShowTree::nodesInPreOrder() const
{
    QList<QTreeWidgetItem *> nodes;
    // The iterator visits every node depth-first, including nodes under collapsed parents; the
    // cast only serves its constructor.
    for (QTreeWidgetItemIterator it(const_cast<ShowTree *>(this)); *it; ++it)
        nodes.append(*it);
    return nodes;
}

int ShowTree::creationIndex(const QTreeWidgetItem *node) const
{
    // Positions are 1-based in creation order; a node not in m_created gives 0.
    return int(m_created.indexOf(const_cast<QTreeWidgetItem *>(node))) + 1;
}

QStringList ShowTree::expandedKeys() const
{
    QStringList keys;
    // Keys of expanded nodes in creation order, nodes under a collapsed parent included.
    for (const QTreeWidgetItem *node : m_created)
        if (node->isExpanded())
            keys << keyOf(node);
    return keys;
}

QString ShowTree::classTitle(int classNumber, bool specialBreed)
{
    static const QStringList common = {"Třída štěňat od 3 do 6 měsíců",
                                       "Třída dorostu",
                                       "Třída mladých",
                                       "Mezitřída",
                                       "Třída otevřená",
                                       "Třída vítězů",
                                       "Třída pracovní",
                                       "Třída veteránů"};
    static const QStringList special = {"Třída dorostu", "Třída mladých", "Třída dospívajících", "Třída pracovní"};
    // Class numbers are 1-based: 3 gives the third title of the chosen list, and a number outside
    // the list gives an empty title.
    return (specialBreed ? special : common).value(classNumber - 1);
}

void ShowTree::addClassNodes(QTreeWidgetItem *breedNode)
{
    // addBreedNode sets this flag for the breed just before calling here, so the classes follow
    // that breed. Class nodes are tagged "C" and their number.
    const bool special = sharedState().IsSpecialBreedDog;
    for (int n = 1; n <= usedClassCount(special); ++n)
        addNode(breedNode, Kind::Class, classKey(idOf(breedNode), n), classTitle(n, special),
                u'C' + QString::number(n));
}

void ShowTree::addBreedNode(QTreeWidgetItem *parent, const DbRow &breed, bool nameFallback,
                            const QHash<int, QList<DbRow>> &dogsByBreed)
{
    const int breedId = breed.integer("ID");
    QString text = breed.text("Nazev");
    // Only breeds inside a ring fall back to NazevOrig; breeds under the root keep an empty name.
    if (text.isEmpty() && nameFallback)
        text = breed.text("NazevOrig");
    QTreeWidgetItem *node = addNode(parent, Kind::Breed, breedKey(breedId), text);
    // The shared flag is overwritten for each breed in turn and read by addClassNodes straight
    // after.
    sharedState().IsSpecialBreedDog = breedId == SpecialBreedID;
    if (sharedState().ShowClassesFlag)
        addClassNodes(node);
    // Each dog goes under its breed, or under its class when class nodes exist.
    for (const DbRow &dog : dogsByBreed.value(breedId))
        addDogNode(node, DogPlace::of(dog), dog.integer("Cislo"));
}

// Everything is read before the old tree goes, so a failing read leaves it as it was.
void ShowTree::LoadData()
{
    const ShowLayout rows =
        readShowLayout(m_db, QStringLiteral("SELECT ID, Jmeno, Cislo, PohlaviPes, Trida, PlemenoID FROM Psi"));
    // Painting is off while the old nodes are deleted and the new ones built. The maps and lists
    // are cleared with them, since they point at the deleted items.
    setUpdatesEnabled(false);
    clear();
    m_byKey.clear();
    m_created.clear();
    m_branches.clear();
    build(rows);
    // Expansion is restored only after the new nodes exist, since it looks them up by key.
    restoreExpandedItems();
    setUpdatesEnabled(true);
}

// The branches are grown apart from the tree and join it in one step, so the
// view does not hear of every node on its own.
void ShowTree::build(const ShowLayout &rows)
{
    QList<QTreeWidgetItem *> topLevel;
    // The pointer refers to a local list and is valid only while buildBranches runs, so it is
    // reset before the list is added.
    m_pendingTopLevel = &topLevel;
    buildBranches(rows);
    m_pendingTopLevel = nullptr;
    addTopLevelItems(topLevel);
}

void ShowTree::buildBranches(const ShowLayout &rows)
{
    // The root is the first top-level node and the rings follow in the order of rows.rings; rings
    // get no parent, so they are top-level.
    QTreeWidgetItem *root = addNode(nullptr, Kind::Root, RootKey, RootText);
    for (const DbRow &breed : rows.breedsWithoutRing)
        addBreedNode(root, breed, false, rows.dogsByBreed);
    for (const auto &[ring, breeds] : rows.rings) {
        const QString key = ringKey(ring.integer("ID"));
        // A ring's tag is its key.
        QTreeWidgetItem *ringNode = addNode(nullptr, Kind::Ring, key, ring.text("Nazev"), key);
        for (const DbRow &breed : breeds)
            addBreedNode(ringNode, breed, true, rows.dogsByBreed);
    }
}

void ShowTree::restoreExpandedItems()
{
    if (!sharedState().RememberTreeOption)
        return;
    // Saved keys are joined by '|'. A class key holds a '|' itself and so splits into pieces
    // ("TR3|2" gives "TR3" and "2"); any key starting with T is skipped.
    const QStringList keys = ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ExpandedItems")).split(u'|');
    for (const QString &key : keys) {
        QTreeWidgetItem *node = kindOfKey(key) == Kind::Class ? nullptr : nodeByKey(key);
        if (node)
            node->setExpanded(true);
    }
}

int ShowTree::findNext(const QString &text, int start) const
{
    // The search text is lowercased and put between two asterisks, and matched against each
    // lowercased node text.
    const LikePattern pattern(u'*' + text.toLower() + u'*');
    // Positions are 1-based over creation order and start at start, at least 1. Only breeds and
    // dogs are tested, and the first match's position is returned, or 0: findNext("rex", 5) begins
    // at m_created[4].
    for (int i = qMax(1, start); i <= m_created.size(); ++i) {
        const QTreeWidgetItem *node = m_created.at(i - 1);
        if (const Kind kind = kindOf(node); kind != Kind::Breed && kind != Kind::Dog)
            continue;
        if (pattern.matches(node->text(0).toLower()))
            return i;
    }
    return 0;
}

void ShowTree::keyPressEvent(QKeyEvent *event)
{
    // Keys left over by the in-place editor (Enter, Esc) are not the tree's commands.
    if (state() == QAbstractItemView::EditingState) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    // Home keeps the tree's own move to the first node; the handler adds its search reset.
    const bool handledHere = key == Qt::Key_Delete || key == Qt::Key_F2 || key == Qt::Key_F3 ||
                             (key == Qt::Key_F && event->modifiers().testFlag(Qt::ControlModifier));
    if (!handledHere)
        QTreeWidget::keyPressEvent(event);
    emit keyPressed(key, event->modifiers());
}

// Any button selects the node under the cursor, so a right click selects the
// node whose menu then opens. A press on the empty area keeps the selection
// (Qt would clear it, and the pane would show a node no longer selected).
void ShowTree::mousePressEvent(QMouseEvent *event)
{
    // A press on the empty area only takes the focus, keeping the current selection.
    if (!itemAt(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
    // Qt selects only on the left button, so other buttons select the node under the cursor here.
    if (QTreeWidgetItem *node = itemAt(event->position().toPoint()); node && event->button() != Qt::LeftButton) {
        setCurrentItem(node);
        node->setSelected(true);
    }
}

void ShowTree::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    // The node may be null when the release is over the empty area.
    if (event->button() == Qt::RightButton)
        emit contextMenuWanted(itemAt(event->position().toPoint()), event->globalPosition().toPoint());
}

void ShowTree::startDrag(Qt::DropActions)
{
    const QString key = selectedKey();
    // Only breed and dog nodes can be dragged; the drag carries the key as UTF-8 under
    // DragMimeType.
    if (const Kind kind = kindOfKey(key); kind != Kind::Breed && kind != Kind::Dog)
        return;
    auto *data = new QMimeData;
    data->setData(DragMimeType, key.toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

bool ShowTree::acceptsDrag(const QDropEvent *event) const
{
    // Only drags that started in this same tree and carry the key format are accepted.
    return event->source() == this && event->mimeData()->hasFormat(DragMimeType);
}

void ShowTree::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ShowTree::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ShowTree::dropEvent(QDropEvent *event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    const QString key = QString::fromUtf8(event->mimeData()->data(DragMimeType));
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    // The move is ours: Qt must not move or remove any row itself.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // A drop on the empty area emits nothing; a drop on a node emits the dragged key and the
    // target node.
    if (target)
        emit nodeDropped(key, target);
}
