/*
 * Carries out the commands on the show tree: it listens to the tree's key, context-menu, drop,
 * double-click and rename signals and turns each into database writes, tree edits and dialogs run
 * through the host. Dialogs get their inputs through the shared state (dog form mode and breed,
 * current dog, search start), which is written before runDialog is called. A change writes the
 * record first and then edits the tree, after which the host refreshes its pane for the selected
 * node. Menus come from treemenus, and the id each returns is dispatched here.
 */
#include "treeactions.h"

#include "currency.h"
#include "database.h"
#include "dialogs.h"
#include "errorguard.h"
#include "messages.h"
#include "sharedstate.h"
#include "showdata.h"
#include "showtree.h"
#include "treehost.h"
#include "treemenus.h"

#include <QWidget>

#include <functional>

using namespace tamlo;

namespace {

const QString NewRingName = QStringLiteral("Nový kruh");
const QColor White(255, 255, 255);
const QColor Yellow(255, 255, 0);

using Kind = ShowTree::Kind;

bool isDog(const QTreeWidgetItem *node)
{
    return ShowTree::kindOf(node) == Kind::Dog;
}

// An item whose window is not part of the program yet is offered disabled.
QList<ui::MenuItem> offerOnlyBuilt(QList<ui::MenuItem> items, const QHash<int, QString> &windowsById)
{
    // Only items listed in windowsById are checked; an item without a window entry keeps the
    // enabled state treemenus gave it.
    for (ui::MenuItem &item : items)
        if (windowsById.contains(item.id) && !ui::Dialogs::isAvailable(windowsById.value(item.id)))
            item.enabled = false;
    return items;
}

} // namespace

TreeActions::TreeActions(QWidget &window, TreeHost &host, ShowTree &tree, Database &db)
    : QObject(&window), m_window(window), m_host(host), m_tree(tree), m_db(db)
{
    ui::connectGuarded(&m_tree, &ShowTree::keyPressed, this, &m_window,
                       [this](int key, Qt::KeyboardModifiers modifiers) { handleKey(key, modifiers); });
    ui::connectGuarded(&m_tree, &ShowTree::contextMenuWanted, this, &m_window,
                       [this](QTreeWidgetItem *node, const QPoint &at) { showContextMenu(node, at); });
    ui::connectGuarded(&m_tree, &ShowTree::nodeDropped, this, &m_window,
                       [this](const QString &key, QTreeWidgetItem *target) { handleDrop(key, target); });
    ui::connectGuarded(&m_tree, &QTreeWidget::itemDoubleClicked, this, &m_window,
                       [this](QTreeWidgetItem *node) { openDogForEditing(node); });
    ui::connectGuarded(&m_tree, &ShowTree::renamed, this, &m_window,
                       [this](QTreeWidgetItem *node, const QString &text) { ringRenamed(node, text); });
}

void TreeActions::warn(const QString &text)
{
    ui::Messages::warning(&m_window, m_window.windowTitle(), text);
}

bool TreeActions::confirm(const QString &text)
{
    // No and Cancel both count as a refusal; only Yes returns true.
    return ui::Messages::question(&m_window, m_window.windowTitle(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) == QMessageBox::Yes;
}

// ---- Adding ----

void TreeActions::AddRing()
{
    // The ring record is stored before its node exists, so the node's key can carry the new
    // database ID.
    const int id = m_db.insert(QStringLiteral("Kruhy"), {{"Nazev", NewRingName}});
    QTreeWidgetItem *node = m_tree.addNode(nullptr, Kind::Ring, ShowTree::ringKey(id), NewRingName);
    QFont plain = node->font(0);
    plain.setBold(false);
    node->setFont(0, plain);
    // The new ring is selected before the edit opens; the stored name changes only when renamed
    // comes back with a non-blank text.
    m_tree.selectNode(node);
    m_tree.startRename(node);
}

// Blanks around the name go; a name of blanks keeps the ring's first name.
// The node shows the typed name only once it is stored.
void TreeActions::ringRenamed(QTreeWidgetItem *node, const QString &text)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return;
    m_db.update(QStringLiteral("Kruhy"), ShowTree::idOf(node), {{"Nazev", name}});
    node->setText(0, name);
    // The host refreshes its pane from the node, so the new name shows there as well.
    m_host.ShowNodeInfo(node);
}

