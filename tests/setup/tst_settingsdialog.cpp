// The settings dialog: show and closing dates, view options, and the
// catalogue numbering it runs on the main window's tree.
#include "application.h"
#include "datebox.h"
#include "datetyping.h"
#include "dialogs.h"
#include "fixture.h"
#include "fm_main.h"
#include "fm_settings.h"
#include "helpers.h"
#include "frmcistenidb.h"
#include "frmeditcurrency.h"
#include "frmwizard.h"
#include "numbering.h"
#include "seams.h"
#include "settingssandbox.h"
#include "settingsstore.h"
#include "showdata.h"
#include "sharedstate.h"
#include "showtree.h"
#include "testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTreeWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace tamlo;

// Tests the settings dialog fm_Settings against a fixture database, checking what OK writes to the
// Ostatni and Vystavy tables, to the Sys options and to the shared state, and what the numbering
// buttons do to Psi.Cislo and to the main window's tree. Each test starts in init with fresh
// shared state, a settings sandbox and a fixture that gains a second ring and two more dogs. The
// main window is built lazily by window(), and openSettings builds the dialog on that window's
// tree, so the window always exists before any dialog. Message boxes and dialogs opened by the
// code go through a SeamRecorder, which records them and answers them from queued answers or
// scripts. cleanup drops the window, the registered dialogs, the fixture and the sandbox in that
// order.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every test function, and runs each function once
    // per row of the _data function of the same name.
    void init();
    void cleanup();
    void emptyOtherRowInventsNoDate();
    void showDateStoredOnlyWhenSet();
    void showDateLockedWithDogs();
    void lockedShowDateNeverRefused();
    void closingDates_data();
    void closingDates();
    void closingDateTyped();
    void viewOptionsWritten_data();
    void viewOptionsWritten();
    void classBoxRequestsRebuild();
    void numberingOrder_data();
    void numberingOrder();
    void numberingRefusedChangesNothing();
    void numberingSkipsVanishedDog();
    void failedNumberingChangesNothing();
    void removingNumbers();
    void enterAfterNumbering_data();
    void enterAfterNumbering();
    void clearingRebuildsTreeBeforeNumbering();
    void currencyPageRefreshedAfterEditor();
    void typedValuesAfterDialog_data();
    void typedValuesAfterDialog();
    void storedValuesAfterClearingOrWizard_data();
    void storedValuesAfterClearingOrWizard();
    void blankedShowDate_data();
    void blankedShowDate();
    void failedLoadWritesNothing_data();
    void failedLoadWritesNothing();
    void failedSaveWritesNothing();
    void unsetDatesReadUndetermined();
    void datesAsTyped_data();
    void datesAsTyped();
    void datesRefused_data();
    void datesRefused();
    void dateBoxesHoldADate();

private:
    // Builds the main window on the first call and returns the same one until cleanup.
    fm_main &window();
    // A new dialog with no parent, built on the main window's tree, so calling this builds the
    // window first.
    std::unique_ptr<fm_Settings> openSettings();
    // The texts of the dog nodes in tree order, numbered or not.
    QStringList dogTexts();
    // Every date box holds the proposed date, the show date unlocked.
    void prepareTyping();
    // The show date and the two closing dates as stored.
    QList<QDate> storedDates();
    // Opened and shown in front, as the user sees it.
    std::unique_ptr<fm_Settings> showSettings();
    // Holds the database and paths that the window and every dialog are built on, so it must
    // outlive both.
    std::unique_ptr<test::Fixture> m_fixture;
    // Made anew for each test, so a Sys option that no test wrote reads back as an empty string,
    // as classBoxRequestsRebuild and failedSaveWritesNothing expect.
    std::unique_ptr<test::SettingsSandbox> m_settings;
    // Empty until window() is first called; some tests call it early so the tree is built from the
    // data as it stands before they change it.
    std::unique_ptr<fm_main> m_window;
};

void TestSettingsDialog::init()
{
    // Resets RememberTreeOption and TreeLayoutChanged, which a previous test may have set, before
    // anything reads them.
    resetSharedState();
    m_settings = std::make_unique<test::SettingsSandbox>();
    m_fixture = std::make_unique<test::Fixture>();
    // A fixture that failed to open stops the test here, with its own error text.
    QVERIFY2(m_fixture->isValid(), qPrintable(m_fixture->error()));
    Database &db = m_fixture->db();
    // A second ring holding Cane corso with a male in class 5 and a female in class 2.
    db.exec(QStringLiteral("INSERT INTO Kruhy (ID, Nazev) VALUES (2, 'Zadní kruh')"));
    // Moving breed 3 into ring 2 gives the tree a second ring for the numbering order to cross.
    db.exec(QStringLiteral("UPDATE Plemena SET ID_Kruhu = 2 WHERE ID = 3"));
    // Dog 4 is entered before dog 5, so they are numbered 4 then 5 without classes, and the other
    // way round when classes are shown.
    db.exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID) VALUES "
                           "(4, 'Max', 3, 1, 5, 2), (5, 'Ada', 3, 0, 2, 2)"));
}

void TestSettingsDialog::cleanup()
{
    // The window goes first because it was built on the fixture's database and paths, and the
    // sandbox goes last, after everything that could still read an option.
    m_window.reset();
    ui::Dialogs::unregisterAll();
    m_fixture.reset();
    m_settings.reset();
}

fm_main &TestSettingsDialog::window()
{
    // Lazy, so a test can change the database or the options before the tree is first built.
    if (!m_window)
        m_window = std::make_unique<fm_main>(m_fixture->db(), m_fixture->paths());
    return *m_window;
}

std::unique_ptr<fm_Settings> TestSettingsDialog::openSettings()
{
    // The dialog reads the database and the window's tree when it is built, so it must be built
    // after any setup it is meant to see.
    return std::make_unique<fm_Settings>(m_fixture->db(), *window().tree(), window());
}

QStringList TestSettingsDialog::dogTexts()
{
    QStringList texts;
    // A pre-order walk lists the dogs ring by ring and breed by breed, as the tree shows them;
    // numbered dogs read like "1 Cyril".
    for (const QTreeWidgetItem *node : window().tree()->nodesInPreOrder())
        if (ShowTree::keyOf(node).startsWith(u'P'))
            texts << node->text(0);
    return texts;
}

