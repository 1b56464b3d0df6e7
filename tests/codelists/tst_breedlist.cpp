// The breed list: its rows and counts, the use marks and their rules, the
// row menu, own sub-groups and their names, deleting, the first-letter
// search, and what the main window does once the list closes.
#include "breedtree.h"
#include "commands.h"
#include "dialogregistry.h"
#include "dialogs.h"
#include "fixture.h"
#include "fm_main.h"
#include "fm_plemena.h"
#include "frmnoveplemeno.h"
#include "seams.h"
#include "settingssandbox.h"
#include "sharedstate.h"
#include "showtree.h"
#include "testmain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

using namespace tamlo;
using ui::MenuItem;

namespace {

// Own sub-groups: 1000 of the used Bígl (unused, group 0), 1001 of the unused
// Cane corso (used, in a ring that is gone), 1002 whose base is gone, 1003 of
// Německý ovčák with two dogs. The unused Čau-čau has a dog.
const char *const SubGroups = R"sql(
INSERT INTO Kruhy (ID, Nazev) VALUES (2, 'Arena');
INSERT INTO Plemena (ID, Nazev, NazevOrig, FCI, Parent, Vlastni, Pouzivat, ID_Kruhu) VALUES
  (1000, 'Čierny bígl', '', 0, 2, 1, 0, 0),
  (1001, 'Corso nero', ' Nero ', 2, 3, 1, 1, 77),
  (1002, 'Sirotek', NULL, 3, 555, 1, 0, 0),
  (1003, 'Pracovní linie', '', 1, 949, 1, 0, 0);
INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID) VALUES
  (4, 'Dan', 1003, 1, 5, 2), (5, 'Eda', 1003, 0, 5, 2), (6, 'Fik', 4, 1, 5, 2);
)sql";

enum MenuId { DeleteRow = 602, GoToTree = 603, FirstGroup = 20000, FirstRing = 10000 };

} // namespace

// Each test function builds a fresh database and list window through open(). Each slot ending in
// _data fills a table whose rows QtTest runs one by one through the slot of the same name.
class TestBreedList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void countWords_data();
    void countWords();
    void rowsAndCells();
    void useMarks_data();
    void useMarks();
    void useMarkOfVanishedRecord();
    void hideUnusedKeepsBasesOfUsedGroups();
    void rowMenu_data();
    void rowMenu();
    void menuChoosesGroupAndRing();
    void addSubGroup();
    void addOnSubGroupDoesNothing();
    void renameDialog_data();
    void renameDialog();
    void renameInPlace_data();
    void renameInPlace();
    void baseBreedsKeepTheirNames();
    void deleting_data();
    void deleting();
    void firstLetterSearch();
    void mainTreeAfterTheList_data();
    void mainTreeAfterTheList();

private:
    // With no argument, the list opens over the SubGroups records. countWords passes its own SQL
    // instead, so it sees only the rows that SQL leaves or adds.
    void open(const char *extraSql = SubGroups);
    BreedTreeView *tree() const;
    // Returns null when no row carries the id; deleting relies on that to show that a row has left
    // the tree.
    QTreeWidgetItem *row(int id) const;
    // The text of the first QLabel in the status bar sbPlemena, the count line such as "Celkem 5
    // plemen, z toho 3 použito.".
    QString status() const;
    void select(int id);
    void pressSpace(int id);
    int rightClick(int id, test::SeamRecorder &seams);
    // Valid only once a fixture exists, which open() or mainTreeAfterTheList creates.
    Database &db() { return m_fixture->db(); }

    std::unique_ptr<test::SettingsSandbox> m_settings;
    std::unique_ptr<test::Fixture> m_fixture;
    std::unique_ptr<fm_Plemena> m_list;
};

void TestBreedList::init()
{
    // QtTest calls init before every test function, so each one starts from resetSharedState() and
    // its own settings sandbox. Flags such as BreedsChanged and RefreshMainTree are then read as
    // set by that test alone.
    resetSharedState();
    m_settings = std::make_unique<test::SettingsSandbox>();
}

void TestBreedList::cleanup()
{
    // The list goes first because it was built over db(). The dialog factories go next because the
    // one registered in open() captures this and reaches db() through it. Only then is the fixture
    // released.
    m_list.reset();
    ui::Dialogs::unregisterAll();
    m_fixture.reset();
    m_settings.reset();
}

