// Sorting lists by a clicked column, and digits-only boxes.
#include "application.h"
#include "listsort.h"
#include "numberedit.h"
#include "testmain.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

using namespace tamlo;

namespace {

QStringList columnTexts(const QTreeWidget &list, int column = 0)
{
    QStringList texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        texts << list.topLevelItem(row)->text(column);
    return texts;
}

QList<int> headerIcons(const QTreeWidget &list)
{
    QList<int> icons;
    for (int column = 0; column < list.columnCount(); ++column)
        icons << ui::headerIconNumber(&list, column);
    return icons;
}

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
    void numberBoxTakesDigitsOnly_data();
    void numberBoxTakesDigitsOnly();
    void numberBoxPastesWholeOrNothing_data();
    void numberBoxPastesWholeOrNothing();
};

void TestListSort::clicksToggleTheListsOrder_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("icons");

    const QStringList byNameDown = {"Cyril", "Bella", "Alan"};
    QTest::newRow("first click descends") << QList<int>{0} << byNameDown << QList<int>{1, 3};
    QTest::newRow("second click ascends") << QList<int>{0, 0} << QStringList{"Alan", "Bella", "Cyril"}
                                          << QList<int>{2, 3};
    QTest::newRow("third click descends") << QList<int>{0, 0, 0} << byNameDown << QList<int>{1, 3};
    QTest::newRow("first click on another column") << QList<int>{1} << QStringList{"Alan", "Cyril", "Bella"}
                                                   << QList<int>{3, 1};
    QTest::newRow("next column reverses the order") << QList<int>{0, 1} << QStringList{"Bella", "Cyril", "Alan"}
                                                    << QList<int>{3, 2};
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
    for (int column : clicks)
        ui::SortListViewByColumn(&list, column);

    QCOMPARE(columnTexts(list), names);
    QCOMPARE(headerIcons(list), icons);
    QVERIFY(!list.headerItem()->icon(clicks.last()).isNull());
}

void TestListSort::valuesSortByKind_data()
{
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("higher");
    QTest::addColumn<QVariant>("lowerValue");
    QTest::addColumn<QVariant>("higherValue");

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

    const auto values = [](const char *name, const QVariant &lower, const QVariant &higher) {
        QTest::newRow(name) << "Z" << "A" << lower << higher;
    };
    values("number values", 9, 10);
    values("date values", QDate(2025, 12, 31), QDate(2026, 1, 1));
    values("date and date-time values", QDate(2026, 1, 1), QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    values("text values in czech order", "Cane corso", u"Čau-čau"_qs);
    QTest::newRow("value on one row only: by text") << "A" << "B" << QVariant(100) << QVariant();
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

    ui::SortListViewByColumn(&list, 0);
    QCOMPARE(columnTexts(list), QStringList({higher, lower}));
    ui::SortListViewByColumn(&list, 0);
    QCOMPARE(columnTexts(list), QStringList({lower, higher}));
}

void TestListSort::textsEqualButForCaseKeepTheirOrder_data()
{
    QTest::addColumn<QStringList>("texts");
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
    const QStringList names = {"Cyril", "Alan", "Bella"};
    for (int row = 0; row < texts.size(); ++row)
        new ui::ListItem(&list, {names[row], texts[row]});

    ui::SortListViewByColumn(&list, 1);
    QCOMPARE(columnTexts(list, 1), texts);
    ui::SortListViewByColumn(&list, 1);
    QCOMPARE(columnTexts(list, 1), texts);
}

void TestListSort::numberBoxTakesDigitsOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("maxDigits");
    QTest::addColumn<QString>("shown");

    QTest::newRow("digits") << "1234" << 9 << "1234";
    QTest::newRow("letters refused") << "12ab3" << 9 << "123";
    QTest::newRow("signs refused") << "-5+6" << 9 << "56";
    QTest::newRow("separators refused") << "1 000,5.2" << 9 << "100052";
    QTest::newRow("nine digits at most") << "12345678901" << 9 << "123456789";
    QTest::newRow("shorter limit") << "123456" << 4 << "1234";
    QTest::newRow("never past an int") << "12345678901" << 12 << "123456789";
}

void TestListSort::numberBoxTakesDigitsOnly()
{
    QFETCH(QString, typed);
    QFETCH(int, maxDigits);
    QFETCH(QString, shown);

    QLineEdit box;
    ui::SetNumberStyle(&box, maxDigits);
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.text(), shown);
}

void TestListSort::numberBoxPastesWholeOrNothing_data()
{
    QTest::addColumn<bool>("fromMenu"); // else Ctrl+V
    QTest::addColumn<int>("maxDigits");
    QTest::addColumn<QString>("pasted"); // after "1" typed
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("tip"); // empty: none
    const QString notWhole = QStringLiteral("Sem lze zadat jen celé číslo.");
    for (const bool fromMenu : {false, true}) {
        const char *how = fromMenu ? "menu" : "Ctrl+V";
        QTest::addRow("%s: thousands apart", how) << fromMenu << 5 << QStringLiteral("1 500") << "11500" << QString();
        QTest::addRow("%s: a copied cell", how)
            << fromMenu << 5 << QStringLiteral("1\u00A0500\r\n") << "11500" << QString();
        QTest::addRow("%s: digits", how) << fromMenu << 5 << QStringLiteral("7") << "17" << QString();
        QTest::addRow("%s: a point", how) << fromMenu << 5 << QStringLiteral("1.5") << "1" << notWhole;
        QTest::addRow("%s: blanks only", how) << fromMenu << 5 << QStringLiteral(" \u202F") << "1" << notWhole;
        QTest::addRow("%s: past four digits", how)
            << fromMenu << 4 << QStringLiteral("2 345") << "1" << QStringLiteral("Sem lze zadat nejvýše 4 číslice.");
    }
    QTest::newRow("past one digit") << false << 1 << QStringLiteral("2") << "1"
                                    << QStringLiteral("Sem lze zadat nejvýše 1 číslici.");
}

// A paste goes in whole, the blanks between thousands dropped, as one step
// that Ctrl+Z takes back apart from the typing before it, or it is refused
// whole with a tooltip that says why.
void TestListSort::numberBoxPastesWholeOrNothing()
{
    QFETCH(bool, fromMenu);
    QFETCH(int, maxDigits);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    QLineEdit box;
    ui::SetNumberStyle(&box, maxDigits);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClicks(&box, "1");
    QTRY_VERIFY(!QToolTip::isVisible());
    QGuiApplication::clipboard()->setText(pasted);
    if (fromMenu) {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), box.mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(&box, &click);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction *> items = menu->actions();
        const auto paste = std::find_if(items.cbegin(), items.cend(), [](const QAction *item) {
            return item->text().startsWith(QLineEdit::tr("&Paste"));
        });
        QVERIFY(paste != items.cend());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*paste).center());
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else {
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(box.text(), shown);
    QCOMPARE(QToolTip::isVisible(), !tip.isEmpty());
    if (!tip.isEmpty()) {
        QCOMPARE(QToolTip::text(), tip);
        return;
    }
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.text(), QStringLiteral("1"));
}

TAMLO_TEST_MAIN(TestListSort)

#include "tst_listsort.moc"
