// The show list, a show's fee table and the setup wizard, opened as a user
// opens them.
#include "apppaths.h"
#include "breedtree.h"
#include "commands.h"
#include "datebox.h"
#include "datetyping.h"
#include "dialogregistry.h"
#include "dialogs.h"
#include "fees.h"
#include "fixture.h"
#include "fm_main.h"
#include "helpers.h"
#include "frmvystavy.h"
#include "frmwizard.h"
#include "inifile.h"
#include "pastetext.h"
#include "schema.h"
#include "seams.h"
#include "settingssandbox.h"
#include "sharedstate.h"
#include "showtree.h"
#include "testmain.h"
#include "windowbed.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using namespace tamlo;

namespace {

// Finds a fee box by its object name "txtPrice<column>_<index>", or null when there is none.
// Column 1 holds the first-closing fees and column 2 the second-closing fees. Index 0..17 is 2 ×
// (class − 1) + (dog − 1), so class 3 with a further dog gives index 5. Index 18 is the
// simple-mode pair for the first dog and index 19 is the pair for a further dog.
QLineEdit *price(QDialog *dialog, int column, int index)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("txtPrice%1_%2").arg(column).arg(index));
}

// Looks a push button up by its object name. Callers click the result directly, so a name that
// matches no button would dereference null.
QPushButton *button(QDialog *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

// The wizard shown and active, moved on to the page of the show date; its date box.
ui::DateBox *wizardDatePage(QDialog *dialog)
{
    // The wizard is shown and made active first, so that key presses sent later by the typing
    // steps reach its date box.
    dialog->show();
    dialog->activateWindow();
    // QVERIFY returns from the function that holds it, and this helper returns a pointer. The
    // lambda makes a failure end only the lambda, so the test is marked failed and later checks
    // currentTestFailed().
    [&] { QVERIFY(QTest::qWaitForWindowActive(dialog)); }();
    // One click on "Dále >" moves from page 0 to page 1, the page that holds the show date.
    QTest::mouseClick(button(dialog, "cmdFwd"), Qt::LeftButton);
    return dialog->findChild<ui::DateBox *>(QStringLiteral("dtDatum"));
}

// "Dále >" to the last page and "Dokončit": the wizard's result, -1 while it stays open.
int finishWizard(QDialog *dialog)
{
    // Starting on page 1, LastPage − 1 clicks reach the last page and one more is "Dokončit",
    // which makes LastPage clicks in all. The loop also stops early once the dialog hides. If a
    // page refuses its input, every click lands on that page, and the dialog is still open when
    // the loop ends.
    for (int page = 1; page <= frmWizard::LastPage && dialog->isVisible(); ++page)
        QTest::mouseClick(button(dialog, "cmdFwd"), Qt::LeftButton);
    // -1 can't be confused with QDialog::Accepted (1) or Rejected (0), so callers can tell a
    // wizard that never closed from one that was cancelled.
    return dialog->isVisible() ? -1 : dialog->result();
}

} // namespace

// Qt Test runs every private slot as a test in the order declared here, with init() before and
// cleanup() after each one. Each "_data" slot supplies the rows for the slot of the same name
// without that suffix.
class TestShows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deleteShow_data();
    void deleteShow();
    void rename_data();
    void rename();
    void addShowAndNameIt();
    void newShowOpensWithZeros();
    void simpleModeSpreadsThePair();
    void tickingOverwritesRowsAndStornoKeepsAll();
    void simpleModeKeepsFeesNotChanged_data();
    void simpleModeKeepsFeesNotChanged();
    void perClassFeesPriceADog();
    void feeTableRefusesAndTolerates();
    void wizardPages();
    void wizardStornoAsks();
    void wizardStoresWhatItCollects_data();
    void wizardStoresWhatItCollects();
    void wizardRefusesBlanks_data();
    void wizardRefusesBlanks();
    void wizardKeepsBreedsApart();
    void wizardDateAsTyped_data();
    void wizardDateAsTyped();
    void wizardDateRefused_data();
    void wizardDateRefused();
    void wizardDateRetypedAfterEnter();
    void wizardDateRetypedAfterRefusal_data();
    void wizardDateRetypedAfterRefusal();
    void wizardThatCannotLoadWritesNothing();
    void wizardKeepsOneWidth_data();
    void wizardKeepsOneWidth();

private:
    // Gives the bed's main window. Several tests call it only for that effect, before they
    // register dialog scripts or run dialogs.
    fm_main &window();
    QDialog *openList();
    // Dereferences m_list, so it may be used only after openList().
    QTreeWidget *list() const { return m_list->findChild<QTreeWidget *>(QStringLiteral("lvwList")); }
    QTreeWidgetItem *row(int showId) const;
    void select(int showId);
    // Opens the fee table of the show from the list, as a double click does.
    void openFees(int showId, const std::function<void(QDialog *)> &script);
    // Reads one column of show `show` from Vystavy as text, so fees compare as strings such as
    // "300".
    QString fee(int show, const QString &column);
    // Runs the wizard on a show without dogs dated ProposedDate: `typing`
    // works on its date page, then the wizard is finished. Returns its result.
    int runWizardDate(const std::function<void(QDialog *, ui::DateBox *)> &typing);
    // The database belongs to the fixture, which lives only between init() and cleanup().
    Database &db() { return m_fixture->db(); }

    // Owns the fixture, the seams and the main window for one test at a time. init() starts it and
    // cleanup() stops it.
    test::WindowBed m_bed;
    // Non-owning pointers into m_bed, set in init(). They are valid only while the bed runs.
    test::Fixture *m_fixture = nullptr;
    test::SeamRecorder *m_seams = nullptr;
    // The show list opened by openList(). It is reset before the bed stops, so the dialog built on
    // db() goes away first.
    std::unique_ptr<QDialog> m_list;
};

void TestShows::init()
{
    // Every test starts with a second show, ID 2, besides show 1. Show 1 is the one with two dogs
    // entered (see deleteShow_data) and is named "Hlavní výstava" (see wizardKeepsOneWidth).
    m_bed.start("INSERT INTO Vystavy (ID, Nazev) VALUES (2, 'Klubová výstava');");
    m_fixture = &m_bed.fixture();
    m_seams = &m_bed.seams();
}

void TestShows::cleanup()
{
    // The list must be destroyed before m_bed.stop() tears down the database it was built on.
    m_list.reset();
    m_bed.stop();
}

fm_main &TestShows::window()
{
    return m_bed.window();
}

// The list as the registry builds it, kept open for the test to drive.
QDialog *TestShows::openList()
{
    // The result is not used. The call only makes sure the main window has been asked for before
    // the list is built.
    window();
    // The list is built straight from its class on the fixture's database, without going through
    // the command dispatcher. Assigning it drops any list opened before in the same test.
    m_list = std::make_unique<frmVystavy>(db());
    m_list->show();
    // A list that never gets exposed only produces a warning. The test goes on, and the later
    // checks decide.
    if (!QTest::qWaitForWindowExposed(m_list.get()))
        qWarning("the show list was not shown");
    return m_list.get();
}

