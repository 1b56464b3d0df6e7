#pragma once

namespace tamlo {

class Database;
class OdtDocument;

// The show catalogue: every dog of the show tree in its order (so in
// catalogue-number order), ring by ring and breed by breed, under sex and
// class headings, in two columns on landscape pages. The post-show catalogue
// adds each dog's awards.
void typeCatalogue(const Database &db, OdtDocument &document, bool withAwards);

} // namespace tamlo
