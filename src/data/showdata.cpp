/*
 * Reads and writes show-wide facts through plain count, select, insert and update calls: the
 * default show, the show date kept in the Ostatni row, and whether any dogs or catalogue numbers
 * exist.
 */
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

namespace {

std::optional<DbRow> showDateRow(const Database &db)
{
    return db.selectFirst(QStringLiteral("SELECT DatumVystavy FROM Ostatni"));
}

} // namespace

QDate storedShowDate(const Database &db)
{
    const std::optional<DbRow> other = showDateRow(db);
    return other ? other->date("DatumVystavy") : QDate();
}

void ensureShowDateRow(Database &db)
{
    if (!showDateRow(db))
        db.insert(QStringLiteral("Ostatni"), {});
}

void storeShowDate(Database &db, const QDate &date)
{
    ensureShowDateRow(db);
    // The UPDATE has no WHERE, so it sets every Ostatni row. Making the row first keeps the date
    // from being dropped when the table is empty.
    db.exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = ?"), {date});
}

bool hasCatalogueNumbers(const Database &db)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Cislo > 0")) > 0;
}

} // namespace tamlo
