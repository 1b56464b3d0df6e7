// The details pane: the navigation history, the ring, breed and class
// figures, and the dog card, as the tree shows them.
#include "aboutpanel.h"
#include "commands.h"
#include "detailspane.h"
#include "dogframes.h"
#include "dogcard.h"
#include "elidedlabel.h"
#include "fees.h"
#include "fixture.h"
#include "fm_main.h"
#include "navigationhistory.h"
#include "seams.h"
#include "treeactions.h"
#include "settingssandbox.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "showtree.h"
#include "statuspath.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolBar>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QtMath>
#include <QtTest>

using namespace tamlo;

// Qt Test case for the details pane. Each private slot is one test, and a slot with a matching
// _data function runs once per row. init and cleanup give every test a fresh settings sandbox and
// fixture database, and the main window is built on demand by window().
class TestDetailsPane : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void historySteps_data();
    void historySteps();
    void historyKeepsAThousandSteps();
    void historyButtonsShowWithoutSelecting();
    void ringFigures_data();
    void ringFigures();
    void breedAndClassFigures();
    void dogCardMoney_data();
    void dogCardMoney();
    void dogCardLinesAndLists();
    void fillingWritesNothing();
    void previousAndNext_data();
    void previousAndNext();
    void dogGoneBehindThePane();
    void ownerView();
    void ownerPaymentsReloadTheView();
    void showRadioRule();
    void failedAwardStoreKeepsTheOldAwards();
    void cardThatFailedToFillStoresNothing();
    void lockedDatabaseTakesTheTickBack_data();
    void lockedDatabaseTakesTheTickBack();
    void amountsBeyondTheMoneyRange();
    void linksActOnTheShownRecords();
    void paymentNeedsACurrency_data();
    void paymentNeedsACurrency();
    void mailLinks_data();
    void mailLinks();
    void ownerDogsMenu_data();
    void ownerDogsMenu();
    void frameRules_data();
    void frameRules();
    void framesFoldOnTheCard();
    void dogCardAtTheFirstSize();
    void longNamesGiveWay_data();
    void longNamesGiveWay();
    void valuesWholeWhereThereIsRoom_data();
    void valuesWholeWhereThereIsRoom();
    void ownerMoneyInSight_data();
    void ownerMoneyInSight();
    void cardPricesInSight_data();
    void cardPricesInSight();
    void aboutPanel();
    void aboutSupportLink();

private:
    // Builds fm_main on first use only. Tests of NavigationHistory or dogframes therefore never
    // construct a window. text(), entries() and entry() read m_window directly, so window() must
    // have run before they are called.
    fm_main &window();
    // Selects the node first and then emits itemClicked by hand. The pane's handler then finds the
    // tree's selection on the same node, and this also works while the window is not shown. If the
    // key has no node, QVERIFY2 records the failure and returns from this helper only, not from
    // the calling test.
    void show(const QString &key);
    QString text(const QString &label) const;
    QStringList entries() const; // the shows and competitions: "+" checked, "~" grey price
    // Clicks the named widget at (2, 2), near its top-left corner, so the press lands inside even
    // a narrow link label.
    void press(const QString &link, Qt::MouseButton button = Qt::LeftButton);
    // Returns the first top-level row of the named tree widget whose column 0 equals text, or
    // nullptr when none matches.
    QTreeWidgetItem *entry(const QString &list, const QString &text) const;
    // The windows the links open, as plain dialogs, and the links enabled.
    void standIns(test::SeamRecorder &seams);
    Database &db() { return m_fixture->db(); }

    // Declared in the order they are built. cleanup releases them in reverse, so the window never
    // outlives the fixture it was given.
    std::unique_ptr<test::SettingsSandbox> m_settings;
    std::unique_ptr<test::Fixture> m_fixture;
    std::unique_ptr<fm_main> m_window;
};

// Runs before each test, and before each data row of a data-driven test.
void TestDetailsPane::init()
{
    // sharedState() is global and the tests write to it, for example CurrentDogID and
    // CurrentOwnerID. Resetting it first keeps a value left by an earlier test from leaking into
    // this one.
    resetSharedState();
    m_settings = std::make_unique<test::SettingsSandbox>();
    m_fixture = std::make_unique<test::Fixture>();
    // A fixture that failed to build fails the test here with the fixture's own error text, and
    // the test body is skipped.
    QVERIFY2(m_fixture->isValid(), qPrintable(m_fixture->error()));
}

// Runs after each test or data row.
void TestDetailsPane::cleanup()
{
    // The window is released before the fixture whose db() and paths() it was constructed with,
    // and the settings sandbox goes last.
    m_window.reset();
    m_fixture.reset();
    m_settings.reset();
}

fm_main &TestDetailsPane::window()
{
    if (!m_window)
        m_window = std::make_unique<fm_main>(db(), m_fixture->paths());
    return *m_window;
}

// As a click on the node shows it.
void TestDetailsPane::show(const QString &key)
{
    QTreeWidgetItem *node = window().tree()->nodeByKey(key);
    QVERIFY2(node, qPrintable(key));
    window().tree()->selectNode(node);
    emit window().tree()->itemClicked(node, 0);
}

// Looks up a QLabel in the window by object name.
QString TestDetailsPane::text(const QString &label) const
{
    const auto *found = m_window->findChild<QLabel *>(label);
    return found ? found->text() : QStringLiteral("<none>");
}

// Reads the competitions list on the shown dog card as one string per row.
QStringList TestDetailsPane::entries() const
{
    QStringList rows;
    // There is no null check on this lookup, so callers must already have shown a dog card.
    const auto *list = m_window->findChild<QTreeWidget *>(QStringLiteral("lvwSouteze"));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        // One string per row. For example, a checked "Junior handling" at 200 Kč gives "+Junior
        // handling|200 Kč", and an unchecked row whose price is drawn in grey (190, 190, 190)
        // gives "Hlavní výstava|~0 Kč".
        rows << (row->checkState(0) == Qt::Checked ? QStringLiteral("+") : QString()) + row->text(0) + u'|' +
                    (row->foreground(1).color() == QColor(190, 190, 190) ? QStringLiteral("~") : QString()) +
                    row->text(1);
    }
    return rows;
}

// Rows of keys for historySteps.
void TestDetailsPane::historySteps_data()
{
    QTest::addColumn<QStringList>("steps"); // a key shows that node; "<" and ">" step
    QTest::addColumn<QStringList>("shown"); // the key each step shows; "" when nothing
    QTest::addColumn<QString>("buttons");   // back and forward enabled at the end
    // A single record leaves nothing to step to, so both buttons are off: "00".
    QTest::newRow("first node: no back") << QStringList{"A"} << QStringList{"A"} << "00";
    QTest::newRow("second node: back") << QStringList{"A", "B"} << QStringList{"A", "B"} << "10";
    QTest::newRow("the worked sequence")
        << QStringList{"A", "B", "C", "<", "<", ">", ">"} << QStringList{"A", "B", "C", "B", "A", "B", "C"} << "10";
    QTest::newRow("a node shown while stepped back")
        << QStringList{"A", "B", "C", "<", "D", "<", ">", ">"} << QStringList{"A", "B", "C", "B", "D", "B", "C", "D"}
        << "10";
    // Recording A twice stores two entries, so one back step is possible and returns A. After it,
    // back is off and forward is on: "01".
    QTest::newRow("the same node twice") << QStringList{"A", "A", "<"} << QStringList{"A", "A", "A"} << "01";
    QTest::newRow("no step beyond the ends") << QStringList{"A", ">", "<", "B", ">"}
                                             << QStringList{"A", "", "", "B", ""} << "10";
}

// Exercises NavigationHistory on its own, with no window.
void TestDetailsPane::historySteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, buttons);
    NavigationHistory history;
    QStringList seen;
    // On a record step the test appends the key itself, so seen lines up one-for-one with steps
    // and can be compared to shown as a whole.
    for (const QString &step : steps) {
        if (step == u"<")
            seen << history.back();
        else if (step == u">")
            seen << history.forward();
        else {
            history.record(step);
            seen << step;
        }
    }
    QCOMPARE(seen, shown);
    // The bools pass through QString::number as 1 or 0. "10" means back is enabled and forward is
    // not.
    QCOMPARE(QString::number(history.canGoBack()) + QString::number(history.canGoForward()), buttons);
}

// Checks the step limit of NavigationHistory.
void TestDetailsPane::historyKeepsAThousandSteps()
{
    NavigationHistory history;
    // 1005 records are five more than the 1000 back steps the history allows.
    for (int i = 0; i < 1005; ++i)
        history.record(QStringLiteral("P%1").arg(i));
    QString last;
    int steps = 0;
    // Walks back until canGoBack turns false, counting the steps and keeping the last key reached.
    while (history.canGoBack()) {
        last = history.back();
        ++steps;
    }
    QCOMPARE(steps, 1000);
    QCOMPARE(history.position(), 1000);
    // Starting from P1004, 1000 steps back land on P4, so no back step reaches P0 through P3.
    QCOMPARE(last, QStringLiteral("P4")); // the five oldest are gone
    history.record(QStringLiteral("X")); // recorded at the end: still no back
    QVERIFY(!history.canGoBack());
}

