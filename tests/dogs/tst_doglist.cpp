// The list of every entered dog: its cells, counts, awards and the jump to the
// tree.
#include "commands.h"
#include "datebox.h"
#include "datetyping.h"
#include "dialogregistry.h"
#include "dialogs.h"
#include "fixture.h"
#include "helpers.h"
#include "fm_main.h"
#include "headerclick.h"
#include "listsort.h"
#include "seams.h"
#include "settingssandbox.h"
#include "sharedstate.h"
#include "showtree.h"
#include "testmain.h"
#include "windowbed.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QLabel>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>

using namespace tamlo;

namespace {

// Cyril (Marie's, breed 1, class 5, second closing) at the main show for 500,
// in two competitions (100 + 50), holding "CAC", paid 550.
const char *const Loaded = R"sql(
UPDATE Vystavy SET PoplatkyIIClass5D1 = 500 WHERE ID = 1;
INSERT INTO PsiVeVystavach (PesID, VystavaID) VALUES (3, 1);
INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, 'Pár', 100), (2, 'Junior handling', 50);
INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 3), (2, 3);
INSERT INTO Oceneni (ID, Nazev) VALUES (1, 'CAC'), (2, 'BOB'), (3, 'CACIB');
INSERT INTO PsiOceneni (IDPsa, IDOceneni) VALUES (3, 1);
INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES (3, 5500000, 1, 10000, 5500000);
UPDATE Psi SET Poznamka = 'kouše' WHERE ID = 3;
)sql";

// Finds the dog list by object name; returns null if the dialog has none.
QTreeWidget *listOf(QDialog *dialog)
{
    return dialog->findChild<QTreeWidget *>(QStringLiteral("lvwList"));
}

// Searches the top-level rows for the full name in column 0. It returns the first match, or
// nullptr, which callers check with QVERIFY.
QTreeWidgetItem *rowNamed(QDialog *dialog, const QString &name)
{
    QTreeWidget *list = listOf(dialog);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name)
            return list->topLevelItem(i);
    return nullptr;
}

// Collects the texts of every QLabel under the status bar sbDogs, in findChildren order. The tests
// expect the count first and the totals second.
QStringList statusTexts(QDialog *dialog)
{
    QStringList texts;
    for (const QLabel *label : dialog->findChild<QStatusBar *>(QStringLiteral("sbDogs"))->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// Steps of a user on the filter dialog, separated by "|": "txtJmeno=ell"
// types into a box or date picker, "lvwKruhy:K1" ticks an item, a bare name
// clicks a check box or an option and ticks a frame.
void fillFilter(QDialog *filter, const QString &steps)
{
    // Empty parts are skipped, so an empty steps string leaves the filter untouched and only the
    // button is clicked.
    for (const QString &step : steps.split(u'|', Qt::SkipEmptyParts)) {
        if (step.contains(u'=')) {
            // Only the text before the first '=' names the box. Taking the section from 1 to the
            // end keeps any later '=' in the typed text, and "dtBorn=" leaves the box empty.
            const QString name = step.section(u'=', 0, 0);
            QLineEdit *box = filter->findChild<QLineEdit *>(name);
            // For a DateBox of that name, its inner line edit receives the text.
            if (auto *date = filter->findChild<ui::DateBox *>(name))
                box = date->lineEdit();
            // On a missing widget QVERIFY2 fails and returns from fillFilter, not from the script,
            // which still clicks its button.
            QVERIFY2(box, qPrintable(name));
            box->clear();
            const QString text = step.section(u'=', 1);
            // Key clicks carry only Latin-1 letters; the rest comes as an input method would.
            for (const QChar letter : text)
                if (letter.unicode() < 128)
                    QTest::keyClick(box, letter.toLatin1());
                else
                    box->insert(letter);
        } else if (step.contains(u':')) {
            auto *list = filter->findChild<QTreeWidget *>(step.section(u':', 0, 0));
            QVERIFY2(list, qPrintable(step));
            bool found = false;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == step.section(u':', 1)) {
                    list->topLevelItem(i)->setCheckState(0, Qt::Checked);
                    found = true;
                }
            QVERIFY2(found, qPrintable(step));
        } else if (auto *frame = filter->findChild<QGroupBox *>(step)) {
            frame->setChecked(true);
        } else {
            // Set, not clicked: the boxes of an unticked frame are disabled.
            auto *button = filter->findChild<QAbstractButton *>(step);
            QVERIFY2(button, qPrintable(step));
            button->setChecked(true);
        }
    }
}

// Takes the first word of each row not hidden, so "Cyril Hvězdný" gives "Cyril"; hidden rows are
// skipped.
QStringList shownNames(QDialog *dialog)
{
    QStringList names;
    QTreeWidget *list = listOf(dialog);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (!list->topLevelItem(i)->isHidden())
            names << list->topLevelItem(i)->text(0).section(u' ', 0, 0);
    return names;
}

// Triggers the list's filter command from its toolbar. The registered frmDogListFilter script runs
// within the trigger, so the list is already filtered when this returns.
void openFilter(QDialog *list)
{
    QAction *filter =
        ui::commandAction(list->findChild<QToolBar *>(QStringLiteral("cmdBar")), QStringLiteral("DOGLIST:FILTER"));
    QVERIFY(filter && filter->isEnabled());
    filter->trigger();
}

} // namespace

