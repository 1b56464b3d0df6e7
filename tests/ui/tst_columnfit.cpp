// Columns that fit every row of a list and keep fitting, sort arrows that
// never cut a caption, and list windows that open wide enough.
#include "columnfit.h"
#include "headerclick.h"
#include "listsort.h"
#include "reportlist.h"
#include "testmain.h"
#include "twips.h"

#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QHeaderView>
#include <QScreen>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace tamlo;

namespace {

// Three captions for the list; the third column holds amounts, aligned right.
const QStringList Headers = {QStringLiteral("Jméno"), QStringLiteral("St"), QStringLiteral("Zaplaceno")};

// A window as the list windows are: the list filling a sizable dialog.
struct ListWindow
{
    // initialTwips and fillColumns go straight to reportList. The dialog starts at 300×200, and
    // the layout makes the list fill it.
    explicit ListWindow(const QList<int> &initialTwips = {}, const QList<int> &fillColumns = {})
        : dialog(std::make_unique<QDialog>())
    {
        dialog->resize(300, 200);
        list = ui::reportList(dialog.get(), QStringLiteral("lvwList"), Headers, initialTwips, fillColumns);
        auto *layout = new QVBoxLayout(dialog.get());
        layout->addWidget(list);
    }

    void show()
    {
        dialog->show();
        // Waiting for exposure lets the fitting done when the window is shown run before any
        // check. A failure here only returns from show(); the calling test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

    std::unique_ptr<QDialog> dialog;
    QTreeWidget *list = nullptr;
};

QTreeWidgetItem *addRow(QTreeWidget *list, const QStringList &texts)
{
    // Rows are made as the program's lists make them, with the amount column aligned right.
    auto *row = new ui::ListItem(list, texts);
    row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

// n ordinary rows, with the widest texts among the last.
void addRows(QTreeWidget *list, int count, const QStringList &widest)
{
    // The ordinary rows are made without a list and inserted together in one addTopLevelItems
    // call, then the widest row comes last. Fitting must therefore look beyond the first rows.
    // With a count of 0, only the widest row is added.
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < count; ++i)
        rows << new ui::ListItem(
            {QStringLiteral("Rex %1").arg(i), QStringLiteral("Pes"), QStringLiteral("%1 Kč").arg(i)});
    list->addTopLevelItems(rows);
    addRow(list, widest);
}

// What the list itself would need for the column's header and every row.
int neededWidth(QTreeWidget *list, int column)
{
    // The header's hint covers the caption; every row's size hint is then taken and the largest
    // wins.
    int width = list->header()->sectionSizeHint(column);
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        width = std::max(width, list->sizeHintForIndex(list->model()->index(row, column)).width());
    return width;
}

// "column: needs n, has m" for each column narrower than its header or a row.
QStringList cutColumns(QTreeWidget *list)
{
    QStringList cut;
    // A column is reported only when narrower than its need, for example "0: needs 310, has 250".
    for (int column = 0; column < list->columnCount(); ++column)
        if (list->columnWidth(column) < neededWidth(list, column))
            cut << QStringLiteral("%1: needs %2, has %3")
                       .arg(column)
                       .arg(neededWidth(list, column))
                       .arg(list->columnWidth(column));
    return cut;
}

QPoint handleOf(const QHeaderView *header, int column)
{
    // The last pixel of the section's right edge, halfway down the header, where the resize grip
    // is.
    return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) - 1, header->height() / 2);
}

void dragHandle(QHeaderView *header, int column, int by)
{
    const QPoint from = handleOf(header, column);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    // The move carries Qt::LeftButton among its buttons, so the header treats it as a drag of the
    // grip. A negative `by` narrows the column.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(by, 0), header->viewport()->mapToGlobal(from + QPoint(by, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, from + QPoint(by, 0));
}

} // namespace

class TestColumnFit : public QObject
{
    Q_OBJECT

private slots:
    void fitsTheWidestTextOfAllRows_data();
    void fitsTheWidestTextOfAllRows();
    void keepsFittingAsRowsChange_data();
    void keepsFittingAsRowsChange();
    void neverNarrows();
    void keepsAWidthTheUserChose();
    void aWidthFromAnEarlierRunGrowsOnlyForItsTexts_data();
    void aWidthFromAnEarlierRunGrowsOnlyForItsTexts();
    void sortArrowNeverCutsACaption();
    void fillColumnGivesWayAndTakesBack();
    void fillColumnsShareTheRoom_data();
    void fillColumnsShareTheRoom();
    void cutCellOffersItsWholeText_data();
    void cutCellOffersItsWholeText();
    void windowOpensWideEnough_data();
    void windowOpensWideEnough();
};