void TestBreedList::open(const char *extraSql)
{
    // A new fixture for every test; extraSql is applied on top of its base records.
    m_fixture = std::make_unique<test::Fixture>(extraSql);
    // A failed check here returns from open() only, with the failure recorded and the fixture's
    // error text as its message.
    QVERIFY2(m_fixture->isValid(), qPrintable(m_fixture->error()));
    // PLEMENA:ADD and PLEMENA:EDIT then create frmNovePlemeno over the same database. The
    // dialogScripts entries the tests insert under that name drive the dialog once it is shown.
    ui::Dialogs::registerDialog(QStringLiteral("frmNovePlemeno"),
                                [this](QWidget *parent) { return new frmNovePlemeno(db(), parent); });
    m_list = std::make_unique<fm_Plemena>(db());
    m_list->show();
    // Waiting for the window to be exposed gives a laid-out view, so visualItemRect and key clicks
    // act on real geometry.
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
}

BreedTreeView *TestBreedList::tree() const
{
    return m_list->findChild<BreedTreeView *>(QStringLiteral("tvwPlemena"));
}

QTreeWidgetItem *TestBreedList::row(int id) const
{
    return tree()->rowOf(id);
}

QString TestBreedList::status() const
{
    return m_list->findChild<QStatusBar *>(QStringLiteral("sbPlemena"))->findChild<QLabel *>()->text();
}

void TestBreedList::select(int id)
{
    // Focus comes first so that key clicks sent to the tree reach the view that holds the current
    // row.
    tree()->setFocus();
    tree()->setCurrentItem(row(id));
}

// Space on the selected row flips its check box, as a click on the box does.
void TestBreedList::pressSpace(int id)
{
    select(id);
    QTest::keyClick(tree(), Qt::Key_Space);
}

// A right click on the row; returns the number of menus shown.
int TestBreedList::rightClick(int id, test::SeamRecorder &seams)
{
    // Scrolling first puts the row in the viewport, so the centre of its rectangle is a point on
    // that row.
    tree()->scrollToItem(row(id));
    const QPoint at = tree()->visualItemRect(row(id)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree()->viewport(), &event);
    // The recorder keeps every menu it has seen, so the count grows across calls on one recorder.
    // rowMenu expects 1 only because its recorder is new.
    return int(seams.menus.size());
}

void TestBreedList::countWords_data()
{
    QTest::addColumn<QString>("rows"); // extra records
    QTest::addColumn<QString>("expected");
    // The plural words of the count line: 1 plemeno, 3 plemena, and 0, 5 and 11 plemen. Keeping
    // only ID 1 and clearing Pouzivat leaves "1 plemeno, z toho 0 použito".
    QTest::newRow("1") << "DELETE FROM Plemena WHERE ID > 1; UPDATE Plemena SET Pouzivat = 0;"
                       << "Celkem 1 plemeno, z toho 0 použito.";
    QTest::newRow("3") << "DELETE FROM Plemena WHERE ID > 3;" << "Celkem 3 plemena, z toho 2 použito.";
    // The fixture alone has five breeds, three of them used.
    QTest::newRow("5, fixture") << "" << "Celkem 5 plemen, z toho 3 použito.";
    // The six inserted sub-groups raise the total from 5 to 11. They give no value for Pouzivat,
    // and the used count stays at 3.
    QTest::newRow("11, sub-groups count too")
        << "INSERT INTO Plemena (Nazev, Parent, Vlastni) VALUES ('a', 2, 1), ('b', 2, 1), ('c', 2, 1), "
           "('d', 3, 1), ('e', 3, 1), ('f', 4, 1);"
        << "Celkem 11 plemen, z toho 3 použito.";
    // Dogs are deleted before the breeds they point to.
    QTest::newRow("0") << "DELETE FROM Psi; DELETE FROM Plemena;" << "Celkem 0 plemen, z toho 0 použito.";
}

void TestBreedList::countWords()
{
    QFETCH(QString, rows);
    QFETCH(QString, expected);
    const QByteArray sql = rows.toUtf8();
    // The QByteArray is kept in a local so that the pointer handed to open() stays valid during
    // the call.
    open(sql.constData());
    QCOMPARE(status(), expected);
}

