// Pricing a dog's entry, weighing it against its payments, and the money texts.
#include "fees.h"
#include "database.h"
#include "fixture.h"
#include "showgenerator.h"
#include "sharedstate.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamlo;

class TestFees : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void feeColumnName_data();
    void feeColumnName();
    void feeColumnsAreRealColumns();
    void dogInNoShowStillCountsPayments();
    void showFeeFromTheDogsColumn();
    void duplicateRegistrationCountsOnce();
    void dogWithoutPaymentsOrClassIsZero();
    void allDogsAtOnceAsOneByOne();
    void sumsAreExactOverTheMoneyRange_data();
    void sumsAreExactOverTheMoneyRange();
    void moneyFormat_data();
    void moneyFormat();
    void plainMoney_data();
    void plainMoney();
    void totalsText_data();
    void totalsText();
};

// Every money and locale text below is compared in Czech formatting, with a decimal comma and
// grouped thousands, so the default locale must be set before any test runs.
void TestFees::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
}

// Runs before each test function, so a currency abbreviation set by plainMoney, or any other
// change to the shared state, does not carry into the next test.
void TestFees::init()
{
    resetSharedState();
}

void TestFees::feeColumnName_data()
{
    QTest::addColumn<bool>("firstClosing");
    QTest::addColumn<int>("classNumber");
    QTest::addColumn<int>("breed");
    QTest::addColumn<bool>("firstDog");
    QTest::addColumn<QString>("column");
    QTest::newRow("further dog, second closing") << false << 5 << 2 << false << "PoplatkyIIClass5D2";
    QTest::newRow("949 dospívajících") << true << 3 << 949 << true << "PoplatkyIClass9D1";
    QTest::newRow("other breed class 3") << true << 3 << 2 << true << "PoplatkyIClass3D1";
    QTest::newRow("949 dorostu") << false << 1 << 949 << true << "PoplatkyIIClass2D1";
    QTest::newRow("949 mladých") << true << 2 << 949 << false << "PoplatkyIClass3D2";
    QTest::newRow("949 pracovní") << true << 4 << 949 << false << "PoplatkyIClass7D2";
    QTest::newRow("veteran") << true << 8 << 1 << true << "PoplatkyIClass8D1";
    QTest::newRow("no class") << true << 0 << 1 << true << "";
    QTest::newRow("class 10") << true << 10 << 1 << true << "";
    QTest::newRow("negative") << true << -3 << 1 << true << "";
}

void TestFees::feeColumnName()
{
    QFETCH(bool, firstClosing);
    QFETCH(int, classNumber);
    QFETCH(int, breed);
    QFETCH(bool, firstDog);
    QFETCH(QString, column);
    QCOMPARE(FeeColumnName({firstClosing, classNumber, breed, firstDog}), column);
}

void TestFees::feeColumnsAreRealColumns()
{
    test::Fixture fixture(false);
    QStringList columns;
    for (const DbRow &row : fixture.db().select(QStringLiteral("PRAGMA table_info(Vystavy)")))
        columns << row.text("name");
    int names = 0;
    // Two closings, two dog positions, two breeds and nine classes give 2 × 2 × 2 × 9 = 72
    // lookups. An empty name matches no column, so no class from 1 to 9 may fall outside the
    // mapping for either breed.
    for (bool firstClosing : {false, true})
        for (bool firstDog : {false, true})
            for (int breed : {1, 949})
                for (int classNumber = 1; classNumber <= 9; ++classNumber) {
                    const QString name = FeeColumnName({firstClosing, classNumber, breed, firstDog});
                    QVERIFY2(columns.contains(name), qPrintable(name));
                    ++names;
                }
    QCOMPARE(names, 72);
}

