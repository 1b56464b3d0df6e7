/*
 * Builds the class tables from two fixed row lists, indexed by class number starting at 1, and
 * decides class eligibility from a dog's age in whole months.
 */
#include "classes.h"

namespace tamlo {

namespace {

struct ClassRow
{
    const char *name;
    int minAge;
    int maxAge;
};

// Row i goes to slot i + 1, leaving slot 0 empty. N must stay below ClassSlots for the indexes to
// fit.
template <std::size_t N>
ClassTable makeTable(const ClassRow (&rows)[N])
{
    ClassTable table;
    for (std::size_t i = 0; i < N; ++i) {
        table.names[i + 1] = QString::fromUtf8(rows[i].name);
        table.minAge[i + 1] = rows[i].minAge;
        table.maxAge[i + 1] = rows[i].maxAge;
    }
    return table;
}

constexpr ClassRow CommonClasses[] = {
    {"štěňat od 3 do 6 měsíců", 3, 6}, {"dorostu", 6, 9},          {"mladých", 9, 18},
    {"mezitřída", 15, 24},             {"otevřená", 15, 999},      {"vítězů", 15, 999},
    {"pracovní", 15, 999},             {"veteránů", 96, 999},
};

constexpr ClassRow SpecialClasses[] = {
    {"dorostu", 6, 12}, {"mladých", 12, 18}, {"dospívajících", 18, 24}, {"pracovní", 24, 999},
};

int monthIndex(QDate date)
{
    // Counts months from year 0, so the difference of two indexes spans years: March 2024 minus
    // November 2023 gives 4.
    return date.year() * 12 + date.month();
}

} // namespace

const ClassTable &commonClassTable()
{
    static const ClassTable table = makeTable(CommonClasses);
    return table;
}

const ClassTable &specialClassTable()
{
    static const ClassTable table = makeTable(SpecialClasses);
    return table;
}

int usedClassCount(bool special)
{
    return special ? int(std::size(SpecialClasses)) : int(std::size(CommonClasses));
}

bool isClassOpen(int classNumber, int ageMonths, bool special)
{
    if (classNumber < 1 || classNumber > usedClassCount(special))
        return false;
    const ClassTable &table = special ? specialClassTable() : commonClassTable();
    // The lower limit is exclusive. A 6-month-old fits class 1 (3 < 6 ≤ 6) but not class 2, whose
    // minimum of 6 is not exceeded.
    return table.minAge[classNumber] < ageMonths && ageMonths <= table.maxAge[classNumber];
}

int classAgeMonths(QDate birth, QDate showDate, bool special)
{
    if (!showDate.isValid())
        showDate = QDate(1899, 12, 30);
    if (!birth.isValid())
        return -1;
    // Example for the common rule, birth 20.5.2023 and show 20.5.2024: the reference is 19.5.2024.
    // The shifted birth is 20.5.2023 minus 19 days, which is 1.5.2023. The age is (2024·12+5) −
    // (2023·12+5) = 12.
    const QDate reference = special ? showDate : showDate.addDays(-1);
    const QDate shiftedBirth = birth.addDays(-reference.day());
    return monthIndex(reference) - monthIndex(shiftedBirth);
}

} // namespace tamlo