// The toolbar arrows move the pane through the history without moving the tree's selection.
void TestDetailsPane::historyButtonsShowWithoutSelecting()
{
    auto *back = window().findChild<QToolButton *>(QStringLiteral("cmdHistoryBack"));
    auto *forward = window().findChild<QToolButton *>(QStringLiteral("cmdHistoryFwd"));
    // Nothing has been shown yet, so both arrows start disabled.
    QVERIFY(!back->isEnabled() && !forward->isEnabled());
    QCOMPARE(back->toolTip(), QStringLiteral("Zpět"));
    QCOMPARE(forward->toolTip(), QStringLiteral("Vpřed"));
    // R1 and then P3 give the history one step back.
    show(QStringLiteral("R1"));
    show(QStringLiteral("P3"));
    // Back shows R1's breed card again, while the tree selection stays on P3.
    back->click();
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QStringLiteral("Afgánský chrt (Afghan Hound)"));
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("P3")); // the selection stays
    QVERIFY(forward->isEnabled());
    forward->click();
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QStringLiteral("Cyril Hvězdný"));
    QVERIFY(!forward->isEnabled());

    // A remembered node that is gone is skipped without harm.
    show(QStringLiteral("K1"));
    back->click();
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QStringLiteral("Cyril Hvězdný"));
    // Breeds are moved out of ring 1 before the ring row is deleted, so no Plemena row still
    // points at the deleted Kruhy row.
    db().exec(QStringLiteral("UPDATE Plemena SET ID_Kruhu = 0 WHERE ID_Kruhu = 1"));
    db().exec(QStringLiteral("DELETE FROM Kruhy WHERE ID = 1"));
    // LoadData rebuilds the tree. The selected node K1 has no ring behind it any more, so the pane
    // is left empty.
    window().LoadData();
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QString()); // the selected ring went with the rebuild
    QVERIFY(forward->isEnabled());
    // The forward step still points at K1. It shows nothing and uses up the last forward step, so
    // the arrow turns off.
    forward->click(); // to the ring that is gone: nothing is shown
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QString());
    QVERIFY(!forward->isEnabled());
}

// Setup statements joined by "; ", a ring key, and the four figures the ring panel is expected to
// show.
void TestDetailsPane::ringFigures_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("ring");
    QTest::addColumn<QStringList>("figures"); // breeds, breed share, dogs, dog share
    // The fixture has three dogs in all. The root holds one of them (1 of 3 = 33,33%) and ring K1
    // holds two (2 of 3 = 66,67%).
    QTest::newRow("the root") << "" << "K0" << QStringList({"1", "60,00%", "1", "33,33%"});
    QTest::newRow("a ring") << "" << "K1" << QStringList({"2", "40,00%", "2", "66,67%"});
    // 5 breeds in ring 1 (3 used), 400 in the list.
    QTest::newRow("3 of 5 in 400")
        << "UPDATE Plemena SET ID_Kruhu = 1, Pouzivat = 1 WHERE ID = 3; "
           "UPDATE Plemena SET ID_Kruhu = 1, Pouzivat = 0 WHERE ID IN (1, 4); "
           "UPDATE Plemena SET Pouzivat = 0 WHERE ID = 949; "
           "WITH RECURSIVE n(i) AS (SELECT 2000 UNION ALL SELECT i + 1 FROM n WHERE i < 2394) "
           "INSERT INTO Plemena (ID, Nazev) SELECT i, 'Plemeno ' || i FROM n"
        << "K1" << QStringList({"2", "1,25%", "3", "100,00%"});
    // With no dogs at all the dog share reads 0,00%, so the figure must not fail on an empty
    // table.
    QTest::newRow("no dogs") << "DELETE FROM Psi" << "K1" << QStringList({"2", "40,00%", "0", "0,00%"});
}

void TestDetailsPane::ringFigures()
{
    QFETCH(QString, extra);
    QFETCH(QString, ring);
    QFETCH(QStringList, figures);
    // Each setup string is split on "; " and run one statement at a time. An empty string runs
    // nothing because of SkipEmptyParts.
    for (const QString &statement : extra.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        db().exec(statement);
    show(ring);
    QCOMPARE(QStringList({text("lblPlemenaCnt"), text("lblPlemenaCntPrc"), text("lblDogsCnt"), text("lblDogsCntPrc")}),
             figures);
    // The ring panel must be visible within the window, and the status bar must hold at least one
    // label.
    QVERIFY(window().findChild<QWidget *>(QStringLiteral("picKruhInfo"))->isVisibleTo(&window()));
    QCOMPARE(window().findChild<QStatusBar *>(QStringLiteral("sbMain"))->findChildren<QLabel *>().isEmpty(), false);
}

// Checks the breed card's figures, the ring's highlight and the class nodes.
void TestDetailsPane::breedAndClassFigures()
{
    // The flag is written before show() first builds the window, so the tree is built with class
    // nodes such as TR2|4.
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), true);
    show(QStringLiteral("R2"));
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QStringLiteral("Bígl (Beagle)"));
    // One dog of the three is of this breed, 1 of 3 = 33,33%.
    QCOMPARE(QStringList({text("lblDogsCount"), text("lblDogsCountPrc"), text("lblFCIplemene")}),
             QStringList({"1", "33,33%", "6"}));
    // Showing a breed paints its ring node K1 with the background colour (192, 255, 192).
    QCOMPARE(window().tree()->nodeByKey(QStringLiteral("K1"))->background(0).color(), QColor(192, 255, 192));
    // Class nodes are keyed "TR" plus the breed ID, a bar and the class number. Class 4 of breed 2
    // holds one dog, and class 5 holds none.
    show(QStringLiteral("TR2|4"));
    QCOMPARE(text(QStringLiteral("lblClassDogCount")), QStringLiteral("1"));
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QStringLiteral("Mezitřída"));
    show(QStringLiteral("TR2|5"));
    QCOMPARE(text(QStringLiteral("lblClassDogCount")), QStringLiteral("0"));
}

// Each row gives setup statements, the dog to show, the card's six money lines, the balance colour
// and the expected entries() strings.
void TestDetailsPane::dogCardMoney_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("dog");
    QTest::addColumn<QStringList>("lines"); // price, paid, balance, word, first dog, closing
    QTest::addColumn<QString>("colour");    // of the balance
    QTest::addColumn<QStringList>("entries");
    const QString competitions =
        "INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, 'Junior handling', 200), (2, 'Nejhezčí pár', 100); ";
    QTest::newRow("no show, two competitions, underpaid")
        << competitions + "DELETE FROM PsiVeVystavach WHERE PesID = 2; "
                          "INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 2), (2, 2); "
                          "INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES (2, 2500000, 1, 10000, 2500000)"
        << 2 << QStringList({"300,00 Kč", "250,00 Kč", "-50,00 Kč", "Nedoplatek", "Ne", "První"}) << "#ff0000"
        << QStringList({"Hlavní výstava|~0 Kč", "+Junior handling|200 Kč", "+Nejhezčí pár|100 Kč"});
    QTest::newRow("a further dog by the second closing, overpaid")
        << "UPDATE Psi SET Trida = 5, PrvniUzaverka = 0, PrvniPes = 0 WHERE ID = 2; "
           "UPDATE Vystavy SET PoplatkyIIClass5D2 = 500 WHERE ID = 1; "
           "INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES (2, 6000000, 1, 10000, 6000000)"
        << 2 << QStringList({"500,00 Kč", "600,00 Kč", "100,00 Kč", "Přeplatek", "Ne", "Druhá"}) << "#00c000"
        << QStringList({"+Hlavní výstava|500 Kč"});
    QTest::newRow("the special breed's class 3, and a show offered")
        << "INSERT INTO Vystavy (ID, Nazev, PoplatkyIClass9D1, PoplatkyIClass3D1) VALUES (2, 'Klubová', 700, 1); "
           "INSERT INTO Vystavy (ID, Nazev, PoplatkyIClass9D1) VALUES (3, 'Prázdná', 900); "
           "UPDATE Vystavy SET PoplatkyIClass9D1 = 650 WHERE ID = 1; "
           "INSERT INTO PsiVeVystavach (PesID, VystavaID) VALUES (3, 2)"
        << 1 << QStringList({"650,00 Kč", "0,00 Kč", "-650,00 Kč", "Nedoplatek", "Ano", "První"}) << "#ff0000"
        << QStringList({"+Hlavní výstava|650 Kč", "Klubová|~700 Kč", "Prázdná|"});
    // A zero balance is drawn in black, and its word line is empty.
    QTest::newRow("even") << "DELETE FROM PsiVeVystavach WHERE PesID = 2" << 2
                          << QStringList({"0,00 Kč", "0,00 Kč", "0,00 Kč", "", "Ne", "První"}) << "#000000"
                          << QStringList({"Hlavní výstava|~0 Kč"});
}