void TestBreedList::rowsAndCells()
{
    open();
    QCOMPARE(m_list->windowTitle(), QStringLiteral("Seznam plemen"));
    QStringList top;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i)
        top << tree()->topLevelItem(i)->text(0);
    // Base breeds come first at the top level. Sirotek (1002) sits there too, because its parent
    // 555 does not exist. Its NULL original name shows as empty brackets.
    QCOMPARE(top, QStringList({"Afgánský chrt (Afghan Hound)", "Bígl (Beagle)", "Cane corso (Cane Corso Italiano)",
                               "Čau-čau (Chow Chow)", "Německý ovčák (Deutscher Schäferhund)", "Sirotek ()"}));
    QCOMPARE(row(1000)->parent(), row(2));
    QCOMPARE(row(1001)->parent(), row(3));
    // The stored original name " Nero " is shown trimmed.
    QCOMPARE(row(1001)->text(0), QStringLiteral("Corso nero (Nero)"));

    const auto cells = [this](int id) {
        QStringList texts;
        for (int column = 1; column < tree()->columnCount(); ++column)
            texts << row(id)->text(column);
        return texts;
    };
    // Columns 1 to 5 hold the ring, the FCI group, the number of dogs, the use mark (Ano/Ne) and
    // whether the breed is one's own. Bígl is in Kruh 1, group 6, with one dog, used and not one's
    // own.
    QCOMPARE(cells(2), QStringList({"Kruh 1", "6", "1", "Ano", "Ne"}));
    // Ring 77 does not exist, so both the ring text and its icon are empty rather than
    // "-nezařazeno-".
    QCOMPARE(cells(1001), QStringList({"", "2", "0", "Ano", "Ano"})); // its ring is gone
    QVERIFY(row(1001)->icon(1).isNull());
    // Group 0 and ring 0 both read "-nezařazeno-". 1003, in group 1 with Dan and Eda, shows "1"
    // and "2".
    QCOMPARE(cells(1000), QStringList({"-nezařazeno-", "-nezařazeno-", "0", "Ne", "Ano"}));
    QCOMPARE(cells(1003), QStringList({"-nezařazeno-", "1", "2", "Ne", "Ano"}));
    QCOMPARE(row(2)->checkState(0), Qt::Checked);
    QCOMPARE(row(3)->checkState(0), Qt::Unchecked);
    // Row 1001 is used and one's own: blue text and a light cyan brush. The unused base breed 3
    // gets no brush at all.
    QCOMPARE(row(1001)->foreground(0).color(), QColor(0, 0, 255));
    QCOMPARE(row(1001)->background(3).color(), QColor(224, 255, 255));
    QCOMPARE(row(3)->background(0).style(), Qt::NoBrush);
}

void TestBreedList::useMarks_data()
{
    QTest::addColumn<int>("breed");
    QTest::addColumn<QString>("message"); // empty: stored
    QTest::addColumn<bool>("usedAfter");
    // Bígl is used and has one dog, so clearing it is refused and the dog count appears in the
    // message.
    QTest::newRow("clearing a breed with a dog") << 2 << "Plemeno nelze skrýt, je použito v 1 případech." << true;
    // 1000's base, Bígl, is used, so the sub-group cannot be ticked.
    QTest::newRow("a sub-group of a used base")
        << 1000 << "Nelze použít skupinu, protože je použito nadřazené plemeno." << false;
    // Cane corso's sub-group 1001 is used, so the base cannot be ticked.
    QTest::newRow("a base with a used sub-group")
        << 3 << "Nelze použít plemeno, protože je použita některá z podskupin." << false;
    // A dog blocks only clearing: Čau-čau has Fik and is still ticked without a message.
    QTest::newRow("ticking a breed with a dog") << 4 << "" << true;
    QTest::newRow("clearing a used sub-group without dogs") << 1001 << "" << false;
}

void TestBreedList::useMarks()
{
    QFETCH(int, breed);
    QFETCH(QString, message);
    QFETCH(bool, usedAfter);
    open();
    const QString usedBefore = status();
    test::SeamRecorder seams;
    pressSpace(breed);
    // BreedsChanged is set by every press, refused ones included. RefreshMainTree is set only when
    // a mark is stored.
    QCOMPARE(sharedState().BreedsChanged, true);
    QCOMPARE(db().scalar(QStringLiteral("SELECT Pouzivat FROM Plemena WHERE ID = ?"), {breed}).toBool(), usedAfter);
    QCOMPARE(row(breed)->checkState(0), usedAfter ? Qt::Checked : Qt::Unchecked);
    QCOMPARE(row(breed)->text(4), usedAfter ? QStringLiteral("Ano") : QStringLiteral("Ne"));
    if (message.isEmpty()) {
        QVERIFY(seams.messages.isEmpty());
        QVERIFY(sharedState().RefreshMainTree);
        // A stored mark changes the used count, so the status line must differ from before.
        QVERIFY(status() != usedBefore);
        // Only a used row carries a background brush, so the brush follows the new state.
        QCOMPARE(row(breed)->background(0).style() != Qt::NoBrush, usedAfter);
    } else {
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].text, message);
        QCOMPARE(seams.messages[0].icon, QMessageBox::Information);
        QCOMPARE(seams.messages[0].title, QStringLiteral("Seznam plemen"));
        QVERIFY(!sharedState().RefreshMainTree);
        // A refused press changes neither the record, the box, the text nor the status line.
        QCOMPARE(status(), usedBefore);
    }
}

