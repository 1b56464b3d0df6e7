/*
 * Checks a proposed breed name: an empty one is refused, and so is one that matches another
 * Plemena record under the CZ collation.
 */
#include "breednames.h"

#include "database.h"

QString breedNameRefusal(tamlo::Database &db, const QString &name, int exceptId)
{
    if (name.isEmpty())
        return QStringLiteral("Název musí být zadán!");
    if (db.count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE Nazev = ? COLLATE CZ AND ID <> ?"),
                 {name, exceptId}) > 0)
        return QStringLiteral("Tento název plemene již existuje!");
    return {};
}
