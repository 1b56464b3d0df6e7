#include "showtree.h"

#include "classes.h"
#include "commands.h"
#include "database.h"
#include "settingsstore.h"
#include "sharedstate.h"

#include <QHeaderView>

using namespace tamlo;

namespace {

const QColor MaleColour(0, 0, 255);
const QColor FemaleColour(255, 0, 0);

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
    }
    return {};
}

} // namespace

ShowTree::ShowTree(Database &db, QWidget *parent) : QTreeWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("tvwMain"));
    setColumnCount(1);
    header()->hide();
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QString ShowTree::keyOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

QString ShowTree::tagOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, TagRole).toString() : QString();
}

int ShowTree::idOf(const QTreeWidgetItem *node)
{
    return keyOf(node).mid(1).toInt();
}

int ShowTree::breedIdOfDogNode(const QTreeWidgetItem *dogNode)
{
    const QString parentKey = keyOf(dogNode ? dogNode->parent() : nullptr);
    const qsizetype bar = parentKey.indexOf(u'|');
    // "R12" under a breed, "TR12|3" under a class
    return bar < 0 ? parentKey.mid(1).toInt() : parentKey.mid(2, bar - 2).toInt();
}

QTreeWidgetItem *ShowTree::nodeByKey(const QString &key) const
{
    return m_byKey.value(key, nullptr);
}

QTreeWidgetItem *ShowTree::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QString ShowTree::selectedKey() const
{
    return keyOf(selectedNode());
}

void ShowTree::selectNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    for (QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        up->setExpanded(true);
    scrollToItem(node);
    setCurrentItem(node);
    node->setSelected(true);
}

QTreeWidgetItem *ShowTree::addNode(QTreeWidgetItem *parent, Kind kind, const QString &key, const QString &text,
                                   const QString &tag)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    node->setData(0, TagRole, tag);
    node->setIcon(0, tamlo::ui::commandIcon(iconName(kind)));
    if (kind == Kind::Root || kind == Kind::Ring || kind == Kind::Breed) {
        QFont bold = node->font(0);
        bold.setBold(true);
        node->setFont(0, bold);
    }
    m_byKey.insert(key, node);
    m_created.append(node);
    return node;
}

QString ShowTree::dogText(const QString &name, int catalogueNumber)
{
    return catalogueNumber > 0 ? QString::number(catalogueNumber) + u' ' + name : name;
}

QTreeWidgetItem *ShowTree::addDogNode(QTreeWidgetItem *breedNode, int dogId, const QString &name,
                                      int catalogueNumber, bool male, int classNumber)
{
    QTreeWidgetItem *parent = breedNode;
    if (sharedState().ShowClassesFlag) {
        // A dog whose class has no node under its breed hangs under the breed itself.
        if (QTreeWidgetItem *classNode = nodeByKey(u'T' + keyOf(breedNode) + u'|' + QString::number(classNumber)))
            parent = classNode;
    }
    const QString id = QString::number(dogId);
    QTreeWidgetItem *node = addNode(parent, Kind::Dog, u'P' + id, dogText(name, catalogueNumber), QStringLiteral("P ") + id);
    node->setForeground(0, male ? MaleColour : FemaleColour);
    return node;
}

void ShowTree::setNodeText(QTreeWidgetItem *node, const QString &text)
{
    if (node)
        node->setText(0, text);
}

void ShowTree::forget(QTreeWidgetItem *node)
{
    for (int i = 0; i < node->childCount(); ++i)
        forget(node->child(i));
    m_byKey.remove(keyOf(node));
    m_created.removeOne(node);
}

void ShowTree::removeNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    forget(node);
    delete node;
}

QList<QTreeWidgetItem *> ShowTree::nodesInPreOrder() const
{
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(const_cast<ShowTree *>(this)); *it; ++it)
        nodes.append(*it);
    return nodes;
}

int ShowTree::creationIndex(const QTreeWidgetItem *node) const
{
    return int(m_created.indexOf(const_cast<QTreeWidgetItem *>(node))) + 1;
}

