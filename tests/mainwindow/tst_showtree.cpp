// The show tree: how it is built, its menus, keys, in-place naming of a new
// ring, drag and drop, adding and deleting rings, breeds and dogs, and whole
// names in sight.
#include "application.h"
#include "cellwidth.h"
#include "commands.h"
#include "detailspane.h"
#include "dialogregistry.h"
#include "dialogs.h"
#include "fixture.h"
#include "fm_main.h"
#include "seams.h"
#include "settingssandbox.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "showtree.h"
#include "testmain.h"
#include "treeactions.h"
#include "treemenus.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace tamlo;
using ui::MenuItem;

// Qt Test case for ShowTree and the actions behind it, driven through fm_main. init gives each
// test function fresh shared state, a settings sandbox and a fixture with ExtraRows. The window is
// built on the first call of window(), so a test can change settings or rows first. cleanup
// destroys the window before the dialogs, fixture and settings it was built on.
class TestShowTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buildsInPreOrder_data();
    void buildsInPreOrder();
    void dogNodes();
    void expandedNodesRestored();
    void menus_data();
    void menus();
    void classNodeHasNoMenu();
    void addDogRefusals_data();
    void addDogRefusals();
    void addDogCommandNeedsABreed_data();
    void addDogCommandNeedsABreed();
    void doubleClickEditsDog();
    void deleteRing();
    void deleteBreed();
    void deleteDog();
    void deleteKeyOnRootDoesNothing();
    void findNextAndHome();
    void renameNewRing_data();
    void renameNewRing();
    void dropBreedOnRings();
    void dropDogOnBreed();
    void dropsThatDoNothing();
    void foreignDropIsRefused();
    void failedWritesLeaveTreeAsItWas();
    void ownerHighlight();
    void nodeColours_data();
    void nodeColours();
    void hideEmptyGoesBottomUp();
    void showAllBringsNodesBack();
    void firstDogAndClosingFlags();
    void ownBreedGroup();
    void ringNameDialog();
    void judgeNameDialogOnlyOnRings();
    void failuresInHandlersAreReported_data();
    void failuresInHandlersAreReported();
    void lockedDatabaseDuringDrop();
    void pressOnEmptyAreaKeepsSelection();
    void homeMovesToFirstNode();
    void selectionAfterCleanup_data();
    void selectionAfterCleanup();
    void removedSelectionIsNotHandedOn();
    void movedSelectionStaysSelected();
    void ringNameRefusedWhileABoxIsUp();
    void menuCommandOnDogDeletedMeanwhile_data();
    void menuCommandOnDogDeletedMeanwhile();
    void namesWholeInSight_data();
    void namesWholeInSight();
    void selectingKeepsTheSidewaysScroll();
    void arrowsWalkTheTreeScrolledSideways_data();
    void arrowsWalkTheTreeScrolledSideways();

private:
    // Every helper below goes through window(), so calling any of them builds the window if it
    // does not exist yet.
    fm_main &window();
    ShowTree *shownTree();
    QPoint pointOf(const QString &key);
    QString title();
    QTreeWidgetItem *node(const QString &key);
    // Some tests replace this before window() is first called, so the window is built on a fixture
    // with more rows.
    std::unique_ptr<test::Fixture> m_fixture;
    std::unique_ptr<test::SettingsSandbox> m_settings;
    // Null until window() first runs; cleanup resets it first.
    std::unique_ptr<fm_main> m_window;
};

namespace {

// Rows added to the base fixture: ring 2; breed 5, nameless, in ring 1; breed 6, an own breed,
// also nameless, in no ring; and dogs 4 and 5 of breed 2 and owner 2, with dog 5 numbered 12. The
// tree shows breed 5 by its original name ("R5:Orig Five"), breed 6 with empty text, and dog 5 as
// "12 Ada".
const char *const ExtraRows = R"sql(
INSERT INTO Kruhy (ID, Nazev) VALUES (2, 'Arena');
INSERT INTO Plemena (ID, Nazev, NazevOrig, FCI, Pouzivat, ID_Kruhu, Vlastni) VALUES
  (5, '', 'Orig Five', 3, 0, 1, 0),
  (6, '', 'Orig Six', 3, 1, 0, 1);
INSERT INTO Psi (ID, Cislo, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID) VALUES
  (4, 0, 'Ben', 2, 1, 4, 2),
  (5, 12, 'Ada', 2, 0, 2, 2);
)sql";

// One line per node in pre-order, as "key:text", indented two spaces per ancestor. For example, P3
// under R1 under K0 has depth 2 and gives "    P3:Cyril".
QStringList preOrder(const ShowTree *tree)
{
    QStringList lines;
    for (const QTreeWidgetItem *node : tree->nodesInPreOrder()) {
        int depth = 0;
        for (const QTreeWidgetItem *up = node->parent(); up; up = up->parent())
            ++depth;
        lines << QString(depth * 2, u' ') + ShowTree::keyOf(node) + u':' + node->text(0);
    }
    return lines;
}

// Menu captions in order, with a separator given as "-".
QStringList captions(const QList<MenuItem> &items)
{
    QStringList result;
    for (const MenuItem &item : items)
        result << (item.separator ? QStringLiteral("-") : item.caption);
    return result;
}

} // namespace

void TestShowTree::init()
{
    resetSharedState();
    m_settings = std::make_unique<test::SettingsSandbox>();
    m_fixture = std::make_unique<test::Fixture>(ExtraRows);
    QVERIFY2(m_fixture->isValid(), qPrintable(m_fixture->error()));
}

void TestShowTree::cleanup()
{
    // The window goes first, while the database and settings it was built on still exist.
    m_window.reset();
    // Drops every dialog registration, so the next test's window starts from none.
    ui::Dialogs::unregisterAll();
    m_fixture.reset();
    m_settings.reset();
}

fm_main &TestShowTree::window()
{
    if (!m_window) {
        m_window = std::make_unique<fm_main>(m_fixture->db(), m_fixture->paths());
        // Registers the window's dialogs against the same database. Some tests then remove
        // registrations again with unregisterDialog.
        registerDialogs(*m_window, m_fixture->db());
    }
    return *m_window;
}

QTreeWidgetItem *TestShowTree::node(const QString &key)
{
    return window().tree()->nodeByKey(key);
}

// The tree on the screen, for clicks and keys.
ShowTree *TestShowTree::shownTree()
{
    window().show();
    // Only warns when the window is not exposed; the tree is returned either way.
    if (!QTest::qWaitForWindowExposed(&window()))
        qWarning("the main window was not shown");
    return window().tree();
}

// Where a click on the node lands, in the tree's viewport.
QPoint TestShowTree::pointOf(const QString &key)
{
    // visualItemRect gives an empty rectangle for a node under a collapsed parent, so the node is
    // revealed first, e.g. a dog under a collapsed breed.
    window().tree()->revealNode(node(key));
    return window().tree()->visualItemRect(node(key)).center();
}

QString TestShowTree::title()
{
    // The details pane's title label.
    return window().findChild<QLabel *>(QStringLiteral("lblItemTitle"))->text();
}

void TestShowTree::buildsInPreOrder_data()
{
    QTest::addColumn<bool>("classes");
    QTest::addColumn<QStringList>("lines");
    // Rings come as K0, then K2 "Arena", then K1. Breeds sit under their ring and dogs under their
    // breed, and a dog with a number is shown as "number name".
    QTest::newRow("without classes") << false
                                     << QStringList{"K0:Nezařazeno v kruhu",
                                                    "  R6:",
                                                    "  R1:Afgánský chrt",
                                                    "    P3:Cyril",
                                                    "K2:Arena",
                                                    "K1:Kruh 1",
                                                    "  R5:Orig Five",
                                                    "  R2:Bígl",
                                                    "    P4:Ben",
                                                    "    P5:12 Ada",
                                                    "    P2:Bella",
                                                    "  R949:Německý ovčák",
                                                    "    P1:Alan"};
    // With classes, every breed gets one node per class of its class set, keyed "T" + breed key +
    // "|" + class number. Each dog hangs under the class whose number is its Trida. For example,
    // dog 5 has Trida 2, so "P5:12 Ada" sits under "TR2|2".
    QStringList withClasses = {"K0:Nezařazeno v kruhu", "  R6:"};
    const QStringList common = {"Třída štěňat od 3 do 6 měsíců", "Třída dorostu", "Třída mladých", "Mezitřída",
                                "Třída otevřená", "Třída vítězů", "Třída pracovní", "Třída veteránů"};
    // Appends class lines at depth 2 and their dogs at depth 3; dogs are given per class number.
    const auto addClasses = [&](const QString &breed, const QStringList &titles, const QMap<int, QStringList> &dogs) {
        for (int n = 1; n <= titles.size(); ++n) {
            withClasses << QStringLiteral("    T%1|%2:%3").arg(breed).arg(n).arg(titles[n - 1]);
            for (const QString &dog : dogs.value(n))
                withClasses << QStringLiteral("      ") + dog;
        }
    };
    addClasses(QStringLiteral("R6"), common, {});
    withClasses << "  R1:Afgánský chrt";
    addClasses(QStringLiteral("R1"), common, {{5, {"P3:Cyril"}}});
    withClasses << "K2:Arena" << "K1:Kruh 1" << "  R5:Orig Five";
    addClasses(QStringLiteral("R5"), common, {});
    withClasses << "  R2:Bígl";
    addClasses(QStringLiteral("R2"), common, {{2, {"P5:12 Ada"}}, {4, {"P4:Ben", "P2:Bella"}}});
    withClasses << "  R949:Německý ovčák";
    // R949 uses a four-class set with other titles. Its class 3 is "Třída dospívajících", where
    // dog 1, Trida 3, sits.
    addClasses(QStringLiteral("R949"),
               {"Třída dorostu", "Třída mladých", "Třída dospívajících", "Třída pracovní"}, {{3, {"P1:Alan"}}});
    QTest::newRow("with classes") << true << withClasses;
}

