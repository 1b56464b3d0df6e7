#pragma once

#include <QString>

namespace tamlo {

class Database;

// Makes sure one currency is the main one when any exists: with none marked,
// the one whose abbreviation is the locale's currency symbol, else the first
// row. Every marked row whose abbreviation differs from the first marked
// one loses the mark. Sets and returns MainCurrencyAbbrev ("Kč" with none).
QString settleMainCurrency(Database &db);

// The abbreviation of the first currency marked main, "Kč" when none is;
// also stored in MainCurrencyAbbrev.
QString refreshMainCurrencyAbbrev(const Database &db);

bool hasMainCurrency(const Database &db);

// "Kurs (x Kč/ 1 jednotka)": the caption of a rate in the main currency.
QString currencyRateCaption();

} // namespace tamlo