QTreeWidgetItem *TestShows::row(int showId) const
{
    // A linear scan of the top-level rows, matching the show ID kept in Qt::UserRole + 1 of column
    // 0. It returns null when no row carries the ID, which deleteShow uses to see that a deleted
    // show left the list.
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        if (list()->topLevelItem(i)->data(0, Qt::UserRole + 1).toInt() == showId)
            return list()->topLevelItem(i);
    return nullptr;
}

void TestShows::select(int showId)
{
    // The focus is given first so that the key clicks sent to the list afterwards (Delete, F2)
    // reach it. A null row from row() clears the current item.
    list()->setFocus();
    list()->setCurrentItem(row(showId));
}

QString TestShows::fee(int show, const QString &column)
{
    // A bound parameter can't name a column, so the column name goes into the SQL text through
    // arg() and only the ID is bound.
    return db().scalar(QStringLiteral("SELECT %1 FROM Vystavy WHERE ID = ?").arg(column), {show}).toString();
}

void TestShows::openFees(int showId, const std::function<void(QDialog *)> &script)
{
    // The seams run this script in place of showing "frmVystava" modally. It returns -1 if the
    // script left the dialog open, else the dialog's result. It holds `script` by reference, and
    // the checks after each openFees call rely on the dialog having run by the time the emit below
    // returns.
    m_seams->dialogScripts.insert(QStringLiteral("frmVystava"), [&script](QDialog *dialog) {
        dialog->show();
        script(dialog);
        return dialog->isVisible() ? -1 : dialog->result();
    });
    select(showId);
    // Emitting itemDoubleClicked stands for the user's double click. select() has already made the
    // row current, as a real click would.
    emit list()->itemDoubleClicked(row(showId), 0);
}

void TestShows::deleteShow_data()
{
    // Each setup is a ';'-separated list of SQL statements run before the list opens. "the last
    // show" deletes show 2 and every entry, leaving show 1 alone. "the lowest show" empties the
    // entries so show 1 can go, and checks that its closing dates pass to show 2.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("show");
    // A nonzero value is the QMessageBox::StandardButton queued as the answer to the confirmation.
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("two dogs entered") << "" << 1 << 0
                                      << "Tuto výstavu není možno smazat, protože je v ní přihlášeno 2 psů." << false;
    QTest::newRow("the entry of a deleted dog does not count")
        << "INSERT INTO PsiVeVystavach (PesID, VystavaID) VALUES (99, 2)" << 2 << int(QMessageBox::Yes)
        << "Skutečně smazat?" << true;
    QTest::newRow("the last show") << "DELETE FROM Vystavy WHERE ID = 2; DELETE FROM PsiVeVystavach" << 1 << 0
                                   << "Tuto výstavu není možno smazat. Alespoň jedna výstava musí zůstat" << false;
    QTest::newRow("No") << "" << 2 << int(QMessageBox::No) << "Skutečně smazat?" << false;
    QTest::newRow("Cancel") << "" << 2 << int(QMessageBox::Cancel) << "Skutečně smazat?" << false;
    QTest::newRow("the lowest show hands on its closing dates")
        << "DELETE FROM PsiVeVystavach; UPDATE Vystavy SET Uzaverka1 = '2026-05-01', Uzaverka2 = '2026-05-20' "
           "WHERE ID = 1"
        << 1 << int(QMessageBox::Yes) << "Skutečně smazat?" << true;
}

void TestShows::deleteShow()
{
    QFETCH(QString, setup);
    QFETCH(int, show);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    // SkipEmptyParts makes an empty setup run nothing, and it drops the empty piece after a
    // trailing ';'. A ';' inside an SQL literal would split the statement.
    for (const QString &statement : setup.split(u';', Qt::SkipEmptyParts))
        db().exec(statement);
    openList();
    select(show);
    if (answer)
        m_seams->answers << QMessageBox::StandardButton(answer);
    // Delete on the focused list is what asks to delete the current show.
    QTest::keyClick(list(), Qt::Key_Delete);
    // Exactly one message is shown: either the refusal or the confirmation, never both.
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, message);
    QCOMPARE(m_seams->messages[0].title, QStringLiteral("Výstavy"));
    QCOMPARE(m_seams->messages[0].icon, answer ? QMessageBox::Question : QMessageBox::Critical);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Vystavy WHERE ID = ?"), {show}), deleted ? 0 : 1);
    QCOMPARE(row(show) == nullptr, deleted);
    if (deleted) {
        // A deleted show also loses its entries, including the entry of dog 99 in the second row.
        QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM PsiVeVystavach WHERE VystavaID = ?"), {show}), 0);
        // Only deleting show 1 hands its closing dates on. Here show 2 must end up with 1 May and
        // 20 May 2026 from the setup.
        if (show == 1) {
            const auto next = db().selectFirst(QStringLiteral("SELECT Uzaverka1, Uzaverka2 FROM Vystavy WHERE ID = 2"));
            QCOMPARE(next->date("Uzaverka1"), QDate(2026, 5, 1));
            QCOMPARE(next->date("Uzaverka2"), QDate(2026, 5, 20));
        }
    }
}

void TestShows::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("editsAgain");
    QTest::newRow("empty") << ""
                           << "Název musí být zadán!"
                           << "Klubová výstava" << false;
    QTest::newRow("blanks") << "   "
                            << "Název musí být zadán!"
                            << "Klubová výstava" << false;
    QTest::newRow("another show's name, other case") << "hlavní VÝSTAVA"
                                                     << "Výstava s tímto názvem již existuje!"
                                                     << "Klubová výstava" << true;
    QTest::newRow("trimmed") << "  Jarní  "
                             << ""
                             << "Jarní" << false;
    QTest::newRow("unchanged") << "Klubová výstava"
                               << ""
                               << "Klubová výstava" << false;
    QTest::newRow("quotes") << "Jarní \"Open\" 'A'"
                            << ""
                            << "Jarní \"Open\" 'A'" << false;
}

