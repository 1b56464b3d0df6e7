#include "numbering.h"

#include "database.h"
#include "showtree.h"

#include <QTreeWidgetItem>

namespace tamlo {

int GenerateCatalogueNumbers(ShowTree &tree, Database &db)
{
    QList<std::pair<QTreeWidgetItem *, int>> numbered;
    Transaction transaction(db);
    int counter = 0;
    for (QTreeWidgetItem *node : tree.nodesInPreOrder()) {
        if (ShowTree::kindOf(node) != ShowTree::Kind::Dog)
            continue;
        const int written =
            db.exec(QStringLiteral("UPDATE Psi SET Cislo = ? WHERE ID = ?"), {counter + 1, ShowTree::idOf(node)});
        if (written == 0)
            continue; // the dog is gone: its number goes to the next one
        numbered.append({node, ++counter});
    }
    transaction.commit();
    // The texts change only once every number is stored.
    for (const auto &[node, number] : numbered)
        tree.setNodeText(node, QString::number(number) + u' ' + node->text(0));
    return counter;
}

void RemoveCatalogueNumbers(Database &db)
{
    db.exec(QStringLiteral("UPDATE Psi SET Cislo = 0 WHERE Cislo IS NULL OR Cislo <> 0"));
}

} // namespace tamlo
