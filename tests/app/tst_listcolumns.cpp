// Every list opens with columns wide enough for what they hold: no header and
// no text of the first row is cut, at the program's font; right-aligned
// values have right-aligned headers.
#include "cellwidth.h"
#include "dialogs.h"
#include "fm_main.h"
#include "headerclick.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "showtree.h"
#include "testmain.h"
#include "windowbed.h"

#include <QHeaderView>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using namespace tamlo;

namespace {

// Long texts where a default column would cut them.
const char *const LongTexts = R"sql(
UPDATE Vystavy SET Nazev = 'Mezinárodní výstava psů Brno 2026' WHERE ID = 1;
INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, 'Nejlepší pár psů celé výstavy', '250');
INSERT INTO Oceneni (ID, Nazev) VALUES (1, 'Vítěz plemene a nejkrásnější fena');
INSERT INTO Barvy (ID, Nazev) VALUES (1, 'černá s pálením a bílými znaky');
UPDATE Majitele SET Mesto = 'Frýdlant nad Ostravicí', Ulice = 'Na Vyhlídce nad údolím 1234/56' WHERE ID = 1;
UPDATE Psi SET Otec = 'Amadeus Bohemia Excelsior', Matka = 'Bára z Hradčanských zahrad', Trida = 1 WHERE ID = 1;
INSERT INTO Uhrady (ID_Psa, Datum, Castka, Mena, Kurs, Kc, Uhrada, Ucet) VALUES
  (1, '2026-05-02T14:05:30', 123456780000, 1, 10000, 123456780000, 1, '123456789/0100');
-- Screens of short rows before the widest ones, which come last.
INSERT INTO Majitele (Jmeno, Prijmeni, Ulice, Mesto, PSC, Stat, Telefon, Email)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80)
  SELECT 'Majitel ' || i, 'M', 'U', 'Ves', 10000, 'CZ', '', '' FROM n;
INSERT INTO Majitele (ID, Jmeno, Prijmeni, Ulice, Mesto, PSC, Stat, Telefon, Email) VALUES
  (900, 'Žaneta Vysokomýtská-Dlouhopolská', 'Vysokomýtská', 'Nábřeží Kapitána Jaroše 1234/56',
   'Brandýs nad Labem-Stará Boleslav', 25001, 'Česká republika', '+420 602 111 222 333', 'zaneta.vysokomytska@example.cz');
INSERT INTO Psi (Jmeno, ChovnaStanice, PlemenoID, PohlaviPes, Trida, MajitelID, DatumNar)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80)
  SELECT 'Pes ' || i, '', 2, i % 2, 3, 2, '2023-01-01' FROM n;
INSERT INTO Psi (ID, Jmeno, ChovnaStanice, PlemenoID, PohlaviPes, Trida, MajitelID, DatumNar, Poznamka) VALUES
  (900, 'Žofie z Kouzelné zahrady', 'u Černého lesa nad Vltavou', 1, 0, 3, 900, '2023-01-01',
   'Přihláška poštou, doplatí na místě v hotovosti');
INSERT INTO Uhrady (ID_Psa, Datum, Castka, Mena, Kurs, Kc, Uhrada, Ucet)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
  SELECT 1, '2026-05-01T08:00:00', 10000, 1, 10000, 10000, 0, '' FROM n;
INSERT INTO Uhrady (ID_Psa, Datum, Castka, Mena, Kurs, Kc, Uhrada, Ucet) VALUES
  (1, '2026-12-24T18:45:59', 9876543210000, 2, 250000, 246913580250000, 2, '1234567890123456/0800'),
  (900, '2026-12-24T18:45:59', 9876543210000, 2, 250000, 246913580250000, 2, '1234567890123456/0800');
)sql";

// The width the list's delegate needs to show the cell whole.
int neededWidth(const QTreeWidget *list, const QTreeWidgetItem *item, int column)
{
    // Column 0 of a tree with root decoration also holds the branch indentation, so it is added:
    // content 120 and indentation 20 need a width of 140.
    const int width = test::cellContentWidth(list, item, column);
    return column == 0 && list->rootIsDecorated() ? width + list->indentation() : width;
}