void TreeActions::AddDog()
{
    QTreeWidgetItem *node = m_tree.selectedNode();
    // A dog hangs either directly under its breed or under a class node under the breed, so one or
    // two steps up reach the breed.
    if (isDog(node))
        node = ShowTree::kindOf(node->parent()) == Kind::Breed ? node->parent() : node->parent()->parent();
    // A selected class node, ring or root, or no selection at all, ends here with the warning.
    if (ShowTree::kindOf(node) != Kind::Breed) {
        warn(QStringLiteral("Není vybráno plemeno, do kterého se má pes přidat"));
        return;
    }
    addDogToBreed(ShowTree::idOf(node));
}

// Numbering must stay all or none, and a dog needs a show date for its classes.
bool TreeActions::refuseAddingDog()
{
    if (!hasMainCurrency(m_db)) {
        warn(QStringLiteral("Psa nelze přidat. V seznamu měn není zadána hlavní měna"));
        return true;
    }
    if (hasCatalogueNumbers(m_db)) {
        warn(QStringLiteral("Psa nelze přidat. Psi mají přiřazena čísla"));
        return true;
    }
    ensureShowExists(m_db);
    if (!storedShowDate(m_db).isValid()) {
        // This warning has an empty title, unlike warn, which uses the window title.
        ui::Messages::warning(&m_window, QString(), QStringLiteral("Psa nelze přidat. Datum výstavy nebylo určeno"));
        return true;
    }
    return false;
}

void TreeActions::addDogToBreed(int breedId)
{
    if (refuseAddingDog())
        return;
    // The dialog takes no arguments, so the shared fields are written first; the mode is true here
    // and false when an existing dog is opened.
    sharedState().DogFormMode = true;
    sharedState().DogFormBreedID = breedId;
    m_host.runDialog(QStringLiteral("fm_Dog"));
}

void TreeActions::openDogForEditing(QTreeWidgetItem *node)
{
    // A double-click on any other kind of node does nothing.
    if (!isDog(node))
        return;
    // The breed ID comes from the node's place in the tree, one or two levels above the dog.
    sharedState().DogFormBreedID = ShowTree::breedIdOfDogNode(node);
    sharedState().DogFormMode = false;
    m_host.runDialog(QStringLiteral("fm_Dog"));
}

// ---- Deleting ----

// Nothing is deleted while other records use it; otherwise only after a Yes.
// A deleted node that was selected leaves nothing selected and the pane empty.
void TreeActions::deleteRecord(QTreeWidgetItem *node, const DeleteRule &rule)
{
    const int id = ShowTree::idOf(node);
    // A rule without a uses check, as for dogs, skips the usage test; a count of zero or less lets
    // the delete go on.
    if (rule.uses && rule.uses(m_db, id) > 0) {
        ui::Messages::error(&m_window, m_window.windowTitle(), rule.refusal);
        return;
    }
    // The %1 in the question is filled with the text the node shows.
    if (!confirm(rule.question.arg(node->text(0))))
        return;
    // The record goes before the node, and showSelectedNode then refreshes the pane for whatever
    // is selected after the removal.
    m_db.deleteById(rule.table, id);
    m_tree.removeNode(node);
    m_host.showSelectedNode();
}

void TreeActions::DeleteRing(QTreeWidgetItem *node)
{
    // Other kinds are ignored, so callers may pass the selected node unchecked; the root is of
    // kind Root, not Ring, and so is never deleted here.
    if (ShowTree::kindOf(node) == Kind::Ring)
        deleteRecord(node, {QStringLiteral("Kruhy"), breedsInRing,
                            QStringLiteral("Tento kruh nelze odstranit, obsahuje položky"),
                            QStringLiteral("Určitě chcete odstranit kruh %1?")});
}

void TreeActions::DeleteBreed(QTreeWidgetItem *node)
{
    if (ShowTree::kindOf(node) == Kind::Breed)
        deleteRecord(node, {QStringLiteral("Plemena"), dogsOfBreed, QStringLiteral("Toto plemeno nelze odstranit"),
                            QStringLiteral("Určitě chcete odstranit plemeno %1?")});
}

