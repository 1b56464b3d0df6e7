// Finding in the show tree and the list of sires and dams.
#include "dialogregistry.h"
#include "commands.h"
#include "currency.h"
#include "dialogs.h"
#include "fixture.h"
#include "fees.h"
#include "fm_main.h"
#include "seams.h"
#include "settingssandbox.h"
#include "sharedstate.h"
#include "showtree.h"
#include "testmain.h"
#include "windowbed.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace tamlo;

namespace {

// Breed 2 holds (in tree order, males first): Rex, Borex, then the bitches Box, Bux and Bazar; a ring "Rexova aréna".
const char *const Dogs = R"sql(
INSERT INTO Kruhy (ID, Nazev) VALUES (2, 'Rexova aréna');
INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID, Otec, Matka) VALUES
  (10, 'Rex', 2, 1, 1, 1, 'Ajax', 'Bella'),
  (11, 'Borex', 2, 1, 2, 1, 'Ajax', ''),
  (12, 'Box 7', 2, 0, 1, 2, NULL, 'Bella'),
  (13, 'Bux', 2, 0, 2, 2, 'O''Brien', 'Ajax'),
  (14, 'Bazar [x]', 2, 0, 3, 2, '', 'O''Brien');
)sql";

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot once per data
// row. init() and cleanup() wrap every one of those runs, so each row starts a new bed seeded with
// Dogs.
class TestLists : public QObject
{
    Q_OBJECT

private slots:
    // Seeds the bed with the Dogs rows and keeps pointers to its fixture and seam recorder, which
    // db() and the scripts use until cleanup().
    void init();
    // Stops the bed. The next init() reassigns both pointers before any test uses them.
    void cleanup();
    void find_data();
    void find();
    void findGoesOnFromTheLastHit();
    void parentsByButton_data();
    void parentsByButton();
    void offspring_data();
    void offspring();
    void exhibitors();
    void exhibitorDeleting_data();
    void exhibitorDeleting();
    void exhibitorPaymentsAndDogs();
    void amountsBeyondTheMoneyRange_data();
    void amountsBeyondTheMoneyRange();

private:
    fm_main &window();
    // m_fixture is null until init() runs, so this is valid only inside a test.
    Database &db() { return m_fixture->db(); }

    test::WindowBed m_bed;
    test::Fixture *m_fixture = nullptr;
    // Seam recorder: queued menu choices and message answers go in, and shown menus and messages
    // are read back. dialogScripts drives a named dialog in place of a user.
    test::SeamRecorder *m_seams = nullptr;
};

void TestLists::init()
{
    m_bed.start(Dogs);
    m_fixture = &m_bed.fixture();
    m_seams = &m_bed.seams();
}

void TestLists::cleanup()
{
    m_bed.stop();
}

fm_main &TestLists::window()
{
    return m_bed.window();
}

// Each row gives a pattern and the tree key selected after each of four Find clicks. A key is "P"
// plus the dog's ID, so P10 is Rex. A hit stays selected once no later match exists. Example:
// "rex" hits Rex, then Borex, then stays on P11. "bo[!r]" skips Borex and hits "Box 7". "[x" with
// no closing bracket matches the literal text in "Bazar [x]".
void TestLists::find_data()
{
    QTest::addColumn<QString>("text");
    // An empty string means nothing is selected.
    QTest::addColumn<QStringList>("hits"); // the selected key after each of four clicks
    QTest::newRow("rex: Rex, Borex, then nothing") << "rex" << QStringList({"P10", "P11", "P11", "P11"});
    QTest::newRow("a ring's name is never hit") << "aréna" << QStringList({"", "", "", ""});
    QTest::newRow("one character") << "b?x" << QStringList({"P12", "P13", "P13", "P13"});
    QTest::newRow("any run") << "a*z" << QStringList({"P14", "P14", "P14", "P14"});
    QTest::newRow("a digit") << "#" << QStringList({"P12", "P12", "P12", "P12"});
    QTest::newRow("not in the list") << "bo[!r]" << QStringList({"P12", "P12", "P12", "P12"});
    QTest::newRow("a bracket without its pair") << "[x" << QStringList({"P14", "P14", "P14", "P14"});
}

