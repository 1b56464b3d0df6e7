/*
 * Fills an open database with a random show whose draws are decided by one seed. Generator::run
 * clears the show tables and then builds the data in dependency order inside one transaction: code
 * lists, rings, breeds assigned to rings, shows, owners, dogs, competitions with registrations,
 * payments and awards. Each step reads the IDs that earlier steps collected in member lists. Every
 * draw comes from one mt19937 seeded by the caller, so the same seed and size repeat the same
 * draws against the same breed list. forDogs derives the counts from a number of dogs.
 */
#include "showgenerator.h"

#include "classes.h"
#include "database.h"
#include "money.h"
#include "schema.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <random>

namespace tamlo::tools {

namespace {

// Every date depends on this day: closing dates, birth dates and payment days. It is also stored
// in Ostatni as the show date.
const QDate ShowDate(2026, 6, 13);

// The fixed lists below are indexed by random draws, so reordering or extending any of them
// changes what a given seed produces.
const QStringList MaleFirstNames = {"Jan",   "Petr",  "Jiří",   "Tomáš",   "Pavel",  "Martin", "Jaroslav",
                                    "Lukáš", "Miloš", "Zdeněk", "Václav",  "Ondřej", "Radek",  "Štěpán",
                                    "Řehoř", "Bořek", "Dušan",  "Kryštof", "Vít",    "Luboš"};
const QStringList FemaleFirstNames = {"Marie",  "Jana",   "Eva",    "Hana",   "Lenka", "Kateřina", "Věra",
                                      "Lucie",  "Alena",  "Zuzana", "Tereza", "Jitka", "Šárka",    "Božena",
                                      "Růžena", "Dagmar", "Iveta",  "Žaneta", "Olga",  "Ludmila"};
// Male and female forms of each surname.
const QList<std::pair<QString, QString>> Surnames = {
    {"Novák", "Nováková"},        {"Svoboda", "Svobodová"}, {"Dvořák", "Dvořáková"},     {"Černý", "Černá"},
    {"Procházka", "Procházková"}, {"Kučera", "Kučerová"},   {"Veselý", "Veselá"},        {"Horák", "Horáková"},
    {"Němec", "Němcová"},         {"Pokorný", "Pokorná"},   {"Marek", "Marková"},        {"Pospíšil", "Pospíšilová"},
    {"Hájek", "Hájková"},         {"Jelínek", "Jelínková"}, {"Král", "Králová"},         {"Růžička", "Růžičková"},
    {"Beneš", "Benešová"},        {"Fiala", "Fialová"},     {"Sedláček", "Sedláčková"},  {"Doležal", "Doležalová"},
    {"Zeman", "Zemanová"},        {"Kolář", "Kolářová"},    {"Navrátil", "Navrátilová"}, {"Čermák", "Čermáková"},
    {"Urban", "Urbanová"},        {"Vaněk", "Vaňková"},     {"Blažek", "Blažková"},      {"Kříž", "Křížová"},
    {"Kovář", "Kovářová"},        {"Bartoš", "Bartošová"},  {"Vlček", "Vlčková"},        {"Šimek", "Šimková"}};
const QStringList Streets = {"Dlouhá",    "Krátká",    "Husova",    "Palackého", "Masarykova", "Nádražní",
                             "Školní",    "Zahradní",  "Lesní",     "Polní",     "Komenského", "Žižkova",
                             "Jiráskova", "Smetanova", "Křižíkova", "Růžová",    "Šafaříkova", "Třebízského"};
// Each town has a base postal code, and owners() adds a random multiple of ten to it. For example,
// 60200 becomes one of 60200 to 60290.
const QList<std::pair<QString, int>> Towns = {{"Praha", 11000},
                                              {"Brno", 60200},
                                              {"Ostrava", 70200},
                                              {"Plzeň", 30100},
                                              {"Liberec", 46001},
                                              {"Olomouc", 77900},
                                              {"České Budějovice", 37001},
                                              {"Hradec Králové", 50002},
                                              {"Ústí nad Labem", 40001},
                                              {"Pardubice", 53002},
                                              {"Zlín", 76001},
                                              {"Havířov", 73601},
                                              {"Kladno", 27201},
                                              {"Most", 43401},
                                              {"Opava", 74601},
                                              {"Frýdek-Místek", 73801},
                                              {"Jihlava", 58601},
                                              {"Třebíč", 67401},
                                              {"Kolín", 28002},
                                              {"Příbram", 26101}};
const QStringList DogNames = {"Alan",  "Bella", "Cyril", "Dora", "Eda",  "Fík",   "Gina",  "Hugo",  "Ira",
                              "Jessy", "Kuba",  "Lady",  "Max",  "Nela", "Oskar", "Pegy",  "Rex",   "Sára",
                              "Tyson", "Uran",  "Váňa",  "Xena", "Yvet", "Zorro", "Čiko",  "Šejla", "Žofka",
                              "Řízek", "Ťapka", "Ďula",  "Amor", "Bary", "Cézar", "Diana", "Elis",  "Flíček"};
const QStringList Kennels = {"z Lesa",          "od Potoka",          "Hvězdný",  "z Podhradí",
                             "ze Zlaté stráně", "od Tří dubů",        "z Ďáblic", "Bohemia Star",
                             "z Řeporyj",       "od Černé skály",     "z Údolí",  "ze Šumavy",
                             "Moravia Gold",    "z Kouzelné zahrady", "od Mlýna", "z Jižních strání"};
const QStringList Colours = {"černá",  "bílá",       "hnědá", "žlutá", "černobílá", "trikolor", "vlčí šedá",
                             "rezavá", "pepř a sůl", "zlatá", "modrá", "žíhaná",    "krémová",  "červená"};
const QStringList Awards = {"V1",
                            "V2",
                            "V3",
                            "V4",
                            "VD",
                            "D",
                            "N",
                            "CAC",
                            "r.CAC",
                            "CACIB",
                            "r.CACIB",
                            "BOB",
                            "BOS",
                            "Klubový vítěz",
                            "Nejlepší veterán"};
const QStringList Judges = {"Petr Dvořák", "Hana Králová", "Miloš Beneš", "Šárka Fialová", "Zdeněk Hájek"};

// One generated currency: its Meny ID, the rate written to Kurs and used for Kc, the range of
// whole amounts a payment in it may take, and its share of the draw in pickCurrency.
struct Currency
{
    int id;
    Money rate;
    int minAmount;
    int maxAmount;
    int weight; // of a hundred payments
};

class Generator
{
public:
    // m_random is the only source of randomness, and every step draws from it in a fixed order.
    // Adding, removing or reordering a draw changes all later data for the same seed.
    Generator(Database &db, const ShowSize &size, quint32 seed) : m_db(db), m_size(size), m_random(seed) {}