void TestShows::rename()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    QFETCH(bool, editsAgain);
    openList();
    select(2);
    // F2 opens the tree's inline editor on the current row. It is the only QLineEdit child the
    // list has, which is how it is found next.
    QTest::keyClick(list(), Qt::Key_F2);
    auto *editor = list()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(typed);
    // Return commits the editor, and the name is then checked.
    QTest::keyClick(editor, Qt::Key_Return);
    // When the name is refused as a duplicate the editor comes back, so in that case the condition
    // holds at once instead of waiting for the editor to go.
    QTRY_VERIFY(!list()->findChild<QLineEdit *>() || editsAgain);
    // Events are processed twice, so events posted while the first batch runs are handled too
    // before the messages are counted.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(m_seams->messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(m_seams->messages[0].text, message);
        QCOMPARE(m_seams->messages[0].icon, QMessageBox::Critical);
    }
    QCOMPARE(db().scalar(QStringLiteral("SELECT Nazev FROM Vystavy WHERE ID = 2")).toString(), stored);
    // The row shows exactly what was stored, so "  Jarní  " appears trimmed there as well.
    QCOMPARE(row(2)->text(0), stored);
    // Only a duplicate name reopens the editor for the user to retype. Empty or blank names
    // restore the old name without editing again.
    if (editsAgain)
        QTRY_VERIFY(list()->findChild<QLineEdit *>() && list()->findChild<QLineEdit *>()->isVisible());
}

void TestShows::addShowAndNameIt()
{
    openList();
    // Triggers the toolbar's add command, as a click on its button would.
    ui::commandAction(m_list->findChild<QToolBar *>(), QStringLiteral("VYSTAVY:ADD"))->trigger();
    // The new show is taken to be the one with the highest ID.
    const int id = db().scalar(QStringLiteral("SELECT MAX(ID) FROM Vystavy")).toInt();
    QCOMPARE(db().scalar(QStringLiteral("SELECT Nazev FROM Vystavy WHERE ID = ?"), {id}).toString(),
             QStringLiteral("Nová výstava"));
    QCOMPARE(list()->currentItem(), row(id));
    // The second column of the new row shows 0.
    QCOMPARE(row(id)->text(1), QStringLiteral("0"));
    // Adding leaves the inline editor open on the new row, so typing a name and pressing Return
    // renames it right away.
    auto *editor = list()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("Podzimní"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(db().scalar(QStringLiteral("SELECT Nazev FROM Vystavy WHERE ID = ?"), {id}).toString(),
                 QStringLiteral("Podzimní"));
}

void TestShows::newShowOpensWithZeros()
{
    openList();
    // With no INI file, the "Ignorovat tridy" setting is absent. The dialog then opens with
    // per-class fees, and OK writes "0" back.
    QFile::remove(m_fixture->paths().iniFile());
    QStringList shown;
    bool perClass = false;
    bool pairShown = true;
    openFees(2, [&](QDialog *dialog) {
        // 2 closings × 18 boxes (9 classes × 2 dogs) give the 36 zeros compared below.
        for (int column = 1; column <= 2; ++column)
            for (int index = 0; index < 18; ++index)
                shown << price(dialog, column, index)->text();
        perClass = dialog->findChild<QCheckBox *>(QStringLiteral("chkRozliseni"))->isChecked();
        // Picture1 marks the simple-mode pair and is visible only in that mode.
        pairShown = dialog->findChild<QWidget *>(QStringLiteral("Picture1"))->isVisible();
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("txtName"))->text(), QStringLiteral("Klubová výstava"));
        button(dialog, "cmdOK")->click();
    });
    QCOMPARE(shown, QStringList(36, QStringLiteral("0")));
    QVERIFY(perClass);
    QVERIFY(!pairShown);
    QCOMPARE(ReadIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), m_fixture->paths().iniFile()),
             QStringLiteral("0"));
}

void TestShows::simpleModeSpreadsThePair()
{
    openList();
    openFees(2, [&](QDialog *dialog) {
        auto *mode = dialog->findChild<QCheckBox *>(QStringLiteral("chkRozliseni"));
        // The mode box opens ticked here, so this click switches to the simple pair, boxes 18 and
        // 19 of each column.
        mode->click(); // to the simple pair
        QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("Picture1"))->isVisible());
        QCOMPARE(price(dialog, 1, 18)->text(), QStringLiteral("0"));
        price(dialog, 1, 18)->setText(QStringLiteral("300"));
        price(dialog, 1, 19)->setText(QStringLiteral("200"));
        price(dialog, 2, 18)->setText(QStringLiteral("450"));
        price(dialog, 2, 19)->setText(QStringLiteral("350"));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(QStringLiteral("  Jarní  "));
        button(dialog, "cmdOK")->click();
    });
    // On OK each of the nine classes gets the pair: 300/200 for the first closing and 450/350 for
    // the second.
    for (int feeClass = 1; feeClass <= 9; ++feeClass) {
        QCOMPARE(fee(2, schema::feeColumnName(true, feeClass, true)), QStringLiteral("300"));
        QCOMPARE(fee(2, schema::feeColumnName(true, feeClass, false)), QStringLiteral("200"));
        QCOMPARE(fee(2, schema::feeColumnName(false, feeClass, true)), QStringLiteral("450"));
        QCOMPARE(fee(2, schema::feeColumnName(false, feeClass, false)), QStringLiteral("350"));
    }
    QCOMPARE(fee(1, QStringLiteral("PoplatkyIClass1D1")), QStringLiteral("0")); // another show keeps its fees
    // "1" in the INI file records simple mode, which the next opening of the dialog starts in.
    QCOMPARE(ReadIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), m_fixture->paths().iniFile()),
             QStringLiteral("1"));
    QCOMPARE(row(2)->text(0), QStringLiteral("Jarní"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT Nazev FROM Vystavy WHERE ID = 2")).toString(), QStringLiteral("Jarní"));
}

void TestShows::tickingOverwritesRowsAndStornoKeepsAll()
{
    // Show 2 stores class 1 as 500 (first dog) and 400 (further dog), and class 5 first dog as
    // 700. The INI setting "1" makes the dialog open in simple mode.
    db().exec(QStringLiteral("UPDATE Vystavy SET PoplatkyIClass1D1 = 500, PoplatkyIClass1D2 = 400, "
                             "PoplatkyIClass5D1 = 700 WHERE ID = 2"));
    WriteIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), QStringLiteral("1"),
             m_fixture->paths().iniFile());
    openList();
    QStringList rows;
    openFees(2, [&](QDialog *dialog) {
        QCOMPARE(price(dialog, 1, 18)->text(), QStringLiteral("500")); // the pair starts from the puppy class
        QCOMPARE(price(dialog, 1, 19)->text(), QStringLiteral("400"));
        price(dialog, 1, 18)->setText(QStringLiteral("50"));
        // Ticking the box goes back to per-class boxes.
        dialog->findChild<QCheckBox *>(QStringLiteral("chkRozliseni"))->click();
        // Indexes 0, 1, 8, 16 and 17 are class 1 first and further dog, class 5 first dog, and
        // class 9 first and further dog. The changed 50 replaces every first-dog box, including
        // class 5's 700. The unchanged further-dog pair leaves class 1 at 400 and class 9 at 0.
        for (int index : {0, 1, 8, 16, 17})
            rows << price(dialog, 1, index)->text();
        // Storno then stores nothing: class 5 keeps 700 in the database, and the INI setting stays
        // "1".
        button(dialog, "cmdCancel")->click();
    });
    // Only the changed first-dog fee is spread; the further-dog rows keep what is stored.
    QCOMPARE(rows, QStringList({"50", "400", "50", "50", "0"}));
    QCOMPARE(fee(2, QStringLiteral("PoplatkyIClass5D1")), QStringLiteral("700"));
    QCOMPARE(ReadIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), m_fixture->paths().iniFile()),
             QStringLiteral("1"));
}

