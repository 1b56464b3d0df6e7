// Money is exact: sums, conversion by a rate and parsing of typed amounts.
#include "dbvalue.h"
#include "money.h"

#include <QtTest>

using namespace tamlo;

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    void sumsAreExact();
    void conversionByRate_data();
    void conversionByRate();
    void parse_data();
    void parse();
    void plainText_data();
    void plainText();
    void storedDates_data();
    void storedDates();
};

void TestMoney::sumsAreExact()
{
    // A default Money starts at zero; with one whole at 10000 units, ten times fromUnits(1000)
    // must equal fromWhole(1) exactly, with no drift from binary fractions.
    Money total;
    for (int i = 0; i < 10; ++i)
        total += Money::fromUnits(1000); // 0,1 ten times
    QCOMPARE(total, Money::fromWhole(1));
    QCOMPARE((Money::fromUnits(1000) + Money::fromUnits(2000)).units(), 3000);
    // 250 - 300 = -50 whole, and -50 x 10000 = -500000 units.
    QCOMPARE((Money::fromWhole(250) - Money::fromWhole(300)).units(), -500000);
    QVERIFY(Money::fromWhole(-50).isNegative());
    QCOMPARE(-Money::fromWhole(2), Money::fromWhole(-2));
}

void TestMoney::conversionByRate_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<qint64>("expected");
    // Amount and rate are both counted in ten-thousandths, so the product is divided by 10000
    // once: 1000000 x 250000 / 10000 = 25000000 units, that is 2500.
    QTest::newRow("whole rate") << qint64(1000000) << qint64(250000) << qint64(25000000);   // 100 x 25
    QTest::newRow("decimals") << qint64(123456) << qint64(255000) << qint64(3148128);       // 12,3456 x 25,5
    // 1 x 5000 / 10000 is half a unit, which rounds up to 1; the next row shows that -1 x 5000
    // goes to -1, away from zero, while 4999 gives 0,4999 of a unit and drops to 0.
    QTest::newRow("half rounds up") << qint64(1) << qint64(5000) << qint64(1);              // 0,0001 x 0,5
    QTest::newRow("half away from zero") << qint64(-1) << qint64(5000) << qint64(-1);
    QTest::newRow("below half") << qint64(1) << qint64(4999) << qint64(0);
    QTest::newRow("rate of one") << qint64(987654321) << qint64(10000) << qint64(987654321);
    QTest::newRow("thirds") << qint64(30000) << qint64(3333) << qint64(9999);               // 3 x 0,3333
    // 100000000000000 x 271234 is about 2,7 x 10^19, past qint64's maximum of about 9,2 x 10^18,
    // yet the exact result 2712340000000000 is required.
    QTest::newRow("large") << qint64(100000000000000) << qint64(271234) << qint64(2712340000000000);
}

void TestMoney::conversionByRate()
{
    QFETCH(qint64, amount);
    QFETCH(qint64, rate);
    QFETCH(qint64, expected);
    QCOMPARE(Money::fromUnits(amount).multipliedBy(Money::fromUnits(rate)).units(), expected);
}

void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("units");
    // Parsing takes a comma as the decimal mark and a blank between digit groups; "550" gives 550
    // x 10000 units.
    QTest::newRow("whole") << "550" << true << qint64(5500000);
    QTest::newRow("comma") << "12,5" << true << qint64(125000);
    QTest::newRow("grouped") << "1 250,50" << true << qint64(12505000);
    QTest::newRow("negative") << "-50" << true << qint64(-500000);
    QTest::newRow("leading comma") << ",25" << true << qint64(2500);
    // A fifth decimal is rounded into the fourth, half away from zero: 0,00005 gives 1 unit and
    // -0,00005 gives -1, while 1,00004 stays at 10000.
    QTest::newRow("fifth decimal rounds") << "0,00005" << true << qint64(1);
    QTest::newRow("negative fifth decimal") << "-0,00005" << true << qint64(-1);
    QTest::newRow("fifth decimal below half") << "1,00004" << true << qint64(10000);
    QTest::newRow("point") << "1.5" << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("comma only") << "," << false << qint64(0);
    QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
    QTest::newRow("too long") << "123456789012345" << false << qint64(0);
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, units);
    const std::optional<Money> parsed = Money::parse(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(parsed->units(), units);
}

void TestMoney::plainText_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("text");
    // Text drops trailing zero decimals ("12,5", not "12,5000") and writes zero as a bare "0".
    QTest::newRow("whole") << qint64(5500000) << "550";
    QTest::newRow("one decimal") << qint64(125000) << "12,5";
    QTest::newRow("four decimals") << qint64(1) << "0,0001";
    QTest::newRow("negative") << qint64(-500000) << "-50";
    QTest::newRow("negative fraction") << qint64(-5000) << "-0,5";
    QTest::newRow("zero") << qint64(0) << "0";
}

void TestMoney::plainText()
{
    QFETCH(qint64, units);
    QFETCH(QString, text);
    QCOMPARE(Money::fromUnits(units).toPlainText(), text);
}

void TestMoney::storedDates_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QDate>("date");
    // toDate keeps the date of an ISO date or date-time; null, empty, "0" and a dotted date all
    // give an invalid QDate.
    QTest::newRow("date") << QVariant(QStringLiteral("2026-06-13")) << QDate(2026, 6, 13);
    QTest::newRow("date-time") << QVariant(QStringLiteral("2026-06-13T08:15:00")) << QDate(2026, 6, 13);
    QTest::newRow("null") << QVariant() << QDate();
    QTest::newRow("empty") << QVariant(QString()) << QDate();
    QTest::newRow("zero") << QVariant(QStringLiteral("0")) << QDate();
    QTest::newRow("garbage") << QVariant(QStringLiteral("13.6.2026")) << QDate();
}

void TestMoney::storedDates()
{
    QFETCH(QVariant, stored);
    QFETCH(QDate, date);
    QCOMPARE(dbvalue::toDate(stored), date);
    if (date.isValid())
        QCOMPARE(dbvalue::toStored(QVariant(date)).toString(), stored.toString().left(10));
    // An invalid date is stored as null, a bool as the integer 1 and a Money as its unit count:
    // fromWhole(3) becomes 30000.
    QVERIFY(dbvalue::fromDate(QDate()).isNull());
    QCOMPARE(dbvalue::toStored(QVariant(true)).toInt(), 1);
    QCOMPARE(dbvalue::toStored(QVariant::fromValue(Money::fromWhole(3))).toLongLong(), 30000);
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
