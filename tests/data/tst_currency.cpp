// Settling the main currency at start-up.
#include "currency.h"
#include "fixture.h"
#include "sharedstate.h"

#include <QtTest>

using namespace tamlo;

class TestCurrency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settle_data();
    void settle();
};

void TestCurrency::initTestCase()
{
    // The rows named for a symbol match pick 'Kč' over an earlier unmarked 'EUR', so they depend
    // on the default locale being set here before any row runs.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
}

void TestCurrency::settle_data()
{
    QTest::addColumn<QString>("rows"); // SQL values for (ID, Zkratka, Hlavni)
    QTest::addColumn<QString>("abbreviation");
    // The IDs expected to keep Hlavni = 1 afterwards, in ascending order, matching the ORDER BY ID
    // of the query below.
    QTest::addColumn<QList<int>>("marked");
    QTest::newRow("none marked, no symbol match: first row") << "(3, 'EUR', 0), (5, 'USD', 0)" << "EUR" << QList<int>{3};
    QTest::newRow("none marked, symbol matches") << "(3, 'EUR', 0), (5, 'Kč', 0)" << "Kč" << QList<int>{5};
    QTest::newRow("symbol matches ignoring case") << "(3, 'EUR', 0), (5, 'KČ', 0)" << "KČ" << QList<int>{5};
    QTest::newRow("one marked stays") << "(3, 'EUR', 1), (5, 'Kč', 0)" << "EUR" << QList<int>{3};
    QTest::newRow("two marked, different") << "(3, 'EUR', 1), (5, 'Kč', 1)" << "EUR" << QList<int>{3};
    // Two marked rows with the same abbreviation both stay marked; in the next row 'Kč' and 'KČ'
    // count as different, so only ID 3 stays, unlike the case-blind symbol match two rows above.
    QTest::newRow("two marked, same abbreviation") << "(3, 'Kč', 1), (5, 'Kč', 1)" << "Kč" << QList<int>{3, 5};
    QTest::newRow("abbreviations differ in case") << "(3, 'Kč', 1), (5, 'KČ', 1)" << "Kč" << QList<int>{3};
}

void TestCurrency::settle()
{
    QFETCH(QString, rows);
    QFETCH(QString, abbreviation);
    QFETCH(QList<int>, marked);
    test::Fixture fixture;
    Database &db = fixture.db();
    // The fixture's own currencies are removed so only this row's values decide which currency
    // wins.
    db.exec(QStringLiteral("DELETE FROM Meny"));
    db.exec(QStringLiteral("INSERT INTO Meny (ID, Zkratka, Hlavni) VALUES ") + rows);

    QCOMPARE(settleMainCurrency(db), abbreviation);
    // The returned abbreviation and the copy kept in the shared state must agree.
    QCOMPARE(sharedState().MainCurrencyAbbrev, abbreviation);
    QList<int> found;
    for (const DbRow &row : db.select(QStringLiteral("SELECT ID FROM Meny WHERE Hlavni = 1 ORDER BY ID")))
        found << row.integer("ID");
    QCOMPARE(found, marked);
}

QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