// Deleted behind the list's back: nothing is stored and the box shows the old state.
void TestBreedList::useMarkOfVanishedRecord()
{
    open();
    db().exec(QStringLiteral("DELETE FROM Plemena WHERE ID = 4"));
    test::SeamRecorder seams;
    pressSpace(4);
    QCOMPARE(row(4)->checkState(0), Qt::Unchecked);
    // The press must not bring the deleted record back.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE ID = 4")), 0);
    QVERIFY(!sharedState().RefreshMainTree);
    QVERIFY(seams.messages.isEmpty());
}

void TestBreedList::hideUnusedKeepsBasesOfUsedGroups()
{
    open();
    QAction *hide = m_list->findChild<QAction *>(QStringLiteral("PLEMENA:HIDEUNUSED"));
    QVERIFY(hide && hide->isCheckable());
    // The hide action is the last one on the list's toolbar.
    QCOMPARE(m_list->findChild<QToolBar *>()->actions().last(), hide);
    hide->trigger();
    QVERIFY(hide->isChecked());
    QStringList shown;
    for (QTreeWidgetItem *each : tree()->rowsInOrder())
        shown << each->text(0);
    // Cane corso is not used, but its used sub-group needs it.
    QCOMPARE(shown, QStringList({"Afgánský chrt (Afghan Hound)", "Bígl (Beagle)", "Cane corso (Cane Corso Italiano)",
                                 "Německý ovčák (Deutscher Schäferhund)", "Corso nero (Nero)"}));
    // Hiding does not change the count: all 9 rows (5 base breeds and 4 sub-groups) still count,
    // and 4 of them are used (the three used base breeds plus 1001).
    QCOMPARE(status(), QStringLiteral("Celkem 9 plemen, z toho 4 použito."));
    hide->trigger();
    // A second trigger shows every row again.
    QCOMPARE(tree()->rowsInOrder().size(), 9);
}

void TestBreedList::rowMenu_data()
{
    QTest::addColumn<int>("breed");
    QTest::addColumn<QStringList>("groups"); // enabled entries marked "+", the checked one "*"
    QTest::addColumn<QStringList>("rest");   // the rings, then the main entries, marked the same way
    QStringList greyed;
    // The group submenu always lists groups 0 to 10. Entry 0 reads "-nezařazeno-" and the others
    // "FCI n".
    for (int group = 0; group <= 10; ++group)
        greyed << (group == 0 ? QStringLiteral("-nezařazeno-") : QStringLiteral("FCI %1").arg(group));
    QStringList baseOfFive = greyed;
    // For a base breed every group entry is greyed and only its own group, 5 for Čau-čau, is
    // checked. Deleting is greyed, and so is going to the tree, since the breed is unused.
    baseOfFive[5] = QStringLiteral("*FCI 5");
    QTest::newRow("a base breed of group 5, not used")
        << 4 << baseOfFive
        << QStringList({"+Arena", "+Kruh 1", "Odstranit plemeno", "Přejít na plemeno ve stromečku"});
    QStringList ownOfNone;
    for (const QString &entry : greyed)
        ownOfNone << u'+' + entry;
    // Every group entry is enabled for an own sub-group. Entry 0 is the checked one, shown with
    // the caption listed here.
    ownOfNone[0] = QStringLiteral("*FCI -nezařazeno-");
    QTest::newRow("an own sub-group of group 0")
        << 1000 << ownOfNone
        << QStringList({"+Arena", "+Kruh 1", "+Odstranit plemeno", "Přejít na plemeno ve stromečku"});
    // A used breed has its ring checked and can be found in the main tree. As a base breed it
    // still cannot be deleted.
    QTest::newRow("a used breed in a ring")
        << 2 << [&] { QStringList g = greyed; g[6] = QStringLiteral("*FCI 6"); return g; }()
        << QStringList({"+Arena", "*Kruh 1", "Odstranit plemeno", "+Přejít na plemeno ve stromečku"});
}

void TestBreedList::rowMenu()
{
    QFETCH(int, breed);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, rest);
    open();
    test::SeamRecorder seams;
    // No menu choice is queued, so the menu is dismissed. The right click must still make the row
    // current.
    QCOMPARE(rightClick(breed, seams), 1);
    QCOMPARE(tree()->currentItem(), row(breed));
    const QList<MenuItem> &menu = seams.menus[0];
    // Four top entries: the group submenu, the ring submenu, delete, and go to the tree.
    QCOMPARE(menu.size(), 4);
    const auto mark = [](const MenuItem &item) {
        // A checked entry is marked "*" whether or not it is enabled, so "*" hides its enabled
        // state.
        return (item.checked ? QStringLiteral("*") : item.enabled ? QStringLiteral("+") : QString()) + item.caption;
    };
    QCOMPARE(menu[0].caption, QStringLiteral("Zařadit do FCI"));
    QStringList shownGroups;
    for (const MenuItem &item : menu[0].submenu)
        shownGroups << mark(item);
    QCOMPARE(shownGroups, groups);
    QCOMPARE(menu[1].caption, QStringLiteral("Zařadit do kruhu"));
    QStringList shownRest;
    for (const MenuItem &item : menu[1].submenu)
        shownRest << mark(item);
    shownRest << mark(menu[2]) << mark(menu[3]);
    QCOMPARE(shownRest, rest);
    // A dismissed menu changes nothing, so BreedsChanged stays unset.
    QVERIFY(!sharedState().BreedsChanged); // dismissed: nothing done
}