void TestColumnFit::fitsTheWidestTextOfAllRows_data()
{
    // With filledBeforeShowing false, the rows arrive after the window is shown, so fitting must
    // follow later inserts too.
    QTest::addColumn<bool>("filledBeforeShowing");
    QTest::addColumn<QStringList>("widest");
    QTest::addColumn<int>("rows");

    const QStringList longTexts = {QStringLiteral("Rex II z Kouzelné zahrady u Černého lesa"), QStringLiteral("Fena"),
                                   QStringLiteral("1 000 000 Kč")};
    QTest::newRow("600 rows, widest last") << true << longTexts << 600;
    QTest::newRow("rows after showing") << false << longTexts << 600;
    // Letter pairs such as AV, WA and Ty are kerned, so their width is not the sum of their
    // letters. The amount starts with the minus sign U+2212.
    QTest::newRow("kerned capitals") << true
                                     << QStringList{QStringLiteral("AVAVAVAVAVAVAVAVAVAVAVAVAV WAWAWA"),
                                                    QStringLiteral("TyTyTy"), QStringLiteral("−19 140,00 Kč")}
                                     << 50;
    QTest::newRow("beyond Latin") << true
                                  << QStringList{QStringLiteral("Ωμέγα Ξενοφών της Αθήνας"), QStringLiteral("犬犬犬犬"),
                                                 QStringLiteral("12 345 678,00 EUR")}
                                  << 50;
    // addRows still adds one row of empty texts, so each column's need is its header.
    QTest::newRow("no rows but the header") << true << QStringList{QString(), QString(), QString()} << 0;
}

void TestColumnFit::fitsTheWidestTextOfAllRows()
{
    QFETCH(bool, filledBeforeShowing);
    QFETCH(QStringList, widest);
    QFETCH(int, rows);

    ListWindow window;
    if (filledBeforeShowing)
        addRows(window.list, rows, widest);
    window.show();
    if (!filledBeforeShowing)
        addRows(window.list, rows, widest);
    // The window is shown before the loop, and the fitted width must equal the need exactly, not
    // exceed it.
    QCOMPARE(cutColumns(window.list), QStringList());
    // Fitted, not merely wide: the first fit sets each column to what it needs.
    for (int column = 0; column < window.list->columnCount(); ++column)
        QCOMPARE(window.list->columnWidth(column), neededWidth(window.list, column));
}

void TestColumnFit::keepsFittingAsRowsChange_data()
{
    QTest::addColumn<QString>("change");

    QTest::newRow("row added") << "add";
    QTest::newRow("rows added at once") << "addMany";
    QTest::newRow("text edited") << "edit";
    QTest::newRow("bold font given") << "bold";
    QTest::newRow("icon given") << "icon";
    QTest::newRow("column added") << "column";
    QTest::newRow("header renamed") << "header";
}

void TestColumnFit::keepsFittingAsRowsChange()
{
    QFETCH(QString, change);

    ListWindow window;
    QTreeWidget *list = window.list;
    // One short row before showing keeps the first fit narrow, so each change made afterwards must
    // widen the columns.
    addRow(list, {QStringLiteral("Rex"), QStringLiteral("Pes"), QStringLiteral("0 Kč")});
    window.show();
    const QString longName = QStringLiteral("Nejlepší chovatelská skupina celé výstavy");
    if (change == u"add") {
        addRow(list, {longName, QStringLiteral("Fena"), QStringLiteral("12 345,00 Kč")});
    } else if (change == u"addMany") {
        addRows(list, 300, {longName, QStringLiteral("Fena"), QStringLiteral("12 345,00 Kč")});
    } else if (change == u"edit") {
        list->topLevelItem(0)->setText(0, longName);
        list->topLevelItem(0)->setText(2, QStringLiteral("1 234 567,00 Kč"));
    } else if (change == u"bold") {
        addRow(list, {QStringLiteral("Koruna česká"), QString(), QString()});
        QFont bold = list->font();
        bold.setBold(true);
        list->topLevelItem(1)->setFont(0, bold);
    } else if (change == u"icon") {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        list->topLevelItem(0)->setIcon(1, QIcon(pixmap));
    } else if (change == u"column") {
        // Five labels add columns 3 and 4; only column 4 gets a text, so column 3 must still fit
        // its caption.
        list->setHeaderLabels(Headers + QStringList{QStringLiteral("Psovod"), QStringLiteral("Výška v kohoutku")});
        list->topLevelItem(0)->setText(4, QStringLiteral("58 cm"));
    } else if (change == u"header") {
        // A longer caption must widen its column even though no row changed.
        list->headerItem()->setText(2, QStringLiteral("Částka v Kč po přepočtu"));
    }
    QCOMPARE(cutColumns(list), QStringList());
}