// Opens Find through Ctrl+F on the tree after clearing the selection. The script clicks OK four
// times and records the selection after each click.
void TestLists::find()
{
    QFETCH(QString, text);
    QFETCH(QStringList, hits);
    window().tree()->clearSelection();
    QStringList selected;
    QString caption;
    m_seams->dialogScripts.insert(QStringLiteral("frmFind"), [&](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("txtFind"))->setText(text);
        auto *button = dialog->findChild<QPushButton *>(QStringLiteral("cdmOK"));
        for (int i = 0; i < 4; ++i) {
            button->click();
            selected << window().tree()->selectedKey();
        }
        caption = button->text();
        return 0;
    });
    // A start index far past the five dogs. The first expected hit is still the first match in
    // tree order, so the search must not begin from this value.
    sharedState().SearchStartIndex = 50;
    QTest::keyClick(window().tree(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(selected, hits);
    // The OK caption stays "Hledat" while nothing has been found and reads "Další" once a hit
    // exists.
    QCOMPARE(caption, hits.first().isEmpty() ? QStringLiteral("Hledat") : QStringLiteral("Další"));
    // The pattern is kept in shared state after the search.
    QCOMPARE(sharedState().LastSearchText, text);
}

// One dialog session tests the case where a search goes on after the previous hit. "borex" selects
// P11. "rex" then searches only after Borex, and Rex lies before it, so P11 stays selected.
void TestLists::findGoesOnFromTheLastHit()
{
    QStringList selected;
    m_seams->dialogScripts.insert(QStringLiteral("frmFind"), [&](QDialog *dialog) {
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("txtFind"));
        auto *button = dialog->findChild<QPushButton *>(QStringLiteral("cdmOK"));
        box->setText(QStringLiteral("borex"));
        button->click();
        selected << window().tree()->selectedKey();
        box->setText(QStringLiteral("rex")); // from after Borex: Rex is behind
        button->click();
        selected << window().tree()->selectedKey();
        box->clear();
        // An empty box leaves both the selection and LastSearchText unchanged, so "rex" is
        // expected afterwards.
        button->click(); // empty: nothing, the last text stays
        return 0;
    });
    // Opened straight through the dialog registry, without the Ctrl+F shortcut.
    ui::Dialogs::run(QStringLiteral("frmFind"), &window());
    QCOMPARE(selected, QStringList({"P11", "P11"}));
    QCOMPARE(sharedState().LastSearchText, QStringLiteral("rex"));
}

// The button column names the action object to trigger. The expected lists are distinct, sorted,
// and exclude NULL and empty parents. Sires: Ajax (Rex, Borex) and O'Brien (Bux). Dams: Ajax
// (Bux), Bella (Rex, Box 7) and O'Brien (Bazar).
void TestLists::parentsByButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("rows"); // "+" blue sire, "-" red dam
    QTest::newRow("both") << "Add" << QStringList({"+Ajax", "+O'Brien", "-Ajax", "-Bella", "-O'Brien"});
    QTest::newRow("sires") << "Edit" << QStringList({"+Ajax", "+O'Brien"});
    QTest::newRow("dams") << "Remove" << QStringList({"-Ajax", "-Bella", "-O'Brien"});
}

void TestLists::parentsByButton()
{
    QFETCH(QString, button);
    QFETCH(QStringList, rows);
    QStringList shown;
    m_seams->dialogScripts.insert(QStringLiteral("frmParents"), [&](QDialog *dialog) {
        // The list is switched to dams first. The Add and Edit rows can then only pass if the
        // chosen action replaces the rows rather than adding to them.
        dialog->findChild<QAction *>(QStringLiteral("Remove"))->trigger();
        dialog->findChild<QAction *>(button)->trigger();
        const auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            // Pure blue marks a sire. Any other colour counts as a dam.
            shown << (row->foreground(0).color() == QColor(0, 0, 255) ? u'+' : u'-') + row->text(0);
        }
        return 0;
    });
    // Opened through the TABLES:RODICE command, as the user would open it.
    ui::commandAction(window().commandBar(), QStringLiteral("TABLES:RODICE"))->trigger();
    QCOMPARE(shown, rows);
}