void TestBreedList::menuChoosesGroupAndRing()
{
    open();
    test::SeamRecorder seams;
    // The queued choices are used up one per menu shown, in order: group 7 for 1000, then ring 1
    // for Čau-čau, then group 3 for Čau-čau.
    seams.menuChoices << FirstGroup + 7 << FirstRing + 1 << FirstGroup + 3;
    rightClick(1000, seams);
    QCOMPARE(db().scalar(QStringLiteral("SELECT FCI FROM Plemena WHERE ID = 1000")).toInt(), 7);
    QCOMPARE(row(1000)->text(2), QStringLiteral("7"));
    // Moving sub-group 1000 to group 7 leaves its base Bígl in group 6.
    QCOMPARE(db().scalar(QStringLiteral("SELECT FCI FROM Plemena WHERE ID = 2")).toInt(), 6); // the base keeps its group
    QVERIFY(sharedState().BreedsChanged);

    rightClick(4, seams); // the rings in name order: "Arena", "Kruh 1"
    QCOMPARE(db().scalar(QStringLiteral("SELECT ID_Kruhu FROM Plemena WHERE ID = 4")).toInt(), 1);
    QCOMPARE(row(4)->text(1), QStringLiteral("Kruh 1"));

    rightClick(4, seams); // a base breed's groups are greyed: choosing one does nothing
    // FirstGroup + 3 names a greyed entry, so Čau-čau stays in group 5.
    QCOMPARE(db().scalar(QStringLiteral("SELECT FCI FROM Plemena WHERE ID = 4")).toInt(), 5);
}

void TestBreedList::addSubGroup()
{
    open();
    select(4);
    test::SeamRecorder seams;
    int editedId = 0;
    QString shownName;
    // The record exists before the dialog opens, and EditBreedID holds its ID while the dialog is
    // shown. The script cancels, yet the checks below still find the record.
    seams.dialogScripts.insert(QStringLiteral("frmNovePlemeno"), [&](QDialog *dialog) {
        editedId = sharedState().EditBreedID;
        shownName = dialog->findChild<QLineEdit *>(QStringLiteral("txtPlemenoName"))->text();
        return int(QDialog::Rejected); // Storno
    });
    ui::commandAction(m_list->findChild<QToolBar *>(), QStringLiteral("PLEMENA:ADD"))->trigger();
    QCOMPARE(seams.dialogs, QStringList{"frmNovePlemeno"});
    QCOMPARE(shownName, QStringLiteral("Nové plemeno"));
    const auto added = db().selectFirst(QStringLiteral("SELECT * FROM Plemena WHERE ID = ?"), {editedId});
    QVERIFY(added);
    QCOMPARE(added->text("Nazev"), QStringLiteral("Nové plemeno"));
    // The new record is an unused own sub-group of the selected base breed (Čau-čau, 4), in that
    // breed's group 5.
    QCOMPARE(added->integer("Parent"), 4);
    QVERIFY(added->flag("Vlastni"));
    QVERIFY(!added->flag("Pouzivat"));
    QCOMPARE(added->integer("FCI"), 5);
    QCOMPARE(row(editedId)->parent(), row(4));
    QCOMPARE(row(editedId)->text(0), QStringLiteral("Nové plemeno ()"));
    QCOMPARE(row(editedId)->text(2), QStringLiteral("5"));
    // The new row becomes the current one under its base.
    QCOMPARE(tree()->currentItem(), row(editedId));

    // Named in the dialog: the row shows the stored names.
    seams.dialogScripts.insert(QStringLiteral("frmNovePlemeno"), [](QDialog *dialog) {
        // Leading and trailing blanks in the name are trimmed before storing and display.
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPlemenoName"))->setText(QStringLiteral(" Čau-čau černá "));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPlemenoNameOrig"))->setText(QStringLiteral("Black"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return dialog->result();
    });
    // Selecting Čau-čau again is needed because the previous add left the new sub-group current,
    // and an add on a sub-group does nothing.
    select(4);
    ui::commandAction(m_list->findChild<QToolBar *>(), QStringLiteral("PLEMENA:ADD"))->trigger();
    QCOMPARE(tree()->currentItem()->text(0), QStringLiteral("Čau-čau černá (Black)"));
}

