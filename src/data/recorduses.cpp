/*
 * Counts the rows that still point at one record, each with a single COUNT query through
 * Database::count, with the ID bound as a parameter. The award, competition and show counts join
 * Psi, so links whose dog is no longer in Psi drop out. dogsInEachShow runs the same show join
 * once, grouped by show.
 */
#include "recorduses.h"

#include "database.h"

namespace tamlo {

namespace {

// The join of show entries to dogs that still exist, shared by the two show counts. Its trailing
// blank lets a WHERE or GROUP BY clause be appended directly.
const QString EntriesOfExistingDogs = QStringLiteral("FROM PsiVeVystavach e JOIN Psi p ON p.ID = e.PesID ");

} // namespace

int breedsInRing(const Database &db, int ringId)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE ID_Kruhu = ?"), {ringId});
}

int dogsOfBreed(const Database &db, int breedId)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE PlemenoID = ?"), {breedId});
}

int dogsOfColour(const Database &db, int colourId)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE BarvaID = ?"), {colourId});
}

int dogsOfOwner(const Database &db, int ownerId)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE MajitelID = ?"), {ownerId});
}

int dogsWithAward(const Database &db, int awardId)
{
    return db.count(
        QStringLiteral("SELECT COUNT(*) FROM PsiOceneni o JOIN Psi p ON p.ID = o.IDPsa WHERE o.IDOceneni = ?"),
        {awardId});
}

int dogsInCompetition(const Database &db, int competitionId)
{
    return db.count(
        QStringLiteral("SELECT COUNT(*) FROM Vazby_Souteze v JOIN Psi p ON p.ID = v.ID_Psa WHERE v.ID_Souteze = ?"),
        {competitionId});
}

int dogsInShow(const Database &db, int showId)
{
    return db.count(
        QStringLiteral("SELECT COUNT(*) ") + EntriesOfExistingDogs + QStringLiteral("WHERE e.VystavaID = ?"), {showId});
}

QHash<int, int> dogsInEachShow(const Database &db)
{
    QHash<int, int> counts;
    // A show with no entry rows forms no group and gets no key, so a lookup through QHash::value
    // gives 0 for it.
    for (const DbRow &show : db.select(QStringLiteral("SELECT e.VystavaID AS ID, COUNT(*) AS Dogs ") +
                                       EntriesOfExistingDogs + QStringLiteral("GROUP BY e.VystavaID")))
        counts.insert(show.integer("ID"), show.integer("Dogs"));
    return counts;
}

int paymentsInCurrency(const Database &db, int currencyId)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Uhrady WHERE Mena = ?"), {currencyId});
}

} // namespace tamlo