// row indexes the combined list: 0 +Ajax, 1 +O'Brien, 2 -Ajax, 3 -Bella, 4 -O'Brien. choice is the
// queued menu answer; 10 leads to key P10, and 0 is the dismissed case. Example: Bella's menu
// lists "Box 7" and "Rex"; answering 0 leaves R1 selected and the dialog open.
void TestLists::offspring_data()
{
    QTest::addColumn<int>("row"); // in the full list
    QTest::addColumn<QStringList>("offspring");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("selected"); // the tree's selection afterwards
    QTest::addColumn<bool>("closed");
    QTest::newRow("the sire Ajax") << 0 << QStringList({"Borex", "Rex"}) << 10 << "P10" << true;
    QTest::newRow("the dam O'Brien") << 4 << QStringList({"Bazar [x]"}) << 14 << "P14" << true;
    QTest::newRow("dismissed") << 3 << QStringList({"Box 7", "Rex"}) << 0 << "R1" << false;
    QTest::newRow("a dog the tree does not show") << 2 << QStringList({"Bux"}) << 13 << "R1" << true;
}

// Selecting R1 first shows whether a chosen offspring moves the tree selection.
void TestLists::offspring()
{
    QFETCH(int, row);
    QFETCH(QStringList, offspring);
    QFETCH(int, choice);
    QFETCH(QString, selected);
    QFETCH(bool, closed);
    // Row 2 chooses Bux, who then belongs to a breed the tree lacks. The dialog still closes, but
    // the selection cannot move and stays on R1.
    if (row == 2)
        db().exec(QStringLiteral("UPDATE Psi SET PlemenoID = 3 WHERE ID = 13")); // Cane corso: not in the tree
    window().tree()->selectNode(window().tree()->nodeByKey(QStringLiteral("R1")));
    m_seams->menuChoices << choice;
    bool stillOpen = false;
    m_seams->dialogScripts.insert(QStringLiteral("frmParents"), [&](QDialog *dialog) {
        // The dialog is shown so that isVisible() can tell whether choosing an offspring closed
        // it.
        dialog->show();
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwList"));
        list->setCurrentItem(list->topLevelItem(row));
        const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
        // A right click at the row's centre raises the offspring menu. The seam records that menu
        // and answers it with the queued choice.
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
        stillOpen = dialog->isVisible();
        return dialog->result();
    });
    ui::Dialogs::run(QStringLiteral("frmParents"), &window());
    // Exactly one menu is expected for each right click.
    QCOMPARE(m_seams->menus.size(), 1);
    QStringList names;
    for (const ui::MenuItem &item : m_seams->menus[0])
        names << item.caption;
    QCOMPARE(names, offspring);
    QCOMPARE(window().tree()->selectedKey(), selected);
    QCOMPARE(!stillOpen, closed);
}

namespace {

// Returns the first top-level row whose column 0 equals name exactly, or nullptr when none does.
// The dialog must contain lvwList.
QTreeWidgetItem *rowNamed(QDialog *dialog, const QString &name)
{
    auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwList"));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name)
            return list->topLevelItem(i);
    return nullptr;
}

// Collects, in findChildren order, the texts of labels under the "sb" status bar that are not
// explicitly hidden.
QStringList statusTexts(QDialog *dialog)
{
    QStringList texts;
    for (const QLabel *label : dialog->findChild<QStatusBar *>(QStringLiteral("sb"))->findChildren<QLabel *>())
        if (!label->isHidden())
            texts << label->text();
    return texts;
}

} // namespace