void TestBreedList::addOnSubGroupDoesNothing()
{
    open();
    const int before = db().count(QStringLiteral("SELECT COUNT(*) FROM Plemena"));
    test::SeamRecorder seams;
    // 1002 sits at the top level yet is still refused, so a row's place in the tree is not what
    // blocks an add.
    for (int id : {1000, 1002}) { // a sub-group, also one shown at the top level
        select(id);
        ui::commandAction(m_list->findChild<QToolBar *>(), QStringLiteral("PLEMENA:ADD"))->trigger();
    }
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Plemena")), before);
    // No dialog opens for a refused add.
    QVERIFY(seams.dialogs.isEmpty());
}

void TestBreedList::renameDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("refusal"); // empty: stored
    QTest::addColumn<QString>("rowText");
    // Both names are stored trimmed.
    QTest::newRow("trimmed") << "  Linie A " << " Working " << "" << "Linie A (Working)";
    // Double and single quotes are stored exactly as typed.
    QTest::newRow("quotes") << "Pudl \"Malý\" 'b'" << "O'Neil" << "" << "Pudl \"Malý\" 'b' (O'Neil)";
    // Keeping the current name is not a clash with the record itself.
    QTest::newRow("unchanged") << "Pracovní linie" << "" << "" << "Pracovní linie ()";
    // A name of blanks only trims to empty and is refused.
    QTest::newRow("empty") << "   " << "x" << "Název musí být zadán!" << "Pracovní linie ()";
    // The duplicate check ignores case, Czech letters included: "NĚMECKÝ OVČÁK" clashes with
    // Německý ovčák.
    QTest::newRow("another breed, other case")
        << "NĚMECKÝ OVČÁK" << "" << "Tento název plemene již existuje!" << "Pracovní linie ()";
}

void TestBreedList::renameDialog()
{
    QFETCH(QString, name);
    QFETCH(QString, original);
    QFETCH(QString, refusal);
    QFETCH(QString, rowText);
    open();
    select(1003);
    test::SeamRecorder seams;
    bool stayedOpen = false;
    seams.dialogScripts.insert(QStringLiteral("frmNovePlemeno"), [&](QDialog *dialog) {
        // Showing the dialog first lets isVisible tell whether OK closed it. A refusal keeps it
        // open.
        dialog->show();
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPlemenoName"))->setText(name);
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPlemenoNameOrig"))->setText(original);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        stayedOpen = dialog->isVisible();
        return dialog->result();
    });
    ui::commandAction(m_list->findChild<QToolBar *>(), QStringLiteral("PLEMENA:EDIT"))->trigger();
    QCOMPARE(row(1003)->text(0), rowText);
    const auto stored = db().selectFirst(QStringLiteral("SELECT Nazev, NazevOrig FROM Plemena WHERE ID = 1003"));
    if (refusal.isEmpty()) {
        QCOMPARE(stored->text("Nazev"), name.trimmed());
        QCOMPARE(stored->text("NazevOrig"), original.trimmed());
        // Only a stored rename asks the main tree to refresh.
        QVERIFY(sharedState().RefreshMainTree);
        QVERIFY(seams.messages.isEmpty());
    } else {
        // After a refusal the dialog stays open and the record keeps its old name.
        QVERIFY(stayedOpen);
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].text, refusal);
        QCOMPARE(seams.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(stored->text("Nazev"), QStringLiteral("Pracovní linie"));
        QVERIFY(!sharedState().RefreshMainTree);
    }
}

void TestBreedList::renameInPlace_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QString>("refusal"); // empty: stored
    QTest::addColumn<QString>("rowText");
    QTest::newRow("trimmed") << "  Linie B  " << false << "" << "Linie B ()";
    QTest::newRow("quotes") << "Linie \"C\"" << false << "" << "Linie \"C\" ()";
    QTest::newRow("unchanged is no duplicate") << "Pracovní linie" << false << "" << "Pracovní linie ()";
    QTest::newRow("blanks") << "   " << false << "Název musí být zadán!" << "Pracovní linie ()";
    // "bígl" clashes with Bígl because case is ignored.
    QTest::newRow("another breed's name") << "bígl" << false << "Tento název plemene již existuje!"
                                          << "Pracovní linie ()";
    QTest::newRow("escape") << "Linie D" << true << "" << "Pracovní linie ()";
}