void TestShowTree::buildsInPreOrder()
{
    QFETCH(bool, classes);
    QFETCH(QStringList, lines);
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), classes);
    QCOMPARE(preOrder(window().tree()), lines);
    // The search walks the creation order: each breed, its classes, then its dogs.
    QStringList created;
    for (const QTreeWidgetItem *each : window().tree()->nodesInCreationOrder())
        created << ShowTree::keyOf(each);
    // Without classes, creation order matches pre-order. With classes, all of a breed's class
    // nodes are created before its dogs.
    const QString start = classes ? QStringLiteral("K0 R6 TR6|1 TR6|2 TR6|3 TR6|4 TR6|5 TR6|6 TR6|7 TR6|8 R1 TR1|1")
                                  : QStringLiteral("K0 R6 R1 P3 K2 K1 R5 R2 P4 P5 P2 R949 P1");
    QVERIFY2(created.join(u' ').startsWith(start), qPrintable(created.join(u' ')));
    // P3 is created right after R1's last class, TR1|8, although in pre-order it sits under TR1|5.
    if (classes)
        QCOMPARE(created.indexOf(QStringLiteral("P3")), created.indexOf(QStringLiteral("TR1|8")) + 1);
}

void TestShowTree::dogNodes()
{
    QTreeWidgetItem *alan = node(QStringLiteral("P1"));
    // A dog's text is blue or red by its sex: dog 1 in blue, dog 2 in red.
    QCOMPARE(alan->foreground(0).color(), QColor(0, 0, 255));
    QCOMPARE(node(QStringLiteral("P2"))->foreground(0).color(), QColor(255, 0, 0));
    // tagOf is "P 1" for a dog, with a space, but "K1" for a ring.
    QCOMPARE(ShowTree::tagOf(alan), QStringLiteral("P 1"));
    QCOMPARE(ShowTree::tagOf(node(QStringLiteral("K1"))), QStringLiteral("K1"));
    // Breeds are bold and dogs are not.
    QVERIFY(node(QStringLiteral("R2"))->font(0).bold());
    QVERIFY(!alan->font(0).bold());
}

void TestShowTree::expandedNodesRestored()
{
    // The stored list includes a class key and a breed that does not exist. Only K1 and R2 come
    // back, and the unknown key is passed over without failing.
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ExpandedItems"), QStringLiteral("K1|R2|TR2|4|R77"));
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), true);
    window();
    // The window is built first; remembering is then switched on directly, and LoadData reloads
    // the tree with it.
    sharedState().RememberTreeOption = true;
    window().LoadData();
    QVERIFY(node(QStringLiteral("K1"))->isExpanded());
    QVERIFY(node(QStringLiteral("R2"))->isExpanded());
    QVERIFY(!node(QStringLiteral("TR2|4"))->isExpanded());
    // With remembering off, a reload expands nothing although the list is still stored.
    sharedState().RememberTreeOption = false;
    window().LoadData();
    QVERIFY(!node(QStringLiteral("K1"))->isExpanded());
}

void TestShowTree::menus_data()
{
    QTest::addColumn<QString>("key"); // empty: the background
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<bool>>("enabled");
    QTest::addColumn<QList<bool>>("checked");
    QTest::addColumn<bool>("windowsBuilt"); // the find, dog and payment windows
    QTest::newRow("background") << ""
                                << QStringList{"Přidat kruh", "-", "Skrýt prázdné", "Zobrazit vše", "Zrušit zvýraznění",
                                               "-", "Rozbalit vše", "Sbalit vše", "-", "Hledat     Ctrl+F"}
                                << QList<bool>{true, true, true, true, true, true, true, true, true, true}
                                << QList<bool>(10, false) << true;
    // With the four windows unregistered, the items that need them stay in the menu but are
    // disabled; here only the last, the find item, is affected.
    QTest::newRow("background, no find window")
        << "" << QStringList{"Přidat kruh", "-", "Skrýt prázdné", "Zobrazit vše", "Zrušit zvýraznění",
                             "-", "Rozbalit vše", "Sbalit vše", "-", "Hledat     Ctrl+F"}
        << QList<bool>{true, true, true, true, true, true, true, true, true, false} << QList<bool>(10, false) << false;
    // On the root K0 the ring items are all disabled; on K1 they are enabled.
    QTest::newRow("root") << "K0" << QStringList{"Přejmenovat kruh", "Odstranit kruh", "Jméno rozhodčího"}
                          << QList<bool>{false, false, false} << QList<bool>{false, false, false} << true;
    QTest::newRow("ring") << "K1" << QStringList{"Přejmenovat kruh", "Odstranit kruh", "Jméno rozhodčího"}
                          << QList<bool>{true, true, true} << QList<bool>{false, false, false} << true;
    QTest::newRow("breed") << "R2" << QStringList{"FCI", "Přidat psa"} << QList<bool>{true, true}
                           << QList<bool>{false, false} << true;
    // Without fm_Dog, the add-dog item is disabled while FCI stays enabled.
    QTest::newRow("breed, no dog dialog") << "R2" << QStringList{"FCI", "Přidat psa"} << QList<bool>{true, false}
                                          << QList<bool>{false, false} << false;
    // The last three items of a dog menu are checkable. Dog 1 has the first closing and the
    // first-dog mark checked; dog 4 has only the second closing.
    QTest::newRow("dog first closing, first dog")
        << "P1"
        << QStringList{"Odstranit psa", "Příjem platby", "Zobrazit seznam přijatých plateb", "-",
                       "Zvýraznit všechny psy stejného majitele", "Zrušit zvýraznění", "-", "První uzávěrka",
                       "Druhá uzávěrka", "První pes"}
        << QList<bool>(10, true) << QList<bool>{false, false, false, false, false, false, false, true, false, true}
        << true;
    QTest::newRow("dog second closing, further dog")
        << "P4"
        << QStringList{"Odstranit psa", "Příjem platby", "Zobrazit seznam přijatých plateb", "-",
                       "Zvýraznit všechny psy stejného majitele", "Zrušit zvýraznění", "-", "První uzávěrka",
                       "Druhá uzávěrka", "První pes"}
        << QList<bool>(10, true) << QList<bool>{false, false, false, false, false, false, false, false, true, false}
        << true;
    // Without frmPlatba and frmUhrady, the two payment items are disabled.
    QTest::newRow("dog, no payment windows")
        << "P4"
        << QStringList{"Odstranit psa", "Příjem platby", "Zobrazit seznam přijatých plateb", "-",
                       "Zvýraznit všechny psy stejného majitele", "Zrušit zvýraznění", "-", "První uzávěrka",
                       "Druhá uzávěrka", "První pes"}
        << QList<bool>{true, false, false, true, true, true, true, true, true, true}
        << QList<bool>{false, false, false, false, false, false, false, false, true, false} << false;
}

void TestShowTree::menus()
{
    QFETCH(QString, key);
    QFETCH(QStringList, captions);
    QFETCH(QList<bool>, enabled);
    QFETCH(QList<bool>, checked);
    QFETCH(bool, windowsBuilt);
    // An empty key asks for the background menu, which gets a null node.
    QTreeWidgetItem *target = key.isEmpty() ? nullptr : node(key);
    test::SeamRecorder seams;
    window();
    const QStringList windows = {"frmFind", "fm_Dog", "frmPlatba", "frmUhrady"};
    // Either hand the four windows to the recorder, or drop their registrations.
    if (windowsBuilt)
        seams.standIn(windows);
    else
        for (const QString &name : windows)
            ui::Dialogs::unregisterDialog(name);
    // No choice is queued, so the recorder takes the menu's items and nothing is chosen.
    window().treeActions()->showContextMenu(target, QPoint());
    QCOMPARE(seams.menus.size(), 1);
    const QList<MenuItem> &items = seams.menus.first();
    QCOMPARE(::captions(items), captions);
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i].enabled, enabled[i]);
        QCOMPARE(items[i].checked, checked[i]);
    }
    QVERIFY(seams.dialogs.isEmpty()); // dismissed: nothing done
}

void TestShowTree::classNodeHasNoMenu()
{
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), true);
    test::SeamRecorder seams;
    // A class node records no menu at all.
    window().treeActions()->showContextMenu(node(QStringLiteral("TR2|4")), QPoint());
    QVERIFY(seams.menus.isEmpty());
}

void TestShowTree::addDogRefusals_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<bool>("mainCurrency");
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<bool>("showDate");
    QTest::addColumn<QString>("message"); // empty: the dog dialog opens
    QTest::addColumn<int>("showsAfter");
    // Each state is tried both through the breed's menu and through ADD:DOG.
    for (bool byMenu : {true, false}) {
        const char *way = byMenu ? "menu" : "command";
        // Refusals are checked in a fixed order. With no main currency, the currency message wins
        // even though numbers are set too. showsAfter is 0 in the first two rows and 1 in the last
        // two, so a missing show is inserted after the number check and before the date check.
        QTest::addRow("%s: no main currency first", way)
            << byMenu << false << true << false << "Psa nelze přidat. V seznamu měn není zadána hlavní měna" << 0;
        QTest::addRow("%s: numbers before the show", way)
            << byMenu << true << true << false << "Psa nelze přidat. Psi mají přiřazena čísla" << 0;
        QTest::addRow("%s: show inserted, then no date", way)
            << byMenu << true << false << false << "Psa nelze přidat. Datum výstavy nebylo určeno" << 1;
        QTest::addRow("%s: everything set", way) << byMenu << true << false << true << "" << 1;
    }
}

