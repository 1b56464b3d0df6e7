// Sorting lists by a clicked column.
#include "application.h"
#include "listsort.h"
#include "testmain.h"

#include <QDate>
#include <QTreeWidget>
#include <QtTest>

using namespace tamlo;

namespace {

// Reads one column's texts from top to bottom, so a comparison shows the order that the sort left.
QStringList columnTexts(const QTreeWidget &list, int column = 0)
{
    QStringList texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        texts << list.topLevelItem(row)->text(column);
    return texts;
}

// Collects each column's header icon number. In the data below, 1 marks a descending column, 2 an
// ascending one and 3 a column the list is not sorted by.
QList<int> headerIcons(const QTreeWidget &list)
{
    QList<int> icons;
    for (int column = 0; column < list.columnCount(); ++column)
        icons << ui::headerIconNumber(&list, column);
    return icons;
}

// An invalid sortValue leaves the row with its text alone, so the sort has to fall back on how
// that text reads.
void addRow(QTreeWidget &list, const QString &text, const QVariant &sortValue)
{
    auto *item = new ui::ListItem(&list, {text});
    if (sortValue.isValid())
        item->setSortValue(0, sortValue);
}

} // namespace

class TestListSort : public QObject
{
    Q_OBJECT

private slots:
    void clicksToggleTheListsOrder_data();
    void clicksToggleTheListsOrder();
    void valuesSortByKind_data();
    void valuesSortByKind();
    void textsEqualButForCaseKeepTheirOrder_data();
    void textsEqualButForCaseKeepTheirOrder();
};

// Each click flips the direction, even when it lands on another column. With rows Bella 1, Alan 3,
// Cyril 2, clicking column 0 and then column 1 sorts the second column ascending: Bella, Cyril,
// Alan, with icons {3, 2}.
void TestListSort::clicksToggleTheListsOrder_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("icons");

    const QStringList byNameDown = {"Cyril", "Bella", "Alan"};
    QTest::newRow("first click descends") << QList<int>{0} << byNameDown << QList<int>{1, 3};
    QTest::newRow("second click ascends")
        << QList<int>{0, 0} << QStringList{"Alan", "Bella", "Cyril"} << QList<int>{2, 3};
    QTest::newRow("third click descends") << QList<int>{0, 0, 0} << byNameDown << QList<int>{1, 3};
    // Descending by column 1 follows its values 3, 2, 1, so the order is Alan, Cyril, Bella.
    QTest::newRow("first click on another column")
        << QList<int>{1} << QStringList{"Alan", "Cyril", "Bella"} << QList<int>{3, 1};
    QTest::newRow("next column reverses the order")
        << QList<int>{0, 1} << QStringList{"Bella", "Cyril", "Alan"} << QList<int>{3, 2};
    QTest::newRow("back to the first column") << QList<int>{0, 1, 0} << byNameDown << QList<int>{1, 3};
}

void TestListSort::clicksToggleTheListsOrder()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, icons);

    QTreeWidget list;
    list.setColumnCount(2);
    new ui::ListItem(&list, {"Bella", "1"});
    new ui::ListItem(&list, {"Alan", "3"});
    new ui::ListItem(&list, {"Cyril", "2"});
    // The clicks are applied in sequence to one list, so each data row checks the state after its
    // whole sequence.
    for (int column : clicks)
        ui::SortListViewByColumn(&list, column);

    QCOMPARE(columnTexts(list), names);
    QCOMPARE(headerIcons(list), icons);
    // The last clicked column's header must carry an actual icon, not just a number.
    QVERIFY(!list.headerItem()->icon(clicks.last()).isNull());
}

