// The main window: its command bars, the dispatch of their keys, start-up,
// the refresh after dialogs and what it remembers between runs.
#include "application.h"
#include "commands.h"
#include "fixture.h"
#include "fm_main.h"
#include "seams.h"
#include "settingssandbox.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "showtree.h"
#include "standinopener.h"
#include "testmain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace tamlo;

// Qt Test case for the main window, fm_main. Qt Test calls init before every test function. A slot
// with a _data partner runs once per data row and reads that row's columns with QFETCH.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void registry_data();
    void registry();
    void mainBars_data();
    void mainBars();
    void otherWindowsBars_data();
    void otherWindowsBars();
    void dispatchOpensWindow_data();
    void dispatchOpensWindow();
    void dropDownButtonsDoNothing();
    void startsAddOneShow();
    void rememberedNode_data();
    void rememberedNode();
    void ownerPaymentsActivationSkipsRebuild();
    void expandedNodesComeBackAtStart();
    void splitterAndNodeSurviveRestart();
    void breedListPostAction();
    void dogListPostAction();
    void helpFile();
    void helpThatNothingOpens();
    void commandBarOffersNoMenu();
    void unbuiltWindowsAreNotOffered();

private:
    // init rebuilds this for each test function. Every fm_main here is made from its db() and
    // paths(), and tests write rows into that database before or after building the window.
    std::unique_ptr<test::Fixture> m_fixture;
};

namespace {

// Command bars name each QAction after its command key, so this turns a bar or menu into its keys
// in display order. Separators are included, since they carry keys such as TABLES:SEP1.
QStringList actionKeys(const QList<QAction *> &actions)
{
    QStringList keys;
    for (const QAction *action : actions)
        keys << action->objectName();
    return keys;
}

} // namespace

void TestMainWindow::init()
{
    // sharedState() is one object that both the window and these tests read and write
    // (RefreshMainTree, PaymentsOwnerID, CurrentDogID). It is reset before each test function so
    // that a value set by an earlier test does not reach the next one.
    resetSharedState();
    m_fixture = std::make_unique<test::Fixture>();
    // A fixture that could not be built fails the test function here, with the fixture's own error
    // text, before the body runs.
    QVERIFY2(m_fixture->isValid(), qPrintable(m_fixture->error()));
}

void TestMainWindow::registry_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("separator");
    // The registry in its expected order: a row's index is the position its command must hold.
    // Separator rows have an empty caption, and registry() also requires them to be exactly the
    // rows without an icon.
    const QList<std::tuple<const char *, const char *, bool>> rows = {
        {"ADD", "Přidat", false},
        {"TABLES", "Tabulky", false},
        {"EXPORT", "Export", false},
        {"SETTINGS", "Nastavení", false},
        {"HELP", "Nápověda", false},
        {"CURRENCIESLIST:ADD", "Přidat měnu", false},
        {"CURRENCIESLIST:EDIT", "Upravit měnu", false},
        {"CURRENCIESLIST:DELETE", "Smazat měnu", false},
        {"DOGLIST:FILTER", "Filtr", false},
        {"PLEMENA:ADD", "Přidat plemeno", false},
        {"PLEMENA:EDIT", "Přejmenovat plemeno", false},
        {"PLEMENA:DELETE", "Smazat plemeno", false},
        {"PLEMENA:HIDEUNUSED", "Skrýt nepoužitá", false},
        {"PLEMENA:HELP", "Nápověda", false},
        {"VYSTAVY:ADD", "Přidat výstavu", false},
        {"VYSTAVY:EDIT", "Editovat výstavu", false},
        {"VYSTAVY:DELETE", "Smazat výstavu", false},
        {"ADD:CIRCLE", "Přidat &kruh", false},
        {"ADD:DOG", "Přidat p&sa", false},
        {"TABLES:PSI", "Seznam psů", false},
        {"TABLES:PLEMENA", "Seznam plemen", false},
        {"TABLES:VYSTAVY", "Výstavy", false},
        {"TABLES:SOUTEZE", "Soutěže", false},
        {"TABLES:VYSTAVOVATELE", "Vystavovatelé", false},
        {"TABLES:PLATBY", "Přehled plateb", false},
        {"TABLES:OCENENI", "Ocenění ve výstavních třídách", false},
        {"TABLES:RODICE", "Rodiče", false},
        {"TABLES:BARVY", "Barvy psů", false},
        {"TABLES:TRIDY", "Třídy", false},
        {"TABLES:SEP1", "", true},
        {"TABLES:SEP2", "", true},
        {"EXPORT:KATALOG", "Katalog", false},
        {"EXPORT:SEZNAMPSU", "Seznam psů", false},
        {"EXPORT:PREHLEDPLEMEN", "Přehled plemen", false},
        {"EXPORT:SEZNAMVYSTAVOVATELU", "Seznam vystavovatelů", false},
        {"EXPORT:PLATBY", "Přehled plateb", false},
        {"EXPORT:DIPLOMY", "Diplomy", false},
        {"EXPORT:POSUDKOVELISTY", "Posudkové listy", false},
        {"EXPORT:POZVANKY", "Pozvánky", false},
        {"HELP:GENERAL", "Nápověda", false},
        {"HELP:ABOUT", "O programu", false},
    };
    // This is checked in the data function, so a command added to or removed from the registry
    // fails the test instead of leaving entries that no row looks at.
    QCOMPARE(ui::commandRegistry().size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const auto &[key, caption, separator] = rows[i];
        // Each row is named after its key and carries its index. For example, the row "HELP"
        // checks commandRegistry().at(4).
        QTest::addRow("%s", key) << i << QString::fromUtf8(key) << QString::fromUtf8(caption) << separator;
    }
}