    void run()
    {
        // The commit comes only after the last step, so a DbError thrown by any step skips it. The
        // order of the steps matters because dogs need owners, breeds and shows, while
        // registrations, payments and awards need dogs.
        Transaction transaction(m_db);
        clearShow();
        codeLists();
        rings();
        breeds();
        shows();
        owners();
        dogs();
        competitions();
        payments();
        awards();
        transaction.commit();
    }

private:
    // Both bounds are inclusive: between(1, 100) has 100 equally likely results, so chance(30) is
    // true for 30 of them.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    // The list must not be empty. Callers either pass fixed lists or test for emptiness first.
    template <typename List> const auto &pick(const List &list) { return list.at(between(0, int(list.size()) - 1)); }

    void clearShow()
    {
        // Every show table is emptied, but the Plemena rows from the supplied database are kept,
        // and only their use flag and ring are reset. A fresh Ostatni row then carries ShowDate,
        // which the class check reads back.
        for (const char *table : {"Psi", "Majitele", "Kruhy", "Barvy", "Oceneni", "PsiOceneni", "Souteze",
                                  "Vazby_Souteze", "Vystavy", "PsiVeVystavach", "Uhrady", "Meny", "Ostatni"})
            m_db.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        m_db.exec(QStringLiteral("UPDATE Plemena SET Pouzivat = 0, ID_Kruhu = 0"));
        m_db.exec(QStringLiteral("INSERT INTO Ostatni (DatumVystavy) VALUES (?)"), {ShowDate});
    }

