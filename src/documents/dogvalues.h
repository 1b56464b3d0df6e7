#pragma once

#include "htmltemplate.h"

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

// What a page of one dog fills in a template: the owner's address (_majjmeno_,
// _majulice_, _majmesto_, _majpsc_; _adresa_ always empty), the dog (_katcislo_,
// _jmenopsa_, _plemeno_, _trida_) and the first two text lines (_uvod_, _odstavec1_).
Placeholders dogPagePlaceholders(const DogValues &dog, const QStringList &lines);

} // namespace tamlo