// Tests of fm_DogsList. Each test queues scripts for dialogs on the seam recorder, opens the list
// by its command, and checks what the script recorded after the list has closed.
class TestDogList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fullyLoadedRow();
    void balanceColour_data();
    void balanceColour();
    void status_data();
    void status();
    void sortsByHeaderClick_data();
    void sortsByHeaderClick();
    void awardToggle();
    void noMenuBelowTheRows();
    void doubleClickOrEscape_data();
    void doubleClickOrEscape();
    void filterCriterion_data();
    void filterCriterion();
    void filterStatusStornoAndEmptyOk();
    void filterMarks();
    void filterRefusesAWrongDate();
    void filterDatesAsTyped_data();
    void filterDatesAsTyped();
    void filterDatesRefused_data();
    void filterDatesRefused();
    void filterThenAward();

private:
    fm_main &window();
    Database &db() { return m_fixture->db(); }
    void openList(const std::function<void(QDialog *)> &script);
    void scriptFilter(const QString &steps, const char *button);
    // Opens the filter with both dates at the proposed one, the frame of dates ticked, and runs the script on it.
    void onDateFilter(const std::function<void(QDialog *)> &script);

    // The bed owns the fixture and the seam recorder. The two pointers point into it and are set
    // anew by init after each start.
    test::WindowBed m_bed;
    test::Fixture *m_fixture = nullptr;
    test::SeamRecorder *m_seams = nullptr;
};

void TestDogList::init()
{
    // Loaded is passed to start, so every test begins with Cyril fully loaded.
    m_bed.start(Loaded);
    m_fixture = &m_bed.fixture();
    m_seams = &m_bed.seams();
}

void TestDogList::cleanup()
{
    m_bed.stop();
}

fm_main &TestDogList::window()
{
    return m_bed.window();
}

// Opened as the user does, from the main window's command.
void TestDogList::openList(const std::function<void(QDialog *)> &script)
{
    // The script is captured by value because the registry keeps it past this call. The result is
    // 0 while the dialog is still visible, otherwise the dialog's own result.
    m_seams->dialogScripts.insert(QStringLiteral("fm_DogsList"), [script](QDialog *dialog) {
        dialog->show();
        script(dialog);
        return dialog->isVisible() ? 0 : dialog->result();
    });
    // The list is opened from the main window's command bar; QVERIFY stops here if the command is
    // missing or disabled.
    QAction *command = ui::commandAction(window().commandBar(), QStringLiteral("TABLES:PSI"));
    QVERIFY(command && command->isEnabled());
    command->trigger();
}

void TestDogList::fullyLoadedRow()
{
    QStringList cells;
    QList<QColor> colours;
    QStringList names;
    openList([&](QDialog *dialog) {
        QTreeWidget *list = listOf(dialog);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(0);
        QTreeWidgetItem *row = rowNamed(dialog, QStringLiteral("Cyril Hvězdný"));
        QVERIFY(row);
        // Checks all 13 columns. The values follow from Loaded: fees of 500 for the class and 100
        // + 50 = 150 for competitions, and 550 paid (stored as 5500000). So the balance is 550 −
        // 650 = −100.
        for (int column = 0; column < 13; ++column)
            cells << row->text(column);
        // The name must be blue, and the note and the negative balance red, compared as exact RGB
        // values.
        colours << row->foreground(0).color() << row->foreground(4).color() << row->foreground(12).color();
    });
    QCOMPARE(names, QStringList({"Alan z Lesa", "Bella od Potoka", "Cyril Hvězdný"}));
    QCOMPARE(cells, QStringList({"Cyril Hvězdný", "Pes", "Marie Svobodová", "Afgánský chrt", "kouše", "Hlavní výstava",
                                 "II", "500 Kč", "Pár, Junior handling", "150 Kč", "CAC", "550 Kč", "-100 Kč"}));
    QCOMPARE(colours, QList<QColor>({QColor(0, 0, 255), QColor(255, 0, 0), QColor(255, 0, 0)}));
}

