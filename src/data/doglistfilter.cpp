/*
 * Tests one dog's facts against the dog list's filter and tells whether the filter asks anything
 * at all. matches checks names, awards, entries and sex directly, then finance, birth date, class,
 * ring and breed through helpers, each of which passes every dog while its criterion is off or
 * empty.
 */
#include "doglistfilter.h"

#include "classes.h"

namespace tamlo {

namespace {

bool containsPart(const QString &text, const QString &part)
{
    return part.isEmpty() || text.contains(part, Qt::CaseInsensitive);
}

bool inAny(const QSet<int> &chosen, int value)
{
    return chosen.isEmpty() || chosen.contains(value);
}

} // namespace

bool DogListFilter::isEmpty() const
{
    return dogName.isEmpty() && ownerName.isEmpty() && awards.isEmpty() && shows.isEmpty() && competitions.isEmpty() &&
           !(financeOn && (underpaid || overpaid || settled)) && !datesOn && !sexOn && classes.isEmpty() &&
           specialClasses.isEmpty() && rings.isEmpty() && breeds.isEmpty();
}

bool DogListFilter::matches(const DogFacts &dog) const
{
    if (!containsPart(dog.name, dogName) || !containsPart(dog.owner, ownerName))
        return false;
    if (!awards.isEmpty() && !awards.intersects(dog.awards))
        return false;
    // Shows and competitions act as one list: an entry in any chosen show or any chosen
    // competition is enough.
    if ((!shows.isEmpty() || !competitions.isEmpty()) && !shows.intersects(dog.shows) &&
        !competitions.intersects(dog.competitions))
        return false;
    if (sexOn && dog.male != male)
        return false;
    return matchesFinance(dog.balance) && matchesBirth(dog.born) && matchesClass(dog) && inAny(rings, dog.ringId) &&
           inAny(breeds, dog.breedId);
}

bool DogListFilter::matchesFinance(Money balance) const
{
    if (!financeOn || !(underpaid || overpaid || settled))
        return true;
    // Example: a balance of -50 passes with underpaid ticked and fails when only overpaid and
    // settled are ticked.
    return (underpaid && balance < Money()) || (overpaid && balance > Money()) || (settled && balance == Money());
}

// A ticked frame with both ends empty asks nothing; otherwise a dog without
// a known birth date falls outside the range.
bool DogListFilter::matchesBirth(QDate born) const
{
    if (!datesAsked())
        return true;
    return born.isValid() && (!bornFrom.isValid() || born >= bornFrom) && (!bornTo.isValid() || born <= bornTo);
}

bool DogListFilter::matchesClass(const DogFacts &dog) const
{
    if (classes.isEmpty() && specialClasses.isEmpty())
        return true;
    // With classes chosen but no special classes, every special-breed dog fails, since the empty
    // set contains no class.
    const QSet<int> &chosen = dog.breedId == SpecialBreedID ? specialClasses : classes;
    return chosen.contains(dog.classNumber);
}

} // namespace tamlo