void TestMainWindow::registry()
{
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    QFETCH(bool, separator);
    const ui::CommandDef &def = ui::commandRegistry().at(position);
    QCOMPARE(def.key, key);
    QCOMPARE(def.caption, caption);
    QCOMPARE(def.separator, separator);
    // Every command has an icon, and every separator has none.
    QCOMPARE(def.icon.isEmpty(), separator);
    // Compares addresses: findCommand must hand back a pointer into the registry itself, so lookup
    // by key and lookup by position reach the same entry.
    QCOMPARE(ui::findCommand(key), &def);
}

void TestMainWindow::mainBars_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QStringList>("buttons");
    // The STANDARD row lists the bar's own buttons; each other row lists the items of the
    // drop-down menu behind that key's button. The bar has its own order: TABLES puts SEP1 after
    // PLEMENA and EXPORT puts DIPLOMY third, unlike the registry.
    QTest::newRow("STANDARD") << "STANDARD" << QStringList{"ADD", "TABLES", "EXPORT", "SETTINGS", "HELP"};
    QTest::newRow("ADD") << "ADD" << QStringList{"ADD:CIRCLE", "ADD:DOG"};
    QTest::newRow("TABLES") << "TABLES"
                            << QStringList{"TABLES:PSI", "TABLES:PLEMENA", "TABLES:SEP1", "TABLES:VYSTAVY",
                                           "TABLES:SOUTEZE", "TABLES:VYSTAVOVATELE", "TABLES:PLATBY",
                                           "TABLES:OCENENI", "TABLES:BARVY", "TABLES:TRIDY", "TABLES:SEP2", "TABLES:RODICE"};
    QTest::newRow("EXPORT") << "EXPORT"
                            << QStringList{"EXPORT:KATALOG", "EXPORT:SEZNAMPSU", "EXPORT:DIPLOMY",
                                           "EXPORT:PREHLEDPLEMEN", "EXPORT:SEZNAMVYSTAVOVATELU",
                                           "EXPORT:POSUDKOVELISTY", "EXPORT:POZVANKY", "EXPORT:PLATBY"};
    QTest::newRow("HELP") << "HELP" << QStringList{"HELP:GENERAL", "HELP:ABOUT"};
}

