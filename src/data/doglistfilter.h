#pragma once

#include "money.h"

#include <QDate>
#include <QSet>
#include <QString>

namespace tamlo {

// What the dog list knows of one dog, for filtering it.
struct DogFacts
{
    QString name; // the name as listed, kennel included
    QString owner;
    bool male = false;
    QDate born; // invalid when unknown
    int classNumber = 0;
    int breedId = 0;
    int ringId = 0; // the ring of the dog's breed
    QSet<int> shows;
    QSet<int> competitions;
    QSet<int> awards;
    Money balance;
};

// The criteria of the dog list's filter. Criteria combine with AND; the
// items checked in one list with OR. An empty list or text asks nothing.
struct DogListFilter
{
    QString dogName;   // a part of the name, case ignored
    QString ownerName; // likewise
    QSet<int> awards;
    QSet<int> shows; // with `competitions`: entered in any of them
    QSet<int> competitions;
    bool financeOn = false; // the three finance boxes count only while on
    bool underpaid = false;
    bool overpaid = false;
    bool settled = false;
    bool datesOn = false; // inclusive range; either end may be open
    QDate bornFrom;
    QDate bornTo;
    bool sexOn = false;
    bool male = true;
    QSet<int> classes;        // ordinary breeds in these classes
    QSet<int> specialClasses; // the special breed in these classes
    QSet<int> rings;
    QSet<int> breeds;

    bool isEmpty() const;
    bool matches(const DogFacts &dog) const;

private:
    bool datesAsked() const { return datesOn && (bornFrom.isValid() || bornTo.isValid()); }
    bool matchesFinance(Money balance) const;
    bool matchesBirth(QDate born) const;
    bool matchesClass(const DogFacts &dog) const;
};

} // namespace tamlo
