#include "showlayout.h"

#include "database.h"

namespace tamlo {

QString ShowLayout::breedTitle(const DbRow &breed)
{
    const QString name = breed.text("Nazev");
    return name.isEmpty() ? breed.text("NazevOrig") : name;
}

ShowLayout readShowLayout(const Database &db, const QString &dogSelect)
{
    ShowLayout layout;
    const QString dogOrder = QStringLiteral(" ORDER BY Psi.PohlaviPes DESC, Psi.Trida, Psi.Jmeno COLLATE CZ, Psi.ID");
    for (const DbRow &dog : db.select(dogSelect + dogOrder))
        layout.dogsByBreed[dog.integer("PlemenoID")].append(dog);
    const QString breedColumns = QStringLiteral("SELECT ID, Nazev, NazevOrig, Pouzivat FROM Plemena ");
    layout.breedsWithoutRing = db.select(breedColumns + QStringLiteral("WHERE ID_Kruhu = 0 AND Pouzivat <> 0 "
                                                                       "ORDER BY Nazev COLLATE CZ, ID"));
    for (const DbRow &ring : db.select(QStringLiteral("SELECT ID, Nazev FROM Kruhy ORDER BY Nazev COLLATE CZ, ID")))
        layout.rings.append({ring, db.select(breedColumns + QStringLiteral("WHERE ID_Kruhu = ? "
                                                                           "ORDER BY Nazev COLLATE CZ, ID"),
                                             {ring.integer("ID")})});
    return layout;
}

} // namespace tamlo