// Bella is in no show: no show name, no fee; an empty breed name falls back to
// the original one.
void TestDogList::balanceColour_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QColor>("colour"); // invalid: the default colour kept
    QTest::newRow("zero") << ""
                          << "0 Kč" << QColor();
    // Competition 2 costs 50 and nothing is paid, so the balance is −50, in red. A payment of
    // 500000, shown as 50 Kč, makes it green. A zero balance sets no foreground at all.
    QTest::newRow("below") << "INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (2, 2)"
                           << "-50 Kč" << QColor(255, 0, 0);
    QTest::newRow("above") << "INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, "
                              "Kc) VALUES (2, 500000, 1, 10000, 500000)"
                           << "50 Kč" << QColor(0, 160, 0);
}

void TestDogList::balanceColour()
{
    QFETCH(QString, setup);
    QFETCH(QString, balance);
    QFETCH(QColor, colour);
    // Bella leaves every show, so the show and fee columns stay empty. Her breed's name is emptied
    // so the original name is shown instead.
    db().exec(QStringLiteral("DELETE FROM PsiVeVystavach WHERE PesID = 2"));
    db().exec(QStringLiteral("UPDATE Plemena SET Nazev = '' WHERE ID = 2"));
    if (!setup.isEmpty())
        db().exec(setup);
    QStringList cells;
    QVariant foreground;
    openList([&](QDialog *dialog) {
        QTreeWidgetItem *row = rowNamed(dialog, QStringLiteral("Bella od Potoka"));
        QVERIFY(row);
        // Columns 1, 3, 5, 7 and 12 are read: sex, breed, show, fee and balance.
        cells << row->text(1) << row->text(3) << row->text(5) << row->text(7) << row->text(12);
        foreground = row->data(12, Qt::ForegroundRole);
    });
    QCOMPARE(cells, QStringList({"Fena", "Beagle", "", "", balance}));
    // A valid colour is compared with the brush in ForegroundRole; an invalid one requires that
    // role to be unset.
    if (colour.isValid())
        QCOMPARE(foreground.value<QBrush>().color(), colour);
    else
        QVERIFY(!foreground.isValid());
}

void TestDogList::status_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("totals");
    // The rows cover no dogs, one of each sex, and larger counts, each with the wording its
    // expected text shows.
    QTest::newRow("empty") << "DELETE FROM Psi; DELETE FROM Uhrady; DELETE FROM Vazby_Souteze;" << 0
                           << "V seznamu  je 0 psů a 0 fen, celkem 0."
                           << "Poplatky celkem: 0,00 Kč, uhrazeno celkem: 0,00 Kč, bilance: 0,00 Kč";
    QTest::newRow("one and one") << "DELETE FROM Psi WHERE ID = 3; DELETE FROM Uhrady; DELETE FROM "
                                    "Vazby_Souteze;"
                                 << 2 << "V seznamu  je 1 pes a 1 fena, celkem 2."
                                 << "Poplatky celkem: 0,00 Kč, uhrazeno celkem: 0,00 Kč, bilance: 0,00 Kč";
    // Two more males and four more bitches; one bitch's owner is gone: counted,
    // not listed.
    QTest::newRow("three and five") << "INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID) "
                                       "VALUES "
                                       "(20, 'D', 2, 1, 1, 1), (21, 'E', 2, 0, 1, 1), (22, 'F', 2, 0, 1, 1), "
                                       "(23, 'G', 2, 0, 1, 1), "
                                       "(24, 'H', 2, 0, 1, 99);"
                                    << 7 << "V seznamu  jsou 3 psi a 5 fen, celkem 8."
                                    << "Poplatky celkem: 650,00 Kč, uhrazeno celkem: 550,00 Kč, bilance: "
                                       "-100,00 Kč";
}