void TestSettingsDialog::emptyOtherRowInventsNoDate()
{
    Database &db = m_fixture->db();
    // With the Ostatni row gone there is no show date at all to read.
    db.exec(QStringLiteral("DELETE FROM Ostatni"));
    {
        // The inner block ends the dialog's life before the row count is taken again.
        auto settings = openSettings();
        // Opening the dialog on an empty table must not create the row.
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Ostatni")), 0); // reading writes nothing
        QVERIFY(settings->findChild<ui::DateBox *>(QStringLiteral("dtMeeting"))->isBlank());
        // Called directly, as OK would call it, without showing the dialog.
        settings->SaveSettings();
    }
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Ostatni")), 1); // made by OK
    // OK creates the row but leaves the show date NULL, since no date was read or typed.
    QVERIFY(db.scalar(QStringLiteral("SELECT DatumVystavy FROM Ostatni")).isNull());
    // Adding a dog is still refused for the missing date.
    test::SeamRecorder seams;
    // The add is dispatched on ring R2's node, where adding a dog needs the show date.
    window().tree()->selectNode(window().tree()->nodeByKey(QStringLiteral("R2")));
    window().dispatch(QStringLiteral("ADD:DOG"));
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].text, QStringLiteral("Psa nelze přidat. Datum výstavy nebylo určeno"));
}

void TestSettingsDialog::showDateStoredOnlyWhenSet()
{
    Database &db = m_fixture->db();
    // With no dogs entered, the show date box is unlocked and can be edited.
    db.exec(QStringLiteral("DELETE FROM Psi"));
    auto settings = openSettings();
    auto *showDate = settings->findChild<ui::DateBox *>(QStringLiteral("dtMeeting"));
    QVERIFY(showDate->isEnabled());
    // The fixture's stored show date, read into the box.
    QCOMPARE(showDate->date(), QDate(2026, 6, 13));
    showDate->setDate(QDate(2027, 3, 20));
    settings->SaveSettings();
    // The date is stored as ISO text, year first.
    QCOMPARE(db.scalar(QStringLiteral("SELECT DatumVystavy FROM Ostatni")).toString(), QStringLiteral("2027-03-20"));

    auto again = openSettings();
    again->findChild<ui::DateBox *>(QStringLiteral("dtMeeting"))->setDate(QDate()); // taken back
    // The recorder is made after the first save, so only this save's message counts.
    test::SeamRecorder seams;
    again->SaveSettings();
    // Emptying a stored show date is refused with one message, and the stored date stays.
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT DatumVystavy FROM Ostatni")).toString(), QStringLiteral("2027-03-20"));
}

void TestSettingsDialog::showDateLockedWithDogs()
{
    auto settings = openSettings();
    // The fixture has dogs, so the show date box is locked.
    QVERIFY(!settings->findChild<ui::DateBox *>(QStringLiteral("dtMeeting"))->isEnabled());
    settings->SaveSettings();
    // Saving with the box locked writes the stored date back unchanged.
    QCOMPARE(m_fixture->db().scalar(QStringLiteral("SELECT DatumVystavy FROM Ostatni")).toString(),
             QStringLiteral("2026-06-13"));
}

// A show date the box cannot read (a hand-edited file) stays as stored and,
// locked while dogs are entered, never keeps the other dates from being saved.
void TestSettingsDialog::lockedShowDateNeverRefused()
{
    Database &db = m_fixture->db();
    // A date before 1900, which the box then cannot hold.
    db.exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = '1899-05-01'"));
    test::SeamRecorder seams;
    auto settings = openSettings();
    settings->show();
    settings->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(settings.get()));
    QVERIFY(!settings->findChild<ui::DateBox *>(QStringLiteral("dtMeeting"))->isEnabled());
    auto *firstClosing = settings->findChild<ui::DateBox *>(QStringLiteral("dtPrvniUzaverka"));
    // typeIntoDate plays a pipe-separated list of steps on the box: here Tab into it, then the
    // date typed.
    test::typeIntoDate(firstClosing, QStringLiteral("tab|type:13.6.2026"));
    settings->SaveSettings();
    // No message: the unreadable locked show date does not refuse the save.
    QVERIFY(seams.messages.isEmpty());
    // The locked show date is neither cleared nor rewritten.
    QCOMPARE(db.scalar(QStringLiteral("SELECT DatumVystavy FROM Ostatni")).toString(), QStringLiteral("1899-05-01"));
    QCOMPARE(db.selectFirst(QStringLiteral("SELECT Uzaverka1 FROM Vystavy WHERE ID = 1"))->date("Uzaverka1"),
             QDate(2026, 6, 13));
}

void TestSettingsDialog::closingDates_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("second");
    // An invalid QDate stands for a box left unset, so a row can leave out one closing date or
    // both.
    QTest::newRow("both set") << QDate(2026, 4, 30) << QDate(2026, 5, 20);
    QTest::newRow("second unset") << QDate(2026, 4, 30) << QDate();
    QTest::newRow("none set") << QDate() << QDate();
}

void TestSettingsDialog::closingDates()
{
    QFETCH(QDate, first);
    QFETCH(QDate, second);
    Database &db = m_fixture->db();
    // A second show whose first closing date must not change, since only show 1 is written.
    db.insert(QStringLiteral("Vystavy"), {{"Nazev", "Druhá"}, {"Uzaverka1", QDate(2000, 1, 1)}});
    {
        auto settings = openSettings();
        settings->findChild<ui::DateBox *>(QStringLiteral("dtPrvniUzaverka"))->setDate(first);
        settings->findChild<ui::DateBox *>(QStringLiteral("dtDruhaUzaverka"))->setDate(second);
        settings->SaveSettings();
    }
    const auto row = db.selectFirst(QStringLiteral("SELECT Uzaverka1, Uzaverka2 FROM Vystavy WHERE ID = 1"));
    QCOMPARE(row->date("Uzaverka1"), first);
    QCOMPARE(row->date("Uzaverka2"), second);
    // A closing date left unset is stored as NULL, not as an empty string.
    QCOMPARE(row->isNull("Uzaverka2"), !second.isValid());
    // Only the first show carries the closing dates.
    QCOMPARE(db.scalar(QStringLiteral("SELECT Uzaverka1 FROM Vystavy WHERE ID = 2")).toString(),
             QStringLiteral("2000-01-01"));

    // Opening again reads the stored values back into both boxes, the unset ones blank.
    auto again = openSettings();
    QCOMPARE(again->findChild<ui::DateBox *>(QStringLiteral("dtPrvniUzaverka"))->date(), first);
    QCOMPARE(again->findChild<ui::DateBox *>(QStringLiteral("dtDruhaUzaverka"))->date(), second);
}