void TestShows::simpleModeKeepsFeesNotChanged_data()
{
    QTest::addColumn<QString>("pairBox"); // typed into, or empty
    QTest::addColumn<QString>("typed");
    // A '*' stands for the class number. An empty value means no fee column may change.
    QTest::addColumn<QString>("changedColumns"); // the nine fee columns the pair box stands for
    QTest::newRow("only the name") << QString() << QString() << QString();
    QTest::newRow("first dog, first closing") << "txtPrice1_18"
                                              << "350"
                                              << "PoplatkyI*D1";
    QTest::newRow("further dog, second closing") << "txtPrice2_19"
                                                 << "75"
                                                 << "PoplatkyII*D2";
    // The box shows the puppy class's 1111; typed again, it is meant for every class.
    QTest::newRow("the shown fee typed again") << "txtPrice1_18"
                                               << "1111"
                                               << "PoplatkyI*D1";
}

// Simple mode on a show whose fees differ by class: the dialog shows only the
// puppy class's pair, so only a pair fee the user typed replaces the nine
// fees it stands for; every other stored fee stays.
void TestShows::simpleModeKeepsFeesNotChanged()
{
    QFETCH(QString, pairBox);
    QFETCH(QString, typed);
    QFETCH(QString, changedColumns);
    // Fee of class c, dog d (1, 2), closing k (1, 2): 1000 + 100c + 10d + k, all 36 different.
    QHash<QString, int> stored;
    QStringList assignments;
    for (int closing = 1; closing <= 2; ++closing)
        for (int feeClass = 1; feeClass <= 9; ++feeClass)
            for (int dog = 1; dog <= 2; ++dog) {
                const QString column = schema::feeColumnName(closing == 1, feeClass, dog == 1);
                stored.insert(column, 1000 + 100 * feeClass + 10 * dog + closing);
                assignments << QStringLiteral("%1 = %2").arg(column).arg(stored.value(column));
            }
    // All 36 assignments go into a single UPDATE of show 2.
    db().exec(QStringLiteral("UPDATE Vystavy SET %1 WHERE ID = 2").arg(assignments.join(QStringLiteral(", "))));
    WriteIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), QStringLiteral("1"),
             m_fixture->paths().iniFile());
    openList();
    openFees(2, [&](QDialog *dialog) {
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(price(dialog, 1, 18)->text(), QStringLiteral("1111"));
        if (!pairBox.isEmpty()) {
            auto *box = dialog->findChild<QLineEdit *>(pairBox);
            box->setFocus();
            box->selectAll();
            // After selectAll the typed keys replace the box's text. Typing the value already
            // shown still counts as a change, as the last data row checks.
            QTest::keyClicks(box, typed.toLatin1().constData());
        }
        // The name is changed in every row, so OK always has something to store, even when no fee
        // was typed.
        dialog->findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(QStringLiteral("Zimní"));
        button(dialog, "cmdOK")->click();
    });
    QCOMPARE(db().scalar(QStringLiteral("SELECT Nazev FROM Vystavy WHERE ID = 2")).toString(), QStringLiteral("Zimní"));
    // wildcardToRegularExpression anchors the whole string. "PoplatkyI*D1" becomes
    // "PoplatkyIClass?D1", which matches PoplatkyIClass1D1..9D1 but not PoplatkyII…. The pattern
    // "-" matches no column, so every fee must keep its stored value.
    const QRegularExpression changed(QRegularExpression::wildcardToRegularExpression(
        changedColumns.isEmpty() ? QStringLiteral("-") : changedColumns.replace(u'*', QStringLiteral("Class?"))));
    for (const QString &column : schema::feeColumns())
        QCOMPARE(fee(2, column), changed.match(column).hasMatch() ? typed : QString::number(stored.value(column)));
}

void TestShows::perClassFeesPriceADog()
{
    // Dog 2 becomes a class 3 first dog entered by the first closing, so its show fee is read from
    // PoplatkyIClass3D1, set below to 850.
    db().exec(QStringLiteral("UPDATE Psi SET Trida = 3, PrvniUzaverka = 1, PrvniPes = 1 WHERE ID = 2"));
    openList();
    openFees(1, [](QDialog *dialog) {
        price(dialog, 1, 4)->setText(QStringLiteral("850")); // class 3, first dog, first closing
        price(dialog, 1, 5)->setText(QString());             // empty stores 0
        button(dialog, "cmdOK")->click();
    });
    QCOMPARE(fee(1, QStringLiteral("PoplatkyIClass3D1")), QStringLiteral("850"));
    QCOMPARE(fee(1, QStringLiteral("PoplatkyIClass3D2")), QStringLiteral("0"));
    // The fee computed for dog 2 follows what the dialog stored.
    QCOMPARE(ComputeDogFees(db(), 2).ShowFee, Money::fromWhole(850));
}