// Marie: show fee 500 (Cyril, class 5, further dog, second closing), competition 100, paid 550.
void TestLists::exhibitors()
{
    // Drops the Dogs rows so that only the base fixture's dogs remain.
    db().exec(QStringLiteral("DELETE FROM Psi WHERE ID >= 10"));
    db().exec(QStringLiteral("UPDATE Vystavy SET PoplatkyIIClass5D1 = 500 WHERE ID = 1"));
    db().exec(QStringLiteral("INSERT INTO PsiVeVystavach (PesID, VystavaID) VALUES (3, 1)"));
    db().exec(QStringLiteral("INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, 'Pár', 100)"));
    db().exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 3)"));
    // Amounts are stored scaled by 10000, so Castka 5500000 is the 550 paid.
    db().exec(
        QStringLiteral("INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES (3, 5500000, 1, 10000, 5500000)"));
    // Postal code 999 is expected to appear zero-padded and split as "009 99".
    db().exec(QStringLiteral("UPDATE Majitele SET PSC = 999 WHERE ID = 2"));
    // An owner with no dogs still counts toward the "Celkem 3" total.
    db().exec(QStringLiteral("INSERT INTO Majitele (ID, Jmeno) VALUES (3, 'Zdeněk Bez Psa')"));
    // Opening the exhibitor list must clear this flag. The script reads it before anything else.
    sharedState().DogChosenInList = true;
    QStringList marie;
    QColor balance;
    QStringList status;
    bool chosenCleared = false;
    m_seams->dialogScripts.insert(QStringLiteral("frmVystavovatele"), [&](QDialog *dialog) {
        chosenCleared = !sharedState().DogChosenInList;
        QTreeWidgetItem *row = rowNamed(dialog, QStringLiteral("Marie Svobodová"));
        for (int column = 0; column < 11; ++column)
            marie << row->text(column);
        balance = row->foreground(10).color();
        status = statusTexts(dialog);
        return 0;
    });
    ui::commandAction(window().commandBar(), QStringLiteral("TABLES:VYSTAVOVATELE"))->trigger();
    QVERIFY(chosenCleared);
    // Fees 500 + 100 = 600, paid 550, balance 550 − 600 = −50, which is shown in red.
    QCOMPARE(marie, QStringList({"Marie Svobodová", "Krátká 1", "Brno", "009 99", "CZ", "", "", "1", "600,00 Kč",
                                 "550,00 Kč", "-50,00 Kč"}));
    QCOMPARE(balance, QColor(255, 0, 0));
    QCOMPARE(status, QStringList({"Celkem 3 vystavovatelů.",
                                  "Poplatky celkem: 600,00 Kč, uhrazeno celkem: 550,00 Kč, bilance: -50,00 Kč"}));
}

// An answer of 0 queues no reply, because no question is asked when the owner has dogs. Only a Yes
// reply removes the row and the database record.
void TestLists::exhibitorDeleting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer"); // 0: no question
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("with dogs") << "Marie Svobodová" << 0
                               << "Tuto osobu není možno smazat, protože má přihlášené psy (4)" << false;
    QTest::newRow("no") << "Zdeněk Bez Psa" << int(QMessageBox::No) << "Skutečně smazat?" << false;
    QTest::newRow("cancel") << "Zdeněk Bez Psa" << int(QMessageBox::Cancel) << "Skutečně smazat?" << false;
    QTest::newRow("yes") << "Zdeněk Bez Psa" << int(QMessageBox::Yes) << "Skutečně smazat?" << true;
}

void TestLists::exhibitorDeleting()
{
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    // init() reseeds for each row, so this dog-less owner is inserted again every time.
    db().exec(QStringLiteral("INSERT INTO Majitele (ID, Jmeno) VALUES (3, 'Zdeněk Bez Psa')"));
    // Queued only when a question is expected.
    if (answer)
        m_seams->answers << QMessageBox::StandardButton(answer);
    bool rowGone = false;
    m_seams->dialogScripts.insert(QStringLiteral("frmVystavovatele"), [&](QDialog *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwList"));
        // Focus makes the Delete key press reach the list.
        list->setFocus();
        list->setCurrentItem(rowNamed(dialog, name));
        QTest::keyClick(list, Qt::Key_Delete);
        rowGone = rowNamed(dialog, name) == nullptr;
        return 0;
    });
    ui::Dialogs::run(QStringLiteral("frmVystavovatele"), &window());
    // Either the refusal or the question is shown, and only once.
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, message);
    QCOMPARE(m_seams->messages[0].title, QStringLiteral("Vystavovatelé"));
    QCOMPARE(rowGone, deleted);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele WHERE Jmeno = ?"), {name}), deleted ? 0 : 1);
}