// Lists on a page behind others are brought to the front as a user would.
void bringToFront(QWidget *widget)
{
    // Walks up from the widget; at each QStackedWidget parent it makes the child on the way
    // current, through the QTabWidget when the stack belongs to one so the tab bar follows. The
    // continue still moves on to the parent.
    for (QWidget *child = widget; child->parentWidget(); child = child->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(child->parentWidget());
        if (!stack)
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(child);
        else
            stack->setCurrentWidget(child);
    }
}

// "column: what is cut" for each cut header (with its sort arrow, when it
// shows one) or cell of any row, and for each header that does not stand on
// the side its values do.
QStringList cutTexts(QTreeWidget *list)
{
    // For each shown column this checks the header, then every item in tree order until the first
    // one that does not fit, so a column adds at most one cut cell.
    QStringList cut;
    const QTreeWidgetItem *first = list->topLevelItem(0);
    for (int column = 0; column < list->columnCount(); ++column) {
        if (list->isColumnHidden(column))
            continue;
        const int width = list->columnWidth(column);
        const QTreeWidgetItem *header = list->headerItem();
        if (!list->isHeaderHidden() && list->header()->sectionSizeHint(column) > width)
            cut << QStringLiteral("%1: header %2 in %3").arg(column).arg(header->text(column)).arg(width);
        for (QTreeWidgetItemIterator each(list); *each; ++each)
            if (neededWidth(list, *each, column) > width) {
                cut << QStringLiteral("%1: %2 in %3").arg(column).arg((*each)->text(column)).arg(width);
                break;
            }
        // Alignment is compared between the header and the first top-level row only; with no rows
        // it is not checked.
        const auto rightAligned = [column](const QTreeWidgetItem *item) {
            return (item->textAlignment(column) & Qt::AlignRight) != 0;
        };
        if (first && rightAligned(first) != rightAligned(header))
            cut << QStringLiteral("%1: header aligned apart from its values").arg(column);
    }
    return cut;
}

// Each header of a list that sorts clicked twice, as a user tries the order.
QStringList cutWhileSorting(QTreeWidget *list)
{
    // A list with a hidden or unclickable header cannot be sorted by a user, so nothing is
    // checked. Otherwise each column is clicked twice and measured after each click: 5 columns
    // give 10 measurements, each reported prefixed with the column sorted by.
    QStringList cut;
    QHeaderView *header = list->header();
    if (!header->sectionsClickable() || list->isHeaderHidden())
        return cut;
    for (int column = 0; column < list->columnCount(); ++column)
        for (int click = 0; click < 2; ++click) {
            test::clickHeader(header, column);
            for (const QString &each : cutTexts(list))
                cut << QStringLiteral("sorted by %1: %2").arg(column).arg(each);
        }
    return cut;
}

} // namespace

class TestListColumns : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_bed.start(LongTexts); }
    void cleanup() { m_bed.stop(); }
    void windowLists_data();
    void windowLists();
    void mainWindowLists_data();
    void mainWindowLists();
    void widthFromAnEarlierRunWins_data();
    void widthFromAnEarlierRunWins();
    void listsNeverShownKeepNoWidths();
    void paymentModesKeepTheirWidthsApart();

private:
    QStringList openAndMeasure(const QString &dialog, const QString &list);

    test::WindowBed m_bed;
};

// The result starts as "list not found" and keeps it when the script finds no such list, or when
// the dialog is never exposed, so those rows fail. The script captures cut by reference and is
// looked up by dialog name, so it counts only if ui::Dialogs::run calls it before returning.
QStringList TestListColumns::openAndMeasure(const QString &dialog, const QString &listName)
{
    QStringList cut = {QStringLiteral("list not found")};
    m_bed.seams().dialogScripts.insert(dialog, [&](QDialog *window) {
        auto *list = window->findChild<QTreeWidget *>(listName);
        if (!list)
            return 0;
        bringToFront(list);
        window->show();
        if (QTest::qWaitForWindowExposed(window)) {
            QCoreApplication::processEvents();
            // The widest rows come last in LongTexts, after screens of short ones, so the list is
            // scrolled to them before measuring.
            list->scrollToBottom();
            cut = cutTexts(list) + cutWhileSorting(list);
            // A list with no rows cuts nothing and would pass without testing anything, so that
            // counts as a failure too.
            if (list->topLevelItemCount() == 0)
                cut << QStringLiteral("no rows");
        }
        return 0;
    });
    ui::Dialogs::run(dialog, &m_bed.window());
    return cut;
}