// Rows that go, or texts that shrink, leave the columns as wide as they were.
void TestColumnFit::neverNarrows()
{
    ListWindow window;
    addRows(window.list, 20,
            {QStringLiteral("Nejlepší chovatelská skupina"), QStringLiteral("Fena"), QStringLiteral("12 345,00 Kč")});
    window.show();
    // These widths are taken after the first fit. Clearing the list and adding one short row must
    // leave them unchanged.
    QList<int> widths;
    for (int column = 0; column < window.list->columnCount(); ++column)
        widths << window.list->columnWidth(column);
    window.list->clear();
    addRow(window.list, {QStringLiteral("Rex"), QStringLiteral("Pes"), QStringLiteral("0 Kč")});
    QList<int> after;
    for (int column = 0; column < window.list->columnCount(); ++column)
        after << window.list->columnWidth(column);
    QCOMPARE(after, widths);
}

void TestColumnFit::keepsAWidthTheUserChose()
{
    ListWindow window;
    addRow(window.list, {QStringLiteral("Rex z Kouzelné zahrady"), QStringLiteral("Pes"), QStringLiteral("0 Kč")});
    window.show();
    // Drags column 0's grip 60 pixels to the left, which makes the width the user's choice.
    dragHandle(window.list->header(), 0, -60);
    const int chosen = window.list->columnWidth(0);
    // Without this, a drag that changed nothing would let the rest of the test pass for nothing.
    QVERIFY(chosen < neededWidth(window.list, 0));
    addRow(window.list, {QStringLiteral("Nejlepší chovatelská skupina celé výstavy"), QString(), QString()});
    QCOMPARE(window.list->columnWidth(0), chosen);
    // Saved as the user's, so the next run keeps it as it is.
    QVERIFY(ui::isWidthChosen(window.list, 0));
    QVERIFY(!ui::isWidthChosen(window.list, 1));
    // The other columns still follow their texts.
    window.list->topLevelItem(0)->setText(2, QStringLiteral("1 234 567,00 Kč"));
    // At least the need, as fitting elsewhere may leave a column wider than its texts.
    QVERIFY(window.list->columnWidth(2) >= neededWidth(window.list, 2));
}

// A width an earlier run left is never narrowed, but a text it cannot hold
// widens it: a list first used empty would otherwise cut its rows for good.
void TestColumnFit::aWidthFromAnEarlierRunGrowsOnlyForItsTexts_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("wider");
    QTest::newRow("wider than its texts") << 400 << true;
    QTest::newRow("narrower than its texts") << 40 << false;
}

void TestColumnFit::aWidthFromAnEarlierRunGrowsOnlyForItsTexts()
{
    QFETCH(int, stored);
    QFETCH(bool, wider);

    ListWindow window;
    addRow(window.list, {QStringLiteral("Rex z Kouzelné zahrady"), QStringLiteral("Pes"), QStringLiteral("0 Kč")});
    // Set before showing, as an earlier run's stored width would be.
    ui::restoreColumnWidth(window.list, 0, stored, false);
    window.show();
    if (wider)
        QCOMPARE(window.list->columnWidth(0), stored);
    else
        QVERIFY(window.list->columnWidth(0) >= neededWidth(window.list, 0));
    addRow(window.list, {QStringLiteral("Nejlepší chovatelská skupina celé výstavy"), QString(), QString()});
    // The result is the larger of the stored width and the need. For example, 400 stays 400 if the
    // long name needs less, while 40 grows to whatever the long name needs.
    QCOMPARE(window.list->columnWidth(0), std::max(stored, neededWidth(window.list, 0)));
}