void TestDogList::status()
{
    QFETCH(QString, setup);
    QFETCH(int, rows);
    QFETCH(QString, count);
    QFETCH(QString, totals);
    // Setup may hold several statements. Each is executed on its own, and blank pieces, such as
    // the one after the final ';', are skipped.
    for (const QString &statement : setup.split(u';', Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            db().exec(statement);
    int shown = -1;
    QStringList texts;
    openList([&](QDialog *dialog) {
        shown = listOf(dialog)->topLevelItemCount();
        texts = statusTexts(dialog);
    });
    QCOMPARE(shown, rows);
    QCOMPARE(texts, QStringList({count, totals}));
}

void TestDogList::sortsByHeaderClick_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("cells"); // of the clicked column, top to bottom

    // Paid: Alan 1000, Bella 20, Cyril 550; balances 1000, -30 and -100.
    QTest::newRow("name, descending") << 0 << 1 << QStringList{"Cyril", "Bella", "Alan"}
                                      << QStringList{"Cyril Hvězdný", "Bella od Potoka", "Alan z Lesa"};
    QTest::newRow("name, ascending") << 0 << 2 << QStringList{"Alan", "Bella", "Cyril"}
                                     << QStringList{"Alan z Lesa", "Bella od Potoka", "Cyril Hvězdný"};
    QTest::newRow("paid, by amount") << 11 << 1 << QStringList{"Alan", "Cyril", "Bella"}
                                     << QStringList{"1000 Kč", "550 Kč", "20 Kč"};
    QTest::newRow("paid, back") << 11 << 2 << QStringList{"Bella", "Cyril", "Alan"}
                                << QStringList{"20 Kč", "550 Kč", "1000 Kč"};
    QTest::newRow("balance, below zero last")
        << 12 << 1 << QStringList{"Alan", "Bella", "Cyril"} << QStringList{"1000 Kč", "-30 Kč", "-100 Kč"};
    QTest::newRow("competition fees") << 9 << 2 << QStringList{"Alan", "Bella", "Cyril"}
                                      << QStringList{"0 Kč", "50 Kč", "150 Kč"};
}

// A click on a header sorts the list by that column, amounts by their value,
// and shows the arrow on that header only.
void TestDogList::sortsByHeaderClick()
{
    QFETCH(int, column);
    QFETCH(int, clicks);
    QFETCH(QStringList, names);
    QFETCH(QStringList, cells);
    // Alan pays 1000 (10000000) and Bella 20 (200000). Bella's competition fee of 50 makes her
    // balance −30.
    db().exec(QStringLiteral("INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES "
                             "(1, 10000000, 1, 10000, 10000000), (2, 200000, 1, 10000, 200000)"));
    db().exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (2, 2)"));
    QStringList shownCells;
    QList<int> icons;
    QStringList order;
    openList([&](QDialog *dialog) {
        QTreeWidget *list = listOf(dialog);
        QHeaderView *header = list->header();
        // Repeated clicks on one header reverse the order: one click sorts names and amounts
        // descending, two ascending.
        for (int click = 0; click < clicks; ++click)
            test::clickHeader(header, column);
        order = shownNames(dialog);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shownCells << list->topLevelItem(i)->text(column);
        for (int each = 0; each < list->columnCount(); ++each)
            icons << ui::headerIconNumber(list, each);
    });
    QCOMPARE(order, names);
    QCOMPARE(shownCells, cells);
    // Every header but the clicked one must show icon 3. The clicked one shows 1 after an odd
    // number of clicks and 2 after an even number.
    QList<int> expectedIcons(13, 3);
    expectedIcons[column] = clicks % 2 ? 1 : 2;
    QCOMPARE(icons, expectedIcons);
}

// Given, then taken away; the menu lists the awards by name, checked when held.
void TestDogList::awardToggle()
{
    // Two queued menu choices, one per right-click. By the expectations, the first gives BOB and
    // the second takes it away.
    m_seams->menuChoices << 2 << 2;
    QStringList awards;
    openList([&](QDialog *dialog) {
        QTreeWidget *list = listOf(dialog);
        QTreeWidgetItem *row = rowNamed(dialog, QStringLiteral("Cyril Hvězdný"));
        // Both clicks hit the centre of Cyril's row in viewport coordinates, where the context
        // menu is raised.
        const QPoint at = list->visualItemRect(row).center();
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
        awards << row->text(10);
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
        awards << row->text(10);
    });
    QCOMPARE(awards, QStringList({"CAC, BOB", "CAC"}));
    QCOMPARE(m_seams->menus.size(), 2);
    QStringList first;
    QStringList second;
    // Each recorded menu is flattened to its captions, with '*' on checked items, so order and
    // state are compared together.
    for (const ui::MenuItem &item : m_seams->menus[0])
        first << item.caption + (item.checked ? "*" : "");
    for (const ui::MenuItem &item : m_seams->menus[1])
        second << item.caption + (item.checked ? "*" : "");
    QCOMPARE(first, QStringList({"BOB", "CAC*", "CACIB"}));
    QCOMPARE(second, QStringList({"BOB*", "CAC*", "CACIB"}));
    // After the give-and-take pair, Cyril's only award row left is CAC.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM PsiOceneni WHERE IDPsa = 3")), 1);
}

void TestDogList::noMenuBelowTheRows()
{
    openList([&](QDialog *dialog) {
        QTreeWidget *list = listOf(dialog);
        // A point 20 pixels below the last row, checked to still lie inside the viewport, so the
        // click lands on empty list area.
        const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
        const QPoint below(last.center().x(), last.bottom() + 20);
        QVERIFY(list->viewport()->rect().contains(below));
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, below);
    });
    // No menu is recorded, so a right-click below the rows offers no awards.
    QVERIFY(m_seams->menus.isEmpty());
}