    void codeLists()
    {
        for (const QString &colour : Colours)
            m_colours << m_db.insert(QStringLiteral("Barvy"), {{"Nazev", colour}});
        for (const QString &award : Awards)
            m_awards << m_db.insert(QStringLiteral("Oceneni"), {{"Nazev", award}});
        // Kurs 10000 marks the main currency's own rate of one, so the euro's 250000 means 25
        // units of the main currency. The weights 70, 20 and 10 add up to the 100 that
        // pickCurrency rolls from.
        m_currencies = {{m_db.insert(QStringLiteral("Meny"),
                                     {{"Nazev", "Koruna česká"}, {"Zkratka", "Kč"}, {"Kurs", 10000}, {"Hlavni", 1}}),
                         Money::fromUnits(10000), 300, 1500, 70},
                        {m_db.insert(QStringLiteral("Meny"),
                                     {{"Nazev", "Euro"}, {"Zkratka", "EUR"}, {"Kurs", 250000}, {"Hlavni", 0}}),
                         Money::fromUnits(250000), 15, 60, 20},
                        {m_db.insert(QStringLiteral("Meny"),
                                     {{"Nazev", "Polský zlotý"}, {"Zkratka", "PLN"}, {"Kurs", 58000}, {"Hlavni", 0}}),
                         Money::fromUnits(58000), 60, 250, 10}};
    }

    void rings()
    {
        // Ring names count from 1. Each ring draws its own judge, so one judge may serve several
        // rings.
        for (int n = 1; n <= m_size.rings; ++n)
            m_rings << m_db.insert(QStringLiteral("Kruhy"),
                                   {{"Nazev", QStringLiteral("Kruh %1").arg(n)}, {"JmenoRozhodciho", pick(Judges)}});
    }

    // The special breed and others drawn from the base breeds, spread over the rings.
    void breeds()
    {
        QList<int> candidates;
        // Takes only base breeds (Parent = 0) other than the special breed, which is always added
        // first. ORDER BY ID fixes the order before the shuffle, so the seed alone decides which
        // breeds are chosen.
        for (const DbRow &row : m_db.select(QStringLiteral("SELECT ID FROM Plemena WHERE Parent = 0 AND ID <> ? "
                                                           "ORDER BY ID"),
                                            {SpecialBreedID}))
            candidates << row.integer("ID");
        std::shuffle(candidates.begin(), candidates.end(), m_random);
        m_breeds = {SpecialBreedID};
        // With breeds 300 this takes 299 shuffled candidates, or fewer if the database has fewer.
        // With breeds of 1 or less only the special breed remains.
        m_breeds += candidates.mid(0, std::max(0, m_size.breeds - 1));
        // Breeds are dealt round-robin: with 25 rings, breeds 0 and 25 share the first ring.
        // Without rings, ID_Kruhu stays 0, which the ring rule in showcheck accepts.
        for (qsizetype i = 0; i < m_breeds.size(); ++i)
            m_db.exec(QStringLiteral("UPDATE Plemena SET Pouzivat = 1, ID_Kruhu = ? WHERE ID = ?"),
                      {m_rings.isEmpty() ? 0 : m_rings.at(i % m_rings.size()), m_breeds.at(i)});
    }

    void shows()
    {
        const QStringList names = {"Národní výstava psů", "Krajská výstava psů", "Klubová výstava",
                                   "Speciální výstava"};
        for (int n = 0; n < m_size.shows; ++n) {
            // After the four fixed names, names.value falls back to a numbered one. Each later
            // show closes a week earlier, so show 1 closes 67 and 37 days before ShowDate.
            Fields fields{{"Nazev", names.value(n, QStringLiteral("Výstava %1").arg(n + 1))},
                          {"Uzaverka1", ShowDate.addDays(-60 - 7 * n)},
                          {"Uzaverka2", ShowDate.addDays(-30 - 7 * n)}};
            // Fills all 36 fee columns: two closing periods, nine fee classes, and first dog or
            // not. For example, the second closing, fee class 4, a first dog and show 0 give 700 +
            // 200 + 50 + 0 = 950.
            for (const bool first : {true, false})
                for (int feeClass = 1; feeClass <= 9; ++feeClass)
                    for (const bool firstDog : {true, false})
                        fields.append({schema::feeColumnName(first, feeClass, firstDog),
                                       (first ? 500 : 700) + (firstDog ? 200 : 0) + 50 * (feeClass % 3) + 100 * n});
            m_shows << m_db.insert(QStringLiteral("Vystavy"), fields);
        }
    }