// A closing date typed as it reads is the date stored, and Tab leaves the box at once.
void TestSettingsDialog::closingDateTyped()
{
    auto settings = openSettings();
    settings->show();
    settings->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(settings.get()));
    auto *closing = settings->findChild<ui::DateBox *>(QStringLiteral("dtPrvniUzaverka"));
    closing->lineEdit()->setFocus();
    // Typed key by key as day.month.year, so "5.3.2026" is 5 March 2026.
    for (const char c : QByteArrayLiteral("5.3.2026"))
        QTest::keyClick(closing->lineEdit(), c);
    QTest::keyClick(closing->lineEdit(), Qt::Key_Tab);
    // Tab leaves the box even after a whole date is typed.
    QVERIFY(!closing->lineEdit()->hasFocus());
    settings->SaveSettings();
    QCOMPARE(
        m_fixture->db().selectFirst(QStringLiteral("SELECT Uzaverka1 FROM Vystavy WHERE ID = 1"))->date("Uzaverka1"),
        QDate(2026, 3, 5));
}

void TestSettingsDialog::viewOptionsWritten_data()
{
    QTest::addColumn<bool>("grids");
    QTest::addColumn<bool>("classes");
    QTest::addColumn<bool>("remember");
    QTest::newRow("all on") << true << true << true;
    QTest::newRow("all off") << false << false << false;
    QTest::newRow("mixed") << true << false << true;
}

void TestSettingsDialog::viewOptionsWritten()
{
    QFETCH(bool, grids);
    QFETCH(bool, classes);
    QFETCH(bool, remember);
    // ShowSiblings is written first, then read back unchanged after OK.
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowSiblings"), QStringLiteral("1"));
    // Any stored value other than "1" reads as off, so "ano" leaves the grid box unticked.
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid"), QStringLiteral("ano"));
    auto settings = openSettings();
    QVERIFY(!settings->findChild<QCheckBox *>(QStringLiteral("chkGrids"))->isChecked()); // only "1" is on
    settings->findChild<QCheckBox *>(QStringLiteral("chkGrids"))->setChecked(grids);
    settings->findChild<QCheckBox *>(QStringLiteral("chkShowClasses"))->setChecked(classes);
    settings->findChild<QCheckBox *>(QStringLiteral("chkRememberItem"))->setChecked(remember);
    settings->SaveSettings();
    // Options are written back as "1" or "0", whatever text was stored before.
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid")), grids ? "1" : "0");
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowClasses")), classes ? "1" : "0");
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowSiblings")), QStringLiteral("1"));
    // The remember option goes to the shared state rather than to a Sys value.
    QCOMPARE(sharedState().RememberTreeOption, remember);
}

void TestSettingsDialog::classBoxRequestsRebuild()
{
    // The window and its tree are built before ring 7 is added, so K7 can only appear after a
    // rebuild.
    window();
    test::SeamRecorder seams;
    // Registered so that the SETTINGS command builds the dialog through ui::Dialogs, with the
    // window as parent.
    ui::Dialogs::registerDialog(QStringLiteral("fm_Settings"), [this](QWidget *parent) {
        return new fm_Settings(m_fixture->db(), *window().tree(), window(), parent);
    });
    m_fixture->db().exec(QStringLiteral("INSERT INTO Kruhy (ID, Nazev) VALUES (7, 'Nový')"));
    // The script ticks the class box and closes the dialog with Storno.
    seams.dialogScripts.insert(QStringLiteral("fm_Settings"), [](QDialog *dialog) {
        dialog->findChild<QCheckBox *>(QStringLiteral("chkShowClasses"))->click();
        dialog->reject(); // Storno
        return int(QDialog::Rejected);
    });
    window().dispatch(QStringLiteral("SETTINGS"));
    // Storno writes no option: ShowClasses stays unwritten.
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowClasses")), QString());
    QVERIFY(window().tree()->nodeByKey(QStringLiteral("K7"))); // rebuilt once
    // The rebuild clears the layout flag again.
    QVERIFY(!sharedState().TreeLayoutChanged);
    // No TR2|1 node appears, so the rebuild follows the stored option, not the box ticked before
    // Storno.
    QVERIFY(!window().tree()->nodeByKey(QStringLiteral("TR2|1")));
}

void TestSettingsDialog::numberingOrder_data()
{
    QTest::addColumn<bool>("classes");
    QTest::addColumn<QStringList>("texts");
    // K0: Cyril; Kruh 1: Bígl (Bella), Německý ovčák (Alan); Zadní kruh: Cane corso (Max, Ada).
    QTest::newRow("without classes") << false
                                     << QStringList{"1 Cyril", "2 Bella", "3 Alan", "4 Max", "5 Ada"};
    // With classes the dogs go class by class, so Ada in class 2 comes before Max in class 5.
    QTest::newRow("with classes: class by class") << true
                                                  << QStringList{"1 Cyril", "2 Bella", "3 Alan", "4 Ada", "5 Max"};
}

void TestSettingsDialog::numberingOrder()
{
    QFETCH(bool, classes);
    QFETCH(QStringList, texts);
    // The option is stored before the window is built, so the tree is built with or without
    // classes.
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), classes);
    // Collapsed nodes are numbered too; numbering does not depend on what is expanded.
    window().tree()->collapseAll();
    auto settings = openSettings();
    auto *generate = settings->findChild<QPushButton *>(QStringLiteral("cmdGenerateNumbers"));
    auto *remove = settings->findChild<QPushButton *>(QStringLiteral("cmdRemoveNumbers"));
    // With no numbers yet, only the numbering button is enabled.
    QVERIFY(generate->isEnabled() && !remove->isEnabled());
    test::SeamRecorder seams;
    generate->click();
    // With no answer queued the one question still lets the numbering go ahead.
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].text, QStringLiteral("Určitě vygenerovat pořadová čísla psů?"));
    QCOMPARE(seams.messages[0].title, QStringLiteral("Nastavení"));
    QCOMPARE(dogTexts(), texts);
    // The buttons swap once numbers exist.
    QVERIFY(!generate->isEnabled() && remove->isEnabled());
    // Each text such as "2 Bella" is split into number and name, and that dog's Cislo must be 2.
    for (const QString &text : texts) {
        const QStringList parts = text.split(u' ');
        QCOMPARE(m_fixture->db().scalar(QStringLiteral("SELECT Cislo FROM Psi WHERE Jmeno = ?"), {parts[1]}).toInt(),
                 parts[0].toInt());
    }
    // A rebuild shows the same texts.
    window().LoadData();
    QCOMPARE(dogTexts(), texts);
}