// The owner column is 1 for the second frmUhrady row, which opens the payments of exhibitor 1
// instead of a dog's; its row name gets " of an exhibitor".
void TestListColumns::windowLists_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("ownerId"); // for an exhibitor's payments
    const QList<std::tuple<const char *, const char *, int>> lists = {
        {"fm_DogsList", "lvwList", 0},          {"frmDogListFilter", "lvwOceneni", 0},
        {"frmDogListFilter", "lvwVystavy", 0},  {"frmDogListFilter", "lvwTridy", 0},
        {"frmDogListFilter", "lvwKruhy", 0},    {"frmDogListFilter", "lvwPlemena", 0},
        {"frmParents", "lvwList", 0},           {"frmVystavovatele", "lvwList", 0},
        {"frmUhrady", "lvwUhrady", 0},          {"frmUhrady", "lvwUhrady", 1},
        {"frmPrehledPlateb", "lvwUhrady", 0},   {"fm_Plemena", "tvwPlemena", 0},
        {"frmWizard", "tvwWizardPlemena", 0},   {"fm_Colors", "lvwColors", 0},
        {"frmOceneni", "lvwOceneni", 0},        {"fm_classes", "lvwClasses", 0},
        {"fm_Souteze", "lvwSouteze", 0},        {"fm_Settings", "lvwCurrencies", 0},
        {"frmVystavy", "lvwList", 0},
    };
    for (const auto &[dialog, list, owner] : lists)
        QTest::addRow("%s %s%s", dialog, list, owner ? " of an exhibitor" : "")
            << QString::fromLatin1(dialog) << QString::fromLatin1(list) << owner;
}

void TestListColumns::windowLists()
{
    QFETCH(QString, dialog);
    QFETCH(QString, list);
    QFETCH(int, ownerId);
    // The main window is made first; run below takes it as the dialog's parent.
    m_bed.window();
    // Dog 1 carries the long parents and the widest payments rows of LongTexts.
    sharedState().CurrentDogID = 1;
    sharedState().PaymentsOwnerID = ownerId;
    QCOMPARE(openAndMeasure(dialog, list), QStringList());
}

// P1 is the node key of the dog whose card is shown; lblInfoLine17 is clicked on that card to
// reach the owner's dogs.
void TestListColumns::mainWindowLists_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("link"); // clicked on the dog's card, if any
    QTest::addColumn<QString>("list");
    QTest::newRow("the dog's shows and competitions") << "P1" << "" << "lvwSouteze";
    QTest::newRow("the dog's awards") << "P1" << "" << "lvwOceneni";
    QTest::newRow("the owner's dogs") << "P1" << "lblInfoLine17" << "lvwDogs";
}

void TestListColumns::mainWindowLists()
{
    QFETCH(QString, node);
    QFETCH(QString, link);
    QFETCH(QString, list);
    fm_main &window = m_bed.window();
    window.resize(1100, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ShowTree *tree = window.tree();
    QTreeWidgetItem *item = tree->nodeByKey(node);
    QVERIFY(item);
    tree->revealNode(item);
    tree->scrollToItem(item);
    // Clicked in the viewport at the node's centre, as a user selects it; processing events lets
    // the card fill before it is measured.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QCoreApplication::processEvents();
    if (!link.isEmpty()) {
        auto *label = window.findChild<QWidget *>(link);
        QVERIFY(label);
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, label->height() / 2));
        QCoreApplication::processEvents();
    }
    auto *shown = window.findChild<QTreeWidget *>(list);
    QVERIFY(shown->isVisible());
    // Only the opening widths are checked here; these lists are not clicked to sort.
    QCOMPARE(cutTexts(shown), QStringList());
}

