#pragma once

#include "money.h"

#include <QHash>
#include <QString>

#include <optional>

namespace tamlo {

class Database;

// What decides which fee column of a show prices a dog.
struct FeeInputs
{
    bool PrvniUzaverka = false; // entered by the first closing date
    int Trida = 0;              // class number
    int PlemenoID = 0;
    bool PrvniPes = false; // its owner's first dog
};

// The special breed's classes are charged at the fee row of the class of the
// same name: 1 -> 2, 2 -> 3, 3 -> 9, 4 -> 7. Other breeds: the class itself.
int FeeClassMap(int classNumber, int breedId);

// "Poplatky" + "I"/"II" + "Class" + fee class + "D1"/"D2", e.g.
// "PoplatkyIIClass5D2"; empty when the class has no fee column (priced 0).
QString FeeColumnName(const FeeInputs &dog);

// A dog's money figures, computed afresh from the database, in the main currency.
struct DogFees
{
    std::optional<int> ShowID; // none: the dog is entered in no show
    Money ShowFee;
    Money CompetitionFees;
    Money Price;   // ShowFee + CompetitionFees
    Money Paid;    // sum of its payments
    Money Balance; // Paid - Price: below 0 underpaid, above 0 overpaid
    // False when a figure lies beyond the money range (amounts stored by
    // another tool); the amounts are then 0 and are not to be shown.
    bool InRange = true;
};

DogFees ComputeDogFees(const Database &db, int dogId);

// The same figures for every dog at once, in a few queries: the lists show
// every dog, and a query per dog would grow with the show.
QHash<int, DogFees> ComputeFeesOfAllDogs(const Database &db);

// Whether a further payment of `amount` (in the main currency) for the dog
// leaves the dog's figures and its owner's totals within the money range.
bool PaymentKeepsTotalsInRange(const Database &db, int dogId, Money amount);

// Running totals over a group of dogs, summed exactly.
class FeeTotals
{
public:
    struct Amounts
    {
        Money Price;
        Money Paid;
        Money Balance; // Paid - Price
    };

    void add(const DogFees &fees);
    void add(const FeeTotals &other);
    // Nothing when a dog's figures or a total lie beyond the money range.
    std::optional<Amounts> amounts() const;

private:
    MoneySum m_price;
    MoneySum m_paid;
    bool m_inRange = true;
};

// Told to the user where figures are beyond the money range.
QString AmountsOutOfRangeText();

// "1 234,50 Kč", "-50,00 Kč", "5,00 Kč": groups of three separated by a
// blank, two decimals, the main currency's abbreviation.
QString MoneyFormat(Money amount);
QString MoneyFormat(Money amount, const QString &abbreviation);

// The shortest text, no grouping: "550 Kč", "12,5 Kč".
QString PlainMoney(Money amount);
QString PlainMoney(Money amount, const QString &abbreviation);

// The totals line of the dog list and the exhibitor list.
QString FeeTotalsText(Money totalPrice, Money totalPaid);
// The same, or AmountsOutOfRangeText() when the totals cannot be given.
QString FeeTotalsText(const FeeTotals &totals);

} // namespace tamlo
