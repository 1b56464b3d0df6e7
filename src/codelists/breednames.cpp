#include "breednames.h"

#include "database.h"

bool breedNameTaken(tamlo::Database &db, const QString &name, int exceptId)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE Nazev = ? COLLATE CZ AND ID <> ?"),
                    {name, exceptId}) > 0;
}