void TestShowTree::addDogRefusals()
{
    QFETCH(bool, byMenu);
    QFETCH(bool, mainCurrency);
    QFETCH(bool, numbers);
    QFETCH(bool, showDate);
    QFETCH(QString, message);
    QFETCH(int, showsAfter);
    Database &db = m_fixture->db();
    db.exec(QStringLiteral("DELETE FROM Vystavy"));
    db.exec(QStringLiteral("UPDATE Meny SET Hlavni = 0"));
    window(); // start-up settles a main currency and inserts a show: set the state after it
    db.exec(QStringLiteral("DELETE FROM Vystavy"));
    db.exec(QStringLiteral("UPDATE Meny SET Hlavni = ?"), {mainCurrency});
    // Every dog gets the same number, 1 or 0, so the numbered state is all or nothing.
    db.exec(QStringLiteral("UPDATE Psi SET Cislo = ?"), {numbers ? 1 : 0});
    if (!showDate)
        db.exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = NULL"));

    test::SeamRecorder seams;
    seams.standIn({"fm_Dog"});
    window().tree()->selectNode(node(QStringLiteral("R2")));
    if (byMenu) {
        // Queued choice, taken when showContextMenu reaches R2's menu.
        seams.menuChoices << treemenus::AddDogToBreed;
        window().treeActions()->showContextMenu(node(QStringLiteral("R2")), QPoint());
    } else {
        window().dispatch(QStringLiteral("ADD:DOG"));
    }
    if (message.isEmpty()) {
        QVERIFY(seams.messages.isEmpty());
        QCOMPARE(seams.dialogs, QStringList{"fm_Dog"});
        // DogFormMode true means adding. DogFormBreedID is the selected breed, 2.
        QVERIFY(sharedState().DogFormMode);
        QCOMPARE(sharedState().DogFormBreedID, 2);
    } else {
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].text, message);
        QCOMPARE(seams.messages[0].icon, QMessageBox::Warning);
        // Refusals are warnings with this fixed title.
        QCOMPARE(seams.messages[0].title, QStringLiteral("Tamlo"));
        QVERIFY(seams.dialogs.isEmpty());
    }
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Vystavy")), showsAfter);
}

void TestShowTree::addDogCommandNeedsABreed_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("breed"); // 0: refused
    QTest::newRow("nothing selected") << "" << 0;
    QTest::newRow("a ring") << "K1" << 0;
    QTest::newRow("the root") << "K0" << 0;
    // A class node is refused even though its parent is a breed. A dog under a class gives the
    // breed above it.
    QTest::newRow("a class") << "TR2|4" << 0;
    QTest::newRow("a dog under a class") << "P2" << 2;
    QTest::newRow("a breed") << "R949" << 949;
}

void TestShowTree::addDogCommandNeedsABreed()
{
    QFETCH(QString, selected);
    QFETCH(int, breed);
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), true);
    m_fixture->db().exec(QStringLiteral("UPDATE Psi SET Cislo = 0")); // entries still open
    if (!selected.isEmpty())
        window().tree()->selectNode(node(selected));
    test::SeamRecorder seams;
    seams.standIn({"fm_Dog"});
    window().dispatch(QStringLiteral("ADD:DOG"));
    if (breed == 0) {
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].text, QStringLiteral("Není vybráno plemeno, do kterého se má pes přidat"));
        QVERIFY(seams.dialogs.isEmpty());
    } else {
        QCOMPARE(seams.dialogs, QStringList{"fm_Dog"});
        QCOMPARE(sharedState().DogFormBreedID, breed);
    }
}

void TestShowTree::doubleClickEditsDog()
{
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), true);
    test::SeamRecorder seams;
    seams.standIn({"fm_Dog"});
    // Set to true beforehand, so the test can see the double-click switch it off for editing.
    sharedState().DogFormMode = true;
    ShowTree *tree = window().tree();
    emit tree->itemDoubleClicked(node(QStringLiteral("P2")), 0); // a dog under a class node
    QCOMPARE(seams.dialogs, QStringList{"fm_Dog"});
    QVERIFY(!sharedState().DogFormMode);
    QCOMPARE(sharedState().DogFormBreedID, 2);
    emit tree->itemDoubleClicked(node(QStringLiteral("R2")), 0); // not a dog: nothing
    QCOMPARE(seams.dialogs.size(), 1);
}

void TestShowTree::deleteRing()
{
    Database &db = m_fixture->db();
    test::SeamRecorder seams;
    // K1 holds breeds, so it is refused with a Critical message.
    window().treeActions()->DeleteRing(node(QStringLiteral("K1")));
    QCOMPARE(seams.messages.last().text, QStringLiteral("Tento kruh nelze odstranit, obsahuje položky"));
    QCOMPARE(seams.messages.last().icon, QMessageBox::Critical);

    // Answers are taken one per question, in order. No and Cancel each leave ring 2 in the tree
    // and the table; Yes deletes it.
    seams.answers << QMessageBox::No << QMessageBox::Cancel << QMessageBox::Yes;
    for (int i = 0; i < 2; ++i) {
        window().treeActions()->DeleteRing(node(QStringLiteral("K2")));
        QVERIFY(node(QStringLiteral("K2")));
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Kruhy WHERE ID = 2")), 1);
    }
    window().treeActions()->DeleteRing(node(QStringLiteral("K2")));
    QCOMPARE(seams.messages.last().text, QStringLiteral("Určitě chcete odstranit kruh Arena?"));
    QCOMPARE(seams.messages.last().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QVERIFY(!node(QStringLiteral("K2")));
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Kruhy WHERE ID = 2")), 0);
}

void TestShowTree::deleteBreed()
{
    Database &db = m_fixture->db();
    test::SeamRecorder seams;
    // R2 has dogs, so it is refused and breed 2 stays.
    window().treeActions()->DeleteBreed(node(QStringLiteral("R2")));
    QCOMPARE(seams.messages.last().text, QStringLiteral("Toto plemeno nelze odstranit"));
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE ID = 2")), 1);

    // Breed 5 has no dogs: No keeps it, and Yes removes both node and row. The question names the
    // breed by its node text.
    seams.answers << QMessageBox::No << QMessageBox::Yes;
    window().treeActions()->DeleteBreed(node(QStringLiteral("R5")));
    QVERIFY(node(QStringLiteral("R5")));
    window().treeActions()->DeleteBreed(node(QStringLiteral("R5")));
    QCOMPARE(seams.messages.last().text, QStringLiteral("Určitě chcete odstranit plemeno Orig Five?"));
    QVERIFY(!node(QStringLiteral("R5")));
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE ID = 5")), 0);
}

void TestShowTree::deleteDog()
{
    Database &db = m_fixture->db();
    // A payment for dog 5. Deleting the dog leaves this row in Uhrady, as checked below.
    db.insert(QStringLiteral("Uhrady"), {{"ID_Psa", 5}, {"Kc", QVariant::fromValue(Money::fromWhole(100))}});
    ShowTree *tree = window().tree();
    tree->selectNode(node(QStringLiteral("P5")));
    window().ShowNodeInfo(node(QStringLiteral("P5")));
    QLabel *title = window().findChild<QLabel *>(QStringLiteral("lblItemTitle"));
    // Dog 5's title here is "Ada " with a trailing space.
    QCOMPARE(title->text(), QStringLiteral("Ada "));

    test::SeamRecorder seams;
    // The Delete key asks first: Cancel keeps the dog, Yes deletes it.
    seams.answers << QMessageBox::Cancel << QMessageBox::Yes;
    QTest::keyClick(tree, Qt::Key_Delete);
    QVERIFY(node(QStringLiteral("P5")));
    // The question uses the node text with its number, "12 Ada".
    QCOMPARE(seams.messages.last().text, QStringLiteral("Určitě chcete ze seznamu odstranit psa 12 Ada?"));
    QTest::keyClick(tree, Qt::Key_Delete);
    QVERIFY(!node(QStringLiteral("P5")));
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE ID = 5")), 0);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Uhrady WHERE ID_Psa = 5")), 1);
    QVERIFY(title->text() != QStringLiteral("Ada "));
    // Afterwards the title is the text of whatever node is then selected, or empty when none is.
    QCOMPARE(title->text(), tree->selectedNode() ? tree->selectedNode()->text(0) : QString());
}

void TestShowTree::deleteKeyOnRootDoesNothing()
{
    // With the root K0 selected, Delete asks nothing and keeps it.
    window().tree()->selectNode(node(QStringLiteral("K0")));
    test::SeamRecorder seams;
    QTest::keyClick(window().tree(), Qt::Key_Delete);
    QVERIFY(seams.messages.isEmpty());
    QVERIFY(node(QStringLiteral("K0")));
}

void TestShowTree::findNextAndHome()
{
    ShowTree *tree = window().tree();
    test::SeamRecorder seams;
    seams.standIn({"frmFind"});
    // With no search text yet, F3 opens frmFind.
    QTest::keyClick(tree, Qt::Key_F3);
    QCOMPARE(seams.dialogs, QStringList{"frmFind"});

    // "a" hits breeds and dogs, never rings ("Arena"); "á" is not "a".
    sharedState().LastSearchText = QStringLiteral("A");
    // Searching from index 1 in creation order (K0 R6 R1 P3 K2 K1 R5 R2 P4 P5 P2 R949 P1) gives
    // hits R1, P5, P2 and P1. "Bella" shows that case is ignored, and R949 is passed over, its
    // only a-like letter being "á".
    sharedState().SearchStartIndex = 1;
    QStringList hits;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(tree, Qt::Key_F3);
        hits << tree->selectedKey();
    }
    QCOMPARE(hits, QStringList({"R1", "P5", "P2", "P1"}));
    // Home sets the search start back to 1, so the next F3 finds R1 again.
    QTest::keyClick(tree, Qt::Key_Home);
    QCOMPARE(sharedState().SearchStartIndex, 1);
    QTest::keyClick(tree, Qt::Key_F3);
    QCOMPARE(tree->selectedKey(), QStringLiteral("R1"));

    sharedState().LastSearchText = QStringLiteral("zzz"); // no hit: nothing changes
    const int start = sharedState().SearchStartIndex;
    QTest::keyClick(tree, Qt::Key_F3);
    QCOMPARE(tree->selectedKey(), QStringLiteral("R1"));
    QCOMPARE(sharedState().SearchStartIndex, start);
}

void TestShowTree::renameNewRing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish"); // how the edit ends
    QTest::addColumn<QString>("name");
    // The text typed in place is trimmed. Blank, empty or Escape leaves the default "Nový kruh".
    QTest::newRow("trimmed") << "  Ring A  " << "return" << "Ring A";
    QTest::newRow("blanks") << "   " << "return" << "Nový kruh";
    QTest::newRow("empty") << "" << "return" << "Nový kruh";
    QTest::newRow("escape") << "Ring B" << "escape" << "Nový kruh";
    // Selecting another node ends the edit too; the name goes to the ring edited.
    QTest::newRow("other node selected") << " Ring C" << "select" << "Ring C";
}

