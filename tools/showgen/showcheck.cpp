/*
 * Checks a generated show against the data rules the program relies on and returns one readable
 * line per broken rule. checkRules counts the rows returned by each rule query in the table and
 * also requires a single main currency. checkNumbers tests the catalogue numbering as a whole.
 * checkClasses recomputes each dog's class eligibility from its birth date and the stored show
 * date. showProblems runs the three in turn on one list, so the result is empty only when all of
 * them pass.
 */
#include "showgenerator.h"

#include "classes.h"
#include "database.h"
#include "money.h"

#include <QDate>

namespace tamlo::tools {

namespace {

// Each rule is a query that returns the rows breaking it.
struct Rule
{
    const char *fault;
    const char *sql;
};

// Each query returns one row per offending record or group, and an empty result means the rule
// holds. For example, the first-dog rule groups dogs by owner, so an owner with two dogs marked
// PrvniPes, or with none, gives one row. The payment rule compares Kc times 10000 with Castka
// times Kurs, so 20 at a Kurs of 250000 must have Kc 500.
constexpr Rule Rules[] = {
    {"dog of a breed that does not exist or is not used",
     "SELECT Psi.ID FROM Psi LEFT JOIN Plemena ON Plemena.ID = Psi.PlemenoID "
     "WHERE Plemena.ID IS NULL OR Plemena.Pouzivat = 0"},
    {"dog of an owner that does not exist",
     "SELECT Psi.ID FROM Psi LEFT JOIN Majitele ON Majitele.ID = Psi.MajitelID WHERE Majitele.ID IS NULL"},
    {"owner with a surname of its own, which the program never stores",
     "SELECT ID FROM Majitele WHERE Prijmeni IS NULL OR Prijmeni <> ''"},
    {"owner without exactly one first dog", "SELECT MajitelID FROM Psi GROUP BY MajitelID HAVING SUM(PrvniPes) <> 1"},
    {"dog not in exactly one existing show",
     "SELECT Psi.ID FROM Psi LEFT JOIN PsiVeVystavach p ON p.PesID = Psi.ID LEFT JOIN Vystavy v ON v.ID = p.VystavaID "
     "GROUP BY Psi.ID HAVING COUNT(v.ID) <> 1"},
    {"used breed in a ring that does not exist",
     "SELECT Plemena.ID FROM Plemena LEFT JOIN Kruhy ON Kruhy.ID = Plemena.ID_Kruhu "
     "WHERE Plemena.Pouzivat <> 0 AND Plemena.ID_Kruhu <> 0 AND Kruhy.ID IS NULL"},
    {"payment for a dog that does not exist", "SELECT Uhrady.ID FROM Uhrady LEFT JOIN Psi ON Psi.ID = Uhrady.ID_Psa "
                                              "WHERE Psi.ID IS NULL"},
    {"payment in a currency that does not exist",
     "SELECT Uhrady.ID FROM Uhrady LEFT JOIN Meny ON Meny.ID = Uhrady.Mena WHERE Meny.ID IS NULL"},
    {"payment whose main-currency amount is not the amount times the rate",
     "SELECT ID FROM Uhrady WHERE Kc * 10000 <> Castka * Kurs"},
    {"registration of a dog or in a competition that does not exist",
     "SELECT v.ID_Psa FROM Vazby_Souteze v LEFT JOIN Psi ON Psi.ID = v.ID_Psa LEFT JOIN Souteze s "
     "ON s.ID = v.ID_Souteze WHERE Psi.ID IS NULL OR s.ID IS NULL"},
    {"dog registered twice in one competition",
     "SELECT ID_Psa FROM Vazby_Souteze GROUP BY ID_Souteze, ID_Psa HAVING COUNT(*) > 1"},
    {"dog of a pair competition without a partner of the other sex from its breeder",
     "SELECT v.ID_Psa FROM Vazby_Souteze v JOIN Souteze s ON s.ID = v.ID_Souteze JOIN Psi d ON d.ID = v.ID_Psa "
     "WHERE s.Parova <> 0 AND NOT EXISTS (SELECT 1 FROM Vazby_Souteze w JOIN Psi e ON e.ID = w.ID_Psa "
     "WHERE w.ID_Souteze = v.ID_Souteze AND e.PohlaviPes <> d.PohlaviPes AND e.Chovatel = d.Chovatel)"},
    {"award of a dog or an award that does not exist",
     "SELECT a.IDPsa FROM PsiOceneni a LEFT JOIN Psi ON Psi.ID = a.IDPsa LEFT JOIN Oceneni o ON o.ID = a.IDOceneni "
     "WHERE Psi.ID IS NULL OR o.ID IS NULL"},
    {"award given to a dog twice", "SELECT IDPsa FROM PsiOceneni GROUP BY IDPsa, IDOceneni HAVING COUNT(*) > 1"},
};

void checkRules(const Database &db, QStringList &problems)
{
    for (const Rule &rule : Rules) {
        // Wrapping the rule as a subquery counts its rows without fetching them. For a grouping
        // rule the count is of groups, so a dog registered three times in one competition counts
        // once.
        const int count = db.count(QStringLiteral("SELECT COUNT(*) FROM (") + QString::fromLatin1(rule.sql) + u')');
        if (count > 0)
            problems << QStringLiteral("%1 × %2").arg(count).arg(QString::fromUtf8(rule.fault));
    }
    // This check stands apart from the table because the count must equal one rather than be zero.
    if (db.count(QStringLiteral("SELECT COUNT(*) FROM Meny WHERE Hlavni <> 0")) != 1)
        problems << QStringLiteral("not exactly one main currency");
}

// Catalogue numbers are given to all dogs at once: none has one, or all have 1 to N once each.
void checkNumbers(const Database &db, QStringList &problems)
{
    const int dogs = db.count(QStringLiteral("SELECT COUNT(*) FROM Psi"));
    const int numbered = db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Cislo > 0"));
    // Having no numbered dog is an accepted state, and it is the state the generator leaves
    // behind.
    if (numbered == 0)
        return;
    // Counting distinct values only within 1 to dogs catches both duplicates and out-of-range
    // numbers. With 5 dogs numbered 1, 2, 3, 3, 7 the distinct count is 3, so the check fails.
    const int distinct =
        db.count(QStringLiteral("SELECT COUNT(DISTINCT Cislo) FROM Psi WHERE Cislo BETWEEN 1 AND ?"), {dogs});
    if (numbered != dogs || distinct != dogs)
        problems << QStringLiteral("catalogue numbers not given to all dogs as 1 to %1").arg(dogs);
}

// Every dog's class is open to it on the show day, by its breed's class table.
void checkClasses(const Database &db, QStringList &problems)
{
    // Without an Ostatni row the show date is a null QDate, and that is what the age calculation
    // receives.
    const std::optional<DbRow> others = db.selectFirst(QStringLiteral("SELECT DatumVystavy FROM Ostatni"));
    const QDate showDate = others ? others->date("DatumVystavy") : QDate();
    int closed = 0;
    for (const DbRow &dog : db.select(QStringLiteral("SELECT PlemenoID, Trida, DatumNar FROM Psi"))) {
        // The special breed has its own class table, so this flag selects both how the age is
        // computed and which classes are open.
        const bool special = dog.integer("PlemenoID") == SpecialBreedID;
        if (!isClassOpen(dog.integer("Trida"), classAgeMonths(dog.date("DatumNar"), showDate, special), special))
            ++closed;
    }
    if (closed > 0)
        problems << QStringLiteral("%1 × dog in a class not open to it on the show day").arg(closed);
}

} // namespace

QStringList showProblems(const Database &db)
{
    QStringList problems;
    checkRules(db, problems);
    checkNumbers(db, problems);
    checkClasses(db, problems);
    return problems;
}

} // namespace tamlo::tools
