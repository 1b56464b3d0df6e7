#pragma once

#include <QDate>
#include <QString>

#include <array>

namespace tamlo {

// The breed with its own class set, age rule and fee mapping.
constexpr int SpecialBreedID = 949;

// Class tables are indexed by the class number stored in Psi.Trida, 1 to 20;
// slot 0 and the unused slots are empty with limits 0.
constexpr int ClassSlots = 21;
constexpr int NoUpperAgeLimit = 999;

struct ClassTable
{
    std::array<QString, ClassSlots> names;
    std::array<int, ClassSlots> minAge{};
    std::array<int, ClassSlots> maxAge{};
};

// The eight classes for all breeds and the four of the special breed.
const ClassTable &commonClassTable();
const ClassTable &specialClassTable();
int usedClassCount(bool special);

// A class is open to a dog whose age in months is above its lower limit and
// not above its upper one.
bool isClassOpen(int classNumber, int ageMonths, bool special);

// The dog's age in months for the class rule on the show day: counted to the
// day before the show (to the show day itself for the special breed), in
// calendar months from the birth date shifted back by that day's day of month.
// An unset show date counts as 30.12.1899, so no class is open.
int classAgeMonths(QDate birth, QDate showDate, bool special);

} // namespace tamlo