void TestMainWindow::mainBars()
{
    QFETCH(QString, bar);
    QFETCH(QStringList, buttons);
    test::SettingsSandbox sandbox;
    fm_main window(m_fixture->db(), m_fixture->paths());
    QToolBar *toolBar = window.commandBar();
    // The main command bar is named STANDARD whichever row runs.
    QCOMPARE(toolBar->objectName(), QStringLiteral("STANDARD"));
    if (bar == u"STANDARD") {
        QCOMPARE(actionKeys(toolBar->actions()), buttons);
        // Index 3 is SETTINGS, the fourth key of the STANDARD row. It is a plain button, while the
        // other four carry menus.
        QVERIFY(!toolBar->actions().at(3)->menu()); // SETTINGS has no drop-down
        return;
    }
    // commandAction finds an action on the bar by its key. For the drop-down rows, the button of
    // that key must exist and carry a menu.
    QAction *dropDown = ui::commandAction(toolBar, bar);
    QVERIFY(dropDown && dropDown->menu());
    const QList<QAction *> items = dropDown->menu()->actions();
    QCOMPARE(actionKeys(items), buttons);
    // A menu item is a separator exactly when its key contains "SEP".
    for (const QAction *item : items)
        QCOMPARE(item->isSeparator(), item->objectName().contains(u"SEP"));
}

void TestMainWindow::otherWindowsBars_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("CURRENCIESLIST") << "CURRENCIESLIST"
                                    << QStringList{"CURRENCIESLIST:ADD", "CURRENCIESLIST:EDIT", "CURRENCIESLIST:DELETE"};
    QTest::newRow("DOGLIST") << "DOGLIST" << QStringList{"DOGLIST:FILTER"};
    // PLEMENA:HIDEUNUSED is in the registry but not on this bar.
    QTest::newRow("PLEMENA") << "PLEMENA" << QStringList{"PLEMENA:ADD", "PLEMENA:EDIT", "PLEMENA:DELETE", "PLEMENA:HELP"};
    QTest::newRow("VYSTAVY") << "VYSTAVY" << QStringList{"VYSTAVY:ADD", "VYSTAVY:EDIT", "VYSTAVY:DELETE"};
}

void TestMainWindow::otherWindowsBars()
{
    QFETCH(QString, bar);
    QFETCH(QStringList, buttons);
    // A bare QWidget rather than fm_main: buildCommandBar only needs a parent, a bar key and a
    // callback that takes the clicked key.
    QWidget window;
    QStringList clicked;
    QToolBar *toolBar = ui::buildCommandBar(&window, bar, [&clicked](const QString &key) { clicked << key; });
    QCOMPARE(actionKeys(toolBar->actions()), buttons);
    // Triggering each action in bar order must call back once per action with that action's own
    // key, so clicked ends up equal to buttons.
    for (QAction *action : toolBar->actions())
        action->trigger();
    QCOMPARE(clicked, buttons);
}

void TestMainWindow::dispatchOpensWindow_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("window");
    // Which window each key opens. TABLES:PLATBY and EXPORT:PLATBY open different windows.
    // TABLES:TRIDY, the drop-down keys and the help keys have no row here.
    const QList<std::pair<const char *, const char *>> rows = {
        {"TABLES:PSI", "fm_DogsList"},
        {"TABLES:PLEMENA", "fm_Plemena"},
        {"TABLES:VYSTAVY", "frmVystavy"},
        {"TABLES:SOUTEZE", "fm_Souteze"},
        {"TABLES:VYSTAVOVATELE", "frmVystavovatele"},
        {"TABLES:PLATBY", "frmPrehledPlateb"},
        {"TABLES:OCENENI", "frmOceneni"},
        {"TABLES:RODICE", "frmParents"},
        {"TABLES:BARVY", "fm_Colors"},
        {"EXPORT:KATALOG", "frmTiskKatalog"},
        {"EXPORT:SEZNAMPSU", "frmTiskSeznamuPsu"},
        {"EXPORT:DIPLOMY", "fmDiplom"},
        {"EXPORT:PREHLEDPLEMEN", "frmPrehledPlemen"},
        {"EXPORT:SEZNAMVYSTAVOVATELU", "frmTiskSeznamVystavovatelu"},
        {"EXPORT:POSUDKOVELISTY", "frmTiskPosudku"},
        {"EXPORT:POZVANKY", "frmTiskPozvanek"},
        {"EXPORT:PLATBY", "frmTiskPlateb"},
        {"SETTINGS", "fm_Settings"},
    };
    for (const auto &[key, window] : rows)
        QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(window);
}

