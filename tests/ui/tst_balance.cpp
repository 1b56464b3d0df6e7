// The colours and words of a balance in each view that shows one.
#include "balance.h"

#include <QtTest>

using namespace tamlo;
using namespace tamlo::ui;

// Registers BalanceReader so data columns can hold it and QFETCH can read it.
Q_DECLARE_METATYPE(tamlo::ui::BalanceReader)

class TestBalance : public QObject
{
    Q_OBJECT

private slots:
    void colours_data();
    void colours();
    void words_data();
    void words();
};

void TestBalance::colours_data()
{
    // The same balance gets a different colour in each view. For example, +10 is "#00ff00" in the
    // owner view but "#00b400" when the exhibitor list is filled.
    QTest::addColumn<BalanceReader>("reader");
    QTest::addColumn<int>("balance");
    QTest::addColumn<QString>("colour"); // empty: the default colour stays
    const QString red = QStringLiteral("#ff0000");
    const QString black = QStringLiteral("#000000");
    QTest::newRow("owner view under") << BalanceReader::OwnerView << -50 << red;
    QTest::newRow("owner view over") << BalanceReader::OwnerView << 10 << "#00ff00";
    QTest::newRow("owner view zero") << BalanceReader::OwnerView << 0 << black;
    QTest::newRow("exhibitor fill over") << BalanceReader::ExhibitorListFill << 10 << "#00b400";
    // In the exhibitor list fill and the dog list a zero balance gives no colour at all, while the
    // other views give black.
    QTest::newRow("exhibitor fill zero") << BalanceReader::ExhibitorListFill << 0 << "";
    QTest::newRow("exhibitor recompute over") << BalanceReader::ExhibitorListRecompute << 10 << "#00ff00";
    QTest::newRow("exhibitor recompute zero") << BalanceReader::ExhibitorListRecompute << 0 << black;
    QTest::newRow("dog card under") << BalanceReader::DogCard << -1 << red;
    QTest::newRow("dog card over") << BalanceReader::DogCard << 1 << "#00c000";
    QTest::newRow("dog card zero") << BalanceReader::DogCard << 0 << black;
    QTest::newRow("dog list over") << BalanceReader::DogList << 1 << "#00a000";
    QTest::newRow("dog list under") << BalanceReader::DogList << -1 << red;
    QTest::newRow("dog list zero") << BalanceReader::DogList << 0 << "";
}

void TestBalance::colours()
{
    QFETCH(BalanceReader, reader);
    QFETCH(int, balance);
    QFETCH(QString, colour);
    const std::optional<QColor> found = balanceColour(Money::fromWhole(balance), reader);
    // No colour compares as an empty name, so the rows with "" check that the optional is empty.
    QCOMPARE(found ? found->name() : QString(), colour);
}

void TestBalance::words_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");
    // One unit either side of zero already picks the word. Zero has no text but still a colour,
    // black, since a BalanceWord always carries one.
    QTest::newRow("under") << qint64(-1) << "Nedoplatek" << "#ff0000";
    QTest::newRow("over") << qint64(1) << "Přeplatek" << "#00c000";
    QTest::newRow("even") << qint64(0) << "" << "#000000";
}

void TestBalance::words()
{
    QFETCH(qint64, units);
    QFETCH(QString, text);
    QFETCH(QString, colour);
    const BalanceWord word = balanceWord(Money::fromUnits(units));
    QCOMPARE(word.text, text);
    QCOMPARE(word.colour.name(), colour);
}

// No window is made, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestBalance)
#include "tst_balance.moc"