// A width the user gave the column in an earlier run is kept, even if narrow;
// one fitted to the texts of an earlier run grows for a text it cannot hold.
void TestListColumns::widthFromAnEarlierRunWins_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("chosen by the user") << true;
    QTest::newRow("fitted to that run's texts") << false;
}

void TestListColumns::widthFromAnEarlierRunWins()
{
    QFETCH(bool, chosen);
    m_bed.window();
    int width = 0;
    QStringList cut;
    // Settings keep widths in twips, pixels times 1440 over the logical DPI: at 96 DPI the 30
    // pixels are stored as 450.
    const int narrow = 30; // pixels
    WriteRegistryNumber(QStringLiteral("ColWidths\\frmVystavy\\lvwList"), QStringLiteral("ColWidth 1"),
                            narrow * 1440 / QWidget().logicalDpiX());
    // This flag is what tells a width the user dragged apart from one fitted to texts.
    WriteRegistryFlag(QStringLiteral("ColWidths\\frmVystavy\\lvwList"), QStringLiteral("ColWidthChosen 1"), chosen);
    m_bed.seams().dialogScripts.insert(QStringLiteral("frmVystavy"), [&](QDialog *dialog) {
        dialog->show();
        if (QTest::qWaitForWindowExposed(dialog)) {
            QCoreApplication::processEvents();
            auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwList"));
            // The width stored under "ColWidth 1" is read from column 0, so these keys count
            // columns from 1.
            width = list->columnWidth(0);
            cut = cutTexts(list);
        }
        return 0;
    });
    ui::Dialogs::run(QStringLiteral("frmVystavy"), &m_bed.window());
    // A chosen width must come back exactly; a fitted one passes as long as nothing in the list is
    // cut.
    if (chosen)
        QCOMPARE(width, narrow);
    else
        QCOMPARE(cut, QStringList());
}

// A run that never opens the dog card or the owner view keeps no widths for
// their lists, so the next run fits them to their texts.
void TestListColumns::listsNeverShownKeepNoWidths()
{
    // Only the main window is shown and closed, with no dog card or owner view opened; ColWidth 1
    // of each of the three lists must then be empty.
    fm_main &window = m_bed.window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.close();
    for (const char *list : {"lvwOceneni", "lvwSouteze", "lvwDogs"})
        QVERIFY2(ReadRegistryValue(QStringLiteral("ColWidths\\fm_main\\") + QLatin1String(list),
                                   QStringLiteral("ColWidth 1"))
                     .isEmpty(),
                 list);
}

// A dog's payments and an exhibitor's have different columns: a width
// dragged in one does not move the other's.
void TestListColumns::paymentModesKeepTheirWidthsApart()
{
    m_bed.window();
    sharedState().CurrentDogID = 1;
    const int dragged = 400;
    QStringList cut;
    int second = 0;
    // One script serves both openings and tells them apart by PaymentsOwnerID: the dog's list has
    // column 1 dragged to 400, the exhibitor's has its column 1 read and measured.
    m_bed.seams().dialogScripts.insert(QStringLiteral("frmUhrady"), [&](QDialog *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwUhrady"));
        dialog->show();
        if (QTest::qWaitForWindowExposed(dialog)) {
            QCoreApplication::processEvents();
            if (sharedState().PaymentsOwnerID == 0) {
                list->setColumnWidth(1, dragged);
            } else {
                second = list->columnWidth(1);
                cut = cutTexts(list);
            }
        }
        // The script closes the dialog itself, so each run ends once the list has been handled.
        dialog->close();
        return 0;
    });
    sharedState().PaymentsOwnerID = 0;
    ui::Dialogs::run(QStringLiteral("frmUhrady"), &m_bed.window());
    sharedState().PaymentsOwnerID = 1;
    ui::Dialogs::run(QStringLiteral("frmUhrady"), &m_bed.window());
    // The exhibitor's column 1 must not have taken the 400 pixels dragged in the dog's list, and
    // must still fit its texts.
    QVERIFY(second < dragged);
    QCOMPARE(cut, QStringList());
}

TAMLO_TEST_MAIN(TestListColumns)

#include "tst_listcolumns.moc"
