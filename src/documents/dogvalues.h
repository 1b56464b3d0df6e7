#pragma once

#include <QList>
#include <QString>

namespace tamlo {

class Database;

// What the one-page-per-dog documents print of a dog, as text. Missing
// values, breed or owner rows give empty text.
struct DogValues
{
    QString number; // "0" before numbering
    QString name;
    QString nameAndKennel; // an empty kennel leaves the trailing blank
    QString breed;         // Nazev, else NazevOrig
    QString className;     // from the table of the dog's breed
    QString sex;           // "Pes" or "Fena"
    bool male = false;
    QString birthDate; // d.M.yyyy
    QString pedigree;
    bool hasOwner = false;
    QString ownerName;
    QString ownerStreet;
    QString ownerTown;
    QString ownerPostalCode; // "000 00"
};

enum class DogValuesOrder { ByNumber, ByName };

// Every dog, by catalogue number or by name, ties by ID.
QList<DogValues> readDogValues(const Database &db, DogValuesOrder order);

} // namespace tamlo