// A dog is deleted alone: its payments and registrations stay where they are.
void TreeActions::DeleteDog(QTreeWidgetItem *node)
{
    if (isDog(node))
        deleteRecord(node, {QStringLiteral("Psi"), nullptr, QString(),
                            QStringLiteral("Určitě chcete ze seznamu odstranit psa %1?")});
}

// ---- Keys ----

void TreeActions::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    QTreeWidgetItem *node = m_tree.selectedNode();
    const Kind kind = ShowTree::kindOf(node);
    // The delete is chosen by the selected node's kind; class nodes, the root and no selection are
    // ignored.
    if (key == Qt::Key_Delete) {
        if (kind == Kind::Breed)
            DeleteBreed(node);
        else if (kind == Kind::Dog)
            DeleteDog(node);
        else if (kind == Kind::Ring)
            DeleteRing(node);
    } else if (key == Qt::Key_F2) {
        if (kind == Kind::Ring)
            m_host.runDialog(QStringLiteral("frmNazevKruhu"));
    } else if (key == Qt::Key_F3) {
        findNext();
    } else if (key == Qt::Key_Home) {
        // The next F3 search starts again from creation index 1, the first node made.
        sharedState().SearchStartIndex = 1;
    } else if (key == Qt::Key_F && modifiers.testFlag(Qt::ControlModifier)) {
        m_host.runDialog(QStringLiteral("frmFind"));
    }
    // After every key, handled or not, the pane is refreshed for the node selected now, which a
    // delete or search may have changed.
    if (QTreeWidgetItem *selected = m_tree.selectedNode())
        m_host.ShowNodeInfo(selected);
}

void TreeActions::findNext()
{
    SharedState &state = sharedState();
    // With no earlier search text, F3 opens the search dialog instead of searching.
    if (state.LastSearchText.isEmpty()) {
        m_host.runDialog(QStringLiteral("frmFind"));
        return;
    }
    const int hit = m_tree.findNext(state.LastSearchText, state.SearchStartIndex);
    if (hit == 0)
        return;
    // The hit is 1-based, so hit - 1 indexes the creation list; the next search starts just after
    // it, e.g. a hit at 5 moves the start to 6.
    m_tree.selectNode(m_tree.nodesInCreationOrder().at(hit - 1));
    state.SearchStartIndex = hit + 1;
}

// ---- Context menus ----

void TreeActions::showContextMenu(QTreeWidgetItem *node, const QPoint &globalPos)
{
    const Kind kind = ShowTree::kindOf(node);
    // A null node is a click on the background; class nodes match no branch below and get no menu.
    if (!node)
        backgroundCommand(ui::PopupMenus::exec(
            &m_tree, offerOnlyBuilt(treemenus::background(), {{treemenus::Find, QStringLiteral("frmFind")}}),
            globalPos));
    else if (ShowTree::holdsBreeds(kind))
        ringMenu(node, globalPos);
    else if (kind == Kind::Breed)
        breedMenu(node, globalPos);
    else if (kind == Kind::Dog)
        dogMenu(node, globalPos);
}

void TreeActions::backgroundCommand(int id)
{
    switch (id) {
    case treemenus::AddRing:
        AddRing();
        break;
    case treemenus::HideEmpty:
        hideEmptyNodes();
        break;
    case treemenus::ShowAll:
        showAllNodes();
        break;
    case treemenus::ClearHighlight:
        clearAllHighlight();
        break;
    case treemenus::ExpandAll:
        m_tree.expandAll();
        break;
    case treemenus::CollapseAll:
        m_tree.collapseAll();
        break;
    case treemenus::Find:
        m_host.runDialog(QStringLiteral("frmFind"));
        break;
    default:
        break;
    }
}

void TreeActions::ringMenu(QTreeWidgetItem *node, const QPoint &globalPos)
{
    const bool isRoot = ShowTree::kindOf(node) == Kind::Root;
    const int id = ui::PopupMenus::exec(
        &m_tree,
        offerOnlyBuilt(treemenus::ring(isRoot), {{treemenus::RenameRing, QStringLiteral("frmNazevKruhu")},
                                                 {treemenus::JudgeName, QStringLiteral("frmJmenoRozhodciho")}}),
        globalPos);
    // The root gets its own variant of the ring menu, but any choice made on it is ignored.
    if (isRoot)
        return;
    if (id == treemenus::RenameRing) {
        m_tree.selectNode(node);
        m_host.runDialog(QStringLiteral("frmNazevKruhu"));
    } else if (id == treemenus::DeleteRing) {
        DeleteRing(node);
    } else if (id == treemenus::JudgeName) {
        m_tree.selectNode(node);
        m_host.runDialog(QStringLiteral("frmJmenoRozhodciho"));
    }
}