void TestMainWindow::dispatchOpensWindow()
{
    QFETCH(QString, key);
    QFETCH(QString, window);
    test::SettingsSandbox sandbox;
    fm_main main(m_fixture->db(), m_fixture->paths());
    test::SeamRecorder seams;
    // Only the expected window's name is given to the recorder. The test then requires that
    // exactly that one window was recorded for the key.
    seams.standIn({window});
    main.dispatch(key);
    QCOMPARE(seams.dialogs, QStringList{window});
}

void TestMainWindow::dropDownButtonsDoNothing()
{
    test::SettingsSandbox sandbox;
    fm_main main(m_fixture->db(), m_fixture->paths());
    test::SeamRecorder seams;
    // The four keys that carry drop-down menus. Dispatching them must show no dialog, message or
    // URL. SETTINGS is not among them, as it opens fm_Settings.
    for (const char *key : {"ADD", "TABLES", "EXPORT", "HELP"})
        main.dispatch(QString::fromLatin1(key));
    QVERIFY(seams.dialogs.isEmpty());
    QVERIFY(seams.messages.isEmpty());
    QVERIFY(seams.openedUrls.isEmpty());
}

void TestMainWindow::startsAddOneShow()
{
    test::SettingsSandbox sandbox;
    // With no shows left, the first start-up inserts one and the second sees it and inserts none.
    // Exactly one row remains, with the name checked below.
    m_fixture->db().exec(QStringLiteral("DELETE FROM Vystavy"));
    { fm_main first(m_fixture->db(), m_fixture->paths()); }
    { fm_main second(m_fixture->db(), m_fixture->paths()); }
    const QList<DbRow> shows = m_fixture->db().select(QStringLiteral("SELECT Nazev FROM Vystavy"));
    QCOMPARE(shows.size(), 1);
    QCOMPARE(shows.first().text("Nazev"), QStringLiteral("Hlavní výstava"));
}

void TestMainWindow::rememberedNode_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("selected");
    // stored is the value written under Sys/RememberTree; selected is the key the new window must
    // select. A class key, a dog no longer in the data and a malformed value all leave nothing
    // selected.
    QTest::newRow("dog") << "P2" << "P2";
    QTest::newRow("breed") << "R1" << "R1";
    QTest::newRow("ring") << "K1" << "K1";
    QTest::newRow("class key ignored") << "TR2|4" << "";
    QTest::newRow("deleted dog") << "P99" << "";
    QTest::newRow("garbage") << "|||" << "";
}

void TestMainWindow::rememberedNode()
{
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    test::SettingsSandbox sandbox;
    // Class nodes are built, so "TR2|4" names a node that exists, and it is still not restored.
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), true);
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("RememberTree"), stored);
    test::SeamRecorder seams;
    fm_main window(m_fixture->db(), m_fixture->paths());
    QCOMPARE(window.tree()->selectedKey(), selected);
    // This holds for every row, garbage included: any non-empty RememberTree turns remembering on.
    // expandedNodesComeBackAtStart shows an empty value turning it off.
    QVERIFY(sharedState().RememberTreeOption);
    QVERIFY(seams.messages.isEmpty());
}