QStringList ShowTree::expandedKeys() const
{
    QStringList keys;
    for (const QTreeWidgetItem *node : m_created)
        if (node->isExpanded())
            keys << keyOf(node);
    return keys;
}

QString ShowTree::classTitle(int classNumber, bool specialBreed)
{
    static const QStringList common = {"Třída štěňat od 3 do 6 měsíců", "Třída dorostu", "Třída mladých",
                                       "Mezitřída", "Třída otevřená", "Třída vítězů", "Třída pracovní",
                                       "Třída veteránů"};
    static const QStringList special = {"Třída dorostu", "Třída mladých", "Třída dospívajících", "Třída pracovní"};
    return (specialBreed ? special : common).value(classNumber - 1);
}

void ShowTree::addClassNodes(QTreeWidgetItem *breedNode)
{
    const bool special = sharedState().IsSpecialBreedDog;
    for (int n = 1; n <= usedClassCount(special); ++n)
        addNode(breedNode, Kind::Class, u'T' + keyOf(breedNode) + u'|' + QString::number(n), classTitle(n, special),
                u'C' + QString::number(n));
}

void ShowTree::addBreedNode(QTreeWidgetItem *parent, const DbRow &breed, bool nameFallback,
                            const QHash<int, QList<DbRow>> &dogsByBreed)
{
    const int breedId = breed.integer("ID");
    QString text = breed.text("Nazev");
    if (text.isEmpty() && nameFallback)
        text = breed.text("NazevOrig");
    QTreeWidgetItem *node = addNode(parent, Kind::Breed, u'R' + QString::number(breedId), text);
    sharedState().IsSpecialBreedDog = breedId == SpecialBreedID;
    if (sharedState().ShowClassesFlag)
        addClassNodes(node);
    for (const DbRow &dog : dogsByBreed.value(breedId))
        addDogNode(node, dog.integer("ID"), dog.text("Jmeno"), dog.integer("Cislo"), dog.flag("PohlaviPes"),
                   dog.integer("Trida"));
}

void ShowTree::LoadData()
{
    setUpdatesEnabled(false);
    clear();
    m_byKey.clear();
    m_created.clear();

    QHash<int, QList<DbRow>> dogsByBreed;
    for (const DbRow &dog : m_db.select(QStringLiteral("SELECT ID, Jmeno, Cislo, PohlaviPes, Trida, PlemenoID FROM Psi "
                                                       "ORDER BY PohlaviPes DESC, Trida, Jmeno COLLATE CZ, ID")))
        dogsByBreed[dog.integer("PlemenoID")].append(dog);

    QTreeWidgetItem *root = addNode(nullptr, Kind::Root, RootKey, RootText);
    const QString breedColumns = QStringLiteral("SELECT ID, Nazev, NazevOrig FROM Plemena ");
    for (const DbRow &breed : m_db.select(breedColumns + QStringLiteral("WHERE ID_Kruhu = 0 AND Pouzivat <> 0 "
                                                                        "ORDER BY Nazev COLLATE CZ, ID")))
        addBreedNode(root, breed, false, dogsByBreed);

    for (const DbRow &ring : m_db.select(QStringLiteral("SELECT ID, Nazev FROM Kruhy ORDER BY Nazev COLLATE CZ, ID"))) {
        const QString key = u'K' + QString::number(ring.integer("ID"));
        QTreeWidgetItem *ringNode = addNode(nullptr, Kind::Ring, key, ring.text("Nazev"), key);
        for (const DbRow &breed : m_db.select(breedColumns + QStringLiteral("WHERE ID_Kruhu = ? "
                                                                            "ORDER BY Nazev COLLATE CZ, ID"),
                                              {ring.integer("ID")}))
            addBreedNode(ringNode, breed, true, dogsByBreed);
    }
    restoreExpandedItems();
    setUpdatesEnabled(true);
}

void ShowTree::restoreExpandedItems()
{
    if (!sharedState().RememberTreeOption)
        return;
    const QStringList keys = ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ExpandedItems")).split(u'|');
    for (const QString &key : keys) {
        QTreeWidgetItem *node = key.startsWith(u"TR") ? nullptr : nodeByKey(key);
        if (node)
            node->setExpanded(true);
    }
}