    // As the dog dialog stores a new owner: the full name in Jmeno, the surname empty.
    void owners()
    {
        for (int n = 0; n < m_size.owners; ++n) {
            // About 55 owners in 100 are men, and this draw picks both the surname form and the
            // first-name list.
            const bool man = chance(55);
            const auto &surname = pick(Surnames);
            const QString last = man ? surname.first : surname.second;
            const QString first = pick(man ? MaleFirstNames : FemaleFirstNames);
            const auto &town = pick(Towns);
            // The first telephone draw is padded to two digits, giving numbers such as 605 123
            // 456. E-mail addresses carry the owner's index, so each one is distinct within a run.
            m_owners << m_db.insert(QStringLiteral("Majitele"),
                                    {{"Jmeno", first + u' ' + last},
                                     {"Prijmeni", QStringLiteral("")},
                                     {"Ulice", pick(Streets) + u' ' + QString::number(between(1, 120))},
                                     {"Mesto", town.first},
                                     {"PSC", town.second + between(0, 9) * 10},
                                     {"Stat", "CZ"},
                                     {"Telefon", QStringLiteral("6%1 %2 %3")
                                                     .arg(between(0, 99), 2, 10, QChar(u'0'))
                                                     .arg(between(100, 999))
                                                     .arg(between(100, 999))},
                                     {"Email", QStringLiteral("vystavovatel%1@example.cz").arg(n + 1)}});
        }
    }

    // The busy owner first; then the rest dealt out so that most owners have one to three dogs.
    QList<int> ownersOfDogs()
    {
        // Returns one owner ID per dog to be made. With 10000 dogs and 4000 owners, the first
        // owner gets 20 entries and every other owner one, and then 5981 random draws fall among
        // the other owners. Only the part after the first owner's run is sorted, so each owner's
        // dogs end up consecutive.
        QList<int> owners;
        if (m_owners.isEmpty())
            return owners;
        // With fewer dogs than BusyOwnerDogs, every dog goes to the first owner.
        const int busy = std::min(BusyOwnerDogs, m_size.dogs);
        for (int i = 0; i < busy; ++i)
            owners << m_owners.first();
        for (qsizetype i = 1; i < m_owners.size() && owners.size() < m_size.dogs; ++i)
            owners << m_owners.at(i); // every other owner gets at least one dog
        while (owners.size() < m_size.dogs)
            owners << m_owners.at(between(1, std::max(1, int(m_owners.size()) - 1)) % m_owners.size());
        std::sort(owners.begin() + busy, owners.end());
        return owners;
    }

    // A class open to the dog on the show day, and a birth date that makes it so.
    std::pair<int, QDate> classAndBirth(bool special)
    {
        // Draws a class, then an age from one month above the class minimum to its maximum capped
        // at 150, and adds up to 27 further days. It retries until isClassOpen accepts the result.
        // The extra days may push the age past a limit, and the retry catches that. The loop ends
        // only if every class in 1 to usedClassCount can be reached.
        const ClassTable &table = special ? specialClassTable() : commonClassTable();
        for (;;) {
            const int classNumber = between(1, usedClassCount(special));
            const int lowest = table.minAge[classNumber] + 1;
            const int highest = std::min(table.maxAge[classNumber], 150);
            const QDate birth = ShowDate.addMonths(-between(lowest, highest)).addDays(-between(0, 27));
            if (isClassOpen(classNumber, classAgeMonths(birth, ShowDate, special), special))
                return {classNumber, birth};
        }
    }

    void dogs()
    {
        const QList<int> owners = ownersOfDogs();
        QSet<int> ownersWithFirst;
        // About one breeder per eight dogs, and at least one. registerPair uses the same formula,
        // so its breeder numbers match the keys filled here.
        const int breeders = std::max(1, m_size.dogs / 8);
        for (const int owner : owners) {
            const int breed = pick(m_breeds);
            const bool special = breed == SpecialBreedID;
            const auto [classNumber, birth] = classAndBirth(special);
            const bool male = chance(50);
            // The first time an owner appears, its dog gets PrvniPes 1 and every later dog of that
            // owner gets 0, so each owner has exactly one first dog.
            const bool first = !ownersWithFirst.contains(owner);
            ownersWithFirst.insert(owner);
            const int breeder = between(0, breeders - 1);
            // Cislo 0 leaves every dog without a catalogue number, the state checkNumbers accepts.
            // Chovatel is derived from the breeder number, so dogs of one breeder share the text
            // that the pair rule compares.
            const int id = m_db.insert(
                QStringLiteral("Psi"),
                {{"Cislo", 0},
                 {"Jmeno", pick(DogNames) + (chance(30) ? QStringLiteral(" II") : QString())},
                 {"ChovnaStanice", pick(Kennels)},
                 {"PlemenoID", breed},
                 {"BarvaID", pick(m_colours)},
                 {"PohlaviPes", male ? 1 : 0},
                 {"DatumNar", birth},
                 {"Trida", classNumber},
                 {"PK", QStringLiteral("ČLP/%1/%2").arg(breed).arg(between(1000, 99999))},
                 {"Otec", pick(DogNames) + u' ' + pick(Kennels)},
                 {"Matka", pick(DogNames) + u' ' + pick(Kennels)},
                 {"Chovatel", breederName(breeder)},
                 {"Poznamka", chance(10) ? QStringLiteral("Přihláška poštou, doplatí na místě.") : QString()},
                 {"PrvniUzaverka", chance(75) ? 1 : 0},
                 {"PrvniPes", first ? 1 : 0},
                 {"MajitelID", owner}});
            // Dogs are indexed by breeder and sex so that registerPair can find a dog and a bitch
            // with the same Chovatel.
            m_dogs << id;
            (male ? m_malesByBreeder : m_femalesByBreeder)[breeder] << id;
            // Each dog joins exactly one show: 80 in 100 join the first show, and the rest join a
            // random show, which may also be the first.
            if (!m_shows.isEmpty())
                m_db.exec(QStringLiteral("INSERT INTO PsiVeVystavach (PesID, VystavaID) VALUES (?, ?)"),
                          {id, chance(80) ? m_shows.first() : pick(m_shows)});
        }
    }