// After the payments the row is recomputed against the fees it keeps; a dog chosen from the menu closes the list.
void TestLists::exhibitorPaymentsAndDogs()
{
    db().exec(QStringLiteral("DELETE FROM Psi WHERE ID >= 10"));
    // Each row's flag becomes the result of ID = 2, so currency 2 alone is marked main.
    db().exec(QStringLiteral("UPDATE Meny SET Hlavni = (ID = 2)"));
    window();
    settleMainCurrency(db());
    // The first right click answers −3, which the test expects to open payments for owner 2. The
    // second answers 3, which picks dog 3 and should select key P3.
    m_seams->menuChoices << -3 << 3;
    QStringList after;
    QColor balance;
    QStringList statusBefore;
    QStringList statusAfter;
    bool closed = false;
    // Stands in for the payments dialog by adding 100000 / 10000 = 10 in currency 2 for dog 3.
    m_seams->dialogScripts.insert(QStringLiteral("frmUhrady"), [this](QDialog *) {
        db().exec(
            QStringLiteral("INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES (3, 100000, 2, 10000, 100000)"));
        return 0;
    });
    m_seams->dialogScripts.insert(QStringLiteral("frmVystavovatele"), [&](QDialog *dialog) {
        dialog->show();
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwList"));
        QTreeWidgetItem *row = rowNamed(dialog, QStringLiteral("Marie Svobodová"));
        statusBefore = statusTexts(dialog);
        const QPoint at = list->visualItemRect(row).center();
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
        // The paid and balance cells are read after the payments return. Both are expected to read
        // 10,00 EUR, with a green balance.
        after << row->text(9) << row->text(10);
        balance = row->foreground(10).color();
        statusAfter = statusTexts(dialog);
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
        // Choosing a dog from the menu must close the list.
        closed = !dialog->isVisible();
        return dialog->result();
    });
    ui::Dialogs::run(QStringLiteral("frmVystavovatele"), &window());
    QCOMPARE(sharedState().PaymentsOwnerID, 2);
    QCOMPARE(after, QStringList({"10,00 EUR", "10,00 EUR"}));
    QCOMPARE(balance, QColor(0, 255, 0));
    // The status bar totals are expected to stay as they were before the payment.
    QCOMPARE(statusAfter, statusBefore);
    QStringList captions;
    for (const ui::MenuItem &item : m_seams->menus[0])
        captions << (item.separator ? QStringLiteral("-") : item.caption);
    QCOMPARE(captions, QStringList({"P Cyril", "-", "Zobrazit platby"}));
    QVERIFY(closed);
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("P3"));
}

// One payment of 999 999 999 at the rate 900 000, as another tool may store it.
const char *const LargePayment =
    "INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES (%1, 9999999990000, 5, 9000000000, 8999999991000000000)";

// Each payingDogs entry gets one LargePayment, whose stored Kč value is 8999999991000000000. Two
// of these add up to 17999999982000000000, which is past 9223372036854775807, the signed 64-bit
// maximum. With {1,1} and {1,2} the row cells are expected to be blank. With {1,3} each row keeps
// 8999999991000000000 / 10000 = 899999999100000 Kč.
void TestLists::amountsBeyondTheMoneyRange_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("payingDogs"); // one large payment each
    QTest::addColumn<QString>("row");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QStringList>("cells"); // the row's money
    const QString dogList = QStringLiteral("TABLES:PSI");
    const QString exhibitors = QStringLiteral("TABLES:VYSTAVOVATELE");
    const QList<int> dogMoney{11, 12};
    const QList<int> ownerMoney{8, 9, 10};
    QTest::newRow("one dog's sum, dog list")
        << dogList << QList<int>{1, 1} << "Alan z Lesa" << dogMoney << QStringList{"", ""};
    QTest::newRow("one dog's sum, exhibitor list")
        << exhibitors << QList<int>{1, 1} << "Jan Novák" << ownerMoney << QStringList{"", "", ""};
    QTest::newRow("one owner's sum") << exhibitors << QList<int>{1, 2} << "Jan Novák" << ownerMoney
                                     << QStringList{"", "", ""};
    QTest::newRow("the sum of all dogs, dog list")
        << dogList << QList<int>{1, 3} << "Alan z Lesa" << dogMoney
        << QStringList{"899999999100000 Kč", "899999999100000 Kč"};
    QTest::newRow("the sum of all owners, exhibitor list")
        << exhibitors << QList<int>{1, 3} << "Jan Novák" << ownerMoney
        << QStringList{"0,00 Kč", "899 999 999 100 000,00 Kč", "899 999 999 100 000,00 Kč"};
}