void TestShows::feeTableRefusesAndTolerates()
{
    openList();
    // The INI file cannot be written: the show is stored all the same.
    QFile::remove(m_fixture->paths().iniFile());
    // A directory at the INI file's path makes writing the setting fail. The show must still be
    // stored.
    QVERIFY(QDir().mkpath(m_fixture->paths().iniFile()));
    QString typed;
    int afterBlankName = -1;
    openFees(2, [&](QDialog *dialog) {
        QLineEdit *box = price(dialog, 1, 2);
        box->clear();
        box->setFocus();
        // The fee box accepts digits only: "12a3b" ends up as "123".
        QTest::keyClicks(box, "12a3b");
        typed = box->text();
        dialog->findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(QStringLiteral("   "));
        // A blank name is refused with one message, and the dialog stays open. afterBlankName
        // records the count at that moment.
        button(dialog, "cmdOK")->click();
        afterBlankName = m_seams->messages.size();
        dialog->findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(QStringLiteral("Letní \"A\""));
        // The second OK, with a name that contains quotes, is accepted and stores both the name
        // and the fee typed earlier.
        button(dialog, "cmdOK")->click();
    });
    QCOMPARE(typed, QStringLiteral("123"));
    QCOMPARE(afterBlankName, 1);
    QCOMPARE(m_seams->messages[0].text, QStringLiteral("Neplatný název výstavy"));
    QCOMPARE(fee(2, QStringLiteral("PoplatkyIClass2D1")), QStringLiteral("123"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT Nazev FROM Vystavy WHERE ID = 2")).toString(),
             QStringLiteral("Letní \"A\""));
}

void TestShows::wizardPages()
{
    window();
    QStringList seen;
    m_seams->dialogScripts.insert(QStringLiteral("frmWizard"), [&](QDialog *dialog) {
        dialog->show();
        auto *back = button(dialog, "cmdBack");
        auto *forward = button(dialog, "cmdFwd");
        // Each entry joins Back's enabled flag (0 or 1) with the forward button's text. On page 0
        // Back is disabled and the button reads "Dále >".
        seen << QString::number(back->isEnabled()) + forward->text();
        // Four clicks reach the last page, where Back is enabled and the button reads "Dokončit".
        for (int page = 1; page <= 4; ++page)
            forward->click();
        seen << QString::number(back->isEnabled()) + forward->text();
        // Labels Label2_4..7 on the summary show the date, the show name, the currency name and
        // its abbreviation that the wizard loaded.
        for (int index = 4; index <= 7; ++index)
            seen << dialog->findChild<QLabel *>(QStringLiteral("Label2_%1").arg(index))->text();
        back->click();
        seen << forward->text();
        seen << QString::number(dialog->findChild<QLabel *>(QStringLiteral("lblText0"))->text().count(u"všechny"));
        // Returning 0 ends the run without pressing "Dokončit", so nothing is stored.
        return 0;
    });
    ui::Dialogs::run(QStringLiteral("frmWizard"), &window());
    QCOMPARE(seen,
             QStringList({"0Dále >", "1Dokončit", "13.6.2026", "Hlavní výstava", "Koruna česká", "Kč", "Dále >", "1"}));
}

void TestShows::wizardStornoAsks()
{
    window();
    // Answers are used in order. No keeps the wizard open on page 1, and Yes closes it rejected.
    m_seams->answers << QMessageBox::No << QMessageBox::Yes;
    bool openAfterNo = false;
    int result = -1;
    m_seams->dialogScripts.insert(QStringLiteral("frmWizard"), [&](QDialog *dialog) {
        dialog->show();
        button(dialog, "cmdFwd")->click();
        button(dialog, "cmdCancel")->click();
        openAfterNo = dialog->isVisible() && dialog->findChild<QStackedWidget *>()->currentIndex() == 1;
        button(dialog, "cmdCancel")->click();
        result = dialog->isVisible() ? -1 : dialog->result();
        return result;
    });
    ui::Dialogs::run(QStringLiteral("frmWizard"), &window());
    QVERIFY(openAfterNo);
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(m_seams->messages.size(), 2);
    QCOMPARE(m_seams->messages[0].text, QStringLiteral("Určitě chcete ukončit průvodce?"));
    QCOMPARE(m_seams->messages[0].title, QStringLiteral("Průvodce"));
    // A rejected wizard leaves three breeds marked as used.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE Pouzivat = 1")).toInt(), 3);
}

void TestShows::wizardStoresWhatItCollects_data()
{
    QTest::addColumn<bool>("dogs");
    QTest::addColumn<bool>("currencies");
    QTest::addColumn<QString>("dateAfter");
    QTest::newRow("no dogs yet: the date is stored") << false << true << "2027-02-20";
    QTest::newRow("with dogs the date stays") << true << true << "2026-06-13";
    QTest::newRow("no currency yet: the main one is made") << false << false << "2027-02-20";
}

void TestShows::wizardStoresWhatItCollects()
{
    QFETCH(bool, dogs);
    QFETCH(bool, currencies);
    QFETCH(QString, dateAfter);
    if (!dogs)
        db().exec(QStringLiteral("DELETE FROM Psi"));
    if (!currencies)
        db().exec(QStringLiteral("DELETE FROM Meny"));
    window();
    bool dateEditable = false;
    // The settings script registers the wizard script and then clicks Command1 to open the wizard.
    // After the wizard returns, it rejects the settings dialog. The order matters, because the
    // wizard script must be registered before Command1 opens it.
    m_seams->dialogScripts.insert(QStringLiteral("fm_Settings"), [&](QDialog *settings) {
        m_seams->dialogScripts.insert(QStringLiteral("frmWizard"), [&](QDialog *dialog) {
            dialog->show();
            auto *date = dialog->findChild<ui::DateBox *>(QStringLiteral("dtDatum"));
            dateEditable = date->isEnabled();
            // The text is set even when the box is disabled. With dogs entered the stored date
            // must nevertheless stay 2026-06-13.
            date->lineEdit()->setText(QStringLiteral("20.2.2027"));
            dialog->findChild<QLineEdit *>(QStringLiteral("txtNazevVystavy"))->setText(QStringLiteral("Krajská"));
            dialog->findChild<QLineEdit *>(QStringLiteral("txtNazevMeny"))->setText(QStringLiteral("Euro"));
            dialog->findChild<QLineEdit *>(QStringLiteral("txtCurrency"))->setText(QStringLiteral("€"));
            auto *breeds = dialog->findChild<BreedTreeView *>(QStringLiteral("tvwWizardPlemena"));
            // Ticking breed 3 marks it as used once the wizard finishes.
            breeds->rowOf(3)->setCheckState(0, Qt::Checked); // as a click on its box does
            // Four clicks reach the last page, and the fifth is "Dokončit".
            for (int page = 1; page <= 5; ++page)
                button(dialog, "cmdFwd")->click();
            return dialog->isVisible() ? -1 : dialog->result();
        });
        settings->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        settings->reject();
        return settings->result();
    });
    window().dispatch(QStringLiteral("SETTINGS"));
    QCOMPARE(m_seams->dialogs, QStringList({"fm_Settings", "frmWizard"}));
    QVERIFY(m_seams->messages.isEmpty());
    QCOMPARE(dateEditable, !dogs);
    QCOMPARE(db().scalar(QStringLiteral("SELECT DatumVystavy FROM Ostatni")).toString(), dateAfter);
    QCOMPARE(db().scalar(QStringLiteral("SELECT Nazev FROM Vystavy WHERE ID = 1")).toString(),
             QStringLiteral("Krajská"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT Nazev FROM Vystavy WHERE ID = 2")).toString(),
             QStringLiteral("Klubová výstava"));
    // With a main currency it is renamed. With Meny emptied one is made. Either way exactly one
    // row has Hlavni = 1.
    const auto main = db().selectFirst(QStringLiteral("SELECT Nazev, Zkratka, Kurs FROM Meny WHERE Hlavni = 1"));
    QCOMPARE(main->text("Nazev"), QStringLiteral("Euro"));
    QCOMPARE(main->text("Zkratka"), QStringLiteral("€"));
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Meny WHERE Hlavni = 1")), 1);
    QCOMPARE(sharedState().MainCurrencyAbbrev, QStringLiteral("€"));
    QVERIFY(db().scalar(QStringLiteral("SELECT Pouzivat FROM Plemena WHERE ID = 3")).toBool());
    // Breed 2 was already used. Leaving it unticked in the wizard doesn't unmark it.
    QVERIFY(db().scalar(QStringLiteral("SELECT Pouzivat FROM Plemena WHERE ID = 2")).toBool()); // never unmarked
    // The main window's tree gains a node keyed "R3" for the newly used breed.
    QVERIFY(window().tree()->nodeByKey(QStringLiteral("R3")));
}

void TestShows::wizardRefusesBlanks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("jumpToLast"); // reaching the last page without "Dále >"
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("message");
    QTest::newRow("no show date") << "dtDatum"
                                  << "" << false << 1 << "Zadejte datum výstavy.";
    QTest::newRow("a show date that is no date")
        << "dtDatum"
        << "31.2.2027" << false << 1 << "Datum výstavy není platné datum. Zadejte datum ve tvaru d.m.rrrr.";
    QTest::newRow("no show name") << "txtNazevVystavy"
                                  << "" << false << 2 << "Zadejte název hlavní výstavy.";
    QTest::newRow("a show name of blanks") << "txtNazevVystavy"
                                           << "   " << false << 2 << "Zadejte název hlavní výstavy.";
    QTest::newRow("no currency name") << "txtNazevMeny"
                                      << "" << false << 3 << "Zadejte název hlavní měny.";
    QTest::newRow("no currency abbreviation") << "txtCurrency"
                                              << " " << false << 3 << "Zadejte zkratku hlavní měny.";
    QTest::newRow("Dokončit refuses a blank too") << "txtCurrency"
                                                  << "" << true << 3 << "Zadejte zkratku hlavní měny.";
}

// The wizard stays on the page with the blank, says what is missing and
// leaves the box's text selected; once it is filled in, the wizard goes on
// and stores it.
void TestShows::wizardRefusesBlanks()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, jumpToLast);
    QFETCH(int, page);
    QFETCH(QString, message);
    // With no dogs the date is editable. With no currencies Meny stays empty until "Dokončit"
    // stores the main one, so an empty Meny shows that a refusal wrote nothing.
    db().exec(QStringLiteral("DELETE FROM Psi"));
    db().exec(QStringLiteral("DELETE FROM Meny"));
    window();
    int shownPage = -1;
    bool blankSelected = false;
    bool openWithBlank = false;
    bool nothingStored = false;
    qsizetype refusals = 0;
    int result = -1;
    m_seams->dialogScripts.insert(QStringLiteral("frmWizard"), [&](QDialog *dialog) {
        dialog->show();
        auto *pages = dialog->findChild<QStackedWidget *>();
        QWidget *blank = dialog->findChild<QWidget *>(box);
        QLineEdit *text = qobject_cast<QLineEdit *>(blank);
        // dtDatum is a DateBox rather than a line edit, so its inner QLineEdit is used.
        if (!text)
            text = blank->findChild<QLineEdit *>();
        text->setText(typed);
        if (jumpToLast)
            static_cast<frmWizard *>(dialog)->ShowWizardStep(frmWizard::LastPage);
        // Six clicks are more than finishing needs. A refusal keeps each click on the same page,
        // and each refusal adds the same message.
        for (int click = 0; click < 6; ++click)
            button(dialog, "cmdFwd")->click();
        shownPage = pages->currentIndex();
        // For an empty box both texts are empty, so there only the focus decides.
        blankSelected = dialog->focusWidget() == text && text->selectedText() == text->text();
        openWithBlank = dialog->isVisible();
        nothingStored = db().count(QStringLiteral("SELECT COUNT(*) FROM Meny")) == 0;
        refusals = m_seams->messages.size();
        // The date row gets a valid date and every other row gets any non-blank text.
        text->setText(box == QLatin1String("dtDatum") ? QStringLiteral("20.2.2027") : QStringLiteral("Vyplněno"));
        for (int click = 0; click < 6 && dialog->isVisible(); ++click)
            button(dialog, "cmdFwd")->click();
        result = dialog->isVisible() ? -1 : dialog->result();
        return result;
    });
    ui::Dialogs::run(QStringLiteral("frmWizard"), &window());
    QVERIFY(openWithBlank);
    QVERIFY(nothingStored);
    QCOMPARE(shownPage, page);
    QVERIFY(blankSelected);
    QVERIFY(refusals > 0);
    // Once the box is filled, no further message appears on the way to "Dokončit".
    QCOMPARE(m_seams->messages.size(), refusals); // none once filled in
    for (const ui::MessageRequest &shown : m_seams->messages) {
        QCOMPARE(shown.text, message);
        QCOMPARE(shown.title, QStringLiteral("Průvodce"));
    }
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Meny WHERE Hlavni = 1")), 1);
    // The three tables are joined without conditions between them. Meny was emptied, so it holds
    // only the row the wizard made.
    const auto stored = db().selectFirst(QStringLiteral("SELECT V.Nazev AS Vystava, M.Nazev AS Mena, M.Zkratka, "
                                                        "O.DatumVystavy FROM Vystavy V, Meny M, Ostatni O "
                                                        "WHERE V.ID = 1"));
    QVERIFY(!stored->text("Vystava").trimmed().isEmpty());
    QVERIFY(!stored->text("Mena").trimmed().isEmpty());
    QVERIFY(!stored->text("Zkratka").trimmed().isEmpty());
    QVERIFY(stored->date("DatumVystavy").isValid());
}

