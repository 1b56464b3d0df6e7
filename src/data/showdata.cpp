#include "showdata.h"

#include "database.h"

namespace tamlo {

void ensureShowExists(Database &db)
{
    if (db.count(QStringLiteral("SELECT COUNT(*) FROM Vystavy")) == 0)
        db.insert(QStringLiteral("Vystavy"), {{"Nazev", QStringLiteral("Hlavní výstava")}});
}

bool showDateIsFixed(const Database &db)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Psi")) > 0;
}

QDate storedShowDate(const Database &db)
{
    const std::optional<DbRow> other = db.selectFirst(QStringLiteral("SELECT DatumVystavy FROM Ostatni"));
    return other ? other->date("DatumVystavy") : QDate();
}

bool hasCatalogueNumbers(const Database &db)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Cislo > 0")) > 0;
}

} // namespace tamlo