void TestSettingsDialog::numberingRefusedChangesNothing()
{
    auto settings = openSettings();
    test::SeamRecorder seams;
    // The confirmation is answered No.
    seams.answers << QMessageBox::No;
    settings->findChild<QPushButton *>(QStringLiteral("cmdGenerateNumbers"))->click();
    // Nothing is written, the tree keeps the plain names, and the numbering button stays enabled.
    QCOMPARE(m_fixture->db().count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Cislo <> 0")), 0);
    QVERIFY(!dogTexts().first().startsWith(u'1'));
    QVERIFY(settings->findChild<QPushButton *>(QStringLiteral("cmdGenerateNumbers"))->isEnabled());
}

void TestSettingsDialog::numberingSkipsVanishedDog()
{
    // The tree is built while Bella is still in the database, so her node remains after the
    // delete.
    window();
    m_fixture->db().exec(QStringLiteral("DELETE FROM Psi WHERE ID = 2")); // Bella, still in the tree
    // The call returns how many dogs it numbered: four, since Bella's row is gone.
    QCOMPARE(GenerateCatalogueNumbers(*window().tree(), m_fixture->db()), 4);
    // Bella's node is left without a number and uses none up, so Alan gets 2 and the numbers stay
    // contiguous.
    QCOMPARE(dogTexts(), QStringList({"1 Cyril", "Bella", "2 Alan", "3 Max", "4 Ada"}));
    QCOMPARE(m_fixture->db().scalar(QStringLiteral("SELECT MAX(Cislo) FROM Psi")).toInt(), 4);
}

void TestSettingsDialog::failedNumberingChangesNothing()
{
    auto settings = openSettings();
    // Fails the update only for Max, the fourth dog numbered, after three dogs have been numbered.
    m_fixture->db().exec(QStringLiteral("CREATE TRIGGER no_numbers BEFORE UPDATE OF Cislo ON Psi WHEN NEW.ID = 4 "
                                        "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    test::SeamRecorder seams;
    settings->show();
    // Through the event loop, where a database error is reported to the user.
    QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("cmdGenerateNumbers")), Qt::LeftButton);
    // The confirmation first, then the database error naming the trigger's message.
    QCOMPARE(seams.messages.size(), 2);
    QVERIFY(seams.messages[1].text.contains(u"locked"));
    // The three dogs numbered before Max keep no number either, and the tree shows no numbers.
    QCOMPARE(m_fixture->db().count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Cislo <> 0")), 0);
    QCOMPARE(dogTexts(), QStringList({"Cyril", "Bella", "Alan", "Max", "Ada"}));
    // The busy cursor set for the numbering is taken off again after the failure.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(settings->findChild<QPushButton *>(QStringLiteral("cmdGenerateNumbers"))->isEnabled());
}

void TestSettingsDialog::removingNumbers()
{
    // Numbers all five dogs beforehand without any question, so the remove button starts enabled.
    GenerateCatalogueNumbers(*window().tree(), m_fixture->db());
    auto settings = openSettings();
    auto *remove = settings->findChild<QPushButton *>(QStringLiteral("cmdRemoveNumbers"));
    QVERIFY(remove->isEnabled());
    test::SeamRecorder seams;
    // The first removal is answered No, the second Yes.
    seams.answers << QMessageBox::No << QMessageBox::Yes;
    remove->click();
    // Refused, so all five numbers stay.
    QCOMPARE(m_fixture->db().count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Cislo > 0")), 5);
    remove->click();
    QCOMPARE(seams.messages.last().text, QStringLiteral("Určitě zrušit pořadová čísla psů?"));
    QCOMPARE(m_fixture->db().count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Cislo <> 0")), 0);
    QCOMPARE(dogTexts(), QStringList({"Cyril", "Bella", "Alan", "Max", "Ada"}));
    QVERIFY(settings->findChild<QPushButton *>(QStringLiteral("cmdGenerateNumbers"))->isEnabled());
    QVERIFY(!remove->isEnabled());
    // Numbering again starts at 1.
    seams.answers << QMessageBox::Yes;
    settings->findChild<QPushButton *>(QStringLiteral("cmdGenerateNumbers"))->click();
    QCOMPARE(dogTexts().first(), QStringLiteral("1 Cyril"));
}

void TestSettingsDialog::enterAfterNumbering_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("numbered"); // afterwards
    QTest::newRow("numbering") << "cmdGenerateNumbers" << true;
    QTest::newRow("removing the numbers") << "cmdRemoveNumbers" << false;
}

// The numbering button pressed turns itself off: the next Enter goes to OK,
// never on to "Smazat data".
void TestSettingsDialog::enterAfterNumbering()
{
    QFETCH(QString, pressed);
    QFETCH(bool, numbered);
    // For the removal row the dogs are numbered first, so there is something to remove.
    if (!numbered)
        GenerateCatalogueNumbers(*window().tree(), m_fixture->db());
    auto settings = showSettings();
    test::SeamRecorder seams;
    // The box is shown for real, so the focus moves to it and back as on the screen.
    seams.showBoxes = true; // the question takes the focus and gives it back, as on the screen
    seams.answers << QMessageBox::Yes;
    QTest::mouseClick(settings->findChild<QPushButton *>(pressed), Qt::LeftButton);
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(hasCatalogueNumbers(m_fixture->db()), numbered);
    // Activating the dialog again hands the focus back as the window manager would.
    settings->activateWindow(); // as the window manager does once the box is gone
    QVERIFY(QTest::qWaitForWindowActive(settings.get()));
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    // Return goes to whichever widget now has the focus.
    QTest::keyClick(focused, Qt::Key_Return);
    // No dialog opened, so Enter did not press the clear button.
    QCOMPARE(seams.dialogs, QStringList());
    QCOMPARE(seams.messages.size(), 1);
    QVERIFY(!settings->isVisible());
    // Accepted: Enter reached OK, which closed the dialog.
    QCOMPARE(settings->result(), int(QDialog::Accepted));
    QCOMPARE(hasCatalogueNumbers(m_fixture->db()), numbered);
}

void TestSettingsDialog::clearingRebuildsTreeBeforeNumbering()
{
    window();
    // A bare QDialog is registered under the clean-up's name; the script below does the clearing.
    ui::Dialogs::registerDialog(QStringLiteral("frmCisteniDB"), [](QWidget *parent) { return new QDialog(parent); });
    test::SeamRecorder seams;
    // The script deletes every dog and marks the tree layout changed, as a clearing would.
    seams.dialogScripts.insert(QStringLiteral("frmCisteniDB"), [this](QDialog *) {
        m_fixture->db().exec(QStringLiteral("DELETE FROM Psi"));
        sharedState().TreeLayoutChanged = true;
        return int(QDialog::Accepted);
    });
    auto settings = openSettings();
    settings->findChild<QPushButton *>(QStringLiteral("cmdClearDatabase"))->click();
    // The tree is rebuilt after the clean-up closes, so no dog node remains.
    QVERIFY(dogTexts().isEmpty());
    // With no dogs left, the show date box is unlocked again.
    QVERIFY(settings->findChild<ui::DateBox *>(QStringLiteral("dtMeeting"))->isEnabled());
}

void TestSettingsDialog::currencyPageRefreshedAfterEditor()
{
    ui::Dialogs::registerDialog(QStringLiteral("frmEditCurrency"),
                                [this](QWidget *parent) { return new frmEditCurrency(m_fixture->db(), parent); });
    auto settings = openSettings();
    auto *list = settings->findChild<QTreeWidget *>(QStringLiteral("lvwCurrencies"));
    QVERIFY(list);
    // The fixture holds two currencies.
    QCOMPARE(list->topLevelItemCount(), 2);
    test::SeamRecorder seams;
    seams.dialogScripts.insert(QStringLiteral("frmEditCurrency"), [](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("txtEditCurr0"))->setText(QStringLiteral("Zlotý"));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtEditCurr1"))->setText(QStringLiteral("PLN"));
        // The rate is entered with a decimal comma and is shown as typed.
        dialog->findChild<QLineEdit *>(QStringLiteral("txtEditCurr2"))->setText(QStringLiteral("5,8"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        // The editor's own result after its OK is what its exec would have returned.
        return dialog->result();
    });
    QAction *add = settings->findChild<QAction *>(QStringLiteral("CURRENCIESLIST:ADD"));
    QVERIFY(add);
    // Triggering the action opens the editor through ui::Dialogs under its registered name.
    add->trigger();
    QCOMPARE(seams.dialogs, QStringList{"frmEditCurrency"});
    QCOMPARE(list->topLevelItemCount(), 3);
    // The new currency is appended as the third row, with the rate in column 2.
    QCOMPARE(list->topLevelItem(2)->text(2), QStringLiteral("5,8"));
}

std::unique_ptr<fm_Settings> TestSettingsDialog::showSettings()
{
    auto settings = openSettings();
    settings->show();
    settings->activateWindow();
    // Only a warning, since QVERIFY returns from the function and cannot be used in one that
    // returns a value.
    if (!QTest::qWaitForWindowActive(settings.get()))
        qWarning("The settings dialog did not become active");
    return settings;
}

void TestSettingsDialog::typedValuesAfterDialog_data()
{
    QTest::addColumn<QString>("dialog");
    // The columns are dialog, stores and kept.
    QTest::addColumn<bool>("stores"); // the clean-up and the wizard: cleared or finished, else closed
    QTest::addColumn<bool>("kept");   // what is typed and ticked; else what is stored comes back
    QTest::newRow("currency editor") << "frmEditCurrency" << false << true;
    QTest::newRow("clean-up") << "frmCisteniDB" << true << false;
    QTest::newRow("wizard") << "frmWizard" << true << false;
    QTest::newRow("clean-up closed") << "frmCisteniDB" << false << true;
    QTest::newRow("wizard closed") << "frmWizard" << false << true;
}

// Dates typed and options ticked wait for OK across a visit to the currency
// editor, which stores only currencies, and across a clean-up or a wizard
// closed unused; a clearing and a finished wizard store values themselves, so
// the dialog shows again exactly what is stored.
void TestSettingsDialog::typedValuesAfterDialog()
{
    QFETCH(QString, dialog);
    QFETCH(bool, stores);
    QFETCH(bool, kept);
    Database &db = m_fixture->db();
    // Deleting the dogs unlocks the show date box so a date can be typed into it.
    db.exec(QStringLiteral("DELETE FROM Psi")); // the show date may change
    // The stored first closing date before anything is typed.
    db.exec(QStringLiteral("UPDATE Vystavy SET Uzaverka1 = '2026-07-01'"));
    ui::Dialogs::registerDialog(QStringLiteral("frmEditCurrency"),
                                [this](QWidget *parent) { return new frmEditCurrency(m_fixture->db(), parent); });
    // Bare dialogs under the clean-up and wizard names; their scripts decide what they store.
    for (const QString &standIn : {QStringLiteral("frmCisteniDB"), QStringLiteral("frmWizard")})
        ui::Dialogs::registerDialog(standIn, [](QWidget *parent) { return new QDialog(parent); });
    test::SeamRecorder seams;
    // The currency editor is filled by keystrokes and confirmed with its own OK.
    seams.dialogScripts.insert(QStringLiteral("frmEditCurrency"), [](QDialog *editor) {
        const char *const typed[] = {"Forint", "HUF", "0,07"};
        for (int field = 0; field < 3; ++field)
            QTest::keyClicks(editor->findChild<QLineEdit *>(QStringLiteral("txtEditCurr%1").arg(field)), typed[field]);
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        return editor->result();
    });
    // When the row stores, the script writes a show date of 2026-09-05 and a first closing of
    // 2026-08-01 and accepts; otherwise it rejects and writes nothing.
    for (const QString &storing : {QStringLiteral("frmCisteniDB"), QStringLiteral("frmWizard")})
        seams.dialogScripts.insert(storing, [this, stores](QDialog *) {
            if (!stores)
                return int(QDialog::Rejected);
            m_fixture->db().exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = '2026-09-05'"));
            m_fixture->db().exec(QStringLiteral("UPDATE Vystavy SET Uzaverka1 = '2026-08-01'"));
            return int(QDialog::Accepted);
        });
    auto settings = showSettings();
    // Select all in the show date box and type a new date, 3 October 2026.
    test::typeIntoDate(settings->findChild<ui::DateBox *>(QStringLiteral("dtMeeting")),
                       QStringLiteral("click:0|ctrl+a|type:3.10.2026"));
    auto *closing = settings->findChild<ui::DateBox *>(QStringLiteral("dtPrvniUzaverka"));
    // The first closing date typed as 2 July 2026.
    test::typeIntoDate(closing, QStringLiteral("tab|type:2.7.2026"));
    auto *tabs = settings->findChild<QTabWidget *>(QStringLiteral("tabSettings"));
    // Tab 2 holds the view options.
    tabs->setCurrentIndex(2);
    // The grid box starts unticked, since ShowGrid is unwritten, and this click ticks it.
    QTest::mouseClick(settings->findChild<QCheckBox *>(QStringLiteral("chkGrids")), Qt::LeftButton);

    if (dialog == QLatin1String("frmEditCurrency")) {
        // The currency page is tab 1; its toolbar button is clicked as a user would.
        tabs->setCurrentIndex(1);
        auto *add = settings->findChild<QAction *>(QStringLiteral("CURRENCIESLIST:ADD"));
        QTest::mouseClick(settings->findChild<QToolBar *>()->widgetForAction(add), Qt::LeftButton);
        QCOMPARE(settings->findChild<QTreeWidget *>(QStringLiteral("lvwCurrencies"))->topLevelItemCount(), 3);
    } else {
        tabs->setCurrentIndex(0);
        // Command1 opens the wizard and cmdClearDatabase the clean-up, both on tab 0.
        QTest::mouseClick(settings->findChild<QPushButton *>(dialog == QLatin1String("frmWizard")
                                                                 ? QStringLiteral("Command1")
                                                                 : QStringLiteral("cmdClearDatabase")),
                          Qt::LeftButton);
    }
    QCOMPARE(seams.dialogs, QStringList{dialog});
    // Kept, the box shows "2.7.2026" as typed; reloaded, it shows the stored 2026-08-01 as
    // "1.8.2026".
    QCOMPARE(closing->lineEdit()->text(), kept ? QStringLiteral("2.7.2026") : QStringLiteral("1.8.2026"));
    QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(seams.messages.isEmpty());
    QVERIFY(!settings->isVisible());
    // Kept rows store the typed show date and first closing date; the other rows store what the
    // script wrote; the second closing is unset either way.
    QCOMPARE(storedDates(), kept ? QList<QDate>({QDate(2026, 10, 3), QDate(2026, 7, 2), QDate()})
                                 : QList<QDate>({QDate(2026, 9, 5), QDate(2026, 8, 1), QDate()}));
    // An option ticked but stored off is off again once the stored values come back.
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid")),
             kept ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestSettingsDialog::storedValuesAfterClearingOrWizard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("showDate"); // the box afterwards
    QTest::newRow("clean-up") << "cmdClearDatabase" << "";
    QTest::newRow("wizard") << "Command1" << "13.6.2026";
}

// After a clearing or a finished wizard the boxes hold exactly what is stored:
// a date never stored is gone, an option stored off is unticked and one stored
// on is ticked again, and OK writes back none of what was typed before.
void TestSettingsDialog::storedValuesAfterClearingOrWizard()
{
    QFETCH(QString, button);
    QFETCH(QString, showDate);
    Database &db = m_fixture->db();
    // Grid stored on, classes stored off, so each click below moves its box away from the stored
    // value.
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid"), QStringLiteral("1"));
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), QStringLiteral("0"));
    // The real clean-up and wizard dialogs, so their own code changes the data.
    ui::Dialogs::registerDialog(QStringLiteral("frmCisteniDB"),
                                [this](QWidget *parent) { return new frmCisteniDB(m_fixture->db(), parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmWizard"),
                                [this](QWidget *parent) { return new frmWizard(m_fixture->db(), parent); });
    test::SeamRecorder seams;
    // The clean-up asks once before clearing, answered Yes here.
    seams.answers << QMessageBox::Yes; // the clean-up's question
    seams.dialogScripts.insert(QStringLiteral("frmCisteniDB"), [](QDialog *cleanup) {
        cleanup->show();
        QTest::mouseClick(cleanup->findChild<QPushButton *>(QStringLiteral("cmdCleaa")), Qt::LeftButton);
        return cleanup->result();
    });
    seams.dialogScripts.insert(QStringLiteral("frmWizard"), [](QDialog *wizard) {
        wizard->show();
        // Forward is clicked at most five times, stopping once the wizard has hidden itself.
        for (int page = 0; page <= 4 && wizard->isVisible(); ++page) // "Dále >" four times, then "Dokončit"
            QTest::mouseClick(wizard->findChild<QPushButton *>(QStringLiteral("cmdFwd")), Qt::LeftButton);
        return wizard->result();
    });
    auto settings = showSettings();
    auto *secondClosing = settings->findChild<ui::DateBox *>(QStringLiteral("dtDruhaUzaverka"));
    // A second closing date that is never stored.
    test::typeIntoDate(secondClosing, QStringLiteral("tab|type:4.7.2026"));
    auto *tabs = settings->findChild<QTabWidget *>(QStringLiteral("tabSettings"));
    tabs->setCurrentIndex(2);
    auto *classes = settings->findChild<QCheckBox *>(QStringLiteral("chkShowClasses"));
    auto *grids = settings->findChild<QCheckBox *>(QStringLiteral("chkGrids"));
    // The clicks tick the class box and untick the grid box.
    QTest::mouseClick(classes, Qt::LeftButton);
    QTest::mouseClick(grids, Qt::LeftButton);
    QVERIFY(classes->isChecked() && !grids->isChecked());
    tabs->setCurrentIndex(0);
    QTest::mouseClick(settings->findChild<QPushButton *>(button), Qt::LeftButton);

    QCOMPARE(seams.dialogs.size(), 1);
    // The clean-up leaves the show date blank; after the wizard the box holds the stored
    // 13.6.2026.
    QCOMPARE(settings->findChild<ui::DateBox *>(QStringLiteral("dtMeeting"))->lineEdit()->text(), showDate);
    // The second closing date typed before is gone.
    QCOMPARE(secondClosing->lineEdit()->text(), QString());
    QVERIFY(!classes->isChecked());
    QVERIFY(grids->isChecked());
    QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(!settings->isVisible());
    // OK writes back none of the values typed or ticked before the clean-up or wizard.
    QVERIFY(db.scalar(QStringLiteral("SELECT Uzaverka2 FROM Vystavy WHERE ID = 1")).isNull());
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowClasses")), QStringLiteral("0"));
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid")), QStringLiteral("1"));
}

void TestSettingsDialog::blankedShowDate_data()
{
    QTest::addColumn<QString>("stored"); // the show date before
    QTest::addColumn<bool>("refused");
    // A stored date cannot be emptied, but an empty one may stay empty.
    QTest::newRow("a stored date") << "2026-06-13" << true;
    QTest::newRow("none stored") << QString() << false;
}

// With no dog entered the show date may be changed, but once stored it cannot
// be emptied unseen: OK says so, as the wizard does, and stores nothing.
void TestSettingsDialog::blankedShowDate()
{
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    Database &db = m_fixture->db();
    db.exec(QStringLiteral("DELETE FROM Psi"));
    // An empty text in the row stands for NULL in the table.
    db.exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = ?"), {stored.isEmpty() ? QVariant() : stored});
    auto settings = showSettings();
    auto *showDate = settings->findChild<ui::DateBox *>(QStringLiteral("dtMeeting"));
    // Clicking into the box, selecting all and deleting empties the show date.
    test::typeIntoDate(showDate, QStringLiteral("click:0|ctrl+a|delete"));
    // A second closing date is typed so the row with no stored date shows the rest being saved.
    test::typeIntoDate(settings->findChild<ui::DateBox *>(QStringLiteral("dtDruhaUzaverka")),
                       QStringLiteral("tab|type:20.5.2026"));
    test::SeamRecorder seams;
    QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    // A refused OK keeps the dialog open.
    QCOMPARE(settings->isVisible(), refused);
    const QVariant showDateNow = db.scalar(QStringLiteral("SELECT DatumVystavy FROM Ostatni"));
    QCOMPARE(showDateNow.isNull() ? QString() : showDateNow.toString(), stored);
    // The second closing date is stored only when OK was not refused.
    QCOMPARE(storedDates()[2], refused ? QDate() : QDate(2026, 5, 20));
    if (!refused) {
        QVERIFY(seams.messages.isEmpty());
        return;
    }
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].icon, QMessageBox::Warning);
    QCOMPARE(seams.messages[0].title, QStringLiteral("Nastavení"));
    QCOMPARE(seams.messages[0].text, QStringLiteral("Zadejte datum výstavy."));
    // After the warning the focus is back in the emptied show date box.
    QVERIFY(showDate->lineEdit()->hasFocus());
}

// Controls that could not be filled are never written back, however the dialog ends.
void TestSettingsDialog::failedLoadWritesNothing_data()
{
    QTest::addColumn<bool>("pressOk");
    // Whether OK and Return are tried before the dialog closes, or it is left to close by itself.
    QTest::newRow("OK") << true;
    QTest::newRow("closes by itself") << false;
}

void TestSettingsDialog::failedLoadWritesNothing()
{
    QFETCH(bool, pressOk);
    window(); // start-up reads the options first
    Database &db = m_fixture->db();
    // Closing dates and options that must survive the failed dialog.
    db.exec(QStringLiteral("UPDATE Vystavy SET Uzaverka1 = '2026-04-30', Uzaverka2 = '2026-05-20' WHERE ID = 1"));
    for (const char *option : {"ShowGrid", "ShowClasses", "ShowSiblings"})
        WriteRegistryValue(QStringLiteral("Sys"), QLatin1String(option), QStringLiteral("1"));
    sharedState().RememberTreeOption = true;
    // With Ostatni renamed, the dialog cannot read the show date while it is being built.
    db.exec(QStringLiteral("ALTER TABLE Ostatni RENAME TO OstatniJinde"));

    test::SeamRecorder seams;
    auto settings = openSettings();
    // One critical database message is shown while the dialog is built.
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].icon, QMessageBox::Critical);
    QVERIFY2(seams.messages[0].text.startsWith(u"Při práci s databází došlo k chybě:"), qPrintable(seams.messages[0].text));
    auto *ok = settings->findChild<QPushButton *>(QStringLiteral("cmdOK"));
    // OK is disabled, so neither the click nor Return below can accept the dialog.
    QVERIFY(!ok->isEnabled());
    settings->show();
    if (pressOk) {
        QTest::mouseClick(ok, Qt::LeftButton);
        QTest::keyClick(settings.get(), Qt::Key_Return);
    }
    // QTRY_VERIFY waits for the dialog, which closes itself after the failed load.
    QTRY_VERIFY(!settings->isVisible());
    // Rejected in both rows, so nothing was accepted.
    QCOMPARE(settings->result(), int(QDialog::Rejected));

    // The table gets its name back so the check can read it.
    db.exec(QStringLiteral("ALTER TABLE OstatniJinde RENAME TO Ostatni"));
    const auto show = db.selectFirst(QStringLiteral("SELECT Uzaverka1, Uzaverka2 FROM Vystavy WHERE ID = 1"));
    // Both closing dates, every option and the remember flag are as they were before the dialog.
    QCOMPARE(show->date("Uzaverka1"), QDate(2026, 4, 30));
    QCOMPARE(show->date("Uzaverka2"), QDate(2026, 5, 20));
    for (const char *option : {"ShowGrid", "ShowClasses", "ShowSiblings"})
        QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QLatin1String(option)), QStringLiteral("1"));
    QVERIFY(sharedState().RememberTreeOption);
}