// A breed and its own sub-group never go together, also when one of them is stored as used.
void TestShows::wizardKeepsBreedsApart()
{
    // Breed 1000 is a sub-group of breed 2, which is used, and breed 1001 is a sub-group of breed
    // 3.
    db().exec(QStringLiteral("INSERT INTO Plemena (ID, Nazev, Parent, Vlastni) VALUES (1000, 'Bígl černý', 2, 1), "
                             "(1001, 'Cane nero', 3, 1)"));
    window();
    QStringList states;
    m_seams->dialogScripts.insert(QStringLiteral("frmWizard"), [&](QDialog *dialog) {
        auto *breeds = dialog->findChild<BreedTreeView *>(QStringLiteral("tvwWizardPlemena"));
        // 0 is Qt::Unchecked and 2 is Qt::Checked.
        states << QString::number(breeds->rowOf(2)->checkState(0)); // used, but not ticked
        // Breed 1000 is refused, because its parent 2 is used.
        breeds->rowOf(1000)->setCheckState(0, Qt::Checked);         // its base is used
        // Breed 1001 is accepted, since breed 3 is not used.
        breeds->rowOf(1001)->setCheckState(0, Qt::Checked);
        // Breed 3 is then refused, because its sub-group 1001 is ticked. The two refusals give the
        // two messages, in this order.
        breeds->rowOf(3)->setCheckState(0, Qt::Checked); // its sub-group is ticked
        for (int id : {1000, 1001, 3})
            states << QString::number(breeds->rowOf(id)->checkState(0));
        // The dialog is never shown or finished, so no choice is stored.
        return 0;
    });
    ui::Dialogs::run(QStringLiteral("frmWizard"), &window());
    QCOMPARE(states, QStringList({"0", "0", "2", "0"}));
    QCOMPARE(m_seams->messages.size(), 2);
    QCOMPARE(m_seams->messages[0].text, QStringLiteral("Nelze použít skupinu, protože je použito nadřazené plemeno."));
    QCOMPARE(m_seams->messages[1].text,
             QStringLiteral("Nelze použít plemeno, protože je použita některá z podskupin."));
}