void TestMainWindow::ownerPaymentsActivationSkipsRebuild()
{
    test::SettingsSandbox sandbox;
    fm_main window(m_fixture->db(), m_fixture->paths());
    // The new ring appears as K2 only after a rebuild, which is what the two activations below
    // tell apart.
    m_fixture->db().insert(QStringLiteral("Kruhy"), {{"Nazev", "Kruh 2"}});
    sharedState().RefreshMainTree = true;
    sharedState().PaymentsOwnerID = 1;

    // First activation while a payment owner is pending: the ID is cleared to 0 and the rebuild is
    // skipped. K2 stays absent and RefreshMainTree stays set.
    window.activate();
    QCOMPARE(sharedState().PaymentsOwnerID, 0);
    QVERIFY(!window.tree()->nodeByKey(QStringLiteral("K2")));
    QVERIFY(sharedState().RefreshMainTree);

    // The second activation, with no owner pending, rebuilds the tree: K2 appears and the flag is
    // cleared.
    window.activate();
    QVERIFY(window.tree()->nodeByKey(QStringLiteral("K2")));
    QVERIFY(!sharedState().RefreshMainTree);
}

void TestMainWindow::expandedNodesComeBackAtStart()
{
    test::SettingsSandbox sandbox;
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("RememberTree"), QStringLiteral("K0"));
    // Pipe-separated keys of expanded nodes; R949 is not listed and stays collapsed. RememberTree
    // "K0" is what turns the restore on.
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ExpandedItems"), QStringLiteral("R2|K1"));
    fm_main window(m_fixture->db(), m_fixture->paths());
    QVERIFY(window.tree()->nodeByKey(QStringLiteral("K1"))->isExpanded());
    QVERIFY(window.tree()->nodeByKey(QStringLiteral("R2"))->isExpanded());
    QVERIFY(!window.tree()->nodeByKey(QStringLiteral("R949"))->isExpanded());

    // Remembering off: nothing is expanded, whatever is stored.
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("RememberTree"), QString());
    fm_main off(m_fixture->db(), m_fixture->paths());
    QVERIFY(!off.tree()->nodeByKey(QStringLiteral("K1"))->isExpanded());
}

void TestMainWindow::splitterAndNodeSurviveRestart()
{
    test::SettingsSandbox sandbox;
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("RememberTree"), QStringLiteral("K0"));
    int treeWidth = 0;
    {
        fm_main window(m_fixture->db(), m_fixture->paths());
        // Within the screen, where the next start leaves the size as it was.
        window.resize(window.size().boundedTo(QSize(760, 540)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The tree pane gets 333 px. The width read back is the value compared after the restart,
        // in case the splitter adjusts it.
        window.splitter()->setSizes({333, window.width() - 333});
        treeWidth = window.splitter()->sizes().first();
        window.tree()->selectNode(window.tree()->nodeByKey(QStringLiteral("P3")));
        window.tree()->nodeByKey(QStringLiteral("K1"))->setExpanded(true);
        // Closing stores the selected node's key, checked just below. The splitter width and K1's
        // expansion come back after the restart too.
        window.close();
    }
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("RememberTree")), QStringLiteral("P3"));
    // Between the two windows the sandbox restarts; the second window reads what the first one
    // left.
    sandbox.restart();
    fm_main again(m_fixture->db(), m_fixture->paths());
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.splitter()->sizes().first(), treeWidth);
    QCOMPARE(again.tree()->selectedKey(), QStringLiteral("P3"));
    QVERIFY(again.tree()->nodeByKey(QStringLiteral("K1"))->isExpanded());
    QCOMPARE(sharedState().CurrentDogID, 3); // the first activation shows the node
}

