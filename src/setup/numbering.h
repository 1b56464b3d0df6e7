#pragma once

class ShowTree;

namespace tamlo {

class Database;

// Catalogue numbers 1, 2, 3... in the order the dogs stand in the show tree
// (pre-order, collapsed branches included), stored in Psi.Cislo and put in
// front of each dog's node text. All or none: one transaction. A node whose
// dog no longer exists gets no number. Returns how many dogs were numbered.
int GenerateCatalogueNumbers(ShowTree &tree, Database &db);

// Takes every number away; the caller rebuilds the tree.
void RemoveCatalogueNumbers(Database &db);

} // namespace tamlo