void TestBreedList::renameInPlace()
{
    QFETCH(QString, typed);
    QFETCH(bool, escape);
    QFETCH(QString, refusal);
    QFETCH(QString, rowText);
    open();
    select(1003);
    test::SeamRecorder seams;
    // F2 starts the in-place editor on the current row. Its editor is the only QLineEdit inside
    // the tree.
    QTest::keyClick(tree(), Qt::Key_F2);
    auto *editor = tree()->findChild<QLineEdit *>();
    QVERIFY(editor);
    // The editor holds only the Czech name, without the original name in brackets.
    QCOMPARE(editor->text(), QStringLiteral("Pracovní linie")); // the Czech name alone
    editor->setText(typed);
    // Return ends the edit and stores it; Escape drops it.
    QTest::keyClick(editor, escape ? Qt::Key_Escape : Qt::Key_Return);
    QTRY_VERIFY(!tree()->findChild<QLineEdit *>());
    // The edit is handled only after the editor has been removed, so one more pass of the event
    // loop is needed before checking.
    QCoreApplication::processEvents(); // the end of the edit is handled once the editor is gone
    QCOMPARE(row(1003)->text(0), rowText);
    QCOMPARE(seams.messages.size(), refusal.isEmpty() ? 0 : 1);
    const QString stored = db().scalar(QStringLiteral("SELECT Nazev FROM Plemena WHERE ID = 1003")).toString();
    if (refusal.isEmpty()) {
        // Escape keeps the old name and asks for no refresh. An unchanged name typed and confirmed
        // is still stored and does ask for one.
        QCOMPARE(stored, escape ? QStringLiteral("Pracovní linie") : typed.trimmed());
        QCOMPARE(sharedState().RefreshMainTree, !escape);
    } else {
        QCOMPARE(seams.messages[0].text, refusal);
        QCOMPARE(seams.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(stored, QStringLiteral("Pracovní linie"));
    }
}

void TestBreedList::baseBreedsKeepTheirNames()
{
    open();
    select(2);
    test::SeamRecorder seams;
    // Base breeds cannot be renamed in place: F2 shows a message and opens no editor.
    QTest::keyClick(tree(), Qt::Key_F2);
    QVERIFY(!tree()->findChild<QLineEdit *>());
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].text, QStringLiteral("Toto plemeno nelze přejmenovat, název je převzat z FCI."));
    // The toolbar's edit command gives its own message and opens no dialog either.
    ui::commandAction(m_list->findChild<QToolBar *>(), QStringLiteral("PLEMENA:EDIT"))->trigger();
    QCOMPARE(seams.messages.size(), 2);
    QCOMPARE(seams.messages[1].text, QStringLiteral("Základní plemena nelze přejmenovat"));
    QVERIFY(seams.dialogs.isEmpty());
}

void TestBreedList::deleting_data()
{
    QTest::addColumn<int>("breed");
    QTest::addColumn<QString>("how"); // "key", "bar" or "menu"
    QTest::addColumn<QString>("message");
    // 0 means no answer is queued, since no question is expected. Other values are the button the
    // confirmation returns.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    // A base breed is refused before any question is asked.
    QTest::newRow("a base breed") << 4 << "key" << "Základní plemena nelze mazat" << 0 << false;
    // An own breed with dogs is refused, and its dog count, 2 for Pracovní linie, appears in the
    // message.
    QTest::newRow("own with 2 dogs") << 1003 << "bar"
                                     << "Toto plemeno není možno smazat, protože je použito (2x)" << 0 << false;
    // No and Cancel both keep the record; only Yes deletes.
    QTest::newRow("No") << 1000 << "key" << "Skutečně smazat?" << int(QMessageBox::No) << false;
    QTest::newRow("Cancel") << 1000 << "bar" << "Skutečně smazat?" << int(QMessageBox::Cancel) << false;
    QTest::newRow("Yes") << 1000 << "key" << "Skutečně smazat?" << int(QMessageBox::Yes) << true;
    // DeleteRow picks the delete entry of the row menu.
    QTest::newRow("Yes, from the menu") << 1001 << "menu" << "Skutečně smazat?" << int(QMessageBox::Yes) << true;
}