void TestMainWindow::breedListPostAction()
{
    test::SettingsSandbox sandbox;
    fm_main window(m_fixture->db(), m_fixture->paths());
    // R3 is absent at first; the dialog script below marks breed 3 for use.
    QVERIFY(!window.tree()->nodeByKey(QStringLiteral("R3")));
    test::SeamRecorder seams;
    seams.standIn({"fm_Plemena"});
    // The script runs inside dispatch while fm_Plemena is open: it marks breed 3 used and asks for
    // it to be shown. After the dialog, the window rebuilds, selects R3 and shows its title: the
    // breed name, then the original name in parentheses.
    seams.dialogScripts.insert(QStringLiteral("fm_Plemena"), [this](QDialog *) {
        m_fixture->db().exec(QStringLiteral("UPDATE Plemena SET Pouzivat = 1 WHERE ID = 3"));
        sharedState().BreedsChanged = true;
        sharedState().GotoBreedID = 3;
        return 0;
    });
    window.dispatch(QStringLiteral("TABLES:PLEMENA"));
    QCOMPARE(window.tree()->selectedKey(), QStringLiteral("R3"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblItemTitle"))->text(),
             QStringLiteral("Cane corso (Cane Corso Italiano)"));
    QVERIFY(sharedState().BreedsChanged); // cleared by the next opening of the list, not here

    sharedState().BreedsChanged = false;
    sharedState().GotoBreedID = 77; // no such node: nothing selected, nothing raised
    seams.dialogScripts.insert(QStringLiteral("fm_Plemena"), [](QDialog *) { return 0; });
    // The selection is cleared first, so an empty key after dispatch shows that the unknown breed
    // selected nothing.
    window.tree()->clearSelection();
    window.dispatch(QStringLiteral("TABLES:PLEMENA"));
    QCOMPARE(window.tree()->selectedKey(), QString());
}

void TestMainWindow::dogListPostAction()
{
    test::SettingsSandbox sandbox;
    fm_main window(m_fixture->db(), m_fixture->paths());
    test::SeamRecorder seams;
    seams.standIn({"fm_DogsList"});
    ShowTree *tree = window.tree();
    // Inside fm_DogsList the script selects P2 and sets DogChosenInList. After the dialog returns,
    // the window takes the dog from the selection: dog 2, its owner 1, and its title in
    // lblItemTitle.
    seams.dialogScripts.insert(QStringLiteral("fm_DogsList"), [tree](QDialog *) {
        tree->selectNode(tree->nodeByKey(QStringLiteral("P2")));
        sharedState().DogChosenInList = true;
        return 0;
    });
    window.dispatch(QStringLiteral("TABLES:PSI"));
    QCOMPARE(sharedState().CurrentDogID, 2);
    QCOMPARE(sharedState().CurrentOwnerID, 1);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblItemTitle"))->text(), QStringLiteral("Bella od Potoka"));
}

void TestMainWindow::helpFile()
{
    test::SettingsSandbox sandbox;
    fm_main window(m_fixture->db(), m_fixture->paths());
    test::SeamRecorder seams;
    const QString help = m_fixture->paths().helpFile();
    // The help file does not exist yet. No URL is opened, and one message appears, titled with the
    // window title and naming the path in native separators.
    window.dispatch(QStringLiteral("HELP:GENERAL"));
    QVERIFY(seams.openedUrls.isEmpty());
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages.at(0).title, window.windowTitle());
    QCOMPARE(seams.messages.at(0).text,
             QStringLiteral("Nápovědu „%1“ se nepodařilo otevřít.").arg(QDir::toNativeSeparators(help)));

    // An empty file is enough. Once it exists, the same command opens it as a local-file URL and
    // adds no message.
    QFile file(help);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    window.dispatch(QStringLiteral("HELP:GENERAL"));
    QCOMPARE(seams.openedUrls, QList<QUrl>{QUrl::fromLocalFile(help)});
    QCOMPARE(seams.messages.size(), 1);
}

