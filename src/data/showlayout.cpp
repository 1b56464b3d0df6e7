#include "showlayout.h"

#include "classes.h"
#include "database.h"

namespace tamlo {

QString ShowLayout::breedTitle(const DbRow &breed)
{
    const QString name = breed.text("Nazev");
    return name.isEmpty() ? breed.text("NazevOrig") : name;
}

QList<DbRow> ShowLayout::dogsInTreeOrder(int breedId, bool classNodes) const
{
    const QList<DbRow> dogs = dogsByBreed.value(breedId);
    if (!classNodes)
        return dogs;
    const int classes = usedClassCount(breedId == SpecialBreedID);
    QList<DbRow> ordered;
    for (int n = 1; n <= classes; ++n)
        for (const DbRow &dog : dogs)
            if (dog.integer("Trida") == n)
                ordered.append(dog);
    for (const DbRow &dog : dogs) {
        const int n = dog.integer("Trida");
        if (n < 1 || n > classes)
            ordered.append(dog);
    }
    return ordered;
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