void TestDogList::doubleClickOrEscape_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("selected");
    QTest::newRow("double-click") << true << "P2";
    QTest::newRow("escape") << false << "P1";
}

void TestDogList::doubleClickOrEscape()
{
    QFETCH(bool, doubleClick);
    QFETCH(QString, selected);
    // The tree starts on node P1. A double-click on Bella moves it to P2, while Escape leaves it
    // on P1.
    window().tree()->selectNode(window().tree()->nodeByKey(QStringLiteral("P1")));
    bool closed = false;
    openList([&](QDialog *dialog) {
        QTreeWidget *list = listOf(dialog);
        QTreeWidgetItem *row = rowNamed(dialog, QStringLiteral("Bella od Potoka"));
        const QPoint at = list->visualItemRect(row).center();
        // The single click first selects Bella's row, which both branches act on.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (doubleClick)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::keyClick(list, Qt::Key_Escape);
        // Either way, the list must be closed when the script ends.
        closed = !dialog->isVisible();
    });
    QVERIFY(closed);
    // DogChosenInList is set only for the double-click.
    QCOMPARE(sharedState().DogChosenInList, doubleClick);
    QCOMPARE(window().tree()->selectedKey(), selected);
}

// Alan: male, special breed, class 3, born 10.1.2024, Jan's, ring 1, settled.
// Bella: bitch, Beagle, class 4, born 2.5.2023, Jan's, ring 1, overpaid by 50.
// Cyril: male, Afghan, class 5, born 15.3.2021, Marie's, no ring, CAC, two competitions, underpaid.
void TestDogList::filterCriterion_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("shown");
    const QStringList all = {"Alan", "Bella", "Cyril"};
    QTest::newRow("dog name, case ignored") << "txtJmeno=ELL" << QStringList{"Bella"};
    QTest::newRow("kennel, Czech capitals") << "txtJmeno=HVĚZD" << QStringList{"Cyril"};
    QTest::newRow("owner name") << "txtMajitel=svobod" << QStringList{"Cyril"};
    QTest::newRow("award") << "lvwOceneni:C1" << QStringList{"Cyril"};
    QTest::newRow("show") << "lvwVystavy:V1" << all;
    QTest::newRow("competition") << "lvwVystavy:S2" << QStringList{"Cyril"};
    QTest::newRow("underpaid") << "fraFinance|chkFinance0" << QStringList{"Cyril"};
    QTest::newRow("overpaid") << "fraFinance|chkFinance1" << QStringList{"Bella"};
    QTest::newRow("settled") << "fraFinance|chkFinance2" << QStringList{"Alan"};
    // A check inside an unticked frame is set but ignored. A ticked frame with nothing checked
    // filters nothing.
    QTest::newRow("finance frame not ticked") << "chkFinance0" << all;
    QTest::newRow("finance frame ticked, nothing checked") << "fraFinance" << all;
    QTest::newRow("birth date from, inclusive") << "fraDatum|dtBorn=2.5.2023" << QStringList{"Alan", "Bella"};
    QTest::newRow("birth dates both empty") << "fraDatum|dtBorn=|DTPicker1=" << all;
    QTest::newRow("birth dates inclusive") << "fraDatum|dtBorn=1.1.2023|DTPicker1=2.5.2023" << QStringList{"Bella"};
    QTest::newRow("bitches") << "fraPohlavi|optGender1" << QStringList{"Bella"};
    QTest::newRow("sex frame not ticked") << "optGender1" << all;
    QTest::newRow("class") << "lvwTridy:C5" << QStringList{"Cyril"};
    // C3 is a class of ordinary breeds. Alan's class 3 belongs to the special table as CNO3, so no
    // dog matches.
    QTest::newRow("class of ordinary breeds only") << "lvwTridy:C3" << QStringList{};
    QTest::newRow("class of the special breed") << "lvwTridy:CNO3" << QStringList{"Alan"};
    QTest::newRow("classes of both tables") << "lvwTridy:C5|lvwTridy:CNO3" << QStringList{"Alan", "Cyril"};
    QTest::newRow("ring of the breed") << "lvwKruhy:K1" << QStringList{"Alan", "Bella"};
    QTest::newRow("breeds, either") << "lvwPlemena:R1|lvwPlemena:R2" << QStringList{"Bella", "Cyril"};
    QTest::newRow("ring and sex") << "lvwKruhy:K1|fraPohlavi|optGender0" << QStringList{"Alan"};
    QTest::newRow("name and award") << "txtJmeno=l|lvwOceneni:C1" << QStringList{"Cyril"};
}