void TestShows::wizardThatCannotLoadWritesNothing()
{
    db().exec(QStringLiteral("UPDATE Vystavy SET Nazev = 'Krajská' WHERE ID = 1"));
    window();
    // The table is renamed after the main window is up, so the wizard's own load is what fails.
    db().exec(QStringLiteral("ALTER TABLE Ostatni RENAME TO OstatniJinde"));
    bool forwardEnabled = true;
    bool closedItself = false;
    m_seams->dialogScripts.insert(QStringLiteral("frmWizard"), [&](QDialog *dialog) {
        // "Dále >" is read before the dialog is shown. A wizard that failed to load has it
        // disabled already.
        forwardEnabled = button(dialog, "cmdFwd")->isEnabled();
        dialog->show();
        // qWaitFor polls until the dialog hides by itself or its default timeout passes.
        closedItself = QTest::qWaitFor([dialog] { return !dialog->isVisible(); });
        return dialog->result();
    });
    ui::Dialogs::run(QStringLiteral("frmWizard"), &window());
    // The table gets its name back before any check, because a failing check returns at once and
    // would leave the schema changed for cleanup.
    db().exec(QStringLiteral("ALTER TABLE OstatniJinde RENAME TO Ostatni"));
    QVERIFY(!forwardEnabled);
    QVERIFY(closedItself);
    // The one message reports the failed load, and the show name stays as it was.
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT Nazev FROM Vystavy WHERE ID = 1")).toString(),
             QStringLiteral("Krajská"));
}

// Long names give way on the summary: every page has the width of the first.
void TestShows::wizardKeepsOneWidth_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("long name with a dash")
        << QStringLiteral("Mezinárodní výstava psů všech plemen FCI s udělením titulu CACIB, Praha – Letňany 2026")
        << true;
    QTest::newRow("longer name") << QStringLiteral("Mezinárodní výstava psů všech plemen CACIB Brno a Národní výstava "
                                                   "psů všech plemen Brno 2026, výstaviště Brno, pavilon P")
                                 << true;
    QTest::newRow("short name") << QStringLiteral("Klubová výstava") << false;
}

// The dialog keeps its width on every page; the summary shows each value
// whole, a long one wrapped onto more lines within the page.
void TestShows::wizardKeepsOneWidth()
{
    QFETCH(QString, name);
    QFETCH(bool, wraps);
    // Breed 3 gets long names with dashes, so the breed page also has long text to fit.
    db().exec(QStringLiteral("UPDATE Plemena SET Nazev = 'Bosensko - hercegovinský - chorvatský ovčák', NazevOrig = "
                             "'Bosnian and Herzegovinian - Croatian Shepherd Dog' WHERE ID = 3"));
    window();
    QList<int> widths;
    QStringList cut;
    QStringList outside;
    int nameLines = 0;
    m_seams->dialogScripts.insert(QStringLiteral("frmWizard"), [&](QDialog *dialog) {
        dialog->show();
        // -1 ends the run if the window never appears. The width checks below then fail on the
        // empty list.
        if (!QTest::qWaitForWindowExposed(dialog))
            return -1;
        // The width is recorded once on each page, pages 0 to LastPage. On page 2 the show name is
        // pasted, so the summary shows it.
        for (int page = 0; page <= frmWizard::LastPage; ++page) {
            QCoreApplication::processEvents();
            widths << dialog->width();
            if (page == 2)
                test::pasteInto(dialog->findChild<QLineEdit *>(QStringLiteral("txtNazevVystavy")), name);
            // There is no click on the last page, so "Dokončit" is never pressed.
            if (page < frmWizard::LastPage)
                button(dialog, "cmdFwd")->click();
        }
        QCoreApplication::processEvents();
        const auto *page = dialog->findChild<QWidget *>(QStringLiteral("picWiz4"));
        for (int index = 4; index <= 7; ++index) {
            const auto *value = dialog->findChild<QLabel *>(QStringLiteral("Label2_%1").arg(index));
            const QRect room = value->contentsRect();
            // The label's width with an unbounded height gives the size the wrapped text needs. A
            // value counts as cut when it needs more width or height than the label has.
            const QRect needed =
                value->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, value->text());
            if (needed.width() > room.width() || needed.height() > room.height())
                cut << value->text();
            // A label whose right edge, mapped into the summary page, lies at or past the page's
            // width sticks out of the page.
            if (value->mapTo(page, value->rect().topRight()).x() >= page->width())
                outside << value->text();
            if (index == 5)
                nameLines = room.height() / value->fontMetrics().lineSpacing();
        }
        return 0;
    });
    ui::Dialogs::run(QStringLiteral("frmWizard"), &window());
    QCOMPARE(widths.size(), frmWizard::LastPage + 1);
    // Every recorded width must equal the first page's width.
    QCOMPARE(widths, QList<int>(widths.size(), widths.first()));
    QCOMPARE(cut, QStringList());
    QCOMPARE(outside, QStringList());
    QCOMPARE(nameLines > 1, wraps);
    QCOMPARE(db().scalar(QStringLiteral("SELECT Nazev FROM Vystavy WHERE ID = 1")).toString(),
             QStringLiteral("Hlavní výstava")); // nothing stored before "Dokončit"
}

void TestShows::wizardDateAsTyped_data()
{
    test::addDateTypingRows({QStringLiteral("dtDatum")}, false);
}

int TestShows::runWizardDate(const std::function<void(QDialog *, ui::DateBox *)> &typing)
{
    // With no dogs the date box is editable. The date is reset so that every run starts from the
    // same text.
    db().exec(QStringLiteral("DELETE FROM Psi"));
    db().exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = ?"), {test::ProposedDate});
    window();
    // -2 remains only if the wizard script never ran, which sets it apart from -1 (still open) and
    // from a dialog result.
    int result = -2;
    m_seams->dialogScripts.insert(QStringLiteral("frmWizard"), [&](QDialog *dialog) {
        // The typing script works on the date page, and then finishWizard clicks on through to
        // "Dokončit".
        typing(dialog, wizardDatePage(dialog));
        result = finishWizard(dialog);
        return result;
    });
    ui::Dialogs::run(QStringLiteral("frmWizard"), &window());
    return result;
}

