/*
 * Turns each dog row, joined with its breed and owner, into the printable texts of a DogValues,
 * and maps those texts onto the placeholders of a one-dog template page. readDogValues runs one
 * query over all dogs and fills one value per row through valuesOf. Callers that export HTML then
 * apply dogPagePlaceholders to each value.
 */
#include "dogvalues.h"

#include "database.h"
#include "helpers.h"
#include "postalcode.h"
#include "sharedstate.h"
#include "showlayout.h"

namespace tamlo {

namespace {

DogValues valuesOf(const DbRow &row)
{
    DogValues dog;
    dog.number = QString::number(row.integer("Cislo"));
    dog.name = row.text("Jmeno");
    dog.nameAndKennel = dog.name + u' ' + row.text("ChovnaStanice");
    dog.breed = ShowLayout::breedTitle(row);
    dog.className = sharedState().className(row.integer("Trida"), row.integer("PlemenoID"));
    dog.male = row.flag("PohlaviPes");
    dog.sex = dog.male ? QStringLiteral("Pes") : QStringLiteral("Fena");
    dog.birthDate = shortDateText(row.date("DatumNar"));
    dog.pedigree = row.text("PK");
    // Owner fields are read only when the left join found an owner; otherwise they stay empty
    // strings instead of being read from the null owner columns.
    dog.hasOwner = row.integer("OwnerID") != 0;
    if (dog.hasOwner) {
        dog.ownerName = row.text("OwnerName");
        dog.ownerStreet = row.text("Ulice");
        dog.ownerTown = row.text("Mesto");
        dog.ownerPostalCode = formatPostalCode(row.integer("PSC"));
    }
    return dog;
}

} // namespace

Placeholders dogPagePlaceholders(const DogValues &dog, const QStringList &lines)
{
    // QStringList::value returns an empty string past the end, so a list with fewer than two lines
    // leaves _uvod_ or _odstavec1_ empty instead of failing.
    return {{QStringLiteral("_majjmeno_"), dog.ownerName},     {QStringLiteral("_majulice_"), dog.ownerStreet},
            {QStringLiteral("_majmesto_"), dog.ownerTown},     {QStringLiteral("_majpsc_"), dog.ownerPostalCode},
            {QStringLiteral("_adresa_"), QString()},           {QStringLiteral("_uvod_"), lines.value(0)},
            {QStringLiteral("_odstavec1_"), lines.value(1)},   {QStringLiteral("_katcislo_"), dog.number},
            {QStringLiteral("_jmenopsa_"), dog.nameAndKennel}, {QStringLiteral("_plemeno_"), dog.breed},
            {QStringLiteral("_trida_"), dog.className}};
}

QList<DogValues> readDogValues(const Database &db, DogValuesOrder order)
{
    const QString sql = QStringLiteral(
        "SELECT Psi.Cislo, Psi.Jmeno, Psi.ChovnaStanice, Psi.PlemenoID, Psi.Trida, Psi.PohlaviPes, Psi.DatumNar, "
        "Psi.PK, Plemena.Nazev, Plemena.NazevOrig, Majitele.ID AS OwnerID, Majitele.Jmeno AS OwnerName, "
        "Majitele.Ulice, Majitele.Mesto, Majitele.PSC FROM Psi "
        "LEFT JOIN Plemena ON Plemena.ID = Psi.PlemenoID LEFT JOIN Majitele ON Majitele.ID = Psi.MajitelID ORDER BY ");
    // The query text ends in ORDER BY, so exactly one of these clauses must be appended. Psi.ID
    // breaks ties, so dogs with equal numbers or names keep a fixed order from run to run.
    const QString orderBy = order == DogValuesOrder::ByNumber ? QStringLiteral("Psi.Cislo, Psi.ID")
                                                              : QStringLiteral("Psi.Jmeno COLLATE CZ, Psi.ID");
    QList<DogValues> dogs;
    for (const DbRow &row : db.select(sql + orderBy))
        dogs.append(valuesOf(row));
    return dogs;
}

} // namespace tamlo