// Runs one dogCardMoney row and checks the card's money lines, the balance colour and the entries
// list.
void TestDetailsPane::dogCardMoney()
{
    QFETCH(QString, setup);
    QFETCH(int, dog);
    QFETCH(QStringList, lines);
    QFETCH(QString, colour);
    QFETCH(QStringList, entries);
    for (const QString &statement : setup.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        db().exec(statement);
    show(QStringLiteral("P%1").arg(dog));
    QStringList shown;
    // Label numbers in the order of the lines column: price, paid, balance, word, first dog,
    // closing.
    for (int index : {37, 22, 23, 21, 10, 18})
        shown << text(QStringLiteral("lblInfoLine%1").arg(index));
    QCOMPARE(shown, lines);
    // The colour is checked as a substring of the label's style sheet, and on failure the whole
    // sheet is printed.
    QVERIFY2(window().findChild<QLabel *>(QStringLiteral("lblInfoLine23"))->styleSheet().contains(colour),
             qPrintable(window().findChild<QLabel *>(QStringLiteral("lblInfoLine23"))->styleSheet()));
    // this-> is needed because the local QFETCH variable entries hides the member function of the
    // same name.
    QCOMPARE(this->entries(), entries);
}

// Fills the card's text lines and awards list for dog 1, then checks the shared state it leaves
// behind.
void TestDetailsPane::dogCardLinesAndLists()
{
    db().exec(QStringLiteral("UPDATE Psi SET Poznamka = 'kouše', PK = 'ČLP/NO/123', Otec = 'Arko', "
                             "Matka = 'Bea', Chovatel = 'Jan' WHERE ID = 1"));
    db().exec(QStringLiteral("UPDATE Majitele SET PSC = 0, Stat = 'CZ' WHERE ID = 1"));
    db().exec(QStringLiteral("INSERT INTO Oceneni (ID, Nazev) VALUES (1, 'V1'), (2, 'CAC')"));
    // Award 77 has no Oceneni row. The list below holds only the two Oceneni rows, so a link to a
    // missing award adds no row.
    db().exec(QStringLiteral("INSERT INTO PsiOceneni (IDPsa, IDOceneni) VALUES (1, 2), (1, 77)")); // 77: gone
    show(QStringLiteral("P1"));
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QStringLiteral("Alan z Lesa"));
    QStringList lines;
    // Label numbers in the order of the expected values below.
    for (int index : {0, 4, 19, 5, 9, 6, 13, 8, 11, 12, 17, 16, 15, 14, 24, 34, 35})
        lines << text(QStringLiteral("lblInfoLine%1").arg(index));
    // PSC 0 is shown as "000 00", padded to five digits and grouped three and two.
    QCOMPARE(lines, QStringList({"Německý ovčák", "10.1.2024", "dospívajících", "Pes", "kouše", "z Lesa", "Jan",
                                 "ČLP/NO/123", "Arko", "Bea", "Jan Novák", "Dlouhá 5", "000 00", "Praha", "CZ",
                                 "602 111 222", "jan@example.cz"}));
    // The note line, lblInfoLine9, is drawn in red.
    QVERIFY(window().findChild<QLabel *>(QStringLiteral("lblInfoLine9"))->styleSheet().contains(u"255, 0, 0"));
    const auto *awards = window().findChild<QTreeWidget *>(QStringLiteral("lvwOceneni"));
    // The rows follow the two Oceneni rows. Only CAC, award 2, is linked to dog 1, so only the
    // second row is ticked.
    QCOMPARE(awards->topLevelItemCount(), 2);
    QCOMPARE(awards->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QCOMPARE(awards->topLevelItem(1)->checkState(0), Qt::Checked);
    // Showing the card sets the current dog and owner in the shared state, and marks dog 1 as a
    // special breed dog.
    QCOMPARE(sharedState().CurrentDogID, 1);
    QCOMPARE(sharedState().CurrentOwnerID, 1);
    QVERIFY(sharedState().IsSpecialBreedDog);
}

// Showing a card sets check marks; it stores none of them.
void TestDetailsPane::fillingWritesNothing()
{
    // Each of the three link tables gets at least one row before the card is filled.
    db().exec(QStringLiteral("INSERT INTO Oceneni (ID, Nazev) VALUES (1, 'V1')"));
    db().exec(QStringLiteral("INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, 'Pár', 100)"));
    db().exec(QStringLiteral("INSERT INTO PsiOceneni (IDPsa, IDOceneni) VALUES (1, 1)"));
    db().exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 1)"));
    // Counts rows in the three link tables a tick on the card could write to.
    const auto counts = [this] {
        return QStringList({db().scalar(QStringLiteral("SELECT COUNT(*) FROM PsiOceneni")).toString(),
                            db().scalar(QStringLiteral("SELECT COUNT(*) FROM PsiVeVystavach")).toString(),
                            db().scalar(QStringLiteral("SELECT COUNT(*) FROM Vazby_Souteze")).toString()});
    };
    const QStringList before = counts();
    // P1 is shown again at the end, so refilling a card already shown is covered too.
    for (const char *key : {"P1", "P2", "P3", "P1"})
        show(QString::fromLatin1(key));
    QCOMPARE(counts(), before);
}

void TestDetailsPane::previousAndNext_data()
{
    // Each row gives further dogs for owner 5 as Jmeno:ChovnaStanice, the dog ID to show, and the
    // two arrows' expected tooltips.
    QTest::addColumn<QString>("dogs"); // Jmeno:ChovnaStanice of owner 1's further dogs
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("previous"); // tooltip, empty: hidden
    QTest::addColumn<QString>("next");
    // The dogs get IDs 10, 11 and 12 in list order, so 11 is Bora in the middle and has arrows
    // both ways.
    QTest::newRow("Bora of three") << "Alma:Les;Bora:Les;Cita:Les" << 11 << "Alma Les" << "Cita Les";
    QTest::newRow("Alma of three") << "Alma:Les;Bora:Les;Cita:Les" << 10 << "" << "Bora Les";
    QTest::newRow("Cita of three") << "Alma:Les;Bora:Les;Cita:Les" << 12 << "Bora Les" << "";
    // Same name with kennels C, A, B as IDs 10, 11, 12. Showing 12 ("Ara B") expects "Ara A"
    // before it and "Ara C" after it, so the order goes by kennel and not by ID.
    QTest::newRow("one name, three kennels") << "Ara:C;Ara:A;Ara:B" << 12 << "Ara A" << "Ara C";
    // A lone dog hides both arrows.
    QTest::newRow("one dog") << "Solo:X" << 10 << "" << "";
}

// Checks the previous and next arrows on the dog card against each previousAndNext row.
void TestDetailsPane::previousAndNext()
{
    QFETCH(QString, dogs);
    QFETCH(int, shown);
    QFETCH(QString, previous);
    QFETCH(QString, next);
    db().exec(QStringLiteral("INSERT INTO Majitele (ID, Jmeno) VALUES (5, 'Eva')"));
    int id = 10;
    // All dogs are inserted with breed 2, class 4 and owner 5. section(u':', 1) keeps everything
    // after the first colon as the kennel.
    for (const QString &dog : dogs.split(u';'))
        db().exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, ChovnaStanice, PlemenoID, Trida, MajitelID) "
                                 "VALUES (?, ?, ?, 2, 4, 5)"),
                  {id++, dog.section(u':', 0, 0), dog.section(u':', 1)});
    // LoadData rebuilds the tree so the new dogs get nodes to show.
    window().LoadData();
    show(QStringLiteral("P%1").arg(shown));
    const auto *prev = window().findChild<QToolButton *>(QStringLiteral("picPrev"));
    const auto *nextArrow = window().findChild<QToolButton *>(QStringLiteral("picNext"));
    // A hidden arrow is compared as an empty string, matching the rows where that side has no dog.
    QCOMPARE(prev->isHidden() ? QString() : prev->toolTip(), previous);
    QCOMPARE(nextArrow->isHidden() ? QString() : nextArrow->toolTip(), next);
    if (!next.isEmpty()) {
        // The next arrow's "tag" property carries the key of the dog it leads to.
        const QString target = nextArrow->property("tag").toString();
        // findChild returned a const pointer, so const_cast is needed to emit pressed directly.
        emit const_cast<QToolButton *>(nextArrow)->pressed();
        // The arrow moves the tree selection to its target, and the card then shows that dog,
        // titled with the next tooltip's text.
        QCOMPARE(window().tree()->selectedKey(), target);
        QCOMPARE(text(QStringLiteral("lblItemTitle")), next);
    }
}

// Deleted behind the pane: it keeps what it showed and nothing raises.
void TestDetailsPane::dogGoneBehindThePane()
{
    // P2 is shown first so the pane holds a card before the rows are deleted.
    show(QStringLiteral("P2"));
    // Dog 3 and owner 1 are deleted without reloading the tree, so their nodes remain.
    db().exec(QStringLiteral("DELETE FROM Psi WHERE ID = 3"));
    db().exec(QStringLiteral("DELETE FROM Majitele WHERE ID = 1"));
    // P3's dog row is gone, so the pane keeps P2's card: its first line still reads the breed
    // Bígl.
    show(QStringLiteral("P3"));
    QCOMPARE(text(QStringLiteral("lblInfoLine0")), QStringLiteral("Bígl"));
    // Showing P1 empties the owner lines because its owner row is gone, yet CurrentOwnerID stays
    // 1.
    show(QStringLiteral("P1")); // its owner is gone: the owner lines are empty
    QCOMPARE(text(QStringLiteral("lblInfoLine17")), QString());
    QCOMPARE(sharedState().CurrentOwnerID, 1);
}

// Presses a link widget in the window.
void TestDetailsPane::press(const QString &link, Qt::MouseButton button)
{
    auto *widget = window().findChild<QWidget *>(link);
    // A missing widget records the failure and returns from press only.
    QVERIFY2(widget, qPrintable(link));
    QTest::mouseClick(widget, button, {}, QPoint(2, 2));
}

QTreeWidgetItem *TestDetailsPane::entry(const QString &list, const QString &text) const
{
    // No null check: the named list must exist on the shown card.
    const auto *view = m_window->findChild<QTreeWidget *>(list);
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(0) == text)
            return view->topLevelItem(i);
    return nullptr;
}

// Prepares the window so that links can open the named dialogs.
void TestDetailsPane::standIns(test::SeamRecorder &seams)
{
    // Registers the named dialogs with the recorder, so opening one is logged in seams.dialogs.
    seams.standIn({"fm_Dog", "frmPlatba", "frmUhrady", "frmEditMan", "frmNazevKruhu"});
    // Refreshes command states so the card's links are enabled before any press.
    window().refreshCommandStates();
    // The window is shown and exposed because QTest::mouseClick needs on-screen widgets.
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
}