// OK whose write is refused: the message, nothing stored, the dialog stays open.
void TestSettingsDialog::failedSaveWritesNothing()
{
    Database &db = m_fixture->db();
    // Every update of Vystavy fails with this message.
    db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Vystavy BEGIN SELECT RAISE(ABORT, 'zamčeno'); END"));
    // Without dogs the show date box is editable, so the show date is part of the save too.
    db.exec(QStringLiteral("DELETE FROM Psi")); // the show date may change
    auto settings = openSettings();
    settings->show();
    settings->findChild<ui::DateBox *>(QStringLiteral("dtMeeting"))->setDate(QDate(2027, 1, 2));
    settings->findChild<ui::DateBox *>(QStringLiteral("dtPrvniUzaverka"))->setDate(QDate(2026, 12, 1));
    settings->findChild<QCheckBox *>(QStringLiteral("chkGrids"))->setChecked(true);
    test::SeamRecorder seams;
    QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    // One message, carrying the trigger's text.
    QCOMPARE(seams.messages.size(), 1);
    QVERIFY(seams.messages[0].text.contains(u"zamčeno"));
    // The dialog stays open for another try.
    QVERIFY(settings->isVisible());
    // Ostatni is not blocked by the trigger, yet the show date is not written either: the refused
    // write stores nothing.
    QCOMPARE(db.scalar(QStringLiteral("SELECT DatumVystavy FROM Ostatni")).toString(), QStringLiteral("2026-06-13"));
    QVERIFY(db.scalar(QStringLiteral("SELECT Uzaverka1 FROM Vystavy WHERE ID = 1")).isNull());
    // ShowGrid stays unwritten though the box was ticked.
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid")), QString());
}

