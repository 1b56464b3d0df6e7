/*
 * Builds the tree's view of a show. Dogs from a query the caller supplies are grouped by breed and
 * sorted by DogPlace. Breeds without a ring, then the rings with their breeds, are read in Czech
 * name order. DogPlace reads its sort key from a row once, and dogsInTreeOrder rearranges a
 * breed's already sorted list class by class when class nodes are shown.
 */
#include "showlayout.h"

#include "classes.h"
#include "czcollation.h"
#include "database.h"

#include <algorithm>
#include <vector>

namespace tamlo {

DogPlace DogPlace::of(const DbRow &dog)
{
    return {dog.flag("PohlaviPes"), dog.integer("Trida"), dog.text("Jmeno"), dog.integer("ID")};
}

bool DogPlace::operator<(const DogPlace &other) const
{
    // When the sexes differ, the male sorts first, so the result is simply this dog's male flag.
    if (male != other.male)
        return male;
    if (classNumber != other.classNumber)
        return classNumber < other.classNumber;
    if (const int byName = compareCzech(name, other.name); byName != 0)
        return byName < 0;
    return id < other.id;
}

namespace {

// Each place is read once, not at every comparison.
void sortInShowOrder(QList<DbRow> &dogs)
{
    std::vector<std::pair<DogPlace, qsizetype>> places;
    places.reserve(dogs.size());
    for (qsizetype i = 0; i < dogs.size(); ++i)
        places.emplace_back(DogPlace::of(dogs.at(i)), i);
    std::sort(places.begin(), places.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<DbRow> sorted;
    sorted.reserve(dogs.size());
    for (const auto &place : places)
        sorted.append(dogs.at(place.second));
    dogs = std::move(sorted);
}

} // namespace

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
    // Classes 1 to usedClassCount are passed in class order, and dogs keep their sorted order
    // within each class. Dogs with any other Trida, such as 0, then follow in their sorted order.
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
    for (const DbRow &dog : db.select(dogSelect))
        layout.dogsByBreed[dog.integer("PlemenoID")].append(dog);
    for (QList<DbRow> &dogs : layout.dogsByBreed)
        sortInShowOrder(dogs);
    const QString breedColumns = QStringLiteral("SELECT ID, Nazev, NazevOrig, Pouzivat FROM Plemena ");
    // Breeds without a ring are listed only when marked for use, while breeds in a ring are listed
    // either way. ID breaks ties between equal names.
    layout.breedsWithoutRing = db.select(breedColumns + QStringLiteral("WHERE ID_Kruhu = 0 AND Pouzivat <> 0 "
                                                                       "ORDER BY Nazev COLLATE CZ, ID"));
    for (const DbRow &ring : db.select(QStringLiteral("SELECT ID, Nazev FROM Kruhy ORDER BY Nazev COLLATE CZ, ID")))
        layout.rings.append({ring, db.select(breedColumns + QStringLiteral("WHERE ID_Kruhu = ? "
                                                                           "ORDER BY Nazev COLLATE CZ, ID"),
                                             {ring.integer("ID")})});
    return layout;
}

} // namespace tamlo