// Opens the owner view from dog 3's card and checks the owner's dog table and money totals.
void TestDetailsPane::ownerView()
{
    db().exec(QStringLiteral("INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, 'Pár', 100), (2, 'Handling', 50)"));
    // Owner 2 gets two more dogs. Dora enters competition Pár, and Axel enters Pár, Handling and
    // show 1 at 300, and has paid 450.
    db().exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID, Poznamka) VALUES "
                             "(4, 'Dora', 2, 0, 4, 2, 'klidná'), (5, 'Axel', 2, 1, 4, 2, '')"));
    db().exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 4), (1, 5), (2, 5)"));
    db().exec(QStringLiteral("UPDATE Vystavy SET PoplatkyIIClass4D2 = 300 WHERE ID = 1"));
    db().exec(QStringLiteral("INSERT INTO PsiVeVystavach (PesID, VystavaID) VALUES (5, 1)"));
    db().exec(QStringLiteral("INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES (5, 4500000, 1, 10000, 4500000)"));
    // LoadData so the two new dogs get tree nodes.
    window().LoadData();
    test::SeamRecorder seams;
    standIns(seams);
    show(QStringLiteral("P3"));
    // A left press on the owner line opens the owner view, and the tree selection stays on P3.
    press(QStringLiteral("lblInfoLine17"));
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QStringLiteral("Marie Svobodová"));
    QCOMPARE(sharedState().CurrentOwnerID, 2);
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("P3")); // the tree stays
    const auto *dogs = window().findChild<QTreeWidget *>(QStringLiteral("lvwDogs"));
    QStringList rows;
    for (int i = 0; i < dogs->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < dogs->columnCount(); ++column)
            cells << dogs->topLevelItem(i)->text(column);
        rows << cells.join(u'|');
    }
    // Rows sort by dog name. Axel: 300 + 50 + 100 = 450 due, 450 paid, 0 balance. Dora: only Pár
    // at 100, unpaid, −100.
    QCOMPARE(rows, QStringList({"Axel|Hlavní výstava|II||Handling, Pár|450 Kč|450 Kč|0 Kč|",
                                "Cyril||II|Ano|||0 Kč|0 Kč|", "Dora||II||Pár||0 Kč|-100 Kč|klidná"}));
    // The first row's name is drawn blue. The third row's name and balance column 7 are drawn red.
    QCOMPARE(dogs->topLevelItem(0)->foreground(0).color(), QColor(0, 0, 255));
    QCOMPARE(dogs->topLevelItem(2)->foreground(0).color(), QColor(255, 0, 0));
    QCOMPARE(dogs->topLevelItem(2)->foreground(7).color(), QColor(255, 0, 0));
    // Owner totals: due 450 + 100 = 550, paid 450, balance −100, across 3 dogs.
    QCOMPARE(QStringList({text("lblInfoLine31"), text("lblInfoLine30"), text("lblInfoLine29"), text("Label19")}),
             QStringList({"550 Kč", "450 Kč", "-100 Kč", "3"}));
    QCOMPARE(QStringList({text("lblInfoLine25"), text("lblInfoLine27"), text("lblInfoLine28")}),
             QStringList({"Marie Svobodová", "602 00", "Brno"}));

    // "Zpět" returns to the card of the dog still selected.
    press(QStringLiteral("Label21"));
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QStringLiteral("Cyril Hvězdný"));
}

// After the owner's payments the view is reloaded for the owner it shows, however the list moved CurrentOwnerID.
void TestDetailsPane::ownerPaymentsReloadTheView()
{
    test::SeamRecorder seams;
    standIns(seams);
    show(QStringLiteral("P3"));
    press(QStringLiteral("lblInfoLine17"));
    // The scripted dialog acts only when opened for owner 2. It stores a payment for dog 3 and
    // moves CurrentOwnerID to 1, as the list may do.
    seams.dialogScripts.insert(QStringLiteral("frmUhrady"), [this](QDialog *) {
        if (sharedState().PaymentsOwnerID != 2)
            return -1;
        // 700000 stored reads as 70 Kč, at one ten-thousandth.
        db().exec(QStringLiteral("INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES (3, 700000, 1, 10000, 700000)"));
        sharedState().CurrentOwnerID = 1;
        return 0;
    });
    // Opens the owner's payment list from the owner view.
    press(QStringLiteral("lblSeznamPlateb1"));
    QCOMPARE(seams.dialogs, QStringList{"frmUhrady"});
    // PaymentsOwnerID is cleared to 0 once the dialog has returned.
    QCOMPARE(sharedState().PaymentsOwnerID, 0);
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QStringLiteral("Marie Svobodová"));
    // The reload picks up the new payment: paid now reads 70 Kč for owner 2.
    QCOMPARE(text(QStringLiteral("lblInfoLine30")), QStringLiteral("70 Kč"));
}

// A dog holds one show at a time, but any number of competitions.
void TestDetailsPane::showRadioRule()
{
    // Klubová is added as show 2, and dog 2 joins competition Pár. Dog 2 keeps its fixture entry
    // in show 1.
    db().exec(QStringLiteral("INSERT INTO Vystavy (ID, Nazev) VALUES (2, 'Klubová')"));
    db().exec(QStringLiteral("INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, 'Pár', 100)"));
    db().exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 2)"));
    show(QStringLiteral("P2"));
    // Ticking Klubová moves dog 2's only show entry to show 2. Hlavní výstava is then unticked
    // with its 0 Kč price greyed.
    entry(QStringLiteral("lvwSouteze"), QStringLiteral("Klubová"))->setCheckState(0, Qt::Checked);
    // QTRY because the list may be redrawn only after the event loop runs.
    QTRY_COMPARE(entries().first(), QStringLiteral("Hlavní výstava|~0 Kč"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(VystavaID) FROM PsiVeVystavach WHERE PesID = 2")).toString(),
             QStringLiteral("2"));
    // Unticking the dog's only show is refused: the tick comes back and the PsiVeVystavach row
    // stays.
    entry(QStringLiteral("lvwSouteze"), QStringLiteral("Klubová"))->setCheckState(0, Qt::Unchecked);
    QCoreApplication::processEvents();
    QCOMPARE(entry(QStringLiteral("lvwSouteze"), QStringLiteral("Klubová"))->checkState(0), Qt::Checked);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM PsiVeVystavach WHERE PesID = 2")), 1);
    // A competition, unlike a show, can be unticked to none: its Vazby_Souteze row is deleted.
    entry(QStringLiteral("lvwSouteze"), QStringLiteral("Pár"))->setCheckState(0, Qt::Unchecked);
    QCoreApplication::processEvents();
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Vazby_Souteze WHERE ID_Psa = 2")), 0);
    // Two PsiVeVystavach rows remain: dog 1's fixture entry and dog 2's entry in show 2.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM PsiVeVystavach")), 2); // Alan's entry stays
}

// A failing award write leaves the stored awards as they were, and the tick is taken back.
void TestDetailsPane::failedAwardStoreKeepsTheOldAwards()
{
    db().exec(QStringLiteral("INSERT INTO Oceneni (ID, Nazev) VALUES (1, 'V1'), (2, 'CAC')"));
    db().exec(QStringLiteral("INSERT INTO PsiOceneni (IDPsa, IDOceneni) VALUES (1, 1)"));
    test::SeamRecorder seams;
    show(QStringLiteral("P1"));
    // The shared current dog is moved to 3 after the card is filled. The tick below is still
    // stored for dog 1, the dog the card shows.
    sharedState().CurrentDogID = 3; // as a payment list for an owner leaves it
    entry(QStringLiteral("lvwOceneni"), QStringLiteral("CAC"))->setCheckState(0, Qt::Checked);
    QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(IDOceneni) FROM PsiOceneni WHERE IDPsa = 1")).toString(),
             QStringLiteral("1,2"));
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM PsiOceneni WHERE IDPsa = 3")), 0);
    // The trigger makes every INSERT into PsiOceneni abort with an error.
    db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PsiOceneni BEGIN SELECT RAISE(ABORT, 'plno'); END"));
    // Unticking V1 still hits the refusing INSERT. It gives one message and leaves the stored set
    // 1,2 whole.
    entry(QStringLiteral("lvwOceneni"), QStringLiteral("V1"))->setCheckState(0, Qt::Unchecked);
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(IDOceneni) FROM PsiOceneni WHERE IDPsa = 1")).toString(),
             QStringLiteral("1,2"));
    // The tick that could not be stored is taken back, so the next click cannot store it.
    QTRY_COMPARE(entry(QStringLiteral("lvwOceneni"), QStringLiteral("V1"))->checkState(0), Qt::Checked);
}

// A card whose lists could not be read belongs to no dog: a tick there stores nothing.
void TestDetailsPane::cardThatFailedToFillStoresNothing()
{
    db().exec(QStringLiteral("INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, 'Pár', 100)"));
    db().exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 1)"));
    test::SeamRecorder seams;
    show(QStringLiteral("P1"));
    // Renaming Oceneni makes filling the next card fail.
    db().exec(QStringLiteral("ALTER TABLE Oceneni RENAME TO OceneniJinde"));
    show(QStringLiteral("P3"));
    // Showing P3 then gives exactly one message and leaves the competitions list empty.
    QCOMPARE(seams.messages.size(), 1);
    const auto *list = window().findChild<QTreeWidget *>(QStringLiteral("lvwSouteze"));
    QCOMPARE(list->topLevelItemCount(), 0);
    // The table is restored before the counts, and no row for dog 3 may have been stored along the
    // way.
    db().exec(QStringLiteral("ALTER TABLE OceneniJinde RENAME TO Oceneni"));
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Vazby_Souteze WHERE ID_Psa = 3")), 0);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM PsiVeVystavach WHERE PesID = 3")), 0);
}

// Each row names a list, the row ticked while the file is locked, the row toggled once it is free,
// and a query with its expected result.
void TestDetailsPane::lockedDatabaseTakesTheTickBack_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("refused"); // ticked while another program holds the file
    QTest::addColumn<QString>("next");    // ticked once it is free
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("stored"); // what the query gives after the second tick
    // Dog 2 starts with V1. CAC is refused under the lock, then V1 is toggled off once free.
    // group_concat over no rows gives NULL, which reads as "" here.
    QTest::newRow("an award") << "lvwOceneni" << "CAC" << "V1"
                              << "SELECT group_concat(IDOceneni) FROM PsiOceneni WHERE IDPsa = 2" << "";
    // The show radio rule unticked the other show too: both go back.
    QTest::newRow("a show") << "lvwSouteze" << "Klubová" << "Pár"
                            << "SELECT group_concat(VystavaID) || '/' || (SELECT group_concat(ID_Souteze) FROM "
                               "Vazby_Souteze WHERE ID_Psa = 2) FROM PsiVeVystavach WHERE PesID = 2"
                            << "1/1";
}

