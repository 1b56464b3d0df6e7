/*
 * Reads dogs with their owners' names and splits them into headed groups for the dog list, by one
 * of four sort keys. The breed and owner lists read key rows and put each dog under the ID of its
 * key, keeping keys without dogs as empty groups. The sex and class lists read dogs already sorted
 * by that field and cut them where the heading changes. dogListRecordCount counts groups for the
 * first two and dogs for the others.
 */
#include "doglist.h"

#include "helpers.h"
#include "sharedstate.h"
#include "showlayout.h"

#include <QHash>

namespace tamlo {

namespace {

const QString DogSelect = QStringLiteral(
    "SELECT Psi.ID, Psi.Jmeno, Psi.ChovnaStanice, Psi.PlemenoID, Psi.MajitelID, Psi.PohlaviPes, Psi.DatumNar, "
    "Psi.Trida, Psi.PK, Majitele.Jmeno AS OwnerName FROM Psi LEFT JOIN Majitele ON Majitele.ID = Psi.MajitelID ");

QList<DbRow> readDogs(const Database &db, const QString &order)
{
    // The order is pasted in as SQL text; DogSelect ends with a space so "ORDER BY" joins it
    // cleanly.
    return db.select(DogSelect + QStringLiteral("ORDER BY ") + order);
}

// Groups by a key of their own, in the order of the key rows.
QList<DogListGroup> groupsOf(const QList<DbRow> &keys, const QString &dogColumn, const QList<DbRow> &dogs,
                             const std::function<QString(const DbRow &)> &heading)
{
    QHash<int, QList<DbRow>> byKey;
    for (const DbRow &dog : dogs)
        byKey[dog.integer(dogColumn)].append(dog);
    QList<DogListGroup> groups;
    for (const DbRow &key : keys)
        groups.append({heading(key), byKey.value(key.integer("ID"))});
    return groups;
}

// A new group wherever the heading changes from one dog to the next.
QList<DogListGroup> runsOf(const QList<DbRow> &dogs, const std::function<QString(const DbRow &)> &heading)
{
    QList<DogListGroup> groups;
    for (const DbRow &dog : dogs) {
        const QString text = heading(dog);
        // Relies on the dogs arriving sorted by heading; unsorted input would split one heading
        // into several groups.
        if (groups.isEmpty() || groups.last().heading != text)
            groups.append({text, {}});
        groups.last().dogs.append(dog);
    }
    return groups;
}

QList<DogListGroup> byBreed(const Database &db)
{
    const QList<DbRow> breeds =
        db.select(QStringLiteral("SELECT ID, Nazev, NazevOrig FROM Plemena WHERE Pouzivat <> 0 OR EXISTS "
                                 "(SELECT 1 FROM Psi WHERE Psi.PlemenoID = Plemena.ID) ORDER BY Nazev COLLATE CZ, ID"));
    return groupsOf(breeds, QStringLiteral("PlemenoID"), readDogs(db, QStringLiteral("Psi.Jmeno COLLATE CZ, Psi.ID")),
                    &ShowLayout::breedTitle);
}

QList<DogListGroup> byOwner(const Database &db)
{
    const QList<DbRow> owners =
        db.select(QStringLiteral("SELECT ID, Jmeno FROM Majitele ORDER BY Jmeno COLLATE CZ, Prijmeni COLLATE CZ, ID"));
    return groupsOf(owners, QStringLiteral("MajitelID"), readDogs(db, QStringLiteral("Psi.Jmeno COLLATE CZ, Psi.ID")),
                    [](const DbRow &owner) { return owner.text("Jmeno"); });
}

} // namespace

QString dogListLine(const DbRow &dog, bool withOwner)
{
    const QString line = dog.text("Jmeno") + u' ' + dog.text("ChovnaStanice") + QStringLiteral(" - třída ") +
                         sharedState().className(dog.integer("Trida"), dog.integer("PlemenoID")) +
                         QStringLiteral(" - datum narození ") + shortDateText(dog.date("DatumNar"));
    return withOwner ? line + QStringLiteral(" - majitel ") + dog.text("OwnerName")
                     : line + QStringLiteral(" - číslo PK ") + dog.text("PK");
}

bool dogListCountsGroups(const QString &sortKey)
{
    // The breed and owner lists count in groups, so progress is reported per group there and per
    // dog for the other keys.
    return sortKey == DogListKey::Breed || sortKey == DogListKey::Owner;
}

qint64 dogListRecordCount(const QList<DogListGroup> &groups, const QString &sortKey)
{
    if (dogListCountsGroups(sortKey))
        return groups.size();
    qint64 dogs = 0;
    for (const DogListGroup &group : groups)
        dogs += group.dogs.size();
    return dogs;
}

QList<DogListGroup> readDogList(const Database &db, const QString &sortKey)
{
    if (sortKey == DogListKey::Breed)
        return byBreed(db);
    if (sortKey == DogListKey::Owner)
        return byOwner(db);
    if (sortKey == DogListKey::Sex)
        return runsOf(
            readDogs(db, QStringLiteral("Psi.PohlaviPes DESC, Psi.Jmeno COLLATE CZ, Psi.ID")),
            [](const DbRow &dog) { return dog.flag("PohlaviPes") ? QStringLiteral("Pes") : QStringLiteral("Fena"); });
    if (sortKey == DogListKey::Class)
        return runsOf(readDogs(db, QStringLiteral("Psi.Trida, Psi.PohlaviPes DESC, Psi.Jmeno COLLATE CZ, Psi.ID")),
                      [](const DbRow &dog) { return QString::number(dog.integer("Trida")); });
    // An unknown sort key gives an empty list.
    return {};
}

} // namespace tamlo