void TestDogList::filterCriterion()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, shown);
    // Dog 2 pays 50, so Bella is overpaid, and each of the three finance checks matches one dog.
    db().exec(
        QStringLiteral("INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES (2, 500000, 1, 10000, 500000)"));
    // Registered before the list opens, so the filter run by openFilter follows these steps and
    // clicks OK.
    scriptFilter(steps, "cmdOK");
    QStringList names;
    openList([&](QDialog *dialog) {
        openFilter(dialog);
        names = shownNames(dialog);
    });
    QCOMPARE(names, shown);
}

void TestDogList::scriptFilter(const QString &steps, const char *button)
{
    // The steps and the button name are captured by value, because the registry calls the script
    // after this returns. The button name must outlive the script, as the string literals used
    // here do.
    m_seams->dialogScripts.insert(QStringLiteral("frmDogListFilter"), [steps, button](QDialog *filter) {
        filter->show();
        fillFilter(filter, steps);
        // The button is clicked, not accepted directly. Its own handler decides whether the filter
        // closes, and result() reports that.
        filter->findChild<QPushButton *>(QLatin1String(button))->click();
        return filter->result();
    });
}

// A filtered status bar counts and totals the rows shown; Storno keeps the
// list; every opening starts empty, so OK on it shows every dog again.
void TestDogList::filterStatusStornoAndEmptyOk()
{
    // Counted at opening, never listed: her owner is gone.
    db().exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID) "
                             "VALUES (24, 'Hana', 2, 0, 1, 99)"));
    QList<QStringList> names;
    QList<QStringList> status;
    openList([&](QDialog *dialog) {
        const QStringList atOpening = statusTexts(dialog);
        // Each scriptFilter replaces the script under the same name, so each openFilter runs the
        // latest one.
        scriptFilter(QStringLiteral("txtMajitel=svobod"), "cmdOK");
        openFilter(dialog);
        names << shownNames(dialog);
        status << statusTexts(dialog);
        // Cancel on a new owner leaves the earlier filter in force, so Cyril alone stays.
        scriptFilter(QStringLiteral("txtMajitel=nov"), "cmdCancel");
        openFilter(dialog);
        names << shownNames(dialog);
        // An empty step list with OK clears every criterion, so all three dogs show again.
        scriptFilter(QString(), "cmdOK");
        openFilter(dialog);
        names << shownNames(dialog);
        status << statusTexts(dialog) << atOpening;
    });
    QCOMPARE(names, QList<QStringList>({{"Cyril"}, {"Cyril"}, {"Alan", "Bella", "Cyril"}}));
    QCOMPARE(status[0], QStringList({"V seznamu  je 1 pes a 0 fen, celkem 1.",
                                     "Poplatky celkem: 650,00 Kč, uhrazeno celkem: 550,00 Kč, bilance: -100,00 Kč"}));
    // Four dogs are counted though three are listed, Hana included, and the status after the empty
    // OK equals the one at opening.
    QCOMPARE(status[1][0], QStringLiteral("V seznamu  jsou 2 psi a 2 feny, celkem 4."));
    QCOMPARE(status[1], status[2]);
}

