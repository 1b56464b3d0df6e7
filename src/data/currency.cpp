/*
 * Keeps the main-currency flag in the Meny table and the shared MainCurrencyAbbrev in step with
 * each other.
 */
#include "currency.h"

#include "database.h"
#include "helpers.h"
#include "sharedstate.h"

namespace tamlo {

namespace {

void markFallbackMain(Database &db)
{
    // Prefers the lowest-ID currency whose abbreviation matches the locale's symbol under the CZ
    // collation, falling back to the lowest ID overall. With an empty table, nothing is marked.
    QVariant id = db.scalar(QStringLiteral("SELECT ID FROM Meny WHERE Zkratka = ? COLLATE CZ ORDER BY ID LIMIT 1"),
                            {GetLocaleString(LocaleCurrencySymbol)});
    if (id.isNull())
        id = db.scalar(QStringLiteral("SELECT ID FROM Meny ORDER BY ID LIMIT 1"));
    if (!id.isNull())
        db.update(QStringLiteral("Meny"), id.toInt(), {{"Hlavni", true}});
}

} // namespace

QString refreshMainCurrencyAbbrev(const Database &db)
{
    const std::optional<DbRow> main =
        db.selectFirst(QStringLiteral("SELECT Zkratka FROM Meny WHERE Hlavni <> 0 ORDER BY ID LIMIT 1"));
    sharedState().MainCurrencyAbbrev = main ? main->text("Zkratka") : QStringLiteral("Kč");
    return sharedState().MainCurrencyAbbrev;
}

bool hasMainCurrency(const Database &db)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Meny WHERE Hlavni <> 0")) > 0;
}

QString currencyRateCaption()
{
    return QStringLiteral("Kurs (x %1/ 1 jednotka)").arg(sharedState().MainCurrencyAbbrev);
}

QString settleMainCurrency(Database &db)
{
    // All steps share one savepoint, so if any of them throws, the Transaction destructor undoes
    // the marking.
    Transaction transaction(db);
    if (!hasMainCurrency(db))
        markFallbackMain(db);
    const QString abbreviation = refreshMainCurrencyAbbrev(db);
    // Only rows carrying the chosen abbreviation stay marked. IS NOT also clears marked rows whose
    // Zkratka is NULL.
    if (db.count(QStringLiteral("SELECT COUNT(*) FROM Meny")) > 0)
        db.exec(QStringLiteral("UPDATE Meny SET Hlavni = 0 WHERE Hlavni <> 0 AND Zkratka IS NOT ?"), {abbreviation});
    transaction.commit();
    return abbreviation;
}

} // namespace tamlo