// The card's ticks show what is stored: a tick the database refused goes back
// at once, with one message, and a later tick cannot store it unseen.
void TestDetailsPane::lockedDatabaseTakesTheTickBack()
{
    QFETCH(QString, list);
    QFETCH(QString, refused);
    QFETCH(QString, next);
    QFETCH(QString, query);
    QFETCH(QString, stored);
    db().exec(QStringLiteral("INSERT INTO Oceneni (ID, Nazev) VALUES (1, 'V1'), (2, 'CAC')"));
    db().exec(QStringLiteral("INSERT INTO PsiOceneni (IDPsa, IDOceneni) VALUES (2, 1)"));
    db().exec(QStringLiteral("INSERT INTO Vystavy (ID, Nazev, PoplatkyIClass1D1) VALUES (2, 'Klubová', 900)"));
    db().exec(QStringLiteral("INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, 'Pár', 100)"));
    show(QStringLiteral("P2"));
    // Names of the ticked rows of the list under test, read afresh each call.
    const auto ticks = [this, &list] {
        QStringList ticked;
        const auto *view = m_window->findChild<QTreeWidget *>(list);
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            if (view->topLevelItem(i)->checkState(0) == Qt::Checked)
                ticked << view->topLevelItem(i)->text(0);
        return ticked;
    };
    // The price and balance lines, to check a refused tick changed no money on the card.
    const auto money = [this] { return QStringList({text("lblInfoLine37"), text("lblInfoLine23")}); };
    const QStringList ticksBefore = ticks();
    const QStringList moneyBefore = money();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(db().path());
        QVERIFY(other.open());
        QSqlQuery lock(other);
        // A second connection to the same file takes an exclusive lock, so the window's write
        // fails.
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        test::SeamRecorder seams;
        // The refused tick is taken back at once, before any events run.
        entry(list, refused)->setCheckState(0, Qt::Checked);
        QCOMPARE(ticks(), ticksBefore);
        QCoreApplication::processEvents();
        // One critical message, whose text starts with the database error heading and the
        // busy-file line.
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].icon, QMessageBox::Critical);
        QVERIFY2(seams.messages[0].text.startsWith(
                     u"Při práci s databází došlo k chybě:\nDatabázi právě používá jiný program.\n"),
                 qPrintable(seams.messages[0].text));
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QCOMPARE(ticks(), ticksBefore);
    QCOMPARE(money(), moneyBefore);

    // A fresh recorder, so the messages below count only the second tick.
    test::SeamRecorder seams;
    QTreeWidgetItem *row = entry(list, next);
    // Toggles the row whatever its current state, so both data rows go through the same code.
    row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    QCoreApplication::processEvents();
    QVERIFY(seams.messages.isEmpty());
    QCOMPARE(db().scalar(query).toString(), stored);
}

// Sums beyond the money range (stored by another tool): the owner view leaves
// them out and says why; the card cannot be shown and leaves the pane empty.
void TestDetailsPane::amountsBeyondTheMoneyRange()
{
    // A currency with Kurs 9000000000 and two payments for dog 2. Each has Kc 8999999991000000000,
    // so together they come to about 1.8e19, beyond a signed 64-bit integer's 9223372036854775807.
    db().exec(QStringLiteral("INSERT INTO Meny (ID, Nazev, Zkratka, Kurs) VALUES (5, 'Velká', 'VV', 9000000000)"));
    for (int i = 0; i < 2; ++i)
        db().exec(QStringLiteral("INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) "
                                 "VALUES (2, 9999999990000, 5, 9000000000, 8999999991000000000)"));
    test::SeamRecorder seams;
    standIns(seams);
    show(QStringLiteral("P1"));
    press(QStringLiteral("lblInfoLine17"));
    // The owner view warns once, with the out-of-range text.
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].icon, QMessageBox::Warning);
    QCOMPARE(seams.messages[0].text, AmountsOutOfRangeText());
    const auto *dogs = window().findChild<QTreeWidget *>(QStringLiteral("lvwDogs"));
    QStringList money;
    for (int i = 0; i < dogs->topLevelItemCount(); ++i)
        money << dogs->topLevelItem(i)->text(0) + u'|' + dogs->topLevelItem(i)->text(6) + u'|' +
                     dogs->topLevelItem(i)->text(7);
    // The first dog's money reads 0 Kč. Dog 2's cells are left blank, and so are the three totals
    // below.
    QCOMPARE(money, QStringList({"Alan|0 Kč|0 Kč", "Bella||"}));
    QCOMPARE(QStringList({text("lblInfoLine31"), text("lblInfoLine30"), text("lblInfoLine29")}),
             QStringList({"", "", ""}));

    // Dog 2's own card fails: one critical message ending in the same text, an empty title, a
    // hidden card and CurrentDogID back at 0.
    show(QStringLiteral("P2"));
    QCOMPARE(seams.messages.size(), 2);
    QCOMPARE(seams.messages[1].icon, QMessageBox::Critical);
    QVERIFY2(seams.messages[1].text.endsWith(AmountsOutOfRangeText()), qPrintable(seams.messages[1].text));
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QString());
    QVERIFY(!window().findChild<QWidget *>(QStringLiteral("picPesInfo"))->isVisibleTo(&window()));
    QCOMPARE(sharedState().CurrentDogID, 0);
}

// Links act on what the pane shows, not on a selection moved since.
void TestDetailsPane::linksActOnTheShownRecords()
{
    // With ShowClasses set and the tree rebuilt, P2 is shown and then the selection is moved to
    // K1.
    test::SeamRecorder seams;
    standIns(seams);
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), true);
    window().LoadData();
    show(QStringLiteral("P2"));
    window().tree()->selectNode(window().tree()->nodeByKey(QStringLiteral("K1"))); // a right press moves it
    // The edit link opens the dog dialog for dog 2 and puts the tree selection back on P2.
    // DogFormMode is false and the breed is 2.
    press(QStringLiteral("lblEdit"));
    QCOMPARE(seams.dialogs, QStringList{"fm_Dog"});
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("P2"));
    QVERIFY(!sharedState().DogFormMode);
    QCOMPARE(sharedState().DogFormBreedID, 2);

    show(QStringLiteral("K1"));
    window().tree()->selectNode(window().tree()->nodeByKey(QStringLiteral("P3")));
    // The ring's edit link opens frmNazevKruhu for K1 and puts the selection back on K1.
    press(QStringLiteral("lblEditKruh"));
    QCOMPARE(seams.dialogs.last(), QStringLiteral("frmNazevKruhu"));
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("K1"));
    seams.dialogs.clear();
    show(QStringLiteral("K0"));
    // On the root K0 the same link opens no dialog.
    press(QStringLiteral("lblEditKruh")); // the root keeps its name
    QVERIFY(seams.dialogs.isEmpty());

    show(QStringLiteral("P1"));
    // After P1 is shown, CurrentOwnerID is moved to 2. The owner edit link still acts on owner 1
    // and sets CurrentOwnerID back to 1.
    sharedState().CurrentOwnerID = 2;
    press(QStringLiteral("picEditMajitele"));
    QCOMPARE(seams.dialogs, QStringList{"frmEditMan"});
    QCOMPARE(sharedState().CurrentOwnerID, 1);
}

void TestDetailsPane::paymentNeedsACurrency_data()
{
    QTest::addColumn<QString>("currencies");
    QTest::addColumn<bool>("opens");
    // No currencies at all: the payment dialog does not open.
    QTest::newRow("none") << "DELETE FROM Meny" << false;
    // One currency left, not marked Hlavni, is enough to open it.
    QTest::newRow("one, not main") << "DELETE FROM Meny WHERE ID = 1; UPDATE Meny SET Hlavni = 0" << true;
}

void TestDetailsPane::paymentNeedsACurrency()
{
    QFETCH(QString, currencies);
    QFETCH(bool, opens);
    // Statements are split on "; " and run one by one.
    for (const QString &statement : currencies.split(QStringLiteral("; ")))
        db().exec(statement);
    test::SeamRecorder seams;
    standIns(seams);
    show(QStringLiteral("P2"));
    // CurrentDogID is moved to 3 before the press. Opening the dialog sets it back to 2, the dog
    // the card shows.
    sharedState().CurrentDogID = 3;
    press(QStringLiteral("lblNovaPlatba"));
    QCOMPARE(seams.dialogs, opens ? QStringList{"frmPlatba"} : QStringList());
    if (opens) {
        QCOMPARE(sharedState().CurrentDogID, 2);
    } else {
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].icon, QMessageBox::Warning);
        // With no currency, a warning is shown and no dialog is logged.
        QCOMPARE(seams.messages[0].text, QStringLiteral("Platbu nelze přijmout, v seznamu měn není vytvořena žádná "
                                                        "měna. Můžete ji přidat v okně Nastavení/Měny"));
    }
}

void TestDetailsPane::mailLinks_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<bool>("opens");
    // An empty address opens nothing and shows no message.
    QTest::newRow("empty") << "" << "" << false;
    // An address with no dot after the at sign is refused with a message on each of the two
    // presses.
    QTest::newRow("no dot after the at sign") << "a.b@c" << "Neplatný tvar e-mailové adresy" << false;
    // The address is opened whole: the "?bcc=..." part stays in the path and gives no query.
    QTest::newRow("a query stays in the address") << "x@y.cz?bcc=z@w.cz" << "" << true;
}

void TestDetailsPane::mailLinks()
{
    QFETCH(QString, address);
    QFETCH(QString, message);
    QFETCH(bool, opens);
    // Owner 2, dog 3's owner, gets the row's address.
    db().exec(QStringLiteral("UPDATE Majitele SET Email = ? WHERE ID = 2"), {address});
    test::SeamRecorder seams;
    standIns(seams);
    show(QStringLiteral("P3"));
    // Presses the card's mail link, then the owner line to reach the owner view, then the owner
    // view's mail link.
    for (const char *link : {"lblInfoLine35", "lblInfoLine17", "lblInfoLine32"}) {
        if (QString::fromLatin1(link) == u"lblInfoLine17") {
            press(QStringLiteral("lblInfoLine17")); // to the owner view, whose own mail link follows
            continue;
        }
        // Each mail label is given a fixed 60 x 20 size before the press, so the (2, 2) press
        // point lies inside it whatever its text.
        window().findChild<QLabel *>(QString::fromLatin1(link))->resize(60, 20);
        press(QString::fromLatin1(link));
    }
    // Two presses give either two messages or two opened links, never a mix.
    QCOMPARE(seams.messages.size(), message.isEmpty() ? 0 : 2);
    if (!message.isEmpty())
        QCOMPARE(seams.messages[0].text, message);
    QCOMPARE(seams.openedUrls.size(), opens ? 2 : 0);
    // Each opened link is a mailto whose path is the whole address and which has no query.
    for (const QUrl &url : seams.openedUrls) {
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), address);
        QVERIFY(!url.hasQuery());
    }
}

