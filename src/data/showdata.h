#pragma once

#include <QDate>

namespace tamlo {

class Database;

// There is always a show: "Hlavní výstava" is added when none exists.
void ensureShowExists(Database &db);

// The show date decides the dogs' classes: it is fixed once a dog is entered.
bool showDateIsFixed(const Database &db);

// The show date as stored; invalid when none is set.
QDate storedShowDate(const Database &db);

// The show-wide row is made when there is none, so the show date has a place to go.
void ensureShowDateRow(Database &db);

// Stores the show date in the show-wide row, made first when missing.
void storeShowDate(Database &db, const QDate &date);

// Numbers are given to all dogs at once, so any numbered dog means all are.
bool hasCatalogueNumbers(const Database &db);

} // namespace tamlo