// Each click puts the arrow on another header: no caption is then cut, nor
// does any header keep a blank icon's room.
void TestColumnFit::sortArrowNeverCutsACaption()
{
    ListWindow window;
    ui::makeSortable(window.list);
    addRows(window.list, 30, {QStringLiteral("Rex"), QStringLiteral("Pes"), QStringLiteral("0 Kč")});
    window.show();
    QHeaderView *header = window.list->header();
    // Each column is clicked twice in turn; click / 2 gives 0, 0, 1, 1, 2, 2 for three columns.
    // The sort column follows every click.
    for (int click = 0; click < 2 * window.list->columnCount(); ++click) {
        const int column = click / 2;
        test::clickHeader(header, column);
        QCOMPARE(window.list->sortColumn(), column);
        for (int each = 0; each < window.list->columnCount(); ++each) {
            QVERIFY2(header->sectionSize(each) >= header->sectionSizeHint(each),
                     qPrintable(QStringLiteral("click %1, column %2").arg(click).arg(each)));
            // Only the sorted column's caption has an icon; every other header has none, so it
            // keeps no room for one.
            QCOMPARE(window.list->headerItem()->icon(each).isNull(), each != column);
        }
    }
}

// The fill column gives up what the others need, down to its initial width,
// and takes it back when the window grows.
void TestColumnFit::fillColumnGivesWayAndTakesBack()
{
    const int initialTwips = 1500;
    ListWindow window({initialTwips}, {0});
    addRow(window.list, {QStringLiteral("Mezinárodní výstava psů všech plemen Brno, pavilon A a B"),
                         QStringLiteral("Pes"), QStringLiteral("1 234 567,00 Kč")});
    window.show();
    QHeaderView *header = window.list->header();
    // initialTwips is converted at the list's DPI; at 96 DPI, 1500 twips are 100 pixels.
    const int initial = ui::twipsToPixels(initialTwips, window.list->logicalDpiX());
    // In the 300-pixel window all columns fit the viewport, column 0 is cut but not below its
    // initial width, and column 2 gets exactly its need.
    QVERIFY(header->length() <= window.list->viewport()->width());
    QVERIFY(window.list->columnWidth(0) >= initial);
    QVERIFY(window.list->columnWidth(0) < neededWidth(window.list, 0));
    QCOMPARE(window.list->columnWidth(2), neededWidth(window.list, 2));

    window.dialog->resize(1000, 200);
    // QTRY_COMPARE because the resize and refitting arrive through events.
    QTRY_COMPARE(window.list->columnWidth(0), neededWidth(window.list, 0));
}

void TestColumnFit::fillColumnsShareTheRoom_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("firstLetters"); // of the texts in the two fill columns
    QTest::addColumn<int>("secondLetters");
    QTest::addColumn<QString>("expected"); // "whole", "first gives way", "alike" or "headers"
    // Texts are runs of 'm'. In the 1000-pixel window both fit; at 420 the long one gives way
    // whichever column it is in, or both alike; at 120 both fall to their header hints.
    QTest::newRow("room for both") << 1000 << 20 << 10 << "whole";
    QTest::newRow("the shorter whole, the longer gives way") << 420 << 60 << 3 << "first gives way";
    QTest::newRow("the shorter whole, whichever column") << 420 << 3 << 60 << "second gives way";
    QTest::newRow("two long ones alike") << 420 << 60 << 50 << "alike";
    QTest::newRow("never below their headers") << 120 << 60 << 60 << "headers";
}

// Fill columns share what the others leave: a text that fits its share is
// whole, the longer ones give way alike, and no header is cut.
void TestColumnFit::fillColumnsShareTheRoom()
{
    QFETCH(int, windowWidth);
    QFETCH(int, firstLetters);
    QFETCH(int, secondLetters);
    QFETCH(QString, expected);

    ListWindow window({}, {0, 1});
    window.dialog->resize(windowWidth, 200);
    addRow(window.list, {QString(firstLetters, u'm'), QString(secondLetters, u'm'), QStringLiteral("1 234 567,00 Kč")});
    window.show();
    QTreeWidget *list = window.list;
    QCOMPARE(list->columnWidth(2), neededWidth(list, 2));
    const bool firstWhole = list->columnWidth(0) == neededWidth(list, 0);
    const bool secondWhole = list->columnWidth(1) == neededWidth(list, 1);
    // In the 120-pixel window the columns cannot fit the viewport, so the headers case returns
    // before the viewport check.
    if (expected == u"headers") {
        for (int column : {0, 1})
            QCOMPARE(list->columnWidth(column), list->header()->sectionSizeHint(column));
        return;
    }
    QVERIFY2(list->header()->length() <= list->viewport()->width(),
             qPrintable(QStringLiteral("%1 in %2").arg(list->header()->length()).arg(list->viewport()->width())));
    if (expected == u"whole") {
        QVERIFY(firstWhole && secondWhole);
    } else if (expected == u"first gives way") {
        QVERIFY(!firstWhole && secondWhole);
    } else if (expected == u"second gives way") {
        QVERIFY(firstWhole && !secondWhole);
    } else {
        QVERIFY(!firstWhole && !secondWhole);
        // Within one pixel, since an odd amount of room cannot be split evenly.
        QVERIFY(qAbs(list->columnWidth(0) - list->columnWidth(1)) <= 1);
    }
}

