#pragma once

#include "database.h"

#include <QList>
#include <QString>

namespace tamlo {

// The dog list's groupings, keyed as the dialog keeps them.
namespace DogListKey {
inline const QString Breed = QStringLiteral("Plemena");
inline const QString Sex = QStringLiteral("PohlaviPes");
inline const QString Owner = QStringLiteral("MajitelID");
inline const QString Class = QStringLiteral("Trida");
} // namespace DogListKey

struct DogListGroup
{
    QString heading;   // breed name, "Pes"/"Fena", owner name or class number
    QList<DbRow> dogs; // Jmeno, ChovnaStanice, PlemenoID, PohlaviPes, DatumNar, Trida, PK, OwnerName
};

// The groups of a dog list: breeds used or holding dogs by name; every owner
// by name, also one without dogs; the dogs by sex, males first; the dogs by
// class number, males first. Dogs by name within a group.
QList<DogListGroup> readDogList(const Database &db, const QString &sortKey);

// A dog's line: name, kennel, class and birth date, then the owner (in the
// breed grouping) or the pedigree number (in the others).
QString dogListLine(const DbRow &dog, bool withOwner);

// Whether a run counts its progress by groups (breeds, owners) rather than by dogs.
bool dogListCountsGroups(const QString &sortKey);
// How many records a run of the list counts its progress over.
qint64 dogListRecordCount(const QList<DogListGroup> &groups, const QString &sortKey);

} // namespace tamlo
