// The counts of records that still use a record, which refuse its deleting.
#include "fixture.h"
#include "recorduses.h"

#include <QtTest>

#include <map>

using namespace tamlo;

namespace {

// On top of the fixture: ring 2 holds only a breed the show does not use;
// dog 99 was deleted and left its award, registrations, entries and payment.
const char *const Uses = R"sql(
INSERT INTO Kruhy (ID, Nazev) VALUES (2, 'Arena');
UPDATE Plemena SET ID_Kruhu = 2 WHERE ID = 3;
INSERT INTO Barvy (ID, Nazev) VALUES (1, 'černá'), (2, 'bílá');
UPDATE Psi SET BarvaID = 1 WHERE ID IN (1, 3);
INSERT INTO Oceneni (ID, Nazev) VALUES (1, 'CAC'), (2, 'BOB');
INSERT INTO PsiOceneni (IDPsa, IDOceneni) VALUES (1, 1), (99, 1), (99, 2);
INSERT INTO Souteze (ID, Nazev) VALUES (1, 'Agility'), (2, 'Páry');
INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 2), (1, 99), (2, 99);
INSERT INTO Vystavy (ID, Nazev) VALUES (2, 'Druhá výstava');
INSERT INTO PsiVeVystavach (PesID, VystavaID) VALUES (99, 1), (99, 2);
INSERT INTO Uhrady (ID_Psa, Mena, Castka) VALUES (1, 2, 10000), (99, 2, 10000);
)sql";

// Maps each rule's name, as the data rows give it, to its counting function; at() throws
// std::out_of_range for an unlisted name, so a misspelt row fails instead of counting with another
// rule.
const std::map<QString, UsesCount> Rules = {
    {"breedsInRing", breedsInRing},   {"dogsOfBreed", dogsOfBreed},
    {"dogsOfColour", dogsOfColour},   {"dogsOfOwner", dogsOfOwner},
    {"dogsWithAward", dogsWithAward}, {"dogsInCompetition", dogsInCompetition},
    {"dogsInShow", dogsInShow},       {"paymentsInCurrency", paymentsInCurrency},
};

} // namespace

class TestRecordUses : public QObject
{
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void eachShowCountsAsOne();
};

void TestRecordUses::counts_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("uses");
    QTest::newRow("a ring's used breeds") << "breedsInRing" << 1 << 2;
    // Ring 2 holds only breed 3, which no dog uses, and still counts 1, so this rule counts breeds
    // and not their dogs.
    QTest::newRow("a ring's unused breed still counts") << "breedsInRing" << 2 << 1;
    QTest::newRow("a breed's dog") << "dogsOfBreed" << 949 << 1;
    QTest::newRow("a breed without dogs") << "dogsOfBreed" << 3 << 0;
    QTest::newRow("a colour's dogs") << "dogsOfColour" << 1 << 2;
    QTest::newRow("a colour without dogs") << "dogsOfColour" << 2 << 0;
    QTest::newRow("an owner's dogs") << "dogsOfOwner" << 1 << 2;
    // Dog 99 has no row in Psi, so its leftover rows are not counted: award 1 counts dog 1 alone
    // and award 2 counts nothing; competitions and shows behave the same way.
    QTest::newRow("an award of a live and a deleted dog") << "dogsWithAward" << 1 << 1;
    QTest::newRow("an award of a deleted dog only") << "dogsWithAward" << 2 << 0;
    QTest::newRow("a competition of a live and a deleted dog") << "dogsInCompetition" << 1 << 1;
    QTest::newRow("a competition of a deleted dog only") << "dogsInCompetition" << 2 << 0;
    QTest::newRow("a show of live dogs and a deleted one") << "dogsInShow" << 1 << 2;
    QTest::newRow("a show of a deleted dog only") << "dogsInShow" << 2 << 0;
    // Payments count whether or not their dog still exists: currency 2 has the payments of dog 1
    // and dog 99, so it counts 2.
    QTest::newRow("a deleted dog's payment keeps its currency") << "paymentsInCurrency" << 2 << 2;
    QTest::newRow("a currency without payments") << "paymentsInCurrency" << 1 << 0;
}

void TestRecordUses::counts()
{
    QFETCH(QString, rule);
    QFETCH(int, id);
    QFETCH(int, uses);
    // Each row builds its own fixture with the Uses rows on top, so no row sees changes left by
    // another.
    test::Fixture fixture(Uses);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QCOMPARE(Rules.at(rule)(fixture.db(), id), uses);
}

// The list's counts, read at once, must agree with the delete check's.
void TestRecordUses::eachShowCountsAsOne()
{
    test::Fixture fixture(Uses);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    // dogsInEachShow returns every show's count in one hash keyed by show ID; show 2, holding only
    // the deleted dog, must read 0, which value() also returns for an absent key.
    const QHash<int, int> counts = dogsInEachShow(fixture.db());
    for (int show : {1, 2})
        QCOMPARE(counts.value(show), dogsInShow(fixture.db(), show));
}

QTEST_GUILESS_MAIN(TestRecordUses)
#include "tst_recorduses.moc"