void TestDetailsPane::ownerDogsMenu_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("yellow");
    // Three rows, each a scripted menu choice with the key expected to be selected after it and
    // the nodes expected to be painted yellow.
    QTest::newRow("dismissed") << 0 << "P1" << QStringList();
    QTest::newRow("a dog") << 2 << "P2" << QStringList();
    QTest::newRow("highlight") << -1 << "P1" << QStringList({"P2", "P1"});
}

// Checks the menu a right press on the owner line opens on dog 1's card.
void TestDetailsPane::ownerDogsMenu()
{
    QFETCH(int, choice);
    QFETCH(QString, selected);
    QFETCH(QStringList, yellow);
    test::SeamRecorder seams;
    standIns(seams);
    show(QStringLiteral("P1"));
    // The recorder answers the next menu with this scripted choice.
    seams.menuChoices << choice;
    press(QStringLiteral("lblInfoLine17"), Qt::RightButton);
    QCOMPARE(seams.menus.size(), 1);
    QStringList captions;
    for (const ui::MenuItem &item : seams.menus[0])
        captions << (item.separator ? QStringLiteral("-") : (item.checked ? u'*' + item.caption : item.caption));
    // The owner's dogs, with the shown dog marked "*", a separator, then the highlight and clear
    // entries.
    QCOMPARE(captions, QStringList({"*Alan", "Bella", "-", "Zvýraznit všechny psy tohoto majitele", "Zrušit zvýraznění"}));
    QCOMPARE(window().tree()->selectedKey(), selected);
    QStringList marked;
    // Nodes are read in creation order, so the highlight row expects P2 before P1.
    for (QTreeWidgetItem *node : window().tree()->nodesInCreationOrder())
        if (node->background(0).color() == QColor(255, 255, 0))
            marked << ShowTree::keyOf(node);
    QCOMPARE(marked, yellow);
    // The card shows whichever dog ends up selected.
    QCOMPARE(text(QStringLiteral("lblItemTitle")), selected == u"P2" ? QStringLiteral("Bella od Potoka")
                                                                     : QStringLiteral("Alan z Lesa"));
}

void TestDetailsPane::frameRules_data()
{
    // Clicks on the four frames, the space S given to the shows and awards rules, the expected
    // heights and the open flags.
    QTest::addColumn<QString>("clicks"); // o origin, w owner, s shows, a awards
    QTest::addColumn<int>("space");
    QTest::addColumn<QList<int>>("heights"); // origin, owner, shows, awards
    QTest::addColumn<QString>("open");       // which are open, as 1 and 0
    QTest::newRow("origin folded") << "o" << 4000 << QList<int>{305, 1815, 2655, 2535} << "0111";
    QTest::newRow("origin folded and opened") << "oo" << 4000 << QList<int>{1910, 1815, 2655, 2535} << "1111";
    QTest::newRow("owner folded and opened") << "w" << 4000 << QList<int>{1935, 265, 2655, 2535} << "1011";
    QTest::newRow("owner opened again") << "ww" << 4000 << QList<int>{1935, 1810, 2655, 2535} << "1111";
    // With shows folded to 300, awards take the rest: 4000 − 300 = 3700.
    QTest::newRow("shows folded, awards take the rest") << "s" << 4000 << QList<int>{1935, 1815, 300, 3700} << "1101";
    QTest::newRow("shows opened to half") << "ss" << 4000 << QList<int>{1935, 1815, 1960, 2040} << "1111";
    // With awards folded to 300, shows get 3700, under the 4000 − 250 = 3750 cap.
    QTest::newRow("awards folded: shows grow to S-250 at most")
        << "a" << 4000 << QList<int>{1935, 1815, 3700, 300} << "1110";
    // The two open frames share the space: 2050 + 1950 = 4000. The "ss" row gives 1960 + 2040 =
    // 4000.
    QTest::newRow("awards opened: shows back to half") << "aa" << 4000 << QList<int>{1935, 1815, 2050, 1950} << "1111";
    QTest::newRow("both folded, awards opened") << "sa" << 4000 << QList<int>{1935, 1815, 300, 260} << "1100";
    // Reopening awards after both were folded gives it 3600 beside the folded shows' 300.
    QTest::newRow("both folded, then awards opened") << "saa" << 4000 << QList<int>{1935, 1815, 300, 3600} << "1101";
    // Below 600 no step runs; the folded frame keeps its caption (the original left 0 and never reopened).
    QTest::newRow("S under 600") << "sa" << 500 << QList<int>{1935, 1815, 2655, 260} << "1100";
}

// Runs dogframes on its own, with no window.
void TestDetailsPane::frameRules()
{
    QFETCH(QString, clicks);
    QFETCH(int, space);
    QFETCH(QList<int>, heights);
    QFETCH(QString, open);
    // Each click returns a new State from the previous one, so a row's clicks apply in order.
    dogframes::State state;
    for (const QChar click : clicks) {
        if (click == u'o')
            state = dogframes::toggleOrigin(state);
        else if (click == u'w')
            state = dogframes::toggleOwner(state);
        else if (click == u's')
            state = dogframes::toggleShows(state, space);
        else
            state = dogframes::toggleAwards(state, space);
    }
    QCOMPARE(QList<int>({state.origin, state.owner, state.shows, state.awards}), heights);
    QCOMPARE(QString::number(state.originOpen) + QString::number(state.ownerOpen) + QString::number(state.showsOpen) +
                 QString::number(state.awardsOpen),
             open);
    // Fixed values of the layout helpers. awardsListHeight(2535) is 550 less than its frame, and
    // showsListHeight(2655) is 1320 less than its frame.
    QCOMPARE(dogframes::leftOf(true), 120);
    QCOMPARE(dogframes::leftOf(false), 260);
    QCOMPARE(dogframes::awardsListHeight(2535), 1985);
    QCOMPARE(dogframes::awardsListHeight(500), -1);
    QCOMPARE(dogframes::showsListHeight(2655), 1335);
    QCOMPARE(dogframes::showsListHeight(1320), 1320);
}

// A click on a frame's caption box folds it and moves it right; the state outlives the dog shown.
void TestDetailsPane::framesFoldOnTheCard()
{
    // The click needs the window shown and exposed.
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    show(QStringLiteral("P1"));
    auto *origin = window().findChild<QWidget *>(QStringLiteral("fraPuvod"));
    QCheckBox *box = origin->findChild<QCheckBox *>();
    QVERIFY(box->isChecked());
    const int openHeight = origin->height();
    // Clicks inside the caption box's left edge, halfway down.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(!box->isChecked());
    // Folding indents the frame by 140 twips, converted with 1440 twips per inch. At 96 dpi that
    // is qRound(140 × 96 / 1440) = qRound(9.33) = 9 pixels.
    QCOMPARE(origin->layout()->contentsMargins().left(), qRound(140 * origin->logicalDpiX() / 1440.0));
    QTRY_VERIFY(origin->height() < openHeight);
    // Folding hides the frame's lines, such as lblInfoLine6.
    QVERIFY(window().findChild<QLabel *>(QStringLiteral("lblInfoLine6"))->isHidden() ||
            !window().findChild<QLabel *>(QStringLiteral("lblInfoLine6"))->isVisible());
    // The folded state is kept when another dog is shown, and unfolding puts the margin back to 0.
    show(QStringLiteral("P2"));
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(box->isChecked());
    QCOMPARE(origin->layout()->contentsMargins().left(), 0);
}

// All frames open in a 1100 x 800 window: the lists show every row, the
// owner's link is its name and little else, the note is the card's last line.
void TestDetailsPane::dogCardAtTheFirstSize()
{
    // Six competitions and six awards, so both lists must show six rows.
    db().exec(QStringLiteral("INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, 'Agility', '100'), (2, 'Dítě a pes', "
                             "'200'), (3, 'Nejhezčí pár', '300'), (4, 'Junior handling', '50'), (5, 'Veteráni', '0')"));
    db().exec(QStringLiteral("INSERT INTO Oceneni (ID, Nazev) VALUES (1, 'V1'), (2, 'V2'), (3, 'CAC'), (4, 'CACIB'), "
                             "(5, 'BOB'), (6, 'BIS')"));
    db().exec(QStringLiteral("UPDATE Psi SET Poznamka = 'kouše' WHERE ID = 1"));
    window().resize(1100, 800);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    show(QStringLiteral("P1"));
    QCoreApplication::processEvents();
    for (const char *name : {"lvwSouteze", "lvwOceneni"}) {
        const auto *list = window().findChild<QTreeWidget *>(QString::fromLatin1(name));
        QCOMPARE(list->topLevelItemCount(), 6);
        // Every row must lie wholly inside its list's viewport, with no scrolling needed.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            QVERIFY2(list->viewport()->rect().contains(list->visualItemRect(list->topLevelItem(i))),
                     qPrintable(QStringLiteral("%1 row %2").arg(name).arg(i)));
    }
    auto *name = window().findChild<QLabel *>(QStringLiteral("lblInfoLine17"));
    const int textWidth = name->fontMetrics().horizontalAdvance(QStringLiteral("Jan Novák"));
    // The owner link is at least as wide as the owner's name and at most 1.3 times that width,
    // rounded up.
    QVERIFY(name->width() >= textWidth && name->width() <= qCeil(textWidth * 1.3));
    // A press on the caption beside the name must not open the owner view.
    press(QStringLiteral("lblInfoCaption16")); // beside the name, not on it
    QCOMPARE(window().findChild<QWidget *>(QStringLiteral("picMajitelInfo"))->isVisible(), false);
    const auto *note = window().findChild<QLabel *>(QStringLiteral("lblInfoLine9"));
    const auto *caption = window().findChild<QLabel *>(QStringLiteral("lblInfoCaption8"));
    const auto *awards = window().findChild<QWidget *>(QStringLiteral("fraOceneni"));
    const QWidget *card = window().findChild<QWidget *>(QStringLiteral("picPesInfo"));
    QCOMPARE(caption->text(), QStringLiteral("Poznámka:"));
    // The note caption lies below the awards frame's bottom edge, and the note itself lies inside
    // the card.
    QVERIFY(caption->mapTo(card, QPoint(0, 0)).y() >= awards->mapTo(card, awards->rect().bottomLeft()).y());
    QVERIFY(card->rect().contains(QRect(note->mapTo(card, QPoint(0, 0)), note->size())));
    QVERIFY(note->isVisible());
}