void TestListSort::valuesSortByKind_data()
{
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("higher");
    QTest::addColumn<QVariant>("lowerValue");
    QTest::addColumn<QVariant>("higherValue");

    // These rows have texts and no sort values, so the order comes from what each text reads as: a
    // number, an amount, a date or a word in Czech collation.
    const auto texts = [](const char *name, const QString &lower, const QString &higher) {
        QTest::newRow(name) << lower << higher << QVariant() << QVariant();
    };
    texts("whole numbers", "20", "100");
    texts("amounts with group blanks", u"5,00 Kč"_qs, u"1 234,50 Kč"_qs);
    texts("amounts with no-break blanks", u"550 Kč"_qs, u"1\u00a0200 Kč"_qs);
    texts("negative amounts", u"-50,00 Kč"_qs, u"0,00 Kč"_qs);
    texts("decimal amounts", u"12,5 Kč"_qs, u"20 Kč"_qs);
    texts("other currency", "99,00 EUR", "100,00 EUR");
    texts("dates", "2.1.2026", "10.1.2026");
    texts("dates across years", "31.12.2025", "1.1.2026");
    texts("date-times", "1.1.2026 9:05", "1.1.2026 10:00");
    texts("czech letters", "Cane corso", u"Čau-čau"_qs);
    texts("ch after h", "hovawart", "chrt");
    texts("case ignored", "dalmatin", "Dobrman");
    texts("number beside text", "20", "Afgan");

    // The texts run against the values, with "Z" on the lower row and "A" on the higher, so only a
    // sort by the given values passes.
    const auto values = [](const char *name, const QVariant &lower, const QVariant &higher) {
        QTest::newRow(name) << "Z"
                            << "A" << lower << higher;
    };
    values("number values", 9, 10);
    values("date values", QDate(2025, 12, 31), QDate(2026, 1, 1));
    values("date and date-time values", QDate(2026, 1, 1), QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    values("text values in czech order", "Cane corso", u"Čau-čau"_qs);
    // With a value on one row only, the texts decide the order.
    QTest::newRow("value on one row only: by text") << "A"
                                                    << "B" << QVariant(100) << QVariant();
}

// Each pair is checked both ways, so neither insertion order nor a plain
// text comparison can pass for the right one.
void TestListSort::valuesSortByKind()
{
    QFETCH(QString, lower);
    QFETCH(QString, higher);
    QFETCH(QVariant, lowerValue);
    QFETCH(QVariant, higherValue);

    QTreeWidget list;
    list.setColumnCount(1);
    addRow(list, lower, lowerValue);
    addRow(list, higher, higherValue);

    // The first click sorts descending, so the higher row comes first; the second click flips that
    // order.
    ui::SortListViewByColumn(&list, 0);
    QCOMPARE(columnTexts(list), QStringList({higher, lower}));
    ui::SortListViewByColumn(&list, 0);
    QCOMPARE(columnTexts(list), QStringList({lower, higher}));
}

void TestListSort::textsEqualButForCaseKeepTheirOrder_data()
{
    QTest::addColumn<QStringList>("texts");
    // The three texts differ only in case, so they count as ties and must keep the order in which
    // they were added.
    QTest::newRow("capital first") << QStringList{u"Bígl"_qs, u"bígl"_qs, u"BÍGL"_qs};
    QTest::newRow("small first") << QStringList{u"bígl"_qs, u"BÍGL"_qs, u"Bígl"_qs};
}

// The first column is out of order on purpose: no detour through it may
// reorder the ties.
void TestListSort::textsEqualButForCaseKeepTheirOrder()
{
    QFETCH(QStringList, texts);
    QTreeWidget list;
    list.setColumnCount(2);
    // Three names fit the two data rows because each row holds three texts; names[row] pairs each
    // text with a name.
    const QStringList names = {"Cyril", "Alan", "Bella"};
    for (int row = 0; row < texts.size(); ++row)
        new ui::ListItem(&list, {names[row], texts[row]});

    // Sorting by column 1 in both directions must leave the ties in insertion order each time.
    ui::SortListViewByColumn(&list, 1);
    QCOMPARE(columnTexts(list, 1), texts);
    ui::SortListViewByColumn(&list, 1);
    QCOMPARE(columnTexts(list, 1), texts);
}

TAMLO_TEST_MAIN(TestListSort)

#include "tst_listsort.moc"
