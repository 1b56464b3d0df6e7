#pragma once

#include <QStringList>

namespace tamlo {
class Database;
}

namespace tamlo::tools {

// How big a generated show is. The default is a large international show.
struct ShowSize
{
    int dogs = 10000;
    int owners = 4000;
    int breeds = 300; // used breeds, the special breed among them
    int rings = 25;
    int shows = 2;
    int competitions = 10;
    int pairCompetitions = 2; // of the competitions
    int registrations = 3000;
    int payments = 12000;
    int awards = 8000;

    // The default proportions for another number of dogs: owners,
    // registrations, payments and awards grow with the dogs.
    static ShowSize forDogs(int dogs);
};

// The owner whose view shows this many dogs (always the owner with ID 1).
constexpr int BusyOwnerID = 1;
constexpr int BusyOwnerDogs = 20;

// Writes a show of that size into `db`, a copy of the supplied database
// (breeds only): rings, used breeds, owners, dogs in classes open to them on
// the show day, shows with fee tables and closing dates, competitions with
// registrations (pairs of a dog and a bitch of one breeder), payments in three
// currencies and awards. Czech names with diacritics; no catalogue numbers.
// The same seed gives the same show.
void generateShow(Database &db, const ShowSize &size, quint32 seed);

// What breaks the program's own rules in the show's data, a line per fault;
// empty when every rule holds.
QStringList showProblems(const Database &db);

} // namespace tamlo::tools