// Long breed, ring, dog and owner texts at several window sizes. The owner case shows P2 and then
// opens its owner view.
void TestDetailsPane::longNamesGiveWay_data()
{
    QTest::addColumn<QSize>("size"); // empty: the window's first size
    QTest::addColumn<QString>("breed");
    QTest::addColumn<QString>("original");
    QTest::addColumn<bool>("classes");
    QTest::addColumn<QString>("shown"); // a node's key, or "owner": the owner view of Bella's owner
    const QString bosnian = QStringLiteral("Bosensko - hercegovinský - chorvatský ovčák");
    const QString bosnianOriginal = QStringLiteral("Bosnian and Herzegovinian - Croatian Shepherd Dog");
    QTest::newRow("longest breed at the first size") << QSize() << bosnian << bosnianOriginal << false << "R2";
    QTest::newRow("long breed at 1000 x 700") << QSize(1000, 700) << "Pyrenejský ovčák s kr.srstí v obličeji"
                                              << "Chien de Berger des Pyrénées à Face Rase" << false << "R2";
    QTest::newRow("its dog under its class") << QSize(1000, 700) << bosnian << bosnianOriginal << true << "P2";
    QTest::newRow("its dog's owner") << QSize(800, 600) << bosnian << bosnianOriginal << false << "owner";
}

// Long names are cut, with the whole name as the tooltip; the window, the
// tree and the pane keep their widths, and nothing needs a scroll bar across.
void TestDetailsPane::longNamesGiveWay()
{
    QFETCH(QSize, size);
    QFETCH(QString, breed);
    QFETCH(QString, original);
    QFETCH(bool, classes);
    QFETCH(QString, shown);
    // Breed 2 gets the row's long names, and ring 1, dog 2 and owner 1 get long texts.
    db().exec(QStringLiteral("UPDATE Plemena SET Nazev = ?, NazevOrig = ? WHERE ID = 2"), {breed, original});
    db().exec(QStringLiteral("UPDATE Kruhy SET Nazev = 'Kruh 1 - pastevečtí a honáčtí psi kromě švýcarských "
                             "salašnických psů' WHERE ID = 1"));
    db().exec(QStringLiteral("UPDATE Psi SET Jmeno = 'Bellatrix Aurora Bohemia Gold', ChovnaStanice = 'od Zeleného "
                             "háje u Velkého Meziříčí', Otec = 'Aramis Bohemia Gold od Zeleného háje u Velkého "
                             "Meziříčí' WHERE ID = 2"));
    db().exec(QStringLiteral("UPDATE Majitele SET Jmeno = 'Jan Novák, chovatelská stanice od Zeleného háje u Velkého "
                             "Meziříčí', Ulice = 'Na Vyhlídce nad Starým mlýnem u Zeleného háje 1234/56', Mesto = "
                             "'Velké Meziříčí - Hrbov u Velkého Meziříčí', Email = 'jan.novak.chovatelska.stanice@"
                             "od-zeleneho-haje-u-velkeho-mezirici.cz' WHERE ID = 1"));
    // The flag is written before the window is first built by resize or show.
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), classes);
    if (size.isValid())
        window().resize(size);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    QCoreApplication::processEvents();
    // Widths are taken before anything is shown, to check that showing a node does not widen them.
    const int windowWidth = window().width();
    const int treeWidth = window().tree()->width();
    show(shown == u"owner" ? QStringLiteral("P2") : shown);
    if (shown == u"owner")
        press(QStringLiteral("lblInfoLine17"));
    QCoreApplication::processEvents();

    QCOMPARE(window().width(), windowWidth);
    QCOMPARE(window().tree()->width(), treeWidth);
    QVERIFY(window().minimumSizeHint().width() <= windowWidth);
    const auto *pane = window().findChild<QWidget *>(QStringLiteral("picDetails"));
    QVERIFY(pane->geometry().right() < window().width());
    auto *title = window().findChild<ui::ElidedLabel *>(QStringLiteral("lblItemTitle"));
    QVERIFY(title->geometry().right() < pane->width());
    QVERIFY(title->isElided());
    // A ToolTip help event sent straight to the title must show its whole text as the tooltip.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), title->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(title, &help);
    QCOMPARE(QToolTip::text(), title->text());
    QToolTip::hideText();
    const auto *status = window().findChild<QWidget *>(QStringLiteral("sbMain"));
    // Every visible status bar label must end inside the status bar.
    for (const QLabel *label : status->findChildren<QLabel *>())
        QVERIFY(!label->isVisible() || label->mapTo(status, label->rect().topRight()).x() < status->width());
    // The card and the owner view fit the pane; their long values are cut too.
    const auto *card = window().findChild<DogCard *>();
    QVERIFY(!card->findChild<QScrollArea *>()->horizontalScrollBar()->isVisible());
    const auto *owner = window().findChild<QWidget *>(QStringLiteral("picMajitelInfo"));
    // The cast lets the card and the owner widget share one initializer list. Hidden panels are
    // skipped, and every visible label must end inside the pane.
    for (const QWidget *panel : {static_cast<const QWidget *>(card), owner}) {
        if (!panel->isVisible())
            continue;
        for (const QLabel *label : panel->findChildren<QLabel *>())
            if (label->isVisible())
                QVERIFY2(label->mapTo(pane, label->rect().topRight()).x() < pane->width(), qPrintable(label->text()));
    }
}

// Each row gives a window size, whether to open the owner view, and the SET part for owner 1's
// row.
void TestDetailsPane::valuesWholeWhereThereIsRoom_data()
{
    QTest::addColumn<QSize>("size"); // empty: the window's first size
    QTest::addColumn<bool>("ownerView");
    QTest::addColumn<QString>("owner"); // what the owner's row is set to
    const QString shortMail = QStringLiteral("Email = 'z@a.cz', Telefon = '660 463 845'");
    const QString shortName = QStringLiteral("Jmeno = 'Jan', Ulice = 'Na Vyhlídce 1234/56', Mesto = 'Frýdlant "
                                             "nad Ostravicí', Stat = 'Česká republika'");
    QTest::newRow("short e-mail beside the phone") << QSize() << false << shortMail;
    QTest::newRow("short e-mail at 1000 x 700") << QSize(1000, 700) << false << shortMail;
    QTest::newRow("no e-mail") << QSize() << false << QStringLiteral("Email = '', Telefon = '+420 660 463 845'");
    QTest::newRow("short name above the address") << QSize() << false << shortName;
    QTest::newRow("the owner view") << QSize() << true << shortMail + QStringLiteral(", ") + shortName;
}

// A value takes the room its text needs while the pane has it: a short link
// beside or above it never narrows it.
void TestDetailsPane::valuesWholeWhereThereIsRoom()
{
    QFETCH(QSize, size);
    QFETCH(bool, ownerView);
    QFETCH(QString, owner);
    // The row's SET text is spliced into the statement.
    db().exec(QStringLiteral("UPDATE Majitele SET %1 WHERE ID = 1").arg(owner));
    if (size.isValid())
        window().resize(size);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    show(QStringLiteral("P1"));
    if (ownerView)
        press(QStringLiteral("lblInfoLine17"));
    QCoreApplication::processEvents();
    const auto *panel =
        window().findChild<QWidget *>(ownerView ? QStringLiteral("picMajitelInfo") : QStringLiteral("picPesInfo"));
    QVERIFY(panel->isVisible());
    QStringList cut;
    int values = 0;
    // Collects each visible, non-empty lblInfoLine label whose contents rectangle is narrower than
    // its text needs.
    for (const QLabel *label : panel->findChildren<QLabel *>()) {
        if (!label->objectName().startsWith(u"lblInfoLine") || !label->isVisible() || label->text().isEmpty())
            continue;
        ++values;
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        if (label->contentsRect().width() < needed)
            cut << QStringLiteral("%1 \"%2\": %3 of %4")
                       .arg(label->objectName(), label->text())
                       .arg(label->contentsRect().width())
                       .arg(needed);
    }
    // At least six values must be checked, so an empty or missing panel cannot pass.
    QVERIFY(values >= 6);
    QCOMPARE(cut, QStringList());
}

void TestDetailsPane::ownerMoneyInSight_data()
{
    QTest::addColumn<QSize>("size"); // empty: the window's first size
    QTest::addColumn<QString>("show");
    QTest::addColumn<QString>("competitions"); // the dog's, each in its own competition
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("room"); // for every text whole
    // Long texts for show 1, dog 2's note and dog 1's competitions. Only the 2400-pixel row has
    // room for every text whole.
    const QString show =
        QStringLiteral("Mezinárodní výstava psů všech plemen FCI s udělením titulu CACIB, Praha – Letňany 2026");
    const QString competitions = QStringLiteral("Nejkrásnější pár psů stejného plemene|Chovatelská skupina nejméně "
                                                "tří psů od jednoho chovatele|Dítě a pes");
    const QString note = QStringLiteral("Přihláška poštou, doplatí na místě v hotovosti při přejímce psů");
    QTest::newRow("long show at the first size") << QSize() << show << QString() << QString() << false;
    QTest::newRow("long competitions at 1000 x 700")
        << QSize(1000, 700) << QStringLiteral("Hlavní výstava") << competitions << QString() << false;
    QTest::newRow("all long at 1000 x 700") << QSize(1000, 700) << show << competitions << note << false;
    QTest::newRow("all long at the first size") << QSize() << show << competitions << note << false;
    QTest::newRow("all long, room for all") << QSize(2400, 800) << show << competitions << note << true;
}