void TestFees::dogInNoShowStillCountsPayments()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    // Dog 3 is entered in no show.
    const int agility = db.insert(QStringLiteral("Souteze"), {{"Nazev", "Agility"}, {"Cena", 200}});
    const int pairs = db.insert(QStringLiteral("Souteze"), {{"Nazev", "Páry"}, {"Cena", 100}});
    db.insert(QStringLiteral("Vazby_Souteze"), {{"ID_Souteze", agility}, {"ID_Psa", 3}});
    db.insert(QStringLiteral("Vazby_Souteze"), {{"ID_Souteze", pairs}, {"ID_Psa", 3}});
    // fromWhole(250) is 250 whole units of money, stored through QVariant in the payment's Kc
    // column.
    db.insert(QStringLiteral("Uhrady"), {{"ID_Psa", 3}, {"Kc", QVariant::fromValue(Money::fromWhole(250))}});

    // With no show the show fee stays zero and Price is only the competitions, 200 + 100 = 300, so
    // Balance = Paid − Price = 250 − 300 = −50.
    const DogFees fees = ComputeDogFees(db, 3);
    QVERIFY(!fees.ShowID);
    QCOMPARE(fees.ShowFee, Money());
    QCOMPARE(fees.CompetitionFees, Money::fromWhole(300));
    QCOMPARE(fees.Price, Money::fromWhole(300));
    QCOMPARE(fees.Paid, Money::fromWhole(250));
    QCOMPARE(fees.Balance, Money::fromWhole(-50));
    QCOMPARE(MoneyFormat(fees.Balance), QStringLiteral("-50,00 Kč"));
}

void TestFees::showFeeFromTheDogsColumn()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    // Dog 1: breed 949, class 3, first closing, first dog -> PoplatkyIClass9D1.
    // Dog 2: breed 2, class 4, first closing, further dog -> PoplatkyIClass4D2.
    db.exec(QStringLiteral("UPDATE Vystavy SET PoplatkyIClass9D1 = 700, PoplatkyIClass3D1 = 1, "
                           "PoplatkyIClass4D2 = 450, PoplatkyIClass4D1 = 2 WHERE ID = 1"));
    // The columns set to 1 and 2 are decoys. Dog 1's breed-949 class 3 reads column 9, not 3, and
    // dog 2 is a further dog, so reading the wrong column would give 1 or 2 instead of 700 or 450.
    const DogFees special = ComputeDogFees(db, 1);
    QCOMPARE(special.ShowID, std::optional<int>(1));
    QCOMPARE(special.ShowFee, Money::fromWhole(700));
    QCOMPARE(special.Balance, Money::fromWhole(-700));
    QCOMPARE(ComputeDogFees(db, 2).ShowFee, Money::fromWhole(450));
}

void TestFees::duplicateRegistrationCountsOnce()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    const int agility = db.insert(QStringLiteral("Souteze"), {{"Nazev", "Agility"}, {"Cena", 200}});
    db.insert(QStringLiteral("Vazby_Souteze"), {{"ID_Souteze", agility}, {"ID_Psa", 2}});
    // The same competition linked twice to dog 2 is charged once, giving 200 and not 400.
    db.insert(QStringLiteral("Vazby_Souteze"), {{"ID_Souteze", agility}, {"ID_Psa", 2}});
    // A competition with no Cena adds nothing to the sum.
    const int noPrice = db.insert(QStringLiteral("Souteze"), {{"Nazev", "Bez ceny"}});
    db.insert(QStringLiteral("Vazby_Souteze"), {{"ID_Souteze", noPrice}, {"ID_Psa", 2}});
    QCOMPARE(ComputeDogFees(db, 2).CompetitionFees, Money::fromWhole(200));
}

void TestFees::dogWithoutPaymentsOrClassIsZero()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    // Class 0 has no fee column, so dog 2 stays in show 1 but its show fee is zero.
    db.exec(QStringLiteral("UPDATE Psi SET Trida = 0 WHERE ID = 2"));
    const DogFees fees = ComputeDogFees(db, 2);
    QCOMPARE(fees.ShowID, std::optional<int>(1));
    QCOMPARE(fees.ShowFee, Money());
    QCOMPARE(fees.Paid, Money());
    // An ID that matches no dog does not fail; it yields no show and a zero balance.
    const DogFees missing = ComputeDogFees(db, 999);
    QVERIFY(!missing.ShowID);
    QCOMPARE(missing.Balance, Money());
}