void TreeActions::breedMenu(QTreeWidgetItem *node, const QPoint &globalPos)
{
    const int breedId = ShowTree::idOf(node);
    // The own flag and FCI value are read fresh, since the menu depends on them and the row may no
    // longer exist.
    const std::optional<DbRow> breed =
        m_db.selectFirst(QStringLiteral("SELECT Vlastni, FCI FROM Plemena WHERE ID = ?"), {breedId});
    if (!breed)
        return; // deleted meanwhile
    const bool own = breed->flag("Vlastni");
    const int id = ui::PopupMenus::exec(
        &m_tree,
        offerOnlyBuilt(treemenus::breed(own, breed->integer("FCI")), {{treemenus::AddDogToBreed, QStringLiteral("fm_Dog")}}),
        globalPos);
    // Ids FciUnassigned to FciUnassigned + 10 store their offset as FCI, e.g. FciUnassigned + 3
    // stores 3; breeds not marked own accept no change.
    if (own && id >= treemenus::FciUnassigned && id <= treemenus::FciUnassigned + 10) {
        m_db.update(QStringLiteral("Plemena"), breedId, {{"FCI", id - treemenus::FciUnassigned}});
        m_host.showSelectedNode();
    } else if (id == treemenus::AddDogToBreed) {
        addDogToBreed(breedId);
    }
}

void TreeActions::dogMenu(QTreeWidgetItem *node, const QPoint &globalPos)
{
    const std::optional<DbRow> dog = m_db.selectFirst(
        QStringLiteral("SELECT MajitelID, PrvniUzaverka, PrvniPes FROM Psi WHERE ID = ?"), {ShowTree::idOf(node)});
    if (!dog)
        return; // deleted meanwhile
    const int id = ui::PopupMenus::exec(&m_tree,
                                        offerOnlyBuilt(treemenus::dog(dog->flag("PrvniUzaverka"), dog->flag("PrvniPes")),
                                                       {{treemenus::ReceivePayment, QStringLiteral("frmPlatba")},
                                                        {treemenus::ListPayments, QStringLiteral("frmUhrady")}}),
                                        globalPos);
    // The owner ID read before the menu opened goes along for the highlight and first-dog
    // commands.
    dogCommand(id, node, dog->integer("MajitelID"));
}

void TreeActions::dogCommand(int id, QTreeWidgetItem *node, int ownerId)
{
    const int dogId = ShowTree::idOf(node);
    switch (id) {
    case treemenus::DeleteDog:
        DeleteDog(node);
        break;
    case treemenus::ReceivePayment:
        sharedState().CurrentDogID = dogId;
        m_host.runDialog(QStringLiteral("frmPlatba"));
        break;
    case treemenus::ListPayments:
        sharedState().CurrentDogID = dogId;
        m_host.runDialog(QStringLiteral("frmUhrady"));
        break;
    case treemenus::HighlightOwner:
        highlightOwnerDogs(ownerId);
        break;
    case treemenus::ClearOwnerHighlight:
        clearOwnerHighlight();
        break;
    case treemenus::FirstClosing:
    case treemenus::SecondClosing:
        // FirstClosing stores true and SecondClosing false in the same PrvniUzaverka field.
        m_db.update(QStringLiteral("Psi"), dogId, {{"PrvniUzaverka", id == treemenus::FirstClosing}});
        m_host.showSelectedNode();
        break;
    case treemenus::FirstDog:
        makeFirstDog(dogId, ownerId);
        m_host.showSelectedNode();
        break;
    default:
        break;
    }
}

// An owner has one first dog: the mark moves, in one step. A dog deleted
// meanwhile takes no mark, so its owner's first dog keeps it.
void TreeActions::makeFirstDog(int dogId, int ownerId)
{
    Transaction transaction(m_db);
    // Clearing every mark of the owner and setting this dog's share one transaction; when the
    // update touches no row the function returns before commit, so the clearing is not committed.
    m_db.exec(QStringLiteral("UPDATE Psi SET PrvniPes = 0 WHERE MajitelID = ?"), {ownerId});
    if (m_db.update(QStringLiteral("Psi"), dogId, {{"PrvniPes", true}}) == 0)
        return;
    transaction.commit();
}