void TestBreedList::deleting()
{
    QFETCH(int, breed);
    QFETCH(QString, how);
    QFETCH(QString, message);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    open();
    select(breed);
    test::SeamRecorder seams;
    if (answer != 0)
        seams.answers << QMessageBox::StandardButton(answer);
    if (how == u"key") {
        QTest::keyClick(tree(), Qt::Key_Delete);
    } else if (how == u"bar") {
        ui::commandAction(m_list->findChild<QToolBar *>(), QStringLiteral("PLEMENA:DELETE"))->trigger();
    } else {
        seams.menuChoices << DeleteRow;
        rightClick(breed, seams);
    }
    // Every path shows exactly one message: either the refusal or the question.
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].text, message);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE ID = ?"), {breed}), deleted ? 0 : 1);
    QCOMPARE(row(breed) == nullptr, deleted);
    // Only a deletion asks the main tree to refresh.
    QCOMPARE(sharedState().RefreshMainTree, deleted);
    if (deleted)
        QCOMPARE(status(), QStringLiteral("Celkem 8 plemen, z toho %1 použito.")
                               .arg(db().count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE Pouzivat = 1"))));
}

// Rows go in the order they were added: base breeds, then sub-groups.
void TestBreedList::firstLetterSearch()
{
    open();
    // Search starts from the current row.
    select(4); // "Čau-čau"; the other "č" row is the sub-group "Čierny bígl"
    const auto press = [this](const QString &text) {
        // The event carries only text with Key_unknown, so the search goes by the typed text and
        // not by the key code.
        QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(tree(), &event);
    };
    press(QStringLiteral("Č"));
    // "Č" moves on from Čau-čau to the next row starting with Č in added order: the sub-group
    // Čierny bígl.
    QCOMPARE(tree()->currentItem(), row(1000));
    press(QStringLiteral("Č"));
    // Pressing "Č" again wraps round to Čau-čau.
    QCOMPARE(tree()->currentItem(), row(4));
    press(QStringLiteral("s"));
    // The search ignores case: "s" finds Sirotek.
    QCOMPARE(tree()->currentItem(), row(1002));
    press(QStringLiteral("x")); // no such row: nothing moves
    QCOMPARE(tree()->currentItem(), row(1002));
}

// The list opened from the main window as a user would; the main tree afterwards.
void TestBreedList::mainTreeAfterTheList_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("selected"); // the main tree's selection afterwards
    QTest::addColumn<bool>("caneCorsoShown");
    // Ticking Cane corso adds its node R3 to the main tree.
    QTest::newRow("a tick") << "tick" << "" << true;
    // Hiding unused breeds after the tick does not undo the tick's effect on the main tree.
    QTest::newRow("a tick, then hiding the unused") << "tick hide" << "" << true;
    // Choosing to go to Bígl selects R2 in the main tree.
    QTest::newRow("go to a breed") << "goto" << "R2" << false;
    QTest::newRow("closed at once") << "" << "" << false;
}

void TestBreedList::mainTreeAfterTheList()
{
    QFETCH(QString, steps);
    QFETCH(QString, selected);
    QFETCH(bool, caneCorsoShown);
    // This test opens no list through open(). The main window creates the list as its dialog, and
    // only the fixture is built here.
    m_fixture = std::make_unique<test::Fixture>();
    QVERIFY(m_fixture->isValid());
    fm_main main(db(), m_fixture->paths());
    // The main window registers its own dialogs, fm_Plemena among them, so the scripted list below
    // is the main window's instance.
    registerDialogs(main, db());
    QVERIFY(ui::commandAction(main.commandBar(), QStringLiteral("TABLES:PLEMENA"))->isEnabled());
    // A stale flag alone must not change the main tree: the "closed at once" row expects no R3
    // node.
    sharedState().BreedsChanged = true; // left over from an earlier opening
    test::SeamRecorder seams;
    seams.dialogScripts.insert(QStringLiteral("fm_Plemena"), [&](QDialog *dialog) {
        auto *list = static_cast<fm_Plemena *>(dialog);
        auto *breeds = list->findChild<BreedTreeView *>(QStringLiteral("tvwPlemena"));
        dialog->show();
        // The steps run in the order given in the data row, separated by spaces.
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"tick") {
                breeds->setFocus();
                breeds->setCurrentItem(breeds->rowOf(3));
                // Space on Cane corso (3) flips its use mark.
                QTest::keyClick(breeds, Qt::Key_Space);
            } else if (step == u"hide") {
                list->findChild<QAction *>(QStringLiteral("PLEMENA:HIDEUNUSED"))->trigger();
            } else if (step == u"goto") {
                // GoToTree answers the row menu that the context-menu event below opens on Bígl's
                // row.
                seams.menuChoices << GoToTree;
                const QPoint at = breeds->visualItemRect(breeds->rowOf(2)).center();
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, breeds->viewport()->mapToGlobal(at));
                QApplication::sendEvent(breeds->viewport(), &event);
                // No reject follows the go-to choice; the script returns the dialog's result as
                // the list leaves it.
                return dialog->result();
            }
        }
        // Other paths end like Escape, by rejecting the list.
        dialog->reject(); // Escape
        return dialog->result();
    });
    ui::commandAction(main.commandBar(), QStringLiteral("TABLES:PLEMENA"))->trigger();
    QCOMPARE(seams.dialogs, QStringList{"fm_Plemena"});
    // R3 is the key of Cane corso's node in the main tree.
    QCOMPARE(main.tree()->nodeByKey(QStringLiteral("R3")) != nullptr, caneCorsoShown);
    QCOMPARE(main.tree()->selectedKey(), selected);
    if (!selected.isEmpty())
        QCOMPARE(main.findChild<QLabel *>(QStringLiteral("lblItemTitle"))->text(), QStringLiteral("Bígl (Beagle)"));
}

TAMLO_TEST_MAIN(TestBreedList)

#include "tst_breedlist.moc"