// The lists read every dog's fees at once; each figure must be what the dog card shows.
void TestFees::allDogsAtOnceAsOneByOne()
{
    // The shipped database is copied into a temporary folder that is removed with the test, so
    // generating and altering dogs never touches the shipped file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.db"));
    QVERIFY(QFile::copy(QStringLiteral(TAMLO_SHIPPED_DB), path));
    // Makes the copy writable by its owner, so the statements below work even when the shipped
    // file is read-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    const std::unique_ptr<Database> db = Database::open(path, &error);
    QVERIFY2(db, qPrintable(error));
    tools::generateShow(*db, tools::ShowSize::forDogs(300), 5);
    // The odd cases: a dog in two shows, in a show that is gone, registered twice, priced by no column.
    db->exec(QStringLiteral("INSERT INTO PsiVeVystavach (PesID, VystavaID) VALUES (1, 2), (2, 99)"));
    // Duplicates five competition links, so some dogs are registered twice for the same
    // competition.
    db->exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) SELECT ID_Souteze, ID_Psa FROM "
                            "Vazby_Souteze LIMIT 5"));
    db->exec(QStringLiteral("UPDATE Psi SET Trida = 0 WHERE ID = 3"));
    db->exec(QStringLiteral("DELETE FROM PsiVeVystavach WHERE PesID = 4"));
    const QHash<int, DogFees> all = ComputeFeesOfAllDogs(*db);
    for (const DbRow &dog : db->select(QStringLiteral("SELECT ID FROM Psi"))) {
        const int id = dog.integer("ID");
        const DogFees one = ComputeDogFees(*db, id);
        // On a const QHash, operator[] returns a default DogFees for a missing ID, so a dog left
        // out of the bulk result passes only if its own figures are all default too.
        const DogFees &many = all[id];
        QVERIFY2(one.ShowID == many.ShowID && one.ShowFee == many.ShowFee &&
                     one.CompetitionFees == many.CompetitionFees && one.Paid == many.Paid && one.Price == many.Price &&
                     one.Balance == many.Balance,
                 qPrintable(QStringLiteral("dog %1").arg(id)));
    }
    QVERIFY(!all[4].ShowID);
}

void TestFees::sumsAreExactOverTheMoneyRange_data()
{
    QTest::addColumn<QList<qint64>>("payments"); // Kc, in ten-thousandths
    QTest::addColumn<qint64>("competitionPrice");
    QTest::addColumn<QString>("paid");    // in ten-thousandths; empty: beyond the money range
    QTest::addColumn<QString>("balance");
    // max is odd, so max / 2 + (max / 2 + 1) equals max exactly, the largest sum that still fits.
    const qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("two halves of the largest amount")
        << QList<qint64>{max / 2, max / 2 + 1} << qint64(0) << QString::number(max) << QString::number(max);
    // max + 1 exceeds qint64, so the figures must be marked out of range instead of wrapping.
    QTest::newRow("one unit beyond") << QList<qint64>{max, 1} << qint64(0) << "" << "";
    // Paid is −50000 + 30000 = −20000 units; a price of 1 whole is 10000 units, so the balance is
    // −20000 − 10000 = −30000.
    QTest::newRow("a refund") << QList<qint64>{-50000, 30000} << qint64(1) << "-20000" << "-30000";
    // max + max overflows partway, yet the expected total is 0 and in range, so an overflowing
    // partial sum must not fail the result.
    QTest::newRow("large ones that cancel") << QList<qint64>{max, max, -max, -max} << qint64(0) << "0" << "0";
    // −max fits as a payment, but subtracting the 10000-unit price gives −max − 10000, below the
    // smallest qint64, so only the balance leaves the range and the whole result is marked.
    QTest::newRow("payments fit, the balance does not")
        << QList<qint64>{-max} << qint64(1) << "" << "";
    // Cena is in whole units, so the largest price is max / 10000 wholes, whose (max / 10000) ×
    // 10000 units still fit; with nothing paid the balance is its negative.
    QTest::newRow("the largest price") << QList<qint64>{} << qint64(max / 10000) << "0"
                                       << QString::number(-(max / 10000) * 10000);
}

