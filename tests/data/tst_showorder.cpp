// The show's order of a breed's dogs, which the tree, the catalogue and the numbers follow.
#include "fixture.h"
#include "showlayout.h"

#include <QtTest>

using namespace tamlo;

namespace {

// "M 3 Alan 7": a male of class 3 named Alan with ID 7 ("F" a female; "-" no name).
DogPlace place(const QString &written)
{
    // Splits on single spaces, so a name written here cannot hold a space.
    const QStringList parts = written.split(u' ');
    // Fills the four values in the written order: male flag, class, name, ID; any first word other
    // than "M" counts as female, and "-" gives an empty name.
    return {parts[0] == u"M", parts[1].toInt(), parts[2] == u"-" ? QString() : parts[2], parts[3].toInt()};
}

} // namespace

class TestShowOrder : public QObject
{
    Q_OBJECT

private slots:
    void pairs_data();
    void pairs();
    void layoutListsEachBreedInThatOrder();
};

void TestShowOrder::pairs_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Each row lists two dogs in show order, with IDs set against that order (except where the ID
    // is the rule), so only the rule the row names can decide.
    QTest::newRow("males before females of a lower class") << "M 8 Zorro 9" << "F 1 Alan 1";
    QTest::newRow("then the lower class") << "F 2 Zora 9" << "F 3 Alma 1";
    QTest::newRow("then the name") << "M 4 Alan 9" << "M 4 Bart 1";
    QTest::newRow("case ignored") << "M 4 alan 9" << "M 4 Bart 1";
    QTest::newRow("CH after H") << "M 4 Hugo 9" << "M 4 Chrt 1";
    QTest::newRow("Č after C") << "M 4 Cyril 9" << "M 4 Čert 1";
    QTest::newRow("an accent alone does not outweigh the letters") << "M 4 Ťapka 9" << "M 4 Tyson 1";
    QTest::newRow("equal names by ID") << "M 4 Rex 1" << "M 4 Rex 2";
    QTest::newRow("no name first") << "M 4 - 9" << "M 4 Alan 1";
}

void TestShowOrder::pairs()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // Checks a strict ordering: first before second, not the reverse, and no dog before itself.
    QVERIFY(place(first) < place(second));
    QVERIFY(!(place(second) < place(first)));
    QVERIFY(!(place(first) < place(first)));
}

void TestShowOrder::layoutListsEachBreedInThatOrder()
{
    test::Fixture fixture(R"sql(
INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida) VALUES
  (10, 'Chrt', 2, 1, 4), (11, 'Hugo', 2, 1, 4), (12, 'Alma', 2, 0, 1), (13, 'Zorro', 2, 1, 6), (14, 'Hugo', 2, 1, 4);
)sql");
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    const ShowLayout layout =
        readShowLayout(fixture.db(), QStringLiteral("SELECT ID, Jmeno, PohlaviPes, Trida, PlemenoID FROM Psi"));
    QStringList ids;
    for (const DbRow &dog : layout.dogsByBreed.value(2))
        ids << dog.text("ID");
    // Males first: the three of class 4 by name, both Hugos before Chrt because CH sorts after H,
    // and the Hugos by ID, 11 then 14; then Zorro of class 6; then the females, Alma of class 1
    // before Bella of class 4.
    QCOMPARE(ids, QStringList({"11", "14", "10", "13", "12", "2"})); // 2 is the fixture's Bella, F of class 4
}

QTEST_GUILESS_MAIN(TestShowOrder)
#include "tst_showorder.moc"
