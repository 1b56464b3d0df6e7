#pragma once

#include <QHash>

namespace tamlo {

class Database;

// How many records still use one record. Nothing is deleted while any does,
// and the windows show the same counts beside it.
using UsesCount = int (*)(const Database &db, int id);

// Every breed placed in the ring, whether the show uses it or not.
int breedsInRing(const Database &db, int ringId);
int dogsOfBreed(const Database &db, int breedId);
int dogsOfColour(const Database &db, int colourId);
int dogsOfOwner(const Database &db, int ownerId);

// Rows left behind by deleted dogs do not count in these three.
int dogsWithAward(const Database &db, int awardId);
int dogsInCompetition(const Database &db, int competitionId);
int dogsInShow(const Database &db, int showId);
// The same count for every show at once; a show without entries is absent.
QHash<int, int> dogsInEachShow(const Database &db);

// Payments outlive their dog, so a deleted dog's payments still count.
int paymentsInCurrency(const Database &db, int currencyId);

} // namespace tamlo