void TestShowTree::renameNewRing()
{
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(QString, name);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    // The fixture has rings 1 and 2, so the new ring is K3. It is selected and an editor opens on
    // it at once.
    window().dispatch(QStringLiteral("ADD:CIRCLE"));
    QTreeWidgetItem *ring = node(QStringLiteral("K3"));
    QVERIFY(ring);
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("K3"));
    QLineEdit *editor = window().tree()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(typed);
    // "select" ends the edit by making K1 current. The name must still go to K3, and K1 keeps
    // "Kruh 1".
    if (finish == u"select")
        window().tree()->setCurrentItem(node(QStringLiteral("K1")));
    else
        QTest::keyClick(editor, finish == u"escape" ? Qt::Key_Escape : Qt::Key_Return);
    QTRY_VERIFY(!window().tree()->findChild<QLineEdit *>()); // Return commits on the next turn of the loop
    QCoreApplication::processEvents(); // the name is taken once the editor is gone

    QCOMPARE(ring->text(0), name);
    QCOMPARE(m_fixture->db().scalar(QStringLiteral("SELECT Nazev FROM Kruhy WHERE ID = 3")).toString(), name);
    QCOMPARE(node(QStringLiteral("K1"))->text(0), QStringLiteral("Kruh 1"));
    QCOMPARE(m_fixture->db().scalar(QStringLiteral("SELECT Nazev FROM Kruhy WHERE ID = 1")).toString(),
             QStringLiteral("Kruh 1"));
    QVERIFY(!(ring->flags() & Qt::ItemIsEditable)); // no second edit
}

void TestShowTree::dropBreedOnRings()
{
    Database &db = m_fixture->db();
    // Classes are on, so the dropped breed carries class nodes as well as dogs.
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), true);
    TreeActions *actions = window().treeActions();
    // Breed 2 dropped on ring 2 moves with its whole subtree and writes ID_Kruhu 2.
    actions->handleDrop(QStringLiteral("R2"), node(QStringLiteral("K2")));
    QCOMPARE(node(QStringLiteral("R2"))->parent(), node(QStringLiteral("K2")));
    QCOMPARE(node(QStringLiteral("P2"))->parent(), node(QStringLiteral("TR2|4"))); // moved with its subtree
    QCOMPARE(db.scalar(QStringLiteral("SELECT ID_Kruhu FROM Plemena WHERE ID = 2")).toInt(), 2);

    // Dropped on the root K0, it writes ID_Kruhu 0.
    actions->handleDrop(QStringLiteral("R2"), node(QStringLiteral("K0")));
    QCOMPARE(node(QStringLiteral("R2"))->parent(), node(QStringLiteral("K0")));
    QCOMPARE(db.scalar(QStringLiteral("SELECT ID_Kruhu FROM Plemena WHERE ID = 2")).toInt(), 0);
}

void TestShowTree::dropDogOnBreed()
{
    Database &db = m_fixture->db();
    // Dog 1 moves from R949 to R2, and of its columns only PlemenoID changes.
    window().treeActions()->handleDrop(QStringLiteral("P1"), node(QStringLiteral("R2")));
    QCOMPARE(node(QStringLiteral("P1"))->parent(), node(QStringLiteral("R2")));
    const auto dog = db.selectFirst(QStringLiteral("SELECT PlemenoID, Trida, MajitelID FROM Psi WHERE ID = 1"));
    QCOMPARE(dog->integer("PlemenoID"), 2);
    QCOMPARE(dog->integer("Trida"), 3); // keeps its class, even across class sets
    QCOMPARE(dog->integer("MajitelID"), 1);
}

void TestShowTree::dropsThatDoNothing()
{
    Database &db = m_fixture->db();
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), true);
    const QStringList before = preOrder(window().tree());
    TreeActions *actions = window().treeActions();
    actions->handleDrop(QStringLiteral("K1"), node(QStringLiteral("K2")));    // a ring
    actions->handleDrop(QStringLiteral("TR2|4"), node(QStringLiteral("R1"))); // a class
    actions->handleDrop(QStringLiteral("P2"), node(QStringLiteral("P3")));    // a dog on a dog
    actions->handleDrop(QStringLiteral("P2"), node(QStringLiteral("TR1|5"))); // a dog on a class
    // A breed on a breed is refused as well.
    actions->handleDrop(QStringLiteral("R2"), node(QStringLiteral("R1")));    // a breed on a breed
    actions->handleDrop(QStringLiteral("P99"), node(QStringLiteral("R1")));   // no such node
    actions->handleDrop(QStringLiteral(""), node(QStringLiteral("R1")));
    QCOMPARE(preOrder(window().tree()), before);
    // Breed 2 still has dogs 2, 4 and 5, and ring 1 still has its three breeds 2, 5 and 949.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE PlemenoID = 2")), 3);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE ID_Kruhu = 1")), 3);
}