    // The surname cycles every 32 breeder numbers, and the first name moves on each time it wraps.
    // Breeder 33 gets the second first name with the second surname. Names repeat after 640
    // breeders, which happens above about 5120 dogs.
    static QString breederName(int breeder)
    {
        const auto &surname = Surnames.at(breeder % Surnames.size());
        return MaleFirstNames.at((breeder / int(Surnames.size())) % MaleFirstNames.size()) + u' ' + surname.first;
    }

    void competitions()
    {
        const QStringList names = {"Nejkrásnější pár",     "Chovatelská skupina",   "Dítě a pes",
                                   "Nejkrásnější veterán", "Junior handling",       "Pes sympatií diváků",
                                   "Nejkrásnější štěně",   "Nejlepší pracovní pes", "Vítěz výstavy",
                                   "Agility ukázka"};
        QList<int> single;
        QList<int> pairs;
        for (int n = 0; n < m_size.competitions; ++n) {
            // The first pairCompetitions competitions are pair ones: with the defaults,
            // competitions 0 and 1 are pairs and 2 to 9 are single.
            const bool pair = n < m_size.pairCompetitions;
            const int id =
                m_db.insert(QStringLiteral("Souteze"),
                            {{"Nazev", n < names.size() ? names.at(n) : QStringLiteral("Soutěž %1").arg(n + 1)},
                             {"NazevPar1", "Psovod"},
                             {"NazevPar2", "Věk psovoda"},
                             {"Parova", pair ? 1 : 0},
                             {"Cena", 100 + 50 * (n % 5)}});
            (pair ? pairs : single) << id;
        }
        // Holds the (competition, dog) pairs already written, so no dog enters one competition
        // twice.
        QSet<std::pair<int, int>> registered;
        int left = m_size.registrations;
        // Draws of taken pairs, or of breeders lacking one sex, add nothing, so attempts are
        // capped at twenty per wanted registration. A run may end short of the target. A pair
        // counts two toward the target and is tried only while at least two are still wanted.
        for (int attempt = 0; left > 0 && attempt < 20 * m_size.registrations; ++attempt) {
            if (!pairs.isEmpty() && chance(25) && left >= 2)
                left -= registerPair(pick(pairs), registered);
            else if (!single.isEmpty() && !m_dogs.isEmpty())
                left -= registerDog(pick(single), pick(m_dogs), registered);
        }
    }

    int registerDog(int competition, int dog, QSet<std::pair<int, int>> &registered)
    {
        // Returns the number of rows written, 0 or 1, which the caller subtracts from what is
        // still wanted.
        if (registered.contains({competition, dog}))
            return 0;
        registered.insert({competition, dog});
        m_db.exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (?, ?)"), {competition, dog});
        return 1;
    }

    // A dog and a bitch of one breeder, both new to the competition.
    int registerPair(int competition, QSet<std::pair<int, int>> &registered)
    {
        // Uses the same breeder range as dogs(). A breeder with no dog of one sex gives no pair.
        const int breeder = between(0, std::max(1, m_size.dogs / 8) - 1);
        const QList<int> males = m_malesByBreeder.value(breeder);
        const QList<int> females = m_femalesByBreeder.value(breeder);
        if (males.isEmpty() || females.isEmpty())
            return 0;
        const int male = pick(males);
        const int female = pick(females);
        // Both dogs are tested before either is written, so a pair is added whole or not at all.
        if (registered.contains({competition, male}) || registered.contains({competition, female}))
            return 0;
        return registerDog(competition, male, registered) + registerDog(competition, female, registered);
    }