// A date left out reads "neurčeno"; the calendar then opens on today and puts the date picked in the box.
void TestSettingsDialog::unsetDatesReadUndetermined()
{
    test::SeamRecorder seams;
    // Fixes the current time that the recorder reports as 9 March 2026.
    seams.setNow(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    auto settings = openSettings();
    settings->show();
    settings->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(settings.get()));
    auto *closing = settings->findChild<ui::DateBox *>(QStringLiteral("dtPrvniUzaverka"));
    QLineEdit *line = closing->lineEdit();
    QVERIFY(line->text().isEmpty());
    QCOMPARE(line->placeholderText(), QStringLiteral("neurčeno"));
    QVERIFY(!closing->date().isValid());
    // textRoom gives the space the line edit has for text, which must fit the placeholder.
    QVERIFY(test::textRoom(line) >= line->fontMetrics().horizontalAdvance(QStringLiteral("neurčeno")));

    auto *button = closing->findChild<QToolButton *>();
    // The calendar button has a tooltip.
    QVERIFY(!button->toolTip().isEmpty());
    QTest::mouseClick(button, Qt::LeftButton);
    auto *calendar = closing->findChild<QCalendarWidget *>();
    QVERIFY(calendar && calendar->isVisible());
    // With no date set, the calendar opens on the fixed today.
    QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 9));
    // Right moves the selection one day, to 10 March, and Return picks it and closes the calendar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!calendar->isVisible());
    QCOMPARE(line->text(), QStringLiteral("10.3.2026"));
    // After the pick the focus is back in the line edit.
    QVERIFY(line->hasFocus());
    QCOMPARE(closing->date(), QDate(2026, 3, 10));
    // Typed after a pick, the date replaces it whole.
    for (const char c : QByteArrayLiteral("1.4.2026"))
        QTest::keyClick(line, c);
    QCOMPARE(closing->date(), QDate(2026, 4, 1));

    // Select all and Delete leave the box empty and its date invalid.
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Delete);
    QVERIFY(line->text().isEmpty());
    QVERIFY(!closing->date().isValid());
    settings->SaveSettings();
    // A date emptied before saving is stored as NULL.
    QVERIFY(m_fixture->db().scalar(QStringLiteral("SELECT Uzaverka1 FROM Vystavy WHERE ID = 1")).isNull());
}