void TestShowTree::foreignDropIsRefused()
{
    ShowTree *tree = window().tree();
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    const QStringList before = preOrder(tree);
    const QPoint onBreed = tree->visualItemRect(node(QStringLiteral("R1"))).center();
    // Both plain text and the tree's own format, each holding "R2", are refused on enter. The drop
    // sent anyway changes nothing.
    for (const QString &format : {QStringLiteral("text/plain"), ShowTree::DragMimeType}) {
        QMimeData data;
        data.setData(format, "R2");
        QDragEnterEvent enter(onBreed, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(onBreed, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &drop);
    }
    QCOMPARE(preOrder(tree), before);
    // Breed 2 stays in ring 1.
    QCOMPARE(m_fixture->db().scalar(QStringLiteral("SELECT ID_Kruhu FROM Plemena WHERE ID = 2")).toInt(), 1);
}

void TestShowTree::failedWritesLeaveTreeAsItWas()
{
    Database &db = m_fixture->db();
    const QStringList before = preOrder(window().tree());
    // These triggers abort every update of Plemena and Psi.
    db.exec(QStringLiteral("CREATE TRIGGER no_moves BEFORE UPDATE ON Plemena BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    db.exec(QStringLiteral("CREATE TRIGGER no_dog_moves BEFORE UPDATE ON Psi BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    // handleDrop lets DbError out. Afterwards neither node has moved in the tree.
    QVERIFY_THROWS_EXCEPTION(DbError, window().treeActions()->handleDrop(QStringLiteral("R2"), node(QStringLiteral("K2"))));
    QVERIFY_THROWS_EXCEPTION(DbError, window().treeActions()->handleDrop(QStringLiteral("P1"), node(QStringLiteral("R1"))));
    QCOMPARE(preOrder(window().tree()), before);

    // A rebuild whose reads fail keeps the old tree, and it still repaints.
    db.exec(QStringLiteral("ALTER TABLE Kruhy RENAME TO KruhyJinde"));
    // LoadData lets the read failure out too; the old nodes stay.
    QVERIFY_THROWS_EXCEPTION(DbError, window().LoadData());
    QCOMPARE(preOrder(window().tree()), before);
    // The failure still leaves updates enabled, so the tree repaints.
    QVERIFY(window().tree()->updatesEnabled());
}

void TestShowTree::ownerHighlight()
{
    const QColor yellow(255, 255, 0);
    // Keys of the nodes whose background is yellow, in creation order.
    const auto yellowKeys = [this, yellow] {
        QStringList keys;
        for (QTreeWidgetItem *each : window().tree()->nodesInCreationOrder())
            if (each->background(0).color() == yellow)
                keys << ShowTree::keyOf(each);
        return keys;
    };
    test::SeamRecorder seams;
    // Three choices for the three menus below: highlight, highlight, then clear.
    seams.menuChoices << treemenus::HighlightOwner << treemenus::HighlightOwner << treemenus::ClearOwnerHighlight;
    window().treeActions()->showContextMenu(node(QStringLiteral("P1")), QPoint()); // owner 1: dogs 1, 2
    QCOMPARE(yellowKeys(), QStringList({"P2", "P1"}));
    // While a highlight is on, the tree hides its selection when inactive so the yellow shows.
    // Clearing the highlight turns this off again.
    QVERIFY(window().tree()->hidesSelectionWhenInactive());
    // A second highlight replaces the first: only owner 2's dogs are yellow.
    window().treeActions()->showContextMenu(node(QStringLiteral("P3")), QPoint()); // owner 2: dogs 3, 4, 5
    QCOMPARE(yellowKeys(), QStringList({"P3", "P4", "P5"}));
    window().ShowNodeInfo(node(QStringLiteral("R2"))); // showing a node keeps the highlight
    QCOMPARE(yellowKeys(), QStringList({"P3", "P4", "P5"}));
    // The third menu takes ClearOwnerHighlight.
    window().treeActions()->showContextMenu(node(QStringLiteral("P3")), QPoint());
    QVERIFY(yellowKeys().isEmpty());
    QVERIFY(!window().tree()->hidesSelectionWhenInactive());
}

namespace {

// Colours of a node's row, sampled from the screen.
struct Drawn
{
    QColor text;
    QColor back;
    QColor branch; // the indentation left of the node
};

// The colours a node is drawn in, read off the screen: the background at the
// right end of its row, and its text's colour, the pixel of the text farthest
// from that background.
Drawn drawnColours(ShowTree *tree, QTreeWidgetItem *node)
{
    // Scrolled into view first, so the grab shows the row.
    tree->scrollToItem(node);
    const QRect cell = tree->visualItemRect(node);
    const QImage image = tree->viewport()->grab(cell).toImage();
    // The cell excludes the indentation, so the branch pixel comes from a grab of the whole
    // viewport, 4 px left of the cell.
    const QColor branch = tree->viewport()->grab().toImage().pixelColor(cell.left() - 4, cell.center().y());
    Drawn drawn{QColor(), image.pixelColor(image.width() - 3, image.height() / 2), branch};
    // The text search starts past the small-icon width plus 4 px and stops 8 px past the text's
    // advance, capped at the image width.
    const int start = tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree) + 4;
    const int end = qMin(image.width(), start + tree->fontMetrics().horizontalAdvance(node->text(0)) + 8);
    const auto distance = [](const QColor &a, const QColor &b) {
        // Sum of the channel differences. Black against white gives 765, the largest possible.
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    };
    // Starting at -1, the first pixel always becomes the candidate, even one equal to the
    // background.
    int farthest = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = start; x < end; ++x)
            if (const QColor pixel = image.pixelColor(x, y); distance(pixel, drawn.back) > farthest) {
                farthest = distance(pixel, drawn.back);
                drawn.text = pixel;
            }
    return drawn;
}

bool near(const QColor &drawn, const QColor &wanted)
{
    // A tolerance of 64 per channel. For example, (0,0,200) is near blue (0,0,255), since the
    // difference is 55, but (0,0,180) is not, at 75.
    return qAbs(drawn.red() - wanted.red()) <= 64 && qAbs(drawn.green() - wanted.green()) <= 64 &&
           qAbs(drawn.blue() - wanted.blue()) <= 64;
}

} // namespace

void TestShowTree::nodeColours_data()
{
    QTest::addColumn<QString>("shown");  // selected and shown in the pane
    QTest::addColumn<QString>("action"); // "mark": the owner's dogs are highlighted; "delete": the shown node
    QTest::addColumn<bool>("focused");   // the tree has the focus, else the details pane has it
    QTest::addColumn<QString>("node");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("back");
    // The expected selection colours come from the palette's Active group.
    const QPalette palette = QApplication::palette();
    const QColor selection = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor selectionText = palette.color(QPalette::Active, QPalette::HighlightedText);
    const QColor blue(0, 0, 255), red(255, 0, 0), yellow(255, 255, 0), black(0, 0, 0), white(255, 255, 255);
    // When marked and without focus, a selected dog of the highlighted owner keeps its own text
    // colour on yellow.
    QTest::newRow("marked, no focus: the selected male in blue on yellow")
        << "P1" << "mark" << false << "P1" << blue << yellow;
    QTest::newRow("marked, no focus: the selected female in red on yellow")
        << "P2" << "mark" << false << "P2" << red << yellow;
    QTest::newRow("marked: the owner's other dog") << "P1" << "mark" << false << "P2" << red << yellow;
    QTest::newRow("marked: another owner's dog") << "P1" << "mark" << false << "P3" << blue << white;
    // With focus, the selection colours win even over the highlight.
    QTest::newRow("marked, focus: the selection shows") << "P1" << "mark" << true << "P1" << selectionText << selection;
    QTest::newRow("unmarked, no focus: the selection shows") << "P1" << "" << false << "P1" << selectionText
                                                             << selection;
    // A shown breed's ring is drawn green on light green. Once the breed is deleted, the ring is
    // plain black on white again, and likewise a breed after its shown dog is deleted.
    QTest::newRow("breed shown: its ring is the path") << "R5" << "" << false << "K1" << QColor(0, 144, 0)
                                                       << QColor(192, 255, 192);
    QTest::newRow("breed deleted: its ring is plain again") << "R5" << "delete" << false << "K1" << black << white;
    QTest::newRow("dog deleted: its breed is plain again") << "P5" << "delete" << false << "R2" << black << white;
}

void TestShowTree::nodeColours()
{
    QFETCH(QString, shown);
    QFETCH(QString, action);
    QFETCH(bool, focused);
    QFETCH(QString, node);
    QFETCH(QColor, text);
    QFETCH(QColor, back);
    ShowTree *tree = shownTree();
    // The window is made active, so drawing uses the Active palette group the expected colours
    // were read from.
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    tree->selectNode(this->node(shown));
    window().ShowNodeInfo(this->node(shown));
    test::SeamRecorder seams;
    if (action == u"mark") {
        seams.menuChoices << treemenus::HighlightOwner;
        window().treeActions()->showContextMenu(this->node(shown), QPoint());
    } else if (action == u"delete") {
        seams.answers << QMessageBox::Yes;
        // The shown key's kind picks which delete runs; answer Yes is queued for its question.
        if (ShowTree::kindOfKey(shown) == ShowTree::Kind::Dog)
            window().treeActions()->DeleteDog(this->node(shown));
        else
            window().treeActions()->DeleteBreed(this->node(shown));
        QVERIFY(!this->node(shown));
    }
    if (focused)
        tree->setFocus();
    else
        window().detailsPane()->setFocus(); // as a click into the pane leaves it
    QCOMPARE(tree->hasFocus(), focused);
    const Drawn drawn = drawnColours(tree, this->node(node));
    QVERIFY2(near(drawn.back, back), qPrintable(drawn.back.name() + QStringLiteral(" for ") + back.name()));
    QVERIFY2(near(drawn.text, text), qPrintable(drawn.text.name() + QStringLiteral(" for ") + text.name()));
    // The selection bar reaches into the indentation exactly when it is drawn.
    const QColor selection = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QCOMPARE(near(drawn.branch, selection), near(back, selection));
}

void TestShowTree::hideEmptyGoesBottomUp()
{
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), true);
    // A ring whose only breed was created before it (a lower index) and has no dogs.
    Database &db = m_fixture->db();
    db.exec(QStringLiteral("INSERT INTO Kruhy (ID, Nazev) VALUES (9, 'Zadní')"));
    db.exec(QStringLiteral("UPDATE Plemena SET ID_Kruhu = 9 WHERE ID = 5"));
    // LoadData rebuilds the tree with ring 9 in it.
    window().LoadData();
    test::SeamRecorder seams;
    seams.menuChoices << treemenus::HideEmpty;
    // Background menu, with HideEmpty.
    window().treeActions()->showContextMenu(nullptr, QPoint());
    // All empty class nodes, R5, R6, K2 and K9 are gone, and K0 remains. K9 goes even though its
    // only breed was created before it.
    QCOMPARE(preOrder(window().tree()),
             QStringList({"K0:Nezařazeno v kruhu", "  R1:Afgánský chrt", "    TR1|5:Třída otevřená",
                          "      P3:Cyril", "K1:Kruh 1", "  R2:Bígl", "    TR2|2:Třída dorostu", "      P5:12 Ada",
                          "    TR2|4:Mezitřída", "      P4:Ben", "      P2:Bella", "  R949:Německý ovčák",
                          "    TR949|3:Třída dospívajících", "      P1:Alan"}));
    // The search index holds only the nodes left.
    QCOMPARE(window().tree()->nodesInCreationOrder().size(), 14);
    // Only the tree changes: Kruhy still holds rings 1, 2 and 9.
    QCOMPARE(m_fixture->db().count(QStringLiteral("SELECT COUNT(*) FROM Kruhy")), 3);
}

void TestShowTree::showAllBringsNodesBack()
{
    test::SeamRecorder seams;
    // Two menus: HideEmpty, then ShowAll.
    seams.menuChoices << treemenus::HideEmpty << treemenus::ShowAll;
    window().tree()->selectNode(node(QStringLiteral("P3")));
    window().treeActions()->showContextMenu(nullptr, QPoint());
    // K2 has no breeds, so HideEmpty removes it and ShowAll brings it back.
    QVERIFY(!node(QStringLiteral("K2")));
    window().treeActions()->showContextMenu(nullptr, QPoint());
    QVERIFY(node(QStringLiteral("K2")));
    QVERIFY(node(QStringLiteral("R1"))->isExpanded()); // the remembered node is visible again
}

void TestShowTree::firstDogAndClosingFlags()
{
    Database &db = m_fixture->db();
    test::SeamRecorder seams;
    // Owner 2 has dogs 3 (first), 4 and 5.
    db.exec(QStringLiteral("UPDATE Psi SET PrvniPes = 1 WHERE ID = 3"));
    // Three choices, one per menu below.
    seams.menuChoices << treemenus::FirstDog << treemenus::FirstClosing << treemenus::SecondClosing;
    window().tree()->selectNode(node(QStringLiteral("P4")));
    window().treeActions()->showContextMenu(node(QStringLiteral("P4")), QPoint());
    // FirstDog on dog 4 moves the mark within owner 2: dog 4 gets it and dog 3 loses it, while dog
    // 1, of owner 1, keeps its own.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE MajitelID = 2 AND PrvniPes = 1")), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT PrvniPes FROM Psi WHERE ID = 4")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT PrvniPes FROM Psi WHERE ID = 1")).toInt(), 1); // other owner untouched

    window().treeActions()->showContextMenu(node(QStringLiteral("P4")), QPoint());
    QCOMPARE(db.scalar(QStringLiteral("SELECT PrvniUzaverka FROM Psi WHERE ID = 4")).toInt(), 1);
    window().treeActions()->showContextMenu(node(QStringLiteral("P4")), QPoint());
    // FirstClosing writes PrvniUzaverka 1 and SecondClosing writes 0, both to the same column.
    QCOMPARE(db.scalar(QStringLiteral("SELECT PrvniUzaverka FROM Psi WHERE ID = 4")).toInt(), 0);
    // The menus on P4 leave dog 4 current.
    QCOMPARE(sharedState().CurrentDogID, 4);

    // A dog deleted meanwhile: no menu, nothing written.
    db.exec(QStringLiteral("DELETE FROM Psi WHERE ID = 5"));
    seams.menuChoices << treemenus::FirstDog;
    window().treeActions()->showContextMenu(node(QStringLiteral("P5")), QPoint());
    // The count stays at the three menus above.
    QCOMPARE(seams.menus.size(), 3);
    QCOMPARE(db.scalar(QStringLiteral("SELECT PrvniPes FROM Psi WHERE ID = 4")).toInt(), 1);
}