// The lists open with every row; amounts that cannot be held are left out, and the user is told why.
void TestLists::amountsBeyondTheMoneyRange()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, payingDogs);
    QFETCH(QString, row);
    QFETCH(QList<int>, columns);
    QFETCH(QStringList, cells);
    // The currency whose rate LargePayment uses.
    db().exec(QStringLiteral("INSERT INTO Meny (ID, Nazev, Zkratka, Kurs) VALUES (5, 'Velká', 'VV', 9000000000)"));
    // Removes every show entry. The last row's fee cell is expected to read 0,00 Kč.
    db().exec(QStringLiteral("DELETE FROM PsiVeVystavach"));
    for (int dog : payingDogs)
        db().exec(QString::fromLatin1(LargePayment).arg(dog));
    // A third owner's dog, paid 55 Kč, keeps its amounts.
    db().exec(QStringLiteral("INSERT INTO Majitele (ID, Jmeno) VALUES (3, 'Zdeněk Třetí')"));
    // The dog's kennel name is appended in the dog list, giving the row "Bazar [x] z Hor".
    db().exec(QStringLiteral("UPDATE Psi SET MajitelID = 3, ChovnaStanice = 'z Hor' WHERE ID = 14"));
    // 550000 / 10000 = 55 Kč. This row stays within range in every case.
    db().exec(QStringLiteral("INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES (14, 550000, 1, 10000, 550000)"));
    QStringList shown;
    QStringList other;
    QStringList status;
    // The dialog to script depends on which command opens the list.
    const QString dialogName = command == u"TABLES:PSI" ? QStringLiteral("fm_DogsList") : QStringLiteral("frmVystavovatele");
    m_seams->dialogScripts.insert(dialogName, [&](QDialog *dialog) {
        const QTreeWidgetItem *paid = rowNamed(dialog, row);
        for (int column : columns)
            shown << (paid ? paid->text(column) : QStringLiteral("<no row>"));
        const bool dogs = command == u"TABLES:PSI";
        const QTreeWidgetItem *third = rowNamed(dialog, dogs ? QStringLiteral("Bazar [x] z Hor") : QStringLiteral("Zdeněk Třetí"));
        // Reads the first money column in the dog list and the paid column in the exhibitor list.
        other << (third ? third->text(columns[dogs ? 0 : 1]) : QStringLiteral("<no row>"));
        // Scans every label in the dialog, not only the status bar.
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            status << label->text();
        return 0;
    });
    ui::commandAction(window().commandBar(), command)->trigger();
    QCOMPARE(shown, cells);
    QCOMPARE(other, QStringList{command == u"TABLES:PSI" ? QStringLiteral("55 Kč") : QStringLiteral("55,00 Kč")});
    // On failure, the collected label texts are printed.
    QVERIFY2(status.contains(AmountsOutOfRangeText()), qPrintable(status.join(u'\n')));
    // Exactly one warning carrying the same out-of-range text is expected.
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].icon, QMessageBox::Warning);
    QCOMPARE(m_seams->messages[0].text, AmountsOutOfRangeText());
}

TAMLO_TEST_MAIN(TestLists)

#include "tst_lists.moc"