// Labels turn blue while their criterion is in use; the breed menu's
// commands; the classes of both tables; the dates open on the dogs' range.
void TestDogList::filterMarks()
{
    // Breed 5 is added with Vlastni = 1. It is the one breed listed in blue, as Domácí/Homebred.
    db().exec(QStringLiteral("INSERT INTO Plemena (ID, Nazev, NazevOrig, FCI, Parent, Vlastni, Pouzivat, ID_Kruhu) "
                             "VALUES (5, 'Domácí', 'Homebred', 1, 1, 1, 1, 0)"));
    // Two menu choices for the two clicks on cmdMenu. By the expectations, the first leaves only
    // Bígl checked and the second only Domácí.
    m_seams->menuChoices << 4 << 2;
    QList<QColor> ringLabel;
    QList<QColor> ownerLabel;
    QStringList breeds;
    QStringList own;
    QList<QStringList> checked;
    QColor breedLabel;
    QStringList classKeys;
    QList<QDate> range;
    m_seams->dialogScripts.insert(QStringLiteral("frmDogListFilter"), [&](QDialog *filter) {
        filter->show();
        // A label's text colour is read from the WindowText role of its palette.
        auto colourOf = [filter](const char *label) {
            return filter->findChild<QLabel *>(QLatin1String(label))->palette().color(QPalette::WindowText);
        };
        auto *rings = filter->findChild<QTreeWidget *>(QStringLiteral("lvwKruhy"));
        // Ticking and unticking the first ring, and typing and erasing "x" in the owner box, must
        // turn their labels blue and back to black.
        rings->topLevelItem(0)->setCheckState(0, Qt::Checked);
        ringLabel << colourOf("Label6dd");
        rings->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        ringLabel << colourOf("Label6dd");
        auto *owner = filter->findChild<QLineEdit *>(QStringLiteral("txtMajitel"));
        QTest::keyClicks(owner, QStringLiteral("x"));
        ownerLabel << colourOf("lblMajitel");
        QTest::keyClick(owner, Qt::Key_Backspace);
        ownerLabel << colourOf("lblMajitel");
        auto *list = filter->findChild<QTreeWidget *>(QStringLiteral("lvwPlemena"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            breeds << item->text(0);
            if (item->foreground(0).color() == QColor(0, 0, 255))
                own << item->text(0) + u'/' + item->text(1);
            // Domácí and Bígl are ticked before the menu commands act on the checks.
            if (item->text(0) == u"Domácí" || item->text(0) == u"Bígl")
                item->setCheckState(0, Qt::Checked);
        }
        auto checkedNow = [list] {
            QStringList names;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
                    names << list->topLevelItem(i)->text(0);
            return names;
        };
        for (int command = 0; command < 2; ++command) {
            filter->findChild<QPushButton *>(QStringLiteral("cmdMenu"))->click();
            checked << checkedNow();
        }
        // A breed is still checked after the menu commands, so the breed label stays blue.
        breedLabel = colourOf("Label654");
        auto *classes = filter->findChild<QTreeWidget *>(QStringLiteral("lvwTridy"));
        for (int i = 0; i < classes->topLevelItemCount(); ++i)
            classKeys << classes->topLevelItem(i)->data(0, Qt::UserRole).toString();
        // Both dates are read before anything is typed. They open at the earliest and latest
        // birth: Cyril's 15.3.2021 and Alan's 10.1.2024.
        range << filter->findChild<ui::DateBox *>(QStringLiteral("dtBorn"))->date()
              << filter->findChild<ui::DateBox *>(QStringLiteral("DTPicker1"))->date();
        return 0;
    });
    openList([&](QDialog *dialog) { openFilter(dialog); });
    QCOMPARE(ringLabel, QList<QColor>({QColor(0, 0, 255), QColor(0, 0, 0)}));
    QCOMPARE(ownerLabel, QList<QColor>({QColor(0, 0, 255), QColor(0, 0, 0)}));
    QCOMPARE(breeds, QStringList({"Afgánský chrt", "Bígl", "Domácí", "Německý ovčák"}));
    QCOMPARE(own, QStringList({"Domácí/Homebred"}));
    QCOMPARE(checked, QList<QStringList>({{"Bígl"}, {"Domácí"}}));
    QCOMPARE(breedLabel, QColor(0, 0, 255));
    // menus[0], with five items, is the breed menu of the first cmdMenu click.
    QCOMPARE(m_seams->menus.size(), 2);
    QCOMPARE(m_seams->menus[0].size(), 5);
    QCOMPARE(classKeys, QStringList({"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "CNO1", "CNO2", "CNO3", "CNO4"}));
    QCOMPARE(range, QList<QDate>({QDate(2021, 3, 15), QDate(2024, 1, 10)}));
}

void TestDogList::filterRefusesAWrongDate()
{
    bool stayedOpen = false;
    m_seams->dialogScripts.insert(QStringLiteral("frmDogListFilter"), [&](QDialog *filter) {
        filter->show();
        // A two-digit year is entered with the date frame ticked. OK must refuse it with one
        // message and keep the filter open.
        fillFilter(filter, QStringLiteral("fraDatum|dtBorn=1.1.23"));
        filter->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        stayedOpen = filter->isVisible();
        // Cancel then closes the filter, so no filter applies and all three dogs stay.
        filter->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        return filter->result();
    });
    QStringList names;
    openList([&](QDialog *dialog) {
        openFilter(dialog);
        names = shownNames(dialog);
    });
    QVERIFY(stayedOpen);
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text,
             QStringLiteral("Datum narození není platné datum. Zadejte datum ve tvaru d.m.rrrr."));
    QCOMPARE(names, QStringList({"Alan", "Bella", "Cyril"}));
}

void TestDogList::onDateFilter(const std::function<void(QDialog *)> &script)
{
    // Every dog is born on test::ProposedDate, so both boxes open at it, shown as 15.12.2026.
    db().exec(QStringLiteral("UPDATE Psi SET DatumNar = ?"), {test::ProposedDate});
    // Captures by reference. This holds because the list, the filter and script all run within
    // onDateFilter, before script goes out of scope.
    m_seams->dialogScripts.insert(QStringLiteral("frmDogListFilter"), [&](QDialog *filter) {
        filter->show();
        filter->activateWindow();
        // QVERIFY returns from the function it is written in. The inner lambda keeps that bare
        // return out of the script, which must return an int.
        [&] { QVERIFY(QTest::qWaitForWindowActive(filter)); }();
        filter->findChild<QGroupBox *>(QStringLiteral("fraDatum"))->setChecked(true);
        script(filter);
        // If the script left the filter open, Cancel is clicked so the dialog ends and openList
        // can return.
        if (filter->isVisible())
            filter->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        return filter->result();
    });
    openList([&](QDialog *dialog) { openFilter(dialog); });
}

void TestDogList::filterDatesAsTyped_data()
{
    test::addDateTypingRows({QStringLiteral("dtBorn"), QStringLiteral("DTPicker1")}, true);
}

// However the caret got into the box, the range's end is the date typed, shown so before OK.
void TestDogList::filterDatesAsTyped()
{
    // box names the DateBox typed into; the other end of the range is left at the proposed date.
    QFETCH(QString, box);
    QFETCH(QString, steps);
    QFETCH(QDate, stored);
    QString shown;
    bool closed = false;
    onDateFilter([&](QDialog *filter) {
        auto *date = filter->findChild<ui::DateBox *>(box);
        QCOMPARE(date->lineEdit()->text(), QStringLiteral("15.12.2026"));
        test::typeIntoDate(date, steps);
        shown = date->lineEdit()->text();
        // OK is clicked with the mouse and must close the filter without any message.
        QTest::mouseClick(filter->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        closed = !filter->isVisible();
    });
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(shown, shortDateText(stored));
    QVERIFY(closed);
    QVERIFY(m_seams->messages.isEmpty());
    // OK stores the chosen filter in the shared state. The typed box's end holds the stored date,
    // and the other end keeps test::ProposedDate.
    const DogListFilter &chosen = sharedState().ChosenDogListFilter;
    QCOMPARE(QList<QDate>({chosen.bornFrom, chosen.bornTo}), box == u"dtBorn"
                                                                 ? QList<QDate>({stored, test::ProposedDate})
                                                                 : QList<QDate>({test::ProposedDate, stored}));
}

void TestDogList::filterDatesRefused_data()
{
    test::addDateRefusalRows({QStringLiteral("dtBorn"), QStringLiteral("DTPicker1")}, true);
}

// What is no date is refused at OK and kept in the box with the focus; no filter is chosen.
void TestDogList::filterDatesRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, steps);
    QFETCH(QString, kept);
    // Both start false, so a script that never ran fails the checks below.
    bool stayed = false;
    bool focused = false;
    QString shown;
    onDateFilter([&](QDialog *filter) {
        auto *date = filter->findChild<ui::DateBox *>(box);
        test::typeIntoDate(date, steps);
        QTest::mouseClick(filter->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        stayed = filter->isVisible();
        // After the refusal, the focus is back in the box that was typed into, and its text is
        // unchanged.
        focused = date->lineEdit()->hasFocus();
        shown = date->lineEdit()->text();
    });
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(stayed);
    QVERIFY(focused);
    QCOMPARE(shown, kept);
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text,
             QStringLiteral("Datum narození není platné datum. Zadejte datum ve tvaru d.m.rrrr."));
    // datesOn stays false, so no dated filter was chosen.
    QVERIFY(!sharedState().ChosenDogListFilter.datesOn);
}

// Taking away the award the filter asks for hides the row and recounts.
void TestDogList::filterThenAward()
{
    // Filters on award key C1, which only Cyril holds in Loaded.
    scriptFilter(QStringLiteral("lvwOceneni:C1"), "cmdOK");
    // One menu choice, which by the expectations takes Cyril's CAC away.
    m_seams->menuChoices << 1;
    QList<QStringList> names;
    QStringList status;
    openList([&](QDialog *dialog) {
        openFilter(dialog);
        names << shownNames(dialog);
        QTreeWidget *list = listOf(dialog);
        QTreeWidgetItem *row = rowNamed(dialog, QStringLiteral("Cyril Hvězdný"));
        // Right-clicking Cyril's row opens the award menu, and the queued choice is taken from it.
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, list->visualItemRect(row).center());
        names << shownNames(dialog);
        status = statusTexts(dialog);
    });
    QCOMPARE(names, QList<QStringList>({{"Cyril"}, {}}));
    // The count drops to zero because it covers only the rows still shown.
    QCOMPARE(status[0], QStringLiteral("V seznamu  je 0 psů a 0 fen, celkem 0."));
}

TAMLO_TEST_MAIN(TestDogList)

#include "tst_doglist.moc"