void TestShowTree::ownBreedGroup()
{
    Database &db = m_fixture->db();
    test::SeamRecorder seams;
    // One choice per menu below, passed as given.
    seams.menuChoices << 507 << 507;
    window().tree()->selectNode(node(QStringLiteral("R6")));
    window().treeActions()->showContextMenu(node(QStringLiteral("R6")), QPoint()); // own breed
    // The own breed 6 takes the choice: its FCI becomes 7.
    QCOMPARE(db.scalar(QStringLiteral("SELECT FCI FROM Plemena WHERE ID = 6")).toInt(), 7);
    const MenuItem &group = seams.menus[0][0];
    // Eleven entries: index 0 is the unassigned entry and indexes 1 to 10 the FCI groups. Entry 3
    // was checked because breed 6 had FCI 3 before.
    QCOMPARE(group.submenu.size(), 11);
    QCOMPARE(group.submenu[0].caption, QStringLiteral("-nezařazeno-"));
    QCOMPARE(group.submenu[10].caption, QStringLiteral("FCI 10"));
    QVERIFY(group.submenu[3].checked && group.submenu[3].enabled);

    // For breed 2 every entry is disabled and its FCI stays 6, matching the checked entry 6.
    window().treeActions()->showContextMenu(node(QStringLiteral("R2")), QPoint()); // a base breed
    QCOMPARE(db.scalar(QStringLiteral("SELECT FCI FROM Plemena WHERE ID = 2")).toInt(), 6);
    for (const MenuItem &item : seams.menus[1][0].submenu)
        QVERIFY(!item.enabled);
    QVERIFY(seams.menus[1][0].submenu[6].checked);
}

void TestShowTree::ringNameDialog()
{
    test::SeamRecorder seams;
    // The script checks that the dialog opens with the ring's current name and OK enabled, and
    // that OK disables on an empty name. It then names the ring and clicks OK, returning -1 or -2
    // when a check fails.
    seams.dialogScripts.insert(QStringLiteral("frmNazevKruhu"), [](QDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("txtName"));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        if (name->text() != u"Kruh 1" || !ok->isEnabled())
            return -1;
        name->clear();
        if (ok->isEnabled())
            return -2;
        name->setText(QStringLiteral("Hlavní kruh"));
        ok->click();
        return dialog->result();
    });
    window().tree()->selectNode(node(QStringLiteral("K1")));
    // F2 on a selected ring opens frmNazevKruhu, and the new name reaches both node and table.
    QTest::keyClick(window().tree(), Qt::Key_F2);
    QCOMPARE(seams.dialogs, QStringList{"frmNazevKruhu"});
    QCOMPARE(node(QStringLiteral("K1"))->text(0), QStringLiteral("Hlavní kruh"));
    QCOMPARE(m_fixture->db().scalar(QStringLiteral("SELECT Nazev FROM Kruhy WHERE ID = 1")).toString(),
             QStringLiteral("Hlavní kruh"));

    window().tree()->selectNode(node(QStringLiteral("R2"))); // F2 on a breed does nothing
    QTest::keyClick(window().tree(), Qt::Key_F2);
    QCOMPARE(seams.dialogs.size(), 1);
}

void TestShowTree::judgeNameDialogOnlyOnRings()
{
    test::SeamRecorder seams;
    QStringList opened;
    // Records each opened dialog's name, or "none" when the script is called with no dialog.
    seams.dialogScripts.insert(QStringLiteral("frmJmenoRozhodciho"), [&opened](QDialog *dialog) {
        opened << (dialog ? dialog->objectName() : QStringLiteral("none"));
        if (!dialog)
            return 0;
        // Expects the judge field prefilled from ring 1's row; it empties the field and confirms.
        auto *judge = dialog->findChild<QLineEdit *>(QStringLiteral("txtRozhodci"));
        if (judge->text() != u"Petr Dvořák")
            return -1;
        judge->clear();
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return dialog->result();
    });
    seams.menuChoices << treemenus::JudgeName << treemenus::JudgeName;
    // On the root the item is disabled and nothing opens; on ring 1 the dialog opens once.
    window().treeActions()->showContextMenu(node(QStringLiteral("K0")), QPoint());
    window().treeActions()->showContextMenu(node(QStringLiteral("K1")), QPoint());
    QCOMPARE(opened, QStringList{"frmJmenoRozhodciho"});
    const QVariant stored = m_fixture->db().scalar(QStringLiteral("SELECT JmenoRozhodciho FROM Kruhy WHERE ID = 1"));
    // An emptied name is stored as an empty string, not NULL.
    QVERIFY(!stored.isNull());
    QCOMPARE(stored.toString(), QString());

    // Deleted meanwhile: the window does not open on it.
    window().tree()->selectNode(node(QStringLiteral("K2")));
    // Ring 2 is still selected but its row is gone, so runDialog calls the script without a
    // dialog.
    m_fixture->db().exec(QStringLiteral("DELETE FROM Kruhy WHERE ID = 2"));
    window().runDialog(QStringLiteral("frmJmenoRozhodciho"));
    QCOMPARE(opened, QStringList({"frmJmenoRozhodciho", "none"}));
}

// A refused statement inside a handler: the Czech message, nothing written,
// and the same action works once the database takes it again.
void TestShowTree::failuresInHandlersAreReported_data()
{
    // An "EVENT ON table" pair, split below to build a BEFORE trigger that aborts with 'zamčeno'.
    QTest::addColumn<QString>("refused"); // trigger event
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("probe"); // a query whose answer the failure must not change
    QTest::newRow("menu command") << "UPDATE ON Psi" << "menu" << "SELECT PrvniUzaverka FROM Psi WHERE ID = 4";
    QTest::newRow("Delete key") << "DELETE ON Psi" << "delete" << "SELECT COUNT(*) FROM Psi";
    QTest::newRow("drop") << "UPDATE ON Plemena" << "drop" << "SELECT ID_Kruhu FROM Plemena WHERE ID = 1";
    QTest::newRow("naming a new ring") << "UPDATE ON Kruhy" << "rename" << "SELECT group_concat(Nazev) FROM Kruhy";
    QTest::newRow("command bar") << "INSERT ON Kruhy" << "bar" << "SELECT COUNT(*) FROM Kruhy";
}

void TestShowTree::failuresInHandlersAreReported()
{
    QFETCH(QString, refused);
    QFETCH(QString, action);
    QFETCH(QString, probe);
    Database &db = m_fixture->db();
    ShowTree *tree = shownTree();
    test::SeamRecorder seams;
    // Performs the action the way the user would: a right-click menu, a click then Delete, the
    // tree's nodeDropped signal, naming a new ring in place, or the bar's ADD:CIRCLE action.
    const auto act = [&] {
        if (action == u"menu") {
            seams.menuChoices << treemenus::FirstClosing;
            QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, pointOf(QStringLiteral("P4")));
        } else if (action == u"delete") {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pointOf(QStringLiteral("P4")));
            // Delete asks first, so this action ends with two messages: the question and the
            // report.
            seams.answers << QMessageBox::Yes;
            QTest::keyClick(tree, Qt::Key_Delete);
        } else if (action == u"drop") {
            // Headless Qt runs no real drag: the tree reports the drop as its drop handler does.
            emit tree->nodeDropped(QStringLiteral("R1"), node(QStringLiteral("K2")));
        } else if (action == u"rename") {
            window().dispatch(QStringLiteral("ADD:CIRCLE"));
            QLineEdit *editor = tree->findChild<QLineEdit *>();
            QVERIFY(editor);
            editor->setText(QStringLiteral("Ring A"));
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!tree->findChild<QLineEdit *>());
            QCoreApplication::processEvents();
        } else {
            ui::commandAction(window().commandBar(), QStringLiteral("ADD:CIRCLE"))->trigger();
        }
    };
    const QStringList event = refused.split(QStringLiteral(" ON "));
    // For example, "UPDATE ON Psi" gives BEFORE UPDATE ON Psi.
    db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'zamčeno'); END")
                .arg(event[0], event[1]));
    const QVariant before = db.scalar(probe);
    const QStringList treeBefore = preOrder(tree);
    act();
    // Here the failure ends as a message, whereas handleDrop called directly in
    // failedWritesLeaveTreeAsItWas lets DbError out.
    QCOMPARE(seams.messages.size(), action == u"delete" ? 2 : 1);
    const ui::MessageRequest &report = seams.messages.last();
    QCOMPARE(report.icon, QMessageBox::Critical);
    // The report starts with a fixed line and carries the database's own text, 'zamčeno'.
    QVERIFY2(report.text.startsWith(u"Při práci s databází došlo k chybě:\n"), qPrintable(report.text));
    QVERIFY2(report.text.contains(u"zamčeno"), qPrintable(report.text));
    if (action == u"rename") {
        // Adding the ring succeeded but naming it failed, so K3 keeps its default name.
        QCOMPARE(node(QStringLiteral("K3"))->text(0), QStringLiteral("Nový kruh"));
    } else {
        QCOMPARE(db.scalar(probe), before);
        QCOMPARE(preOrder(tree), treeBefore);
    }

    // With the trigger gone, the same action succeeds: no report, only the question for delete,
    // and the probe's value changes.
    db.exec(QStringLiteral("DROP TRIGGER refuse"));
    seams.messages.clear();
    act();
    QCOMPARE(seams.messages.size(), action == u"delete" ? 1 : 0);
    QVERIFY(db.scalar(probe) != before);
}

// Another program holds the file: the drop is refused with a message and the tree stays.
void TestShowTree::lockedDatabaseDuringDrop()
{
    ShowTree *tree = shownTree();
    const QStringList before = preOrder(tree);
    {
        // A second connection, under its own name, to the same file.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_fixture->db().path());
        QVERIFY(other.open());
        QSqlQuery lock(other);
        // An exclusive transaction on it keeps the window from writing to the file.
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        test::SeamRecorder seams;
        emit tree->nodeDropped(QStringLiteral("R1"), node(QStringLiteral("K2")));
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].icon, QMessageBox::Critical);
        // The lock is released and the connection closed inside the scope. other and lock are
        // destroyed before removeDatabase, which Qt needs for a connection it removes.
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QCOMPARE(preOrder(tree), before);
    // Breed 1 is still in no ring.
    QCOMPARE(m_fixture->db().scalar(QStringLiteral("SELECT ID_Kruhu FROM Plemena WHERE ID = 1")).toInt(), 0);
}