// SQLite's SUM stops at "integer overflow": the sums are exact, and a figure
// beyond the money range is marked, never wrapped, one dog or all at once.
void TestFees::sumsAreExactOverTheMoneyRange()
{
    QFETCH(QList<qint64>, payments);
    QFETCH(qint64, competitionPrice);
    QFETCH(QString, paid);
    QFETCH(QString, balance);
    test::Fixture fixture;
    Database &db = fixture.db();
    // With dog 2 out of every show its show fee is zero, so Price is just the competition's Cena.
    db.exec(QStringLiteral("DELETE FROM PsiVeVystavach WHERE PesID = 2"));
    db.exec(QStringLiteral("INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, 'Pár', ?)"), {competitionPrice});
    db.exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 2)"));
    for (qint64 kc : payments)
        db.exec(QStringLiteral("INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES (2, 1, 1, 10000, ?)"), {kc});
    const DogFees one = ComputeDogFees(db, 2);
    const DogFees many = ComputeFeesOfAllDogs(db).value(2);
    for (const DogFees &fees : {one, many}) {
        QCOMPARE(fees.InRange, !paid.isEmpty());
        if (fees.InRange) {
            QCOMPARE(QString::number(fees.Paid.units()), paid);
            QCOMPARE(QString::number(fees.Balance.units()), balance);
        }
    }
}

void TestFees::moneyFormat_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("text");
    // 12345000 ten-thousandths are 1234.5, shown with two decimals and a thousands separator.
    QTest::newRow("thousands") << qint64(12345000) << "1 234,50 Kč";
    QTest::newRow("millions") << qint64(12345678900) << "1 234 567,89 Kč";
    QTest::newRow("below a thousand") << qint64(50000) << "5,00 Kč";
    QTest::newRow("zero") << qint64(0) << "0,00 Kč";
    QTest::newRow("minus fifty") << qint64(-500000) << "-50,00 Kč";
    QTest::newRow("minus thousands") << qint64(-12345000) << "-1 234,50 Kč";
    // 12350 units are 1.235, which rounds half away from zero to 1,24; the negative row rounds to
    // −1,24 the same way.
    QTest::newRow("rounds half away") << qint64(12350) << "1,24 Kč";
    QTest::newRow("rounds negative half away") << qint64(-12350) << "-1,24 Kč";
    // −40 units are −0.004, which rounds to zero and is shown without a minus sign.
    QTest::newRow("tiny negative is zero") << qint64(-40) << "0,00 Kč";
}

void TestFees::moneyFormat()
{
    QFETCH(qint64, units);
    QFETCH(QString, text);
    QCOMPARE(MoneyFormat(Money::fromUnits(units)), text);
}

void TestFees::plainMoney_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<QString>("text");
    // PlainMoney drops trailing zero decimals and never groups thousands: 5500000 units are 550,
    // 125000 are 12.5 and 12345000 are 1234.5.
    QTest::newRow("whole") << qint64(5500000) << "Kč"
                           << "550 Kč";
    QTest::newRow("half") << qint64(125000) << "Kč"
                          << "12,5 Kč";
    QTest::newRow("no grouping") << qint64(12345000) << "Kč"
                                 << "1234,5 Kč";
    QTest::newRow("other currency") << qint64(-10000) << "EUR"
                                    << "-1 EUR";
}

void TestFees::plainMoney()
{
    QFETCH(qint64, units);
    QFETCH(QString, abbreviation);
    QFETCH(QString, text);
    // The currency text comes from the shared state, not the locale; init resets it before the
    // next test.
    sharedState().MainCurrencyAbbrev = abbreviation;
    QCOMPARE(PlainMoney(Money::fromUnits(units)), text);
}

void TestFees::totalsText_data()
{
    QTest::addColumn<int>("price");
    QTest::addColumn<int>("paid");
    QTest::addColumn<QString>("text");
    // The balance is paid minus price: 1200 − 1000 gives +200 with an explicit plus, 900 − 1000
    // gives −100, and an even balance carries no sign.
    QTest::newRow("overpaid") << 1000 << 1200
                              << "Poplatky celkem: 1 000,00 Kč, uhrazeno celkem: 1 200,00 Kč, bilance: +200,00 Kč";
    QTest::newRow("underpaid") << 1000 << 900
                               << "Poplatky celkem: 1 000,00 Kč, uhrazeno celkem: 900,00 Kč, bilance: -100,00 Kč";
    QTest::newRow("even") << 500 << 500 << "Poplatky celkem: 500,00 Kč, uhrazeno celkem: 500,00 Kč, bilance: 0,00 Kč";
}

void TestFees::totalsText()
{
    QFETCH(int, price);
    QFETCH(int, paid);
    QFETCH(QString, text);
    QCOMPARE(FeeTotalsText(Money::fromWhole(price), Money::fromWhole(paid)), text);
}

QTEST_GUILESS_MAIN(TestFees)
#include "tst_fees.moc"