    const Currency &pickCurrency()
    {
        // Walks the weights in cumulative order: a roll of 1 to 70 gives the crown, 71 to 90 the
        // euro and 91 to 100 the zloty. The final return is reached only if the weights add up to
        // less than the roll.
        int roll = between(1, 100);
        for (const Currency &currency : m_currencies) {
            if (roll <= currency.weight)
                return currency;
            roll -= currency.weight;
        }
        return m_currencies.first();
    }

    void payments()
    {
        for (int n = 0; n < m_size.payments && !m_dogs.isEmpty(); ++n) {
            const Currency &currency = pickCurrency();
            // Whole amounts within the currency's range, for example 15 to 60 for the euro.
            const Money amount = Money::fromWhole(between(currency.minAmount, currency.maxAmount));
            const int method = between(0, 2);
            // The payment arrives 1 to 100 days before the show. In 30 of 100 payments the time is
            // midnight.
            const QDateTime received(ShowDate.addDays(-between(1, 100)),
                                     chance(30) ? QTime(0, 0) : QTime(between(8, 17), between(0, 59), between(0, 59)));
            // Kc is the amount times the rate, which is the relation showcheck recomputes from
            // Castka and Kurs. The dog is drawn for each payment, so some dogs have several
            // payments and others none. Only method 0 gets an account number.
            m_db.insert(QStringLiteral("Uhrady"),
                        {{"ID_Psa", pick(m_dogs)},
                         {"Datum", received},
                         {"Castka", QVariant::fromValue(amount)},
                         {"Mena", currency.id},
                         {"Kurs", QVariant::fromValue(currency.rate)},
                         {"Kc", QVariant::fromValue(*amount.checkedMultipliedBy(currency.rate))},
                         {"Uhrada", method},
                         {"Ucet", method == 0 ? QStringLiteral("%1/0800").arg(between(100000, 9999999)) : QString()},
                         {"Printed", chance(20) ? 1 : 0}});
        }
    }

    void awards()
    {
        QSet<std::pair<int, int>> given;
        // The target is capped at the number of distinct dog and award pairs, so the loop below
        // can finish; 3 dogs and 15 awards allow at most 45. The product is taken in 64 bits.
        const qint64 possible = qint64(m_dogs.size()) * m_awards.size();
        const int wanted = int(std::min<qint64>(m_size.awards, possible));
        // Redraws until enough distinct pairs exist. Near the cap most draws are repeats, so the
        // loop slows down but still ends.
        while (given.size() < wanted) {
            const std::pair<int, int> award{pick(m_dogs), pick(m_awards)};
            if (given.contains(award))
                continue;
            given.insert(award);
            m_db.exec(QStringLiteral("INSERT INTO PsiOceneni (IDPsa, IDOceneni) VALUES (?, ?)"),
                      {award.first, award.second});
        }
    }

    // Held by reference, so the Database must outlive the Generator. generateShow ensures this by
    // running the Generator as a temporary.
    Database &m_db;
    ShowSize m_size;
    std::mt19937 m_random;
    QList<int> m_colours;
    QList<int> m_awards;
    QList<Currency> m_currencies;
    QList<int> m_rings;
    QList<int> m_breeds;
    QList<int> m_shows;
    QList<int> m_owners;
    QList<int> m_dogs;
    // Keyed by the breeder number drawn in dogs(), with a key only for breeders that got a dog of
    // that sex.
    QHash<int, QList<int>> m_malesByBreeder;
    QHash<int, QList<int>> m_femalesByBreeder;
};

} // namespace

// Scales the default counts by dogs / 10000 in 64 bits, truncating. forDogs(500) gives 200 owners,
// 150 registrations, 600 payments and 400 awards, with at least one owner. Breeds, rings, shows
// and competitions keep their defaults.
ShowSize ShowSize::forDogs(int dogs)
{
    ShowSize size;
    const auto scaled = [dogs](int count) { return int(qint64(count) * dogs / 10000); };
    size.dogs = dogs;
    size.owners = std::max(1, scaled(4000));
    size.registrations = scaled(3000);
    size.payments = scaled(12000);
    size.awards = scaled(8000);
    return size;
}

void generateShow(Database &db, const ShowSize &size, quint32 seed)
{
    // Database exceptions from any step pass straight to the caller.
    Generator(db, size, seed).run();
}

} // namespace tamlo::tools