void TestShowTree::pressOnEmptyAreaKeepsSelection()
{
    ShowTree *tree = shownTree();
    test::SeamRecorder seams;
    // Clicking P3 selects it and shows it in the pane.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pointOf(QStringLiteral("P3")));
    QCOMPARE(tree->selectedKey(), QStringLiteral("P3"));
    QCOMPARE(title(), QStringLiteral("Cyril Hvězdný"));

    // Bottom-left corner, below the last row.
    const QPoint empty(5, tree->viewport()->height() - 5);
    QVERIFY(!tree->itemAt(empty));
    // A left click there, and a right click that opens and dismisses the background menu, both
    // leave selection and title alone.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, empty);
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, empty); // the background menu, dismissed
    QCOMPARE(seams.menus.size(), 1);
    QCOMPARE(seams.menus[0].first().caption, QStringLiteral("Přidat kruh"));
    QCOMPARE(tree->selectedKey(), QStringLiteral("P3"));
    QCOMPARE(title(), QStringLiteral("Cyril Hvězdný"));

    // "Zobrazit vše" rebuilds with the dog still selected and in view.
    tree->collapseAll();
    // With everything collapsed, ShowAll rebuilds the tree and expands K0 and R1 to bring the
    // selected P3 into view.
    seams.menuChoices << treemenus::ShowAll;
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, empty);
    QCOMPARE(tree->selectedKey(), QStringLiteral("P3"));
    QVERIFY(node(QStringLiteral("K0"))->isExpanded());
    QVERIFY(node(QStringLiteral("R1"))->isExpanded());
    QVERIFY(tree->viewport()->rect().contains(tree->visualItemRect(node(QStringLiteral("P3"))).center()));
}

void TestShowTree::homeMovesToFirstNode()
{
    ShowTree *tree = shownTree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pointOf(QStringLiteral("P4")));
    // Any value works; Home sets it back to 1.
    sharedState().SearchStartIndex = 7;
    QTest::keyClick(tree, Qt::Key_Home);
    // Home selects the root and shows RootText as the title.
    QCOMPARE(tree->selectedKey(), ShowTree::RootKey);
    QCOMPARE(title(), ShowTree::RootText);
    QCOMPARE(sharedState().SearchStartIndex, 1);
}

// The clean-up rebuilds the tree from inside the settings: afterwards the
// selection is what it was when its node is still there, else nothing.
void TestShowTree::selectionAfterCleanup_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("after"); // empty: nothing selected
    QTest::addColumn<QString>("shown");
    // Breed 2 survives the clean-up and stays selected. Dog 4 is deleted along with every dog, so
    // nothing remains selected.
    QTest::newRow("a breed stays") << "R2" << "R2" << "Bígl (Beagle)";
    QTest::newRow("a dog goes") << "P4" << "" << "";
}

void TestShowTree::selectionAfterCleanup()
{
    QFETCH(QString, selected);
    QFETCH(QString, after);
    QFETCH(QString, shown);
    ShowTree *tree = shownTree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pointOf(selected));
    QCOMPARE(tree->selectedKey(), selected);
    test::SeamRecorder seams;
    // Answer Yes to the clean-up's question.
    seams.answers << QMessageBox::Yes;
    // Opened from fm_Settings by cmdClearDatabase, as the recorded order shows; clicking cmdCleaa
    // runs the clean-up.
    seams.dialogScripts.insert(QStringLiteral("frmCisteniDB"), [](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("cmdCleaa"))->click();
        return dialog->result();
    });
    seams.dialogScripts.insert(QStringLiteral("fm_Settings"), [](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("cmdClearDatabase"))->click();
        // The settings dialog is then rejected.
        dialog->reject();
        return dialog->result();
    });
    window().dispatch(QStringLiteral("SETTINGS"));
    QCOMPARE(seams.dialogs, QStringList({"fm_Settings", "frmCisteniDB"}));
    QCOMPARE(m_fixture->db().count(QStringLiteral("SELECT COUNT(*) FROM Psi")), 0);
    QCOMPARE(tree->selectedKey(), after);
    QCOMPARE(title(), shown);
    // In both rows the current dog and owner go to 0.
    QCOMPARE(sharedState().CurrentDogID, 0);
    QCOMPARE(sharedState().CurrentOwnerID, 0);
}

void TestShowTree::removedSelectionIsNotHandedOn()
{
    ShowTree *tree = shownTree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pointOf(QStringLiteral("R5"))); // no dogs
    // Breed 5 has no name, so the title is empty before the original name in parentheses.
    QCOMPARE(title(), QStringLiteral(" (Orig Five)"));
    test::SeamRecorder seams;
    seams.menuChoices << treemenus::HideEmpty;
    // HideEmpty removes R5, and the selection does not move to another node.
    window().treeActions()->showContextMenu(nullptr, QPoint());
    QVERIFY(!node(QStringLiteral("R5")));
    QCOMPARE(tree->selectedKey(), QString());
    QCOMPARE(title(), QString());

    // Deleting the selected dog leaves nothing selected, so a second Delete does nothing.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pointOf(QStringLiteral("P4")));
    QCOMPARE(sharedState().CurrentDogID, 4);
    seams.answers << QMessageBox::Yes;
    // After Yes, dog 4 is gone, nothing is selected, and the current dog and owner are 0.
    QTest::keyClick(tree, Qt::Key_Delete);
    QVERIFY(!node(QStringLiteral("P4")));
    QCOMPARE(tree->selectedKey(), QString());
    QCOMPARE(title(), QString());
    QCOMPARE(sharedState().CurrentDogID, 0);
    QCOMPARE(sharedState().CurrentOwnerID, 0);
    // With nothing selected, Delete asks nothing: one message in all, and four dogs remain.
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(m_fixture->db().count(QStringLiteral("SELECT COUNT(*) FROM Psi")), 4);
}

void TestShowTree::movedSelectionStaysSelected()
{
    ShowTree *tree = shownTree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pointOf(QStringLiteral("P1")));
    // Emitted as the tree's drop handler emits it. P1 moves to R1 and stays both the selection and
    // the current item.
    emit tree->nodeDropped(QStringLiteral("P1"), node(QStringLiteral("R1")));
    QCOMPARE(node(QStringLiteral("P1"))->parent(), node(QStringLiteral("R1")));
    QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>{node(QStringLiteral("P1"))});
    QCOMPARE(tree->currentItem(), node(QStringLiteral("P1")));
}

// The failure's box takes the focus from the editor: the edit must be over by then.
void TestShowTree::ringNameRefusedWhileABoxIsUp()
{
    ShowTree *tree = shownTree();
    m_fixture->db().exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Kruhy BEGIN SELECT RAISE(ABORT, 'zamčeno'); END"));
    test::SeamRecorder seams;
    // Message boxes really appear here, so the box can take the focus.
    seams.showBoxes = true;
    window().dispatch(QStringLiteral("ADD:CIRCLE"));
    QLineEdit *editor = tree->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("Ring A"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(seams.messages.size(), 1);
    // After the report, 100 ms more lets later focus changes run. K3 then still has the default
    // name and stays selected.
    QTest::qWait(100);
    QCOMPARE(node(QStringLiteral("K3"))->text(0), QStringLiteral("Nový kruh"));
    QCOMPARE(tree->selectedKey(), QStringLiteral("K3"));
}

// Another program deletes the dog while its menu is open.
void TestShowTree::menuCommandOnDogDeletedMeanwhile_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("first dog") << int(treemenus::FirstDog);
    QTest::newRow("first closing") << int(treemenus::FirstClosing);
    QTest::newRow("highlight owner") << int(treemenus::HighlightOwner);
    QTest::newRow("delete") << int(treemenus::DeleteDog);
}

void TestShowTree::menuCommandOnDogDeletedMeanwhile()
{
    QFETCH(int, command);
    Database &db = m_fixture->db();
    // (ID = 3) is 1 for dog 3 and 0 for dogs 4 and 5, so only dog 3 of owner 2 has the first-dog
    // mark.
    db.exec(QStringLiteral("UPDATE Psi SET PrvniPes = (ID = 3) WHERE MajitelID = 2"));
    const auto rows = [&db] {
        QStringList all;
        // One "ID:PrvniPes:PrvniUzaverka" entry per dog, in ID order.
        for (const DbRow &dog : db.select(QStringLiteral("SELECT ID, PrvniPes, PrvniUzaverka FROM Psi ORDER BY ID")))
            all << QStringLiteral("%1:%2:%3").arg(dog.integer("ID")).arg(dog.integer("PrvniPes")).arg(dog.integer("PrvniUzaverka"));
        return all;
    };
    test::SeamRecorder seams;
    // For the delete command's question.
    seams.answers << QMessageBox::Yes;
    // In place of the menu, the handler deletes dog 4 and returns the command, as if the row went
    // while the menu was open.
    ui::PopupMenus::setHandler([&db, command](const QList<ui::MenuItem> &) {
        db.exec(QStringLiteral("DELETE FROM Psi WHERE ID = 4"));
        return command;
    });
    const QStringList before = [&] {
        QStringList all = rows();
        // Index 3 is dog 4, with IDs running from 1 to 5.
        all.removeAt(3); // the dog that goes
        return all;
    }();
    window().tree()->selectNode(node(QStringLiteral("P4")));
    window().treeActions()->showContextMenu(node(QStringLiteral("P4")), QPoint());
    // For every command the remaining dogs are unchanged, the first-dog mark included.
    QCOMPARE(rows(), before);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE ID = 4")), 0);
}

namespace {

// Two breeds that differ only at their ends, and a numbered dog with a long name.
const char *const LongNames = R"sql(
UPDATE Plemena SET Nazev = 'Bosensko - hercegovinský - chorvatský ovčák krátkosrstý' WHERE ID = 2;
UPDATE Plemena SET Nazev = 'Bosensko - hercegovinský - chorvatský ovčák dlouhosrstý' WHERE ID = 949;
UPDATE Psi SET Jmeno = 'Bellatrix Aurora Bohemia Gold od Zeleného háje u Velkého Meziříčí' WHERE ID = 5;
)sql";