// ---- Tree-wide views ----

// Bottom-up, so a breed whose classes all go, and then its ring, go too.
void TreeActions::hideEmptyNodes()
{
    const bool hadSelection = m_tree.selectedNode() != nullptr;
    // Children are visited from last to first, so removing one does not shift the indices still to
    // be visited.
    std::function<void(QTreeWidgetItem *)> prune = [&](QTreeWidgetItem *node) {
        for (int i = node->childCount() - 1; i >= 0; --i)
            prune(node->child(i));
        // Dogs always stay; any other node left without children, a ring or the root included, is
        // removed.
        if (node->childCount() == 0 && !isDog(node))
            m_tree.removeNode(node);
    };
    for (int i = m_tree.topLevelItemCount() - 1; i >= 0; --i)
        prune(m_tree.topLevelItem(i));
    // The host clears its selection only when the pruning removed the node that was selected.
    if (hadSelection && !m_tree.selectedNode())
        m_host.clearSelection();
}

// The rebuild keeps the selected node selected; here it is also brought into view.
void TreeActions::showAllNodes()
{
    m_host.LoadData();
    m_tree.revealNode(m_tree.selectedNode());
}

void TreeActions::clearAllHighlight()
{
    for (QTreeWidgetItem *node : m_tree.nodesInCreationOrder()) {
        // Dogs keep their text colour; only their background is reset.
        node->setBackground(0, White);
        if (!isDog(node))
            node->setForeground(0, QColor(0, 0, 0));
    }
}

void TreeActions::highlightOwnerDogs(int ownerId)
{
    // Earlier owner highlights are cleared first, so only one owner's dogs are yellow at a time.
    clearOwnerHighlight();
    for (const DbRow &dog : m_db.select(QStringLiteral("SELECT ID FROM Psi WHERE MajitelID = ?"), {ownerId})) {
        QTreeWidgetItem *node = m_tree.dogNode(dog.integer("ID"));
        // A dog of the owner that has no node in the tree is skipped.
        if (!node)
            continue;
        m_tree.revealNode(node);
        node->setBackground(0, Yellow);
    }
    // The selection bar must not hide a highlighted dog once the focus is elsewhere.
    m_tree.setHideSelectionWhenInactive(true);
}

void TreeActions::clearOwnerHighlight()
{
    for (QTreeWidgetItem *node : m_tree.nodesInCreationOrder())
        if (isDog(node))
            node->setBackground(0, White);
    // With no highlight left, the selection bar stays visible again when the tree loses the focus.
    m_tree.setHideSelectionWhenInactive(false);
}

// ---- Drag and drop ----

void TreeActions::handleDrop(const QString &draggedKey, QTreeWidgetItem *target)
{
    QTreeWidgetItem *node = m_tree.nodeByKey(draggedKey);
    // A key no longer in the tree, or a drop on the background, does nothing.
    if (!node || !target)
        return;
    const Kind dragged = ShowTree::kindOf(node);
    const Kind onto = ShowTree::kindOf(target);
    // The record first: when it cannot be written, the tree stays as it was.
    if (dragged == Kind::Breed && ShowTree::holdsBreeds(onto)) {
        // A drop on the root stores ID_Kruhu 0, since idOf gives 0 for the root.
        m_db.update(QStringLiteral("Plemena"), ShowTree::idOf(node), {{"ID_Kruhu", ShowTree::idOf(target)}});
        m_tree.moveNode(node, target);
    } else if (dragged == Kind::Dog && onto == Kind::Breed) {
        const int dogId = ShowTree::idOf(node);
        // The class is read before the move, so the dog lands under its class node when classes
        // are shown; only the breed is rewritten, the class stays.
        const int classNumber = m_db.scalar(QStringLiteral("SELECT Trida FROM Psi WHERE ID = ?"), {dogId}).toInt();
        m_db.update(QStringLiteral("Psi"), dogId, {{"PlemenoID", ShowTree::idOf(target)}});
        m_tree.moveNode(node, m_tree.dogParent(target, classNumber));
    }
}
