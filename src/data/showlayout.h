#pragma once

#include "database.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace tamlo {

class Database;

// Where a dog stands among its breed's dogs: males first, then by class, by
// name in Czech order, by ID. The tree, the catalogue and the catalogue
// numbers all follow this one order. A missing class counts as 0, a missing
// name as empty.
struct DogPlace
{
    bool male = false;
    int classNumber = 0;
    QString name;
    int id = 0;

    static DogPlace of(const DbRow &dog); // from PohlaviPes, Trida, Jmeno and ID
    bool operator<(const DogPlace &other) const;
};

// The show as the tree lays it out: used breeds without a ring first, then
// the rings by name with their breeds, each breed's dogs males first, by
// class and by name. Catalogue numbers follow this order.
struct ShowLayout
{
    QHash<int, QList<DbRow>> dogsByBreed;
    QList<DbRow> breedsWithoutRing;
    QList<std::pair<DbRow, QList<DbRow>>> rings; // each ring with its breeds

    // A breed's dogs in the order of its branch of the tree: with class nodes
    // shown, class by class through the breed's table, then the dogs of any
    // other class number.
    QList<DbRow> dogsInTreeOrder(int breedId, bool classNodes) const;

    // The breed's name for a heading: Nazev, else NazevOrig.
    static QString breedTitle(const DbRow &breed);
};

// Breeds carry ID, Nazev, NazevOrig and Pouzivat. `dogSelect` is the dogs'
// query, "SELECT … FROM Psi …" (columns of Psi qualified when it joins); it
// must hold Psi.PlemenoID as PlemenoID and, for their order, the ID, Jmeno,
// PohlaviPes and Trida of Psi under those names, before any other column so
// named.
ShowLayout readShowLayout(const Database &db, const QString &dogSelect);

} // namespace tamlo