bool inSight(const QTreeWidgetItem *node)
{
    // In sight only when every ancestor is expanded and the node itself is not hidden; scrolling
    // does not matter.
    for (const QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        if (!up->isExpanded())
            return false;
    return !node->isHidden();
}

// "text: room of needed" for each row in sight (under expanded nodes,
// wherever scrolled) whose cell is narrower than its text needs, or that
// ends past the view's right edge when `toTheEnd`.
QStringList cutRows(const ShowTree *tree, bool toTheEnd)
{
    QStringList cut;
    for (const QTreeWidgetItem *node : tree->nodesInPreOrder()) {
        if (!inSight(node))
            continue;
        const QRect cell = tree->visualItemRect(node);
        // The width the row's content needs in column 0.
        const int needed = test::cellContentWidth(tree, node, 0);
        // For example, a cell 300 px wide needing 340 px is listed as "name: 300 of 340".
        if (cell.width() < needed || (toTheEnd && cell.left() + needed > tree->viewport()->width()))
            cut << QStringLiteral("%1: %2 of %3").arg(node->text(0)).arg(cell.width()).arg(needed);
    }
    return cut;
}

// A point on the node's icon: its middle may lie past the view's edge.
QPoint beginningOf(const ShowTree *tree, const QTreeWidgetItem *node)
{
    const QRect cell = tree->visualItemRect(node);
    // 8 px into the cell, on the icon, so a click lands even when the cell's centre is scrolled
    // out of view.
    return {cell.left() + 8, cell.center().y()};
}

} // namespace

void TestShowTree::namesWholeInSight_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("overflows"); // a name is longer than the pane
    QTest::newRow("expand all") << "expand all" << true;
    QTest::newRow("a ring, then a breed expanded by keys") << "keys" << true;
    QTest::newRow("a new ring named in place") << "in place" << true;
    QTest::newRow("a ring renamed by its dialog") << "dialog" << true;
    QTest::newRow("rebuilt with its nodes remembered") << "remembered" << true;
    QTest::newRow("catalogue numbers written into the dogs' names") << "numbered" << true;
    QTest::newRow("expand all, then collapse all") << "collapse" << false;
}

// At the main window's first size every name in sight is whole: the column
// is as wide as the widest row, the pane keeps its width, and the view
// scrolls sideways to the end of the longest name.
void TestShowTree::namesWholeInSight()
{
    QFETCH(QString, action);
    QFETCH(bool, overflows);
    // Replaced before window() is first called, so the window is built with the long names.
    m_fixture = std::make_unique<test::Fixture>(QByteArray(ExtraRows).append(LongNames).constData());
    if (action == u"numbered") { // no numbers so far; the widest name is Alan's
        m_fixture->db().exec(QStringLiteral("UPDATE Psi SET Cislo = 0"));
        m_fixture->db().exec(QStringLiteral("UPDATE Psi SET Jmeno = 'Aramis Bohemia Gold od Zeleného háje u Velkého "
                                            "Meziříčí a Brna' WHERE ID = 1"));
    }
    if (action == u"remembered") {
        // The tree restores K1 as selected and expands K1, R2 and R949.
        WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("RememberTree"), QStringLiteral("K1"));
        WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ExpandedItems"), QStringLiteral("K1|R2|R949"));
    }
    // The window's first size. The pane width read after showing is the width that must stay.
    window().resize(1000, 700);
    ShowTree *tree = shownTree();
    QCoreApplication::processEvents();
    const int paneWidth = tree->width();
    // Nothing is cut before the action either.
    QCOMPARE(cutRows(tree, false), QStringList());
    test::SeamRecorder seams;
    const QPoint background(5, tree->viewport()->height() - 5);
    const QString longRing = QStringLiteral("Kruh 3 - ohari kontinentalni a britsti, slidici a retrivri");
    // Expand all from the background menu; the collapse and numbered rows start the same way.
    if (action == u"expand all" || action == u"collapse" || action == u"numbered") {
        seams.menuChoices << treemenus::ExpandAll;
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, background);
    } else if (action == u"keys") {
        // K1 is clicked and opened with Right, then R2 is clicked at its beginning and opened the
        // same way.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pointOf(QStringLiteral("K1")));
        QTest::keyClick(tree, Qt::Key_Right);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, beginningOf(tree, node(QStringLiteral("R2"))));
        QTest::keyClick(tree, Qt::Key_Right);
        QVERIFY(node(QStringLiteral("R2"))->isExpanded());
    } else if (action == u"in place") {
        window().dispatch(QStringLiteral("ADD:CIRCLE"));
        QLineEdit *editor = tree->findChild<QLineEdit *>();
        QVERIFY(editor);
        // Ctrl+A selects the default name, so typing replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, longRing);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!tree->findChild<QLineEdit *>());
    } else if (action == u"dialog") {
        seams.dialogScripts.insert(QStringLiteral("frmNazevKruhu"), [&](QDialog *dialog) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("txtName"));
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, longRing);
            dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return dialog->result();
        });
        // F2 on ring 2 opens frmNazevKruhu, where the script types the long name.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pointOf(QStringLiteral("K2")));
        QTest::keyClick(tree, Qt::Key_F2);
    }
    if (action == u"numbered") {
        QCoreApplication::processEvents();
        seams.answers << QMessageBox::Yes;
        seams.dialogScripts.insert(QStringLiteral("fm_Settings"), [](QDialog *dialog) {
            // Generating numbers writes them into the dogs' names. After the Yes answer, P1's text
            // starts with a digit.
            dialog->findChild<QPushButton *>(QStringLiteral("cmdGenerateNumbers"))->click();
            return 0;
        });
        window().dispatch(QStringLiteral("SETTINGS"));
        QVERIFY(node(QStringLiteral("P1"))->text(0).front().isDigit());
    }
    if (action == u"collapse") {
        QCoreApplication::processEvents();
        seams.menuChoices << treemenus::CollapseAll;
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, background);
    }
    QCoreApplication::processEvents();
    // The long ring name reached the table exactly once.
    if (action == u"in place" || action == u"dialog")
        QCOMPARE(m_fixture->db().count(QStringLiteral("SELECT COUNT(*) FROM Kruhy WHERE Nazev = ?"), {longRing}), 1);

    // The pane kept its width; the column grew instead.
    QCOMPARE(tree->width(), paneWidth);
    QCOMPARE(cutRows(tree, false), QStringList());
    QScrollBar *across = tree->horizontalScrollBar();
    QTRY_COMPARE(across->maximum() > 0, overflows); // the range follows the width on the next turn of the loop
    across->setValue(across->maximum());
    // Scrolled to the end, no row ends past the view's right edge.
    QCOMPARE(cutRows(tree, true), QStringList());
    if (!overflows)
        QCOMPARE(tree->columnWidth(0), tree->viewport()->width()); // narrowed back to the pane
}

// Moving to a node whose beginning is in sight leaves the tree where the
// user scrolled it sideways; one out of sight brings the names' start back.
void TestShowTree::selectingKeepsTheSidewaysScroll()
{
    // Long names again, so the tree can scroll sideways.
    m_fixture = std::make_unique<test::Fixture>(QByteArray(ExtraRows).append(LongNames).constData());
    window().resize(1000, 700);
    ShowTree *tree = shownTree();
    tree->expandAll();
    QScrollBar *across = tree->horizontalScrollBar();
    QTRY_VERIFY(across->maximum() > 30);
    // Scrolled 30 px sideways before selecting.
    across->setValue(30);
    // P4's beginning is in sight, so selecting it and moving down to P5 keeps the scroll at 30.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, beginningOf(tree, node(QStringLiteral("P4"))));
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->selectedKey(), QStringLiteral("P5"));
    QCOMPARE(across->value(), 30);
    across->setValue(across->maximum());
    QTest::keyClick(tree, Qt::Key_Home); // the root's beginning is out of sight
    QCOMPARE(tree->selectedKey(), ShowTree::RootKey);
    // Reaching the root brings the scroll back to 0.
    QCOMPARE(across->value(), 0);
}

void TestShowTree::arrowsWalkTheTreeScrolledSideways_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("startOpen");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("selected"); // "parent", "first child" or "start"
    QTest::addColumn<bool>("openAfter");   // the start node's state after the key
    // Left closes an open node and otherwise goes to the parent. Right opens a closed node, goes
    // to the first child of an open one, and does nothing on a dog.
    QTest::newRow("Left closes an open breed") << "R2" << true << int(Qt::Key_Left) << "start" << false;
    QTest::newRow("Left on a closed breed goes to its ring") << "R2" << false << int(Qt::Key_Left) << "parent" << false;
    QTest::newRow("Left on a dog goes to its breed") << "P4" << false << int(Qt::Key_Left) << "parent" << false;
    QTest::newRow("Right opens a closed breed") << "R2" << false << int(Qt::Key_Right) << "start" << true;
    QTest::newRow("Right on an open breed goes to its first dog") << "R2" << true << int(Qt::Key_Right) << "first child"
                                                                  << true;
    QTest::newRow("Right on a dog does nothing") << "P4" << false << int(Qt::Key_Right) << "start" << false;
}

// Scrolled sideways, the arrows still do what they do in a tree that fits its
// pane, in one press: the sideways position is not theirs to change first.
void TestShowTree::arrowsWalkTheTreeScrolledSideways()
{
    QFETCH(QString, start);
    QFETCH(bool, startOpen);
    QFETCH(int, key);
    QFETCH(QString, selected);
    QFETCH(bool, openAfter);
    m_fixture = std::make_unique<test::Fixture>(QByteArray(ExtraRows).append(LongNames).constData());
    window().resize(1000, 700);
    ShowTree *tree = shownTree();
    tree->expandAll();
    QTreeWidgetItem *startNode = node(start);
    // Everything is expanded, then the start node is set to the state its row asks for.
    startNode->setExpanded(startOpen);
    QScrollBar *across = tree->horizontalScrollBar();
    QTRY_VERIFY(across->maximum() > 30);
    // 30 px sideways before the click.
    across->setValue(30);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, beginningOf(tree, startNode));
    QCOMPARE(tree->selectedKey(), start);
    // A single press, with the key cast back from the int column.
    QTest::keyClick(tree, Qt::Key(key));
    // Turns the row's word into a key: the start node's parent, its first child, or the start
    // itself.
    const QString expected = selected == u"parent"        ? ShowTree::keyOf(startNode->parent())
                             : selected == u"first child" ? ShowTree::keyOf(startNode->child(0))
                                                          : start;
    QCOMPARE(tree->selectedKey(), expected);
    QCOMPARE(startNode->isExpanded(), openAfter);
}

TAMLO_TEST_MAIN(TestShowTree)

#include "tst_showtree.moc"