void TestColumnFit::cutCellOffersItsWholeText_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("ownTip");
    QTest::addColumn<QString>("expected"); // the tooltip shown, empty for none
    // The name is long enough that fill column 0 cuts it in the 300-pixel window.
    const QString name = QStringLiteral("Mezinárodní výstava psů všech plemen Brno, pavilon A a B");
    QTest::newRow("cut cell") << 0 << QString() << name;
    QTest::newRow("cut cell with a tooltip of its own") << 0 << QStringLiteral("vlastní") << "vlastní";
    QTest::newRow("whole cell") << 2 << QString() << QString();
}

// A cell too narrow for its text shows the whole text as its tooltip, as a
// cut label does; a whole cell shows none, and a tooltip of its own wins.
void TestColumnFit::cutCellOffersItsWholeText()
{
    QFETCH(int, column);
    QFETCH(QString, ownTip);
    QFETCH(QString, expected);

    ListWindow window({}, {0});
    QTreeWidgetItem *row =
        addRow(window.list, {QStringLiteral("Mezinárodní výstava psů všech plemen Brno, pavilon A a B"),
                             QStringLiteral("Pes"), QStringLiteral("1 234 567,00 Kč")});
    if (!ownTip.isEmpty())
        row->setToolTip(column, ownTip);
    window.show();
    QVERIFY(window.list->columnWidth(0) < neededWidth(window.list, 0));
    // Hides any tooltip shown earlier and waits until it has gone, so isVisible() afterwards
    // reflects only this event.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QWidget *viewport = window.list->viewport();
    // A point 4 pixels inside the cell's top-left corner, in viewport coordinates.
    const QPoint at = window.list->visualItemRect(row).topLeft() +
                      QPoint(window.list->header()->sectionViewportPosition(column) + 4, 4);
    // The tooltip request is sent straight to the viewport, as a mouse resting there would cause.
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    // No tooltip compares as empty, which the "whole cell" row expects.
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), expected);
    QToolTip::hideText();
}

void TestColumnFit::windowOpensWideEnough_data()
{
    QTest::addColumn<bool>("storedWidth");
    QTest::addColumn<int>("textLength"); // in letters of the widest name
    // 60 letters fit on the screen once the window widens; 1000 letters do not; the third row
    // keeps a stored size.
    QTest::newRow("designed width, columns in sight") << false << 60;
    QTest::newRow("designed width, no wider than the screen") << false << 1000;
    QTest::newRow("a stored width stays") << true << 60;
}

void TestColumnFit::windowOpensWideEnough()
{
    QFETCH(bool, storedWidth);
    QFETCH(int, textLength);

    ListWindow window;
    // Set before any row is added and before showing, as the list windows set it.
    ui::openWideEnough(window.list);
    if (storedWidth)
        window.dialog->resize(320, 200); // as a stored layout would
    addRow(window.list, {QString(textLength, u'x'), QStringLiteral("Pes"), QStringLiteral("1 234 567,00 Kč")});
    window.show();
    // The available width leaves out the panels the window manager keeps.
    const int screen = window.dialog->screen()->availableGeometry().width();
    if (storedWidth) {
        QCOMPARE(window.dialog->width(), 320);
    } else if (textLength < 100) {
        QVERIFY2(
            window.list->header()->length() <= window.list->viewport()->width(),
            qPrintable(
                QStringLiteral("%1 in %2").arg(window.list->header()->length()).arg(window.list->viewport()->width())));
        QVERIFY(window.dialog->width() < screen);
    } else {
        QCOMPARE(window.dialog->frameGeometry().width(), screen);
    }
    // Whatever the case, the whole frame stays inside the available area.
    QVERIFY(window.dialog->screen()->availableGeometry().contains(window.dialog->frameGeometry()));
}

TAMLO_TEST_MAIN(TestColumnFit)

#include "tst_columnfit.moc"