// The help handed to a desktop that has no program for it: the user learns so
// once the opener has ended, and the window goes on meanwhile.
void TestMainWindow::helpThatNothingOpens()
{
    test::SettingsSandbox sandbox;
    fm_main window(m_fixture->db(), m_fixture->paths());
    test::SeamRecorder seams;
    test::StandInOpener opener(seams, 3);
    QVERIFY(opener.isMade());
    const QString help = m_fixture->paths().helpFile();
    QFile file(help);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // Triggered through the bar's action rather than dispatch, the way a click reaches it.
    ui::commandAction(window.commandBar(), QStringLiteral("HELP:GENERAL"))->trigger();
    // Right after the trigger there is no message yet. The report comes later, so QTRY_COMPARE
    // waits for it while the event loop runs.
    QVERIFY(seams.messages.isEmpty());
    QTRY_COMPARE(seams.messages.size(), 1);
    QCOMPARE(opener.handed(), QStringList{help});
    // The message's parent is the main window itself.
    QCOMPARE(seams.messageParents.at(0).data(), &window);
    QCOMPARE(seams.messages.at(0).title, window.windowTitle());
    QCOMPARE(seams.messages.at(0).text,
             QStringLiteral("Nápovědu „%1“ se nepodařilo otevřít.").arg(QDir::toNativeSeparators(help)));
    // Waits until no opener is running, so none outlives this test function.
    QTRY_VERIFY(!test::StandInOpener::anyRunning());
}

// Qt's own tool-bar menu would offer a blank item that hides the bar for the rest of the run.
void TestMainWindow::commandBarOffersNoMenu()
{
    test::SettingsSandbox sandbox;
    fm_main window(m_fixture->db(), m_fixture->paths());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QToolBar *bar = window.commandBar();
    QVERIFY(!bar->isMovable());
    QVERIFY(!bar->isFloatable());

    bool popupSeen = false;
    // The timer looks for an active popup every 10 ms. It records that one appeared and closes it,
    // so an opened menu cannot block the test.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&popupSeen] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popupSeen = true;
            popup->close();
        }
    });
    closer.start(10);
    // A point 5 px from the bar's right end, halfway down, meant to lie past the last button.
    const QPoint empty(bar->width() - 5, bar->height() / 2);
    QTest::mouseClick(bar, Qt::RightButton, {}, empty);
    QContextMenuEvent request(QContextMenuEvent::Mouse, empty, bar->mapToGlobal(empty));
    // A right click and an explicit context-menu event are both sent, so either route to a menu is
    // covered.
    QApplication::sendEvent(bar, &request);
    // 50 ms gives the 10 ms timer several chances to see a popup.
    QTest::qWait(50);
    QVERIFY(!popupSeen);
    QVERIFY(bar->isVisible());
}

void TestMainWindow::unbuiltWindowsAreNotOffered()
{
    test::SettingsSandbox sandbox;
    fm_main window(m_fixture->db(), m_fixture->paths());
    QToolBar *bar = window.commandBar();
    // ADD:CIRCLE is enabled, while ADD:DOG and TABLES:PSI are not: no fm_Dog or fm_DogsList window
    // is available to this window.
    QVERIFY(ui::commandAction(bar, QStringLiteral("ADD:CIRCLE"))->isEnabled());
    QVERIFY(!ui::commandAction(bar, QStringLiteral("ADD:DOG"))->isEnabled());
    QVERIFY(!ui::commandAction(bar, QStringLiteral("TABLES:PSI"))->isEnabled());

    // Keys and commands reach no window that is not there: nothing is opened, nothing hangs.
    test::SeamRecorder seams;
    // With breed R2 selected, Ctrl+F, F3 and ADD:DOG each lead to a window not available here.
    // None of them opens anything or shows a message.
    window.tree()->selectNode(window.tree()->nodeByKey(QStringLiteral("R2")));
    QTest::keyClick(window.tree(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(window.tree(), Qt::Key_F3);
    window.dispatch(QStringLiteral("ADD:DOG"));
    QVERIFY(seams.dialogs.isEmpty());
    QVERIFY(seams.messages.isEmpty());

    seams.standIn({"fm_Dog"});
    // refreshCommandStates runs after fm_Dog is given to the recorder. Only then is ADD:DOG
    // enabled, and its trigger opens fm_Dog.
    window.refreshCommandStates();
    QVERIFY(ui::commandAction(bar, QStringLiteral("ADD:DOG"))->isEnabled());
    ui::commandAction(bar, QStringLiteral("ADD:DOG"))->trigger();
    QCOMPARE(seams.dialogs, QStringList{"fm_Dog"});
}

TAMLO_TEST_MAIN(TestMainWindow)

#include "tst_mainwindow.moc"
