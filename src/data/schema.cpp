/*
 * Holds the program's fixed list of tables and their columns, built once on first use into a
 * static list, and answers name lookups by a linear search over it. The show fee columns are
 * generated from three choices, so the Vystavy entry and feeColumnName always agree on the names.
 * Text length limits exist only for some columns of Psi; every other column gives 0.
 */
#include "schema.h"

#include <QHash>

namespace tamlo::schema {

namespace {

QList<Table> buildTables()
{
    const QString id = QStringLiteral("ID");
    return {
        {"Psi", {id, "Cislo", "Jmeno", "ChovnaStanice", "PlemenoID", "BarvaID", "PohlaviPes", "DatumNar", "Trida",
                 "PK", "Otec", "Matka", "Chovatel", "Poznamka", "PrvniUzaverka", "PrvniPes", "MajitelID"}},
        {"Majitele", {id, "Jmeno", "Prijmeni", "Ulice", "Mesto", "PSC", "Stat", "Telefon", "Email"}},
        {"Plemena", {id, "Nazev", "NazevOrig", "FCI", "Parent", "Vlastni", "Pouzivat", "ID_Kruhu"}},
        {"Kruhy", {id, "Nazev", "JmenoRozhodciho"}},
        {"Barvy", {id, "Nazev"}},
        {"Oceneni", {id, "Nazev"}},
        {"PsiOceneni", {"IDPsa", "IDOceneni"}},
        {"Souteze", {id, "Nazev", "NazevPar1", "NazevPar2", "Parova", "Cena"}},
        {"Vazby_Souteze", {"ID_Souteze", "ID_Psa"}},
        {"Vystavy", QStringList{id, "Nazev", "Uzaverka1", "Uzaverka2"} + feeColumns()},
        {"PsiVeVystavach", {"PesID", "VystavaID"}},
        {"Uhrady", {id, "ID_Psa", "Datum", "Castka", "Mena", "Kurs", "Kc", "Uhrada", "Ucet", "Printed"}},
        {"Meny", {id, "Nazev", "Zkratka", "Kurs", "Hlavni"}},
        {"Ostatni", {"DatumVystavy"}},
    };
}

// A linear search over the fourteen tables. The returned pointer stays valid for the whole run
// because it points into the function-local static list, which is never changed.
const Table *findTable(QStringView name)
{
    for (const Table &table : tables())
        if (table.name == name)
            return &table;
    return nullptr;
}

} // namespace

QString feeColumnName(bool firstClosing, int feeClass, bool firstDog)
{
    return QStringLiteral("Poplatky%1Class%2D%3")
        .arg(firstClosing ? QStringLiteral("I") : QStringLiteral("II"))
        .arg(feeClass)
        .arg(firstDog ? 1 : 2);
}

QStringList feeColumns()
{
    QStringList names;
    // Two closings times nine classes times two dog positions give the 36 names. They are ordered
    // by closing, then class, then first dog before further, e.g. PoplatkyIClass1D1,
    // PoplatkyIClass1D2, PoplatkyIClass2D1.
    for (bool firstClosing : {true, false})
        for (int feeClass = 1; feeClass <= 9; ++feeClass)
            for (bool firstDog : {true, false})
                names << feeColumnName(firstClosing, feeClass, firstDog);
    return names;
}

const QList<Table> &tables()
{
    // Built on the first call, and the language makes that initialisation thread-safe. buildTables
    // calls feeColumns, which does not read this list, so building it does not recurse.
    static const QList<Table> all = buildTables();
    return all;
}

bool hasTable(QStringView table)
{
    return findTable(table) != nullptr;
}

bool hasColumn(QStringView table, QStringView column)
{
    const Table *found = findTable(table);
    return found && found->columns.contains(column);
}

int maxTextLength(QStringView table, QStringView column)
{
    static const QHash<QString, int> dogLimits = {
        {"Jmeno", 50}, {"ChovnaStanice", 150}, {"PK", 150}, {"Otec", 100},
        {"Matka", 100}, {"Chovatel", 150}, {"Poznamka", 150},
    };
    if (table != QLatin1String("Psi"))
        return 0;
    return dogLimits.value(column.toString(), 0);
}

} // namespace tamlo::schema