// However the caret got into the box, the show date stored is the date typed, shown so before "Dále >".
void TestShows::wizardDateAsTyped()
{
    QFETCH(QString, steps);
    QFETCH(QDate, stored);
    QString shown;
    const int result = runWizardDate([&](QDialog *, ui::DateBox *date) {
        [&] { QCOMPARE(date->lineEdit()->text(), QStringLiteral("15.12.2026")); }();
        // Runs the row's steps on the date box, which open on "15.12.2026".
        test::typeIntoDate(date, steps);
        shown = date->lineEdit()->text();
    });
    // Failures inside the scripts only end the lambdas, so the test checks explicitly whether any
    // was recorded.
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(shown, shortDateText(stored));
    QVERIFY(m_seams->messages.isEmpty());
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(db().selectFirst(QStringLiteral("SELECT DatumVystavy FROM Ostatni"))->date("DatumVystavy"), stored);
}

// "Dále >" by Enter leaves the focus in the refused box: a date then typed
// wherever the caret was put replaces the refused text whole.
void TestShows::wizardDateRetypedAfterEnter()
{
    QString shown;
    const int result = runWizardDate([&](QDialog *, ui::DateBox *date) {
        // The steps type an impossible date, press Enter and get refused, then click into the box
        // and type 5.3.2025. Because the refused text is left selected, the new date replaces it
        // whole.
        test::typeIntoDate(date, QStringLiteral("click:3|ctrl+a|type:31.2.2026|enter|click:1|type:5.3.2025"));
        shown = date->lineEdit()->text();
    });
    QVERIFY(!QTest::currentTestFailed());
    // Only the one refusal is shown. The retyped date passes.
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(shown, QStringLiteral("5.3.2025"));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(db().selectFirst(QStringLiteral("SELECT DatumVystavy FROM Ostatni"))->date("DatumVystavy"),
             QDate(2025, 3, 5));
}

void TestShows::wizardDateRetypedAfterRefusal_data()
{
    // Enter keeps the focus in the box, and a pointer click moves it to the button. Both must
    // leave the same selection after the refusal.
    QTest::addColumn<bool>("byEnter"); // else clicked with the pointer, which takes the focus to the button
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("message");
    for (const bool byEnter : {false, true}) {
        const char *how = byEnter ? "Enter" : "pointer click";
        QTest::addRow("%s, blank", how) << byEnter << QString() << QStringLiteral("Zadejte datum výstavy.");
        QTest::addRow("%s, not a date", how)
            << byEnter << QStringLiteral("13.6.27")
            << QStringLiteral("Datum výstavy není platné datum. Zadejte datum ve tvaru d.m.rrrr.");
    }
}

// However "Dále >" was given, the refusal leaves the box's whole text
// selected: a date typed anew once the message is gone replaces it.
void TestShows::wizardDateRetypedAfterRefusal()
{
    QFETCH(bool, byEnter);
    QFETCH(QString, refused);
    QFETCH(QString, message);
    m_seams->showBoxes = true; // the message takes the focus and gives it back, as on the screen
    QString selected;
    QString shown;
    int pageAfter = -1;
    const auto forward = [&](QDialog *dialog) {
        // Return on the focused date line activates the wizard's default action, as the row's
        // "Enter" means.
        if (byEnter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::mouseClick(button(dialog, "cmdFwd"), Qt::LeftButton);
    };
    const int result = runWizardDate([&](QDialog *dialog, ui::DateBox *date) {
        QLineEdit *line = date->lineEdit();
        // Ctrl+A and Backspace empty the box, so the refused text is exactly `refused`.
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, refused);
        forward(dialog);
        QCOMPARE(m_seams->messages.size(), 1);
        dialog->activateWindow(); // as the window manager does once the message is gone
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The focus must come back to the date line, whichever way "Dále >" was given.
        QCOMPARE(QApplication::focusWidget(), line);
        selected = line->selectedText();
        QTest::keyClicks(line, "13.6.2027");
        shown = line->text();
        forward(dialog);
        pageAfter = dialog->findChild<QStackedWidget *>()->currentIndex();
    });
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(shown, QStringLiteral("13.6.2027"));
    QCOMPARE(selected, refused);
    // The accepted date moves the wizard on to page 2.
    QCOMPARE(pageAfter, 2);
    // The single message is the first refusal. The date typed anew passes without another one.
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, message);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(db().selectFirst(QStringLiteral("SELECT DatumVystavy FROM Ostatni"))->date("DatumVystavy"),
             QDate(2027, 6, 13));
}

void TestShows::wizardDateRefused_data()
{
    test::addDateRefusalRows({QStringLiteral("dtDatum")}, false);
}

// What is no date keeps the wizard on its page with the text and the focus;
// the date then typed over it is stored.
void TestShows::wizardDateRefused()
{
    QFETCH(QString, steps);
    QFETCH(QString, kept);
    int shownPage = -1;
    bool focused = false;
    QString shown;
    const int result = runWizardDate([&](QDialog *dialog, ui::DateBox *date) {
        // Each row's steps leave the text `kept` in the box, which the wizard must refuse.
        test::typeIntoDate(date, steps);
        QTest::mouseClick(button(dialog, "cmdFwd"), Qt::LeftButton);
        shownPage = dialog->findChild<QStackedWidget *>()->currentIndex();
        focused = date->lineEdit()->hasFocus();
        shown = date->lineEdit()->text();
        // Each character of "2.1.2027" is sent as a key press. The literal's terminating zero is
        // not iterated, so the box ends up holding exactly that date.
        for (const char c : QByteArrayLiteral("2.1.2027"))
            QTest::keyClick(date->lineEdit(), c);
    });
    QVERIFY(!QTest::currentTestFailed());
    // The refusal keeps the wizard on page 1, with the focus and the refused text left in the box.
    QCOMPARE(shownPage, 1);
    QVERIFY(focused);
    QCOMPARE(shown, kept);
    QCOMPARE(m_seams->messages.size(), 1);
    // A blank or whitespace-only text gets the "enter a date" message. Any other text gets the
    // "not a valid date" one.
    QCOMPARE(m_seams->messages[0].text,
             kept.trimmed().isEmpty()
                 ? QStringLiteral("Zadejte datum výstavy.")
                 : QStringLiteral("Datum výstavy není platné datum. Zadejte datum ve tvaru d.m.rrrr."));
    // After the refusal, the typed date lets the wizard finish and stores 2 January 2027.
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(db().selectFirst(QStringLiteral("SELECT DatumVystavy FROM Ostatni"))->date("DatumVystavy"),
             QDate(2027, 1, 2));
}

TAMLO_TEST_MAIN(TestShows)

#include "tst_shows.moc"