void TestSettingsDialog::prepareTyping()
{
    Database &db = m_fixture->db();
    // Deleting the dogs unlocks the show date box.
    db.exec(QStringLiteral("DELETE FROM Psi")); // the show date may change
    // ProposedDate, which the boxes show as 15.12.2026, goes into all three dates.
    db.exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = ?"), {test::ProposedDate});
    db.exec(QStringLiteral("UPDATE Vystavy SET Uzaverka1 = ?, Uzaverka2 = ?"),
            {test::ProposedDate, test::ProposedDate});
}

QList<QDate> TestSettingsDialog::storedDates()
{
    Database &db = m_fixture->db();
    const auto show = db.selectFirst(QStringLiteral("SELECT Uzaverka1, Uzaverka2 FROM Vystavy WHERE ID = 1"));
    // Show date first, then the two closing dates of show 1; an unset date comes back as an
    // invalid QDate.
    return {db.selectFirst(QStringLiteral("SELECT DatumVystavy FROM Ostatni"))->date("DatumVystavy"),
            show->date("Uzaverka1"), show->date("Uzaverka2")};
}

namespace {
// The order matches storedDates and the captions in datesRefused; index 0 is the show date box.
const QStringList DateBoxes = {QStringLiteral("dtMeeting"), QStringLiteral("dtPrvniUzaverka"),
                               QStringLiteral("dtDruhaUzaverka")};
}