// The owner's dogs keep their money in sight: the long texts give way, each
// cut one offering itself whole as the cell's tooltip.
void TestDetailsPane::ownerMoneyInSight()
{
    QFETCH(QSize, size);
    QFETCH(QString, show);
    QFETCH(QString, competitions);
    QFETCH(QString, note);
    QFETCH(bool, room);
    db().exec(QStringLiteral("UPDATE Vystavy SET Nazev = ? WHERE ID = 1"), {show});
    db().exec(QStringLiteral("UPDATE Psi SET Poznamka = ? WHERE ID = 2"), {note});
    // Competition names are split on "|". An empty string adds none.
    const QStringList names = competitions.split(u'|', Qt::SkipEmptyParts);
    for (int i = 0; i < names.size(); ++i) {
        // Competition i + 1 at price 100, each linked to dog 1.
        db().exec(QStringLiteral("INSERT INTO Souteze (ID, Nazev, Cena) VALUES (?, ?, 100)"), {i + 1, names[i]});
        db().exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (?, 1)"), {i + 1});
    }
    if (size.isValid())
        window().resize(size);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    this->show(QStringLiteral("P1"));
    press(QStringLiteral("lblInfoLine17"));
    QCoreApplication::processEvents();

    auto *dogs = window().findChild<QTreeWidget *>(QStringLiteral("lvwDogs"));
    QVERIFY(dogs->isVisible());
    QCOMPARE(dogs->topLevelItemCount(), 2);
    QHeaderView *header = dogs->header();
    // Column numbers of the owner's dog table used below.
    enum { Show = 1, Competitions = 4, Price = 5, Difference = 7, Note = 8 };
    // The right edge of the balance column, the last money column, must lie inside the viewport.
    const int moneyRight = header->sectionViewportPosition(Difference) + header->sectionSize(Difference);
    QVERIFY2(moneyRight <= dogs->viewport()->width(),
             qPrintable(QStringLiteral("%1 of %2").arg(moneyRight).arg(dogs->viewport()->width())));
    QStringList cut;
    QStringList tips;
    for (int i = 0; i < dogs->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = dogs->topLevelItem(i);
        for (int column = 0; column < dogs->columnCount(); ++column) {
            const QModelIndex cell = dogs->indexFromItem(row, column);
            // A cell counts as cut when its column is narrower than the cell's size hint.
            if (dogs->columnWidth(column) >= dogs->sizeHintForIndex(cell).width())
                continue;
            cut << row->text(column);
            // Only the show, competitions and note columns may be cut.
            QVERIFY2(column == Show || column == Competitions || column == Note, qPrintable(row->text(column)));
            // The previous tooltip is hidden and gone first, so it cannot pass for this cell's.
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            const QPoint at = dogs->visualRect(cell).center();
            QHelpEvent help(QEvent::ToolTip, at, dogs->viewport()->mapToGlobal(at));
            QApplication::sendEvent(dogs->viewport(), &help);
            // A cut cell whose tooltip is not its whole text is collected in tips, which must end
            // empty.
            if (!QToolTip::isVisible() || QToolTip::text() != row->text(column))
                tips << row->text(column);
        }
    }
    QToolTip::hideText();
    QCOMPARE(tips, QStringList());
    // With room no cell is cut. Without room at least one is.
    QCOMPARE(cut.isEmpty(), room);
    // Every column from Show to Note is at least as wide as its header's size hint.
    for (int column = Show; column <= Note; ++column)
        QVERIFY(header->sectionSize(column) >= header->sectionSizeHint(column));
}

void TestDetailsPane::cardPricesInSight_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1000 x 700") << QSize(1000, 700);
    QTest::newRow("800 x 600") << QSize(800, 600);
}

// A long competition on the card gives way to the prices beside it.
void TestDetailsPane::cardPricesInSight()
{
    QFETCH(QSize, size);
    const QString name = QStringLiteral(
        "Nejkrásnější pár psů stejného plemene a stejné barvy srsti od jednoho chovatele, Praha – Letňan");
    db().exec(QStringLiteral("INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, ?, 100)"), {name});
    window().resize(size);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    show(QStringLiteral("P1"));
    QCoreApplication::processEvents();
    auto *entries = window().findChild<QTreeWidget *>(QStringLiteral("lvwSouteze"));
    QHeaderView *header = entries->header();
    // The price column's right edge must lie inside the viewport, and the price itself is not cut.
    const int priceRight = header->sectionViewportPosition(1) + header->sectionSize(1);
    QVERIFY2(priceRight <= entries->viewport()->width(),
             qPrintable(QStringLiteral("%1 of %2").arg(priceRight).arg(entries->viewport()->width())));
    QTreeWidgetItem *competition = entry(QStringLiteral("lvwSouteze"), name);
    QVERIFY(competition);
    QVERIFY(entries->columnWidth(1) >= entries->sizeHintForIndex(entries->indexFromItem(competition, 1)).width());
    // If the long name is cut, a tooltip event on its row shows the whole name.
    if (entries->columnWidth(0) < entries->sizeHintForIndex(entries->indexFromItem(competition, 0)).width()) {
        const QPoint at = entries->visualItemRect(competition).center();
        QHelpEvent help(QEvent::ToolTip, at, entries->viewport()->mapToGlobal(at));
        QApplication::sendEvent(entries->viewport(), &help);
        QCOMPARE(QToolTip::text(), name);
        QToolTip::hideText();
    }
}

// The label is at least a line of its text high and wide enough for it, and
// lies inside the visible part of the panel.
static bool readableInside(const QWidget *panel, const char *name)
{
    // A missing label, or one hidden within the panel, fails at once.
    const auto *label = panel->findChild<QLabel *>(QString::fromLatin1(name));
    if (!label || !label->isVisibleTo(panel))
        return false;
    const QFontMetrics metrics(label->font());
    const QRect place(label->mapTo(panel, QPoint(0, 0)), label->size());
    // Compares against the panel's visible region, so a label clipped by a parent fails.
    return label->height() >= metrics.height() &&
           label->width() >= metrics.horizontalAdvance(label->text()) &&
           panel->visibleRegion().boundingRect().contains(place);
}

void TestDetailsPane::aboutPanel()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    // R1 is shown first so there is a history and a selection to keep.
    show(QStringLiteral("R1"));
    auto *back = window().findChild<QToolButton *>(QStringLiteral("cmdHistoryBack"));
    const bool backBefore = back->isEnabled();
    QAction *about = ui::commandAction(window().commandBar(), QStringLiteral("HELP:ABOUT"));
    QVERIFY(about->isEnabled());
    // Triggered twice: the second trigger shows the panel again just the same.
    for (int i = 0; i < 2; ++i) {
        about->trigger();
        QCOMPARE(text(QStringLiteral("lblItemTitle")), QStringLiteral("O programu"));
        QVERIFY(window().findChild<QWidget *>(QStringLiteral("picAbout"))->isVisibleTo(&window()));
        const QLabel *mode = window().findChild<QLabel *>(QStringLiteral("picMode"));
        // The mode picture is cleared while the panel is shown.
        QVERIFY(mode->pixmap().isNull());
    }
    // The panel is not recorded in the history, and the tree selection stays on R1.
    QCOMPARE(back->isEnabled(), backBefore);
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("R1"));
    QCOMPARE(text(QStringLiteral("lbl_About")), QStringLiteral("Tamlo"));
    QCOMPARE(text(QStringLiteral("lbl_Ver")), QStringLiteral("Verze 0.1 build 0"));
    const auto *panel = window().findChild<QWidget *>(QStringLiteral("picAbout"));
    for (const char *name : {"lbl_About", "lbl_Ver"})
        QVERIFY2(readableInside(panel, name), name);
    // This build names no support address: there is no link to follow.
    QVERIFY(window().findChild<QLabel *>(QStringLiteral("lbl_Mailto"))->isHidden());
    // Showing a node afterwards replaces the panel.
    show(QStringLiteral("R2"));
    QCOMPARE(text(QStringLiteral("lblItemTitle")), QStringLiteral("Bígl (Beagle)"));
}

void TestDetailsPane::aboutSupportLink()
{
    // The panel is built alone, with a support name and address, and shown without the main
    // window.
    AboutPanel panel(nullptr, QStringLiteral("Podpora Tamlo"), QStringLiteral("podpora@example.cz"));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *link = panel.findChild<QLabel *>(QStringLiteral("lbl_Mailto"));
    auto *box = panel.findChild<QWidget *>(QStringLiteral("Label9"));
    QVERIFY(!link->isHidden());
    for (const char *name : {"lbl_About", "lbl_Ver", "lbl_Mailto"})
        QVERIFY2(readableInside(&panel, name), name);
    // Spies on the panel's hoverText and mailWanted signals.
    QSignalSpy hover(&panel, &AboutPanel::hoverText);
    QSignalSpy mail(&panel, &AboutPanel::mailWanted);
    // The mouse comes over the link, then over the box around it.
    const auto enter = [](QWidget *widget) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &event);
    };
    // Entering the link sends its address as hover text and underlines it. Entering the box around
    // it sends empty text and removes the underline.
    enter(link);
    QCOMPARE(hover.size(), 1);
    QCOMPARE(hover.last().first().toString(), QStringLiteral("podpora@example.cz"));
    QVERIFY(link->font().underline());
    enter(box);
    QCOMPARE(hover.last().first().toString(), QString());
    QVERIFY(!link->font().underline());
    // A click asks for a mailto link: its path is the address, and its query carries a subject.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(mail.size(), 1);
    const QUrl url = mail.first().first().toUrl();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("podpora@example.cz"));
    QCOMPARE(url.query(), QStringLiteral("subject=Tamlo_0.1.0"));
}

TAMLO_TEST_MAIN(TestDetailsPane)

#include "tst_detailspane.moc"