void TestSettingsDialog::datesAsTyped_data()
{
    // Rows with box, steps and stored columns, one set for each box.
    test::addDateTypingRows(DateBoxes, true);
}

// However the caret got into the box, the date stored is the date typed, shown so before OK.
void TestSettingsDialog::datesAsTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, steps);
    QFETCH(QDate, stored);
    prepareTyping();
    auto settings = openSettings();
    settings->show();
    settings->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(settings.get()));
    auto *date = settings->findChild<ui::DateBox *>(box);
    QCOMPARE(date->lineEdit()->text(), QStringLiteral("15.12.2026"));
    test::typeIntoDate(date, steps);
    // Stops here if the typing steps have already failed a check.
    if (QTest::currentTestFailed())
        return;
    // Before OK the box already shows the date that will be stored.
    QCOMPARE(date->lineEdit()->text(), shortDateText(stored));
    test::SeamRecorder seams;
    QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    // A stored show date is not taken back by emptying its box.
    const bool refused = !stored.isValid() && box == DateBoxes[0];
    QCOMPARE(seams.messages.size(), refused ? 1 : 0);
    QCOMPARE(settings->isVisible(), refused);
    // Every date stays ProposedDate except the typed box's, which takes the typed date unless
    // refused.
    QList<QDate> expected(3, test::ProposedDate);
    if (!refused)
        expected[DateBoxes.indexOf(box)] = stored;
    QCOMPARE(storedDates(), expected);
}

void TestSettingsDialog::datesRefused_data()
{
    // Rows with box, steps and kept columns, one set for each box.
    test::addDateRefusalRows(DateBoxes, true);
}

// What is no date is refused at OK, naming the box; nothing is stored, and
// the box keeps the text with the focus, on its tab even when another is in front.
void TestSettingsDialog::datesRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, steps);
    QFETCH(QString, kept);
    prepareTyping();
    // Grid stored off, so a ticked grid box shows whether the refused OK wrote it.
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid"), QStringLiteral("0"));
    auto settings = openSettings();
    settings->show();
    settings->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(settings.get()));
    auto *date = settings->findChild<ui::DateBox *>(box);
    test::typeIntoDate(date, steps);
    if (QTest::currentTestFailed())
        return;
    settings->findChild<QCheckBox *>(QStringLiteral("chkGrids"))->setChecked(true);
    auto *tabs = settings->findChild<QTabWidget *>(QStringLiteral("tabSettings"));
    // The view options tab is brought to the front, so the refusal must switch back to tab 0.
    tabs->setCurrentIndex(2);
    test::SeamRecorder seams;
    QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(settings->isVisible());
    QCOMPARE(seams.messages.size(), 1);
    // The caption for the box, found by its index in DateBoxes.
    const QString caption =
        QStringList{"Datum konání výstavy", "Datum první uzávěrky", "Datum druhé uzávěrky"}[DateBoxes.indexOf(box)];
    QCOMPARE(seams.messages[0].text, caption + QStringLiteral(" není platné datum. Zadejte datum ve tvaru d.m.rrrr."));
    QCOMPARE(seams.messages[0].title, QStringLiteral("Nastavení"));
    // The dates' tab is brought back to the front so the box keeps the focus.
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(date->lineEdit()->hasFocus());
    // The text typed stays in the box as it was.
    QCOMPARE(date->lineEdit()->text(), kept);
    // No date is stored and the grid option is not written.
    QCOMPARE(storedDates(), QList<QDate>(3, test::ProposedDate));
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid")), QStringLiteral("0"));
}

// Room for "neurčeno" and for the widest date in every date box as laid out.
void TestSettingsDialog::dateBoxesHoldADate()
{
    auto settings = openSettings();
    settings->show();
    // The dialog is laid out once exposed, so the widths measured are the real ones.
    QVERIFY(QTest::qWaitForWindowExposed(settings.get()));
    for (const QString &name : DateBoxes) {
        QLineEdit *line = settings->findChild<ui::DateBox *>(name)->lineEdit();
        // Each box must fit both the placeholder and the date named as widest.
        for (const QString &text : {QStringLiteral("neurčeno"), QStringLiteral("28.12.2028")})
            QVERIFY2(test::textRoom(line) >= line->fontMetrics().horizontalAdvance(text), qPrintable(name + text));
    }
}

TAMLO_TEST_MAIN(TestSettingsDialog)

#include "tst_settingsdialog.moc"
