// The dog dialog and the owner editor, opened from the show tree as a user
// opens them: the class choice by age, the owner block, saving and the node
// the saved dog gets; postal codes in both dialogs.
#include "cellwidth.h"
#include "dialogregistry.h"
#include "datebox.h"
#include "datetyping.h"
#include "dialogs.h"
#include "fixture.h"
#include "helpers.h"
#include "pastetext.h"
#include "fm_main.h"
#include "postalcode.h"
#include "seams.h"
#include "settingssandbox.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "showtree.h"
#include "testmain.h"
#include "windowbed.h"
#include "treeactions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringDecoder>
#include <QtTest>

using namespace tamlo;

namespace {

// Looks up the dialog's line edit named "txtbox" plus the index, so 0 gives "txtbox0". The tests
// use 0 for the dog's name, 1 for the breeder, 2 for the stud book, 3 for the note, 7 for the
// owner's name, 8 for the street and 9 for the postal code. findChild returns null when no such
// child exists, and every caller dereferences the result at once.
QLineEdit *box(QDialog *dialog, int index)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("txtbox%1").arg(index));
}

// Class numbers count from 1 but the option names count from 0, so class 4 is the widget
// "optClasses3". The tab-order table below lists the class stop under that name.
QRadioButton *classOption(QDialog *dialog, int classNumber)
{
    return dialog->findChild<QRadioButton *>(QStringLiteral("optClasses%1").arg(classNumber - 1));
}

// The dog dialog's OK is "cmd_OK", with an underscore. The owner editor's OK is looked up as
// "cmdOK" further down.
QPushButton *okButton(QDialog *dialog)
{
    return dialog->findChild<QPushButton *>(QStringLiteral("cmd_OK"));
}

// The date is written without leading zeros, so QDate(2024, 10, 1) becomes "1.10.2024". It goes
// into the date box's own line edit, so the dialog reacts to a text change and not to a date set
// directly.
void setBirth(QDialog *dialog, QDate date)
{
    // Typed, as the user enters it.
    dialog->findChild<ui::DateBox *>(QStringLiteral("dtBorn"))
        ->lineEdit()
        ->setText(date.toString(QStringLiteral("d.M.yyyy")));
}

// Returns the whole text of the hint label "Label8". The class tests compare the age sentence in
// it, and the date tests check its ending.
QString hint(QDialog *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("Label8"))->text();
}

void chooseOwner(QDialog *dialog, int ownerId)
{
    auto *owners = dialog->findChild<QComboBox *>(QStringLiteral("cmbOwners"));
    // findData returns -1 when no entry carries that owner id, so an unknown id leaves the combo
    // with no selection instead of failing here.
    owners->setCurrentIndex(owners->findData(ownerId));
}

// A complete new dog: name, a birth date that opens class 4 on 13.6.2026, class 4, owner 2.
void fillNewDog(QDialog *dialog, const QString &name)
{
    // The steps run in the order a user fills the form. The class option is clicked only after the
    // birth date is typed, because until then no class is enabled and the click would not check
    // it. Owner 2 comes last, and tests that need another owner call chooseOwner again afterwards.
    box(dialog, 0)->setText(name);
    setBirth(dialog, QDate(2024, 10, 1));
    classOption(dialog, 4)->click();
    chooseOwner(dialog, 2);
}

} // namespace

// QtTest calls init before and cleanup after every test function, so each slot gets its own
// program, main window and fixture. Rows of a data-driven slot also start fresh. Each dialog is
// opened through the seams with a script that plays the user's part and returns the dialog's
// result.
class TestDogDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void classAvailability_data();
    void classAvailability();
    void closingClassIsDeselected();
    void editedDogInClosedClassOpensWithNone();
    void hintWithoutAge_data();
    void hintWithoutAge();
    void postalCodes_data();
    void postalCodes();
    void ownerShownFormatted();
    void ownerRefusals_data();
    void ownerRefusals();
    void firstDogOfAnOwner();
    void newOwnerStoredOnceAndLinked();
    void backToChosenOwnerAddsEditedName();
    void failedSaveStoresNoOwner();
    void ownerNameWithBlanksIsNoNewOwner();
    void editKeepsWhatTheDialogDoesNotShow();
    void textsRoundTripAndAreCut();
    void nameCutKeepsWholeCharacters();
    void tabRunsAsTheDialogIsFilled_data();
    void tabRunsAsTheDialogIsFilled();
    void nodePlace_data();
    void nodePlace();
    void longNameWholeInTheTree();
    void editMovesNodeToItsPlace();
    void editOnlyOnADogNode();
    void ownerEditor_data();
    void ownerEditor();
    void ownerEditorWithoutOwner();
    void birthDateAsTyped_data();
    void birthDateAsTyped();
    void birthDateRefused_data();
    void birthDateRefused();
    void classKeptWhileBirthDateRetyped_data();
    void classKeptWhileBirthDateRetyped();
    void classBackWhenTheDateEndsOpen();
    void boxesHoldWhatIsStored_data();
    void boxesHoldWhatIsStored();

private:
    fm_main &window();
    // Opens the dialog as the tree does: `breed` adds to that breed, `dog` edits it.
    // Returns the dialog's result, -1 while it is still open after the script.
    int openDog(int breed, int dog, const std::function<void(QDialog *)> &script);
    // Reads the fixture's database, so it is valid only between init and cleanup.
    Database &db() { return m_fixture->db(); }

    // Owns the running program. m_fixture and m_seams point into it and are set again by every
    // init.
    test::WindowBed m_bed;
    test::Fixture *m_fixture = nullptr;
    test::SeamRecorder *m_seams = nullptr;
};

void TestDogDialog::init()
{
    // The bed is started before the fixture and seams are read, so both pointers refer to this
    // run's objects and not to the previous test's.
    m_bed.start();
    m_fixture = &m_bed.fixture();
    m_seams = &m_bed.seams();
}

void TestDogDialog::cleanup()
{
    // Stops the program after every test, so settings, tree state and database changes do not
    // carry over.
    m_bed.stop();
}

fm_main &TestDogDialog::window()
{
    return m_bed.window();
}

// The script is registered under the dialog's name and captures result and script by reference, so
// the program must run the dialog before the double click or the dispatch returns. The tests
// depend on that. When the seam hands over no dialog, the script returns -2 and result stays at
// -2. Otherwise result becomes -1 if the dialog is still visible (OK refused, for example), or
// QDialog::result(): 1 for accepted, 0 for rejected.
int TestDogDialog::openDog(int breed, int dog, const std::function<void(QDialog *)> &script)
{
    int result = -2; // not opened
    m_seams->dialogScripts.insert(QStringLiteral("fm_Dog"), [&](QDialog *dialog) {
        if (!dialog)
            return -2;
        dialog->show();
        script(dialog);
        result = dialog->isVisible() ? -1 : dialog->result();
        return result;
    });
    // Editing goes through the dog's tree node, whose key is "P" plus the id, so dog 3 is "P3".
    // The node is selected first, then a double click is emitted on it, as a user would open it.
    // Adding selects the breed node "R" plus the breed id and sends the tree's add-dog command.
    // This makes the new dog's breed come from the selection.
    if (dog > 0) {
        QTreeWidgetItem *node = window().tree()->nodeByKey(u'P' + QString::number(dog));
        window().tree()->selectNode(node);
        emit window().tree()->itemDoubleClicked(node, 0);
    } else {
        window().tree()->selectNode(window().tree()->nodeByKey(u'R' + QString::number(breed)));
        window().dispatch(QStringLiteral("ADD:DOG"));
    }
    return result;
}

// Each row gives a breed, a birth date, a show date, one class and whether its option is enabled,
// plus the age the hint must show. An age of -1 means the dog is born after the show and no age is
// shown. Breed 949 has its own bounds. From 15.1.2020, class 1 is still closed at 6 months
// (14.7.2020) and opens on 15.7.2020, shown as 7 months, where breed 2 opens it the day after 3
// months.
void TestDogDialog::classAvailability_data()
{
    QTest::addColumn<int>("breed");
    QTest::addColumn<QDate>("born");
    QTest::addColumn<QDate>("show");
    QTest::addColumn<int>("classNumber");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("age");
    const QDate january(2020, 1, 15);
    QTest::newRow("3 months to the day: puppy class closed") << 2 << january << QDate(2020, 4, 15) << 1 << false << 3;
    QTest::newRow("the day after: open") << 2 << january << QDate(2020, 4, 16) << 1 << true << 4;
    QTest::newRow("6 months: still open") << 2 << january << QDate(2020, 7, 15) << 1 << true << 6;
    QTest::newRow("over 6 months: closed") << 2 << january << QDate(2020, 7, 16) << 1 << false << 7;
    QTest::newRow("949: 6 months, youth closed") << 949 << january << QDate(2020, 7, 14) << 1 << false << 6;
    QTest::newRow("949: on its day, open") << 949 << january << QDate(2020, 7, 15) << 1 << true << 7;
    QTest::newRow("949: a year on, youth closed") << 949 << january << QDate(2021, 1, 15) << 1 << false << 13;
    QTest::newRow("949: a year on, junior open") << 949 << january << QDate(2021, 1, 15) << 2 << true << 13;
    QTest::newRow("veteran: 96 months, closed") << 2 << QDate(2012, 5, 10) << QDate(2020, 5, 10) << 8 << false << 96;
    QTest::newRow("veteran: the day after, open") << 2 << QDate(2012, 5, 10) << QDate(2020, 5, 11) << 8 << true << 97;
    // A month of 31 days: born on the 1st and shown on the 31st, the hint shows an age of 2 and
    // the puppy class stays closed.
    QTest::newRow("first of the month, show on the 31st")
        << 2 << QDate(2021, 3, 1) << QDate(2021, 3, 31) << 1 << false << 2;
    // At exactly 15 months the boundary belongs to the younger class: class 3 is open and class 4
    // is not, on the same dates.
    QTest::newRow("exactly 15 months: intermediate closed")
        << 2 << QDate(2025, 3, 13) << QDate(2026, 6, 13) << 4 << false << 15;
    QTest::newRow("exactly 15 months: junior open") << 2 << QDate(2025, 3, 13) << QDate(2026, 6, 13) << 3 << true << 15;
    QTest::newRow("born after the show") << 2 << QDate(2026, 7, 1) << QDate(2026, 6, 13) << 1 << false << -1;
}

void TestDogDialog::classAvailability()
{
    QFETCH(int, breed);
    QFETCH(QDate, born);
    QFETCH(QDate, show);
    QFETCH(int, classNumber);
    QFETCH(bool, open);
    QFETCH(int, age);
    // No WHERE clause, so every row of Ostatni gets the row's show date, passed as a bound value.
    db().exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = ?"), {show});
    openDog(breed, 0, [&](QDialog *dialog) {
        box(dialog, 0)->setText(QStringLiteral("Rex"));
        // A name alone does not enable OK. The dialog also needs a valid birth date and a chosen
        // class.
        QVERIFY(!okButton(dialog)->isEnabled()); // no date, no class
        setBirth(dialog, born);
        // Read straight after the date is typed, before any click, so it tests what the date alone
        // enables.
        QCOMPARE(classOption(dialog, classNumber)->isEnabled(), open);
        // With an age, the hint must name the show date as d.M.yyyy and the age in months. Born
        // after the show, every one of the ten options must be hidden or disabled.
        if (age >= 0)
            QCOMPARE(hint(dialog), QStringLiteral("Vyberte jednu ze tříd. Třídy jsou dostupné podle věku psa v den "
                                                  "výstavy (%1) =%2 měsíců.")
                                       .arg(show.toString(QStringLiteral("d.M.yyyy")))
                                       .arg(age));
        else
            for (int n = 1; n <= 10; ++n)
                QVERIFY(classOption(dialog, n)->isHidden() || !classOption(dialog, n)->isEnabled());
        // QAbstractButton::click does nothing on a disabled button. OK therefore ends up enabled
        // exactly when the option was open.
        classOption(dialog, classNumber)->click();
        QCOMPARE(okButton(dialog)->isEnabled(), open);
    });
    // The seams record each dialog opened. Exactly one, the dog dialog, means no other window came
    // up along the way.
    QCOMPARE(m_seams->dialogs, QStringList{"fm_Dog"});
}

void TestDogDialog::closingClassIsDeselected()
{
    // On 16.4.2020 a dog born 15.1.2020 is 4 months old by the table above, so the puppy class is
    // open.
    db().exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = '2020-04-16'"));
    openDog(2, 0, [](QDialog *dialog) {
        box(dialog, 0)->setText(QStringLiteral("Rex"));
        setBirth(dialog, QDate(2020, 1, 15));
        classOption(dialog, 1)->click();
        QVERIFY(okButton(dialog)->isEnabled());
        // Retyping a later birth date makes the dog too young for class 1. The checked option must
        // lose its check, and OK must go off with it.
        setBirth(dialog, QDate(2020, 2, 15));
        QVERIFY(!classOption(dialog, 1)->isChecked());
        QVERIFY(!okButton(dialog)->isEnabled());
    });
}

void TestDogDialog::editedDogInClosedClassOpensWithNone()
{
    // The stored class is one the dog's age does not open on the show day. The dialog must open
    // with no class checked and not keep the stored one.
    db().exec(QStringLiteral("UPDATE Psi SET Trida = 1 WHERE ID = 3")); // Cyril, born 2021: no puppy
    openDog(0, 3, [](QDialog *dialog) {
        // The window title is the sign that the dialog opened in edit mode and not in add mode.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Upravit psa"));
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("Cyril"));
        for (int n = 1; n <= 10; ++n)
            QVERIFY(!classOption(dialog, n)->isChecked());
        QVERIFY(!okButton(dialog)->isEnabled());
    });
}

// Each row says whether the show date exists, gives the birth text typed last, gives the end of
// the hint after its fixed start, and says whether the classes opened by the earlier date stay
// open.
void TestDogDialog::hintWithoutAge_data()
{
    QTest::addColumn<bool>("showDate");
    QTest::addColumn<QString>("born");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("kept");
    QTest::newRow("no show date") << false << "15.1.2020"
                                  << "(neurčeno)." << false;
    QTest::newRow("no birth date") << true << ""
                                   << "(13.6.2026). Datum narození není platné datum." << true;
    QTest::newRow("a birth date that is no date") << true << "31.2.2020"
                                                  << "(13.6.2026). Datum narození není platné datum." << true;
    QTest::newRow("neither") << false << "31.2.2020"
                             << "(neurčeno). Datum narození není platné datum." << false;
}

// Without both dates the hint shows no age but says which date is missing.
// Without a show date no class opens; a birth date being retyped keeps the
// classes the last date opened, and the chosen one.
void TestDogDialog::hintWithoutAge()
{
    QFETCH(bool, showDate);
    QFETCH(QString, born);
    QFETCH(QString, shown);
    QFETCH(bool, kept);
    // Removes the row that holds the show date, so the dialog has no show date at all.
    if (!showDate)
        db().exec(QStringLiteral("DELETE FROM Ostatni"));
    window();
    // runDialog below skips the tree, so the add mode and the breed are set directly in the shared
    // state the dialog reads. The edit test further down sets the same flag to false.
    sharedState().DogFormMode = true;
    sharedState().DogFormBreedID = 2;
    QStringList open;
    QString shownHint;
    bool hintReadable = false;
    m_seams->dialogScripts.insert(QStringLiteral("fm_Dog"), [&](QDialog *dialog) {
        auto *birth = dialog->findChild<ui::DateBox *>(QStringLiteral("dtBorn"))->lineEdit();
        birth->setText(QStringLiteral("1.1.2025")); // a class that opens ...
        classOption(dialog, 3)->click();
        birth->setText(QString());
        birth->setText(born); // ... and is no longer known to be open at `born`
        // Only options that are enabled and carry a text are collected, so slots without a class
        // name do not count as open.
        for (int n = 1; n <= 10; ++n)
            if (classOption(dialog, n)->isEnabled() && !classOption(dialog, n)->text().isEmpty())
                open << classOption(dialog, n)->text();
        if (classOption(dialog, 3)->isChecked())
            open << QStringLiteral("checked");
        // The hint is read before the dialog is shown. The layout check after showing needs real
        // geometry.
        shownHint = hint(dialog);
        dialog->show();
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("Label8"));
        // Readable means the window is exposed, the label is tall enough for its wrapped text at
        // its current width, and it lies wholly inside its parent's contents.
        hintReadable = QTest::qWaitForWindowExposed(dialog) &&
                       label->heightForWidth(label->width()) <= label->height() &&
                       label->parentWidget()->contentsRect().contains(label->geometry());
        // Returns 0 as the result without closing the dialog; the script only inspects it.
        return 0;
    });
    window().runDialog(QStringLiteral("fm_Dog")); // the command would refuse without a show date: opened directly
    // With a show date, an empty or impossible birth date keeps the five classes the date 1.1.2025
    // opened, and class 3 still checked. Without a show date no class opens.
    if (kept)
        QCOMPARE(open, (QStringList{"mladých", "mezitřída", "otevřená", "vítězů", "pracovní", "checked"}));
    else
        QVERIFY(open.isEmpty());
    QVERIFY(hintReadable); // whole, inside its frame
    QCOMPARE(shownHint,
             QStringLiteral("Vyberte jednu ze tříd. Třídy jsou dostupné podle věku psa v den výstavy ") + shown);
    // Whether the row was there or was deleted above, the dialog leaves exactly one Ostatni row,
    // in the second case with no date.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Ostatni")), 1); // one empty row without a date
}

// Each row gives the text typed as the postal code and the number stored, with -1 when the code is
// refused. It also gives the box's text after OK, so "01200" is stored as 1200 and shown as "012
// 00". Empty text and "0" both store 0, shown as "000 00". A refused code keeps its text without
// blanks, so "60 20" is left as "6020".
void TestDogDialog::postalCodes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored"); // -1: refused
    QTest::addColumn<QString>("shownAfter");
    QTest::newRow("three and two") << "602 00" << 60200 << "602 00";
    QTest::newRow("blanks anywhere") << "60 2 00" << 60200 << "602 00";
    QTest::newRow("leading zero") << "01200" << 1200 << "012 00";
    QTest::newRow("empty") << "" << 0 << "000 00";
    QTest::newRow("zero") << "0" << 0 << "000 00";
    QTest::newRow("four digits") << "60 20" << -1 << "6020";
    QTest::newRow("six digits") << "602000" << -1 << "602000";
    QTest::newRow("a letter") << "60a00" << -1 << "60a00";
}

// The same rule in both dialogs: the dog dialog's new owner and the owner editor.
void TestDogDialog::postalCodes()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shownAfter);
    // Counted first, so a refused code can be shown to add no owner.
    const int ownersBefore = db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele"));
    openDog(2, 0, [&](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Rex"));
        // Switches the owner block to a new owner, so the name and postal code boxes take typed
        // values.
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName"))->click();
        box(dialog, 7)->setText(QStringLiteral("Petr Malý"));
        box(dialog, 9)->setText(typed);
        okButton(dialog)->click();
        // On a refused code the dialog stays open, the box shows the code as kept, and one error
        // with the add dialog's title is recorded.
        if (stored < 0) {
            QCOMPARE(box(dialog, 9)->text(), shownAfter);
            QCOMPARE(m_seams->messages.last().text, QStringLiteral("Chyba v zadání PSČ"));
            QCOMPARE(m_seams->messages.last().icon, QMessageBox::Critical);
            QCOMPARE(m_seams->messages.last().title, QStringLiteral("Přidat psa"));
        }
    });
    // An accepted code is stored as a number on the new owner's row. A refused one leaves the
    // owner count as it was.
    if (stored >= 0)
        QCOMPARE(db().scalar(QStringLiteral("SELECT PSC FROM Majitele WHERE Jmeno = 'Petr Malý'")).toInt(), stored);
    else
        QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele")), ownersBefore);

    // The owner editor on owner 2.
    sharedState().CurrentOwnerID = 2;
    // Cleared so that last() below can only be the owner editor's message.
    m_seams->messages.clear();
    bool stayedOpen = false;
    QString boxAfter;
    // In the owner editor the postal code box is "txtItem3" and OK is "cmdOK". The script records
    // whether the dialog stayed open and what the box showed after the click.
    m_seams->dialogScripts.insert(QStringLiteral("frmEditMan"), [&](QDialog *dialog) {
        dialog->show();
        dialog->findChild<QLineEdit *>(QStringLiteral("txtItem3"))->setText(typed);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        stayedOpen = dialog->isVisible();
        boxAfter = dialog->findChild<QLineEdit *>(QStringLiteral("txtItem3"))->text();
        return dialog->result();
    });
    window().runDialog(QStringLiteral("frmEditMan"));
    // The editor stays open exactly when the code is refused, as the dog dialog does.
    QCOMPARE(stayedOpen, stored < 0);
    if (stored < 0) {
        QCOMPARE(boxAfter, shownAfter);
        QCOMPARE(m_seams->messages.last().title, QStringLiteral("Majitel"));
    }
    // Owner 2 starts with 60200, which a refused code must leave untouched. An accepted one
    // replaces it.
    QCOMPARE(db().scalar(QStringLiteral("SELECT PSC FROM Majitele WHERE ID = 2")).toInt(), stored < 0 ? 60200 : stored);
    // formatPostalCode must give what both dialogs show, so 1200 gives "012 00".
    if (stored >= 0)
        QCOMPARE(formatPostalCode(stored), shownAfter);
}

void TestDogDialog::ownerShownFormatted()
{
    // Code 999 has only three digits, so it is zero-padded in the box.
    db().exec(QStringLiteral("UPDATE Majitele SET PSC = 999 WHERE ID = 2"));
    openDog(0, 3, [](QDialog *dialog) {
        // Five digits with a blank after the third: 999 shows as "009 99".
        QCOMPARE(box(dialog, 9)->text(), QStringLiteral("009 99"));
        // With an existing owner chosen, the owner's name is shown read-only. The combo entry is
        // the name, two blanks and the city.
        QVERIFY(box(dialog, 7)->isReadOnly());
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("cmbOwners"))->currentText(),
                 QStringLiteral("Marie Svobodová  Brno"));
        okButton(dialog)->click(); // saves without complaint
    });
    // Saving the formatted text parses back to 999. No message is raised, and the stored code does
    // not change.
    QVERIFY(m_seams->messages.isEmpty());
    QCOMPARE(db().scalar(QStringLiteral("SELECT PSC FROM Majitele WHERE ID = 2")).toInt(), 999);
}

void TestDogDialog::ownerRefusals_data()
{
    // The steps are blank-separated words run in order by the loop below. An empty text means no
    // step, so no owner is ever chosen.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("message");
    QTest::newRow("new owner without a name") << "new"
                                              << "Jméno  majitele musí být vyplněno";
    QTest::newRow("a name of blanks") << "new blanks"
                                      << "Jméno  majitele musí být vyplněno";
    QTest::newRow("no owner chosen") << ""
                                     << "Jméno  majitele musí být vyplněno";
    // A name typed for a new owner and then abandoned with the back button leaves no owner chosen.
    // That gives the second message.
    QTest::newRow("typed, then back with none chosen") << "new typed back"
                                                       << "Vyberte majitele ze seznamu nebo přidejte nového.";
}

void TestDogDialog::ownerRefusals()
{
    QFETCH(QString, steps);
    QFETCH(QString, message);
    // Both counts are taken first, so a refused save can be shown to store neither a dog nor an
    // owner.
    const int dogs = db().count(QStringLiteral("SELECT COUNT(*) FROM Psi"));
    const int owners = db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele"));
    openDog(2, 0, [&](QDialog *dialog) {
        // fillNewDog is not used here because it would choose owner 2, and the rows need no owner
        // chosen.
        box(dialog, 0)->setText(QStringLiteral("Rex"));
        setBirth(dialog, QDate(2024, 10, 1));
        classOption(dialog, 4)->click();
        // SkipEmptyParts makes the empty row run no step at all.
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"new")
                dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName"))->click();
            else if (step == u"blanks")
                box(dialog, 7)->setText(QStringLiteral("   "));
            else if (step == u"typed")
                box(dialog, 7)->setText(QStringLiteral("Nikdo"));
            else if (step == u"back")
                dialog->findChild<QPushButton *>(QStringLiteral("cmdAddNameCancel"))->click();
        }
        okButton(dialog)->click();
        // Exactly one message: the refusal shows its error once and adds no other.
        QCOMPARE(m_seams->messages.size(), 1);
        QCOMPARE(m_seams->messages[0].text, message);
        QCOMPARE(m_seams->messages[0].icon, QMessageBox::Critical);
        QCOMPARE(m_seams->messages[0].title, QStringLiteral("Přidat psa"));
    });
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Psi")), dogs);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele")), owners);
}

void TestDogDialog::firstDogOfAnOwner()
{
    // A third owner with no dogs yet. Both new dogs go to her.
    db().exec(QStringLiteral("INSERT INTO Majitele (ID, Jmeno, Mesto) VALUES (3, 'Eva Nová', 'Plzeň')"));
    // Two dogs added one after the other to the same owner. Only the first may count as her first
    // dog.
    for (const char *name : {"Prvni", "Druha"})
        QCOMPARE(openDog(2, 0,
                         [name](QDialog *dialog) {
                             fillNewDog(dialog, QString::fromLatin1(name));
                             // Overrides the owner 2 that fillNewDog chose.
                             chooseOwner(dialog, 3);
                             okButton(dialog)->click();
                         }),
                 int(QDialog::Accepted));
    QCOMPARE(db().scalar(QStringLiteral("SELECT PrvniPes FROM Psi WHERE Jmeno = 'Prvni'")).toInt(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT PrvniPes FROM Psi WHERE Jmeno = 'Druha'")).toInt(), 0);
    const auto dog = db().selectFirst(QStringLiteral("SELECT * FROM Psi WHERE Jmeno = 'Prvni'"));
    // The breed comes from the selected tree node and the owner from the combo. No color means 0.
    // The birth date is stored as ISO text, so 1.10.2024 becomes "2024-10-01".
    QCOMPARE(dog->integer("PlemenoID"), 2);
    QCOMPARE(dog->integer("MajitelID"), 3);
    QVERIFY(dog->flag("PrvniUzaverka"));
    QCOMPARE(dog->integer("BarvaID"), 0);
    QCOMPARE(dog->integer("Trida"), 4);
    QCOMPARE(dog->text("DatumNar"), QStringLiteral("2024-10-01"));
    // After the second save, the current dog in the shared state is the one just saved.
    QCOMPARE(sharedState().CurrentDogID,
             db().scalar(QStringLiteral("SELECT ID FROM Psi WHERE Jmeno = 'Druha'")).toInt());
}

void TestDogDialog::newOwnerStoredOnceAndLinked()
{
    const int owners = db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele"));
    openDog(2, 0, [](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Rex"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName"))->click();
        // Adding a new owner disables the combo and empties the owner boxes, so nothing of owner 2
        // leaks into the new row.
        QVERIFY(!dialog->findChild<QComboBox *>(QStringLiteral("cmbOwners"))->isEnabled());
        QVERIFY(box(dialog, 8)->text().isEmpty()); // emptied
        box(dialog, 7)->setText(QStringLiteral("  Žofie Černá "));
        box(dialog, 8)->setText(QStringLiteral("Zelená 3"));
        box(dialog, 10)->setText(QStringLiteral("Ústí"));
        box(dialog, 11)->setText(QStringLiteral("zofie@example.cz"));
        okButton(dialog)->click();
    });
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele")), owners + 1);
    // The newest owner is taken as the one with the highest ID.
    const auto owner = db().selectFirst(QStringLiteral("SELECT * FROM Majitele ORDER BY ID DESC"));
    // The name typed with blanks around it is stored trimmed. Prijmeni, which the dialog never
    // fills, stays empty.
    QCOMPARE(owner->text("Jmeno"), QStringLiteral("Žofie Černá"));
    QCOMPARE(owner->text("Ulice"), QStringLiteral("Zelená 3"));
    QCOMPARE(owner->text("Prijmeni"), QString());
    QCOMPARE(db().scalar(QStringLiteral("SELECT MajitelID FROM Psi WHERE Jmeno = 'Rex'")).toInt(),
             owner->integer("ID"));
    // The new owner has no other dog, so this dog is marked as her first.
    QCOMPARE(db().scalar(QStringLiteral("SELECT PrvniPes FROM Psi WHERE Jmeno = 'Rex'")).toInt(), 1);
    QCOMPARE(sharedState().DogOwnerID, owner->integer("ID"));
}

// "Zpět" brings the chosen owner back; a name edited then becomes an owner of
// its own, while the dog stays with the chosen owner.
void TestDogDialog::backToChosenOwnerAddsEditedName()
{
    // The back button restores the chosen owner's name into the name box and leaves it editable. A
    // name edited there after that is stored as a new owner. The dog still goes to owner 2, whose
    // own name stays the same.
    openDog(2, 0, [](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Rex"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName"))->click();
        box(dialog, 7)->setText(QStringLiteral("Jiný"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAddNameCancel"))->click();
        QCOMPARE(box(dialog, 7)->text(), QStringLiteral("Marie Svobodová"));
        QVERIFY(!box(dialog, 7)->isReadOnly());
        box(dialog, 7)->setText(QStringLiteral("Marie Svobodová-Malá"));
        okButton(dialog)->click();
    });
    QCOMPARE(db().scalar(QStringLiteral("SELECT MajitelID FROM Psi WHERE Jmeno = 'Rex'")).toInt(), 2);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele WHERE Jmeno = 'Marie Svobodová-Malá'")), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT Jmeno FROM Majitele WHERE ID = 2")).toString(),
             QStringLiteral("Marie Svobodová"));
}

void TestDogDialog::failedSaveStoresNoOwner()
{
    const int owners = db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele"));
    // The trigger aborts every insert into Psi with the text "plno", so saving the dog fails
    // inside the database.
    db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Psi BEGIN SELECT RAISE(ABORT, 'plno'); END"));
    const int result = openDog(2, 0, [](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Rex"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName"))->click();
        box(dialog, 7)->setText(QStringLiteral("Petr Malý"));
        okButton(dialog)->click();
    });
    // The failed save leaves the dialog open, so openDog reports -1.
    QCOMPARE(result, -1); // still open
    QCOMPARE(m_seams->messages.size(), 1);
    // The database's error text reaches the user in the one recorded message.
    QVERIFY(m_seams->messages[0].text.contains(u"plno"));
    // The new owner typed in the same dialog is not stored either: the owner and the dog are saved
    // together or not at all.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele")), owners);
    // P4 is the key a new dog gets on this fixture, as nodePlace shows. No such node means the
    // tree gained nothing.
    QVERIFY(!window().tree()->nodeByKey(QStringLiteral("P4")));
}

// An owner stored with blanks around the name is the same owner: saving adds none.
void TestDogDialog::ownerNameWithBlanksIsNoNewOwner()
{
    // Blanks around the stored name. The dialog offers owner 2, and saving must not add a second
    // row for her.
    db().exec(QStringLiteral("UPDATE Majitele SET Jmeno = ' Marie Svobodová ' WHERE ID = 2"));
    const int owners = db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele"));
    openDog(2, 0, [](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Rex"));
        okButton(dialog)->click();
    });
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele")), owners);
    QCOMPARE(db().scalar(QStringLiteral("SELECT MajitelID FROM Psi WHERE Jmeno = 'Rex'")).toInt(), 2);
}

void TestDogDialog::editKeepsWhatTheDialogDoesNotShow()
{
    // A color and a show number that the dialog does not show are put on Bella. They must survive
    // an edit that changes only the name.
    db().exec(QStringLiteral("INSERT INTO Barvy (ID, Nazev) VALUES (3, 'černá')"));
    db().exec(QStringLiteral("UPDATE Psi SET BarvaID = 3, Cislo = 12, PrvniUzaverka = 0, PrvniPes = 1, Trida = 5 "
                             "WHERE ID = 2"));
    // The tree is rebuilt so that it reflects the rows changed behind the window's back. Its node
    // text then carries the number 12.
    window().LoadData();
    const int result = openDog(0, 2, [](QDialog *dialog) {
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("Bella"));
        QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("optGender1"))->isChecked());
        QVERIFY(classOption(dialog, 5)->isChecked());
        // The dialog shows the stored sex, class and kennel. Only the name is changed before
        // saving.
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("icStanice"))->currentText(),
                 QStringLiteral("od Potoka"));
        box(dialog, 0)->setText(QStringLiteral("Rex"));
        okButton(dialog)->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    const auto dog = db().selectFirst(QStringLiteral("SELECT * FROM Psi WHERE ID = 2"));
    QCOMPARE(dog->text("Jmeno"), QStringLiteral("Rex"));
    // Every field the dialog does not show keeps its value, and the dog keeps its breed and owner.
    QCOMPARE(dog->integer("BarvaID"), 3);
    QCOMPARE(dog->integer("Cislo"), 12);
    QVERIFY(!dog->flag("PrvniUzaverka"));
    QVERIFY(dog->flag("PrvniPes"));
    QCOMPARE(dog->integer("PlemenoID"), 2);
    QCOMPARE(dog->integer("MajitelID"), 1);
    // Editing does not add a second show entry for the dog.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM PsiVeVystavach WHERE PesID = 2")), 1);
    // The node shows the show number before the name. The details title shows the name and the
    // kennel, and the node stays selected.
    QCOMPARE(window().tree()->nodeByKey(QStringLiteral("P2"))->text(0), QStringLiteral("12 Rex"));
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("P2"));
    QCOMPARE(window().findChild<QLabel *>(QStringLiteral("lblItemTitle"))->text(), QStringLiteral("Rex od Potoka"));
}

void TestDogDialog::textsRoundTripAndAreCut()
{
    // 60 letters, ten over the name's limit of 50, to see the cut.
    const QString name = QString(60, u'Ř');
    // Quotes, a percent sign and an apostrophe, which must come back from the database unchanged.
    const QString kennel = QStringLiteral("z \"Horní\" 100% O'Brien");
    openDog(2, 0, [&](QDialog *dialog) {
        fillNewDog(dialog, name);
        dialog->findChild<QComboBox *>(QStringLiteral("icStanice"))->setEditText(kennel);
        dialog->findChild<QComboBox *>(QStringLiteral("icOtec"))->setEditText(QString(120, u'o'));
        // A note with a quote, semicolons and a comment mark is stored exactly as typed.
        box(dialog, 3)->setText(QStringLiteral("pozn. '; DROP TABLE Psi; --"));
        okButton(dialog)->click();
    });
    const auto dog = db().selectFirst(QStringLiteral("SELECT * FROM Psi ORDER BY ID DESC"));
    // The name is cut to 50 and the sire to 100. The kennel fits and stays whole.
    QCOMPARE(dog->text("Jmeno"), QString(50, u'Ř'));
    QCOMPARE(dog->text("ChovnaStanice"), kennel);
    QCOMPARE(dog->text("Otec"), QString(100, u'o'));
    QCOMPARE(dog->text("Poznamka"), QStringLiteral("pozn. '; DROP TABLE Psi; --"));
    QCOMPARE(window().tree()->selectedNode()->text(0), QString(50, u'Ř'));
    // No message: the cut is silent.
    QVERIFY(m_seams->messages.isEmpty());

    // The next dialog offers the kennel as a suggestion.
    openDog(2, 0, [&](QDialog *dialog) {
        // The saved kennel is offered in the next dialog's list but is not preselected.
        auto *kennels = dialog->findChild<QComboBox *>(QStringLiteral("icStanice"));
        QVERIFY(kennels->findText(kennel) >= 0);
        QVERIFY(kennels->currentText().isEmpty());
    });
}

// 49 letters and an emoji of two UTF-16 units: the cut at 50 drops the whole
// emoji rather than store half of it, which no tool could read as UTF-8.
void TestDogDialog::nameCutKeepsWholeCharacters()
{
    const QString letters(49, u'Ž');
    openDog(2, 0, [&](QDialog *dialog) {
        fillNewDog(dialog, letters + QStringLiteral("\U0001F436"));
        okButton(dialog)->click();
    });
    // Reading the column as a blob gives the stored bytes themselves, not text already converted.
    const QByteArray stored =
        db().scalar(QStringLiteral("SELECT CAST(Jmeno AS BLOB) FROM Psi ORDER BY ID DESC LIMIT 1")).toByteArray();
    // A stateless decoder with hasError checked reports any byte sequence that is not valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(stored);
    QVERIFY(!utf8.hasError());
    // 49 letters plus an emoji of two UTF-16 units makes 51. Cutting at 50 would keep half a
    // surrogate pair, so the whole emoji must be gone.
    QCOMPARE(decoded, letters);
    QCOMPARE(window().tree()->selectedNode()->text(0), letters);
}

void TestDogDialog::tabRunsAsTheDialogIsFilled_data()
{
    // The dog's own stops, shared by both rows. Each radio group is a single stop, under the name
    // of its focused option. The class stop is "optClasses3", class 4, which fillNewDog checked.
    const QStringList dog = {"txtbox0", "icStanice",  "icOtec", "icMatka",    "txtbox1",
                             "txtbox2", "optGender0", "dtBorn", "optClasses3"};
    QTest::addColumn<bool>("newOwner");
    QTest::addColumn<QStringList>("stops");
    // With a chosen owner the read-only owner boxes are skipped: the combo, the add button, then
    // the note. With a new owner the back button and the editable owner boxes come in their own
    // order, with txtbox6 after txtbox10.
    QTest::newRow("a chosen owner") << false
                                    << dog + QStringList{"cmbOwners", "cmdAddName", "txtbox3", "cmd_OK", "cmdCancel"};
    QTest::newRow("a new owner") << true << dog + QStringList{"cmdAddNameCancel", "txtbox7",  "txtbox8",  "txtbox9",
                                                              "txtbox10",         "txtbox6",  "txtbox11", "txtbox3",
                                                              "cmd_OK",           "cmdCancel"};
}

// Tab from the name runs through the dog, the owner and the note to OK and
// Storno, so a blank typed after a Tab never lands on Storno; read-only owner
// boxes are no stops.
void TestDogDialog::tabRunsAsTheDialogIsFilled()
{
    QFETCH(bool, newOwner);
    QFETCH(QStringList, stops);
    QStringList visited;
    openDog(2, 0, [&](QDialog *dialog) {
        // The dialog is activated and its activation awaited, so focus and Tab keys reach its
        // widgets.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        fillNewDog(dialog, QStringLiteral("Rex"));
        if (newOwner) {
            dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName"))->click();
            box(dialog, 7)->setText(QStringLiteral("Jana Nová"));
        }
        // The run starts at the name box, so the list begins with "txtbox0".
        box(dialog, 0)->setFocus();
        // Forty Tabs at most, so the loop stops on its own if Tab never reaches cmdCancel.
        for (int step = 0; step < 40; ++step) {
            QWidget *focused = QApplication::focusWidget();
            // The date box's text field stands for the date box.
            visited << (focused->objectName().isEmpty() ? focused->parentWidget()->objectName()
                                                        : focused->objectName());
            // The list stops at cmdCancel, so the compare sees nothing after the last stop.
            if (visited.last() == QStringLiteral("cmdCancel"))
                break;
            QTest::keyClick(focused, Qt::Key_Tab);
        }
    });
    QCOMPARE(visited, stops);
}

// The columns are the registry flag for the class level, the new dog's sex, the parent key the new
// node P4 must get, and the order of all children of that parent.
void TestDogDialog::nodePlace_data()
{
    QTest::addColumn<bool>("classes");
    QTest::addColumn<bool>("male");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QStringList>("siblings");
    // Bella (female, class 4) is breed 2's only dog.
    QTest::newRow("no class level, a male goes above the bitches")
        << false << true << "R2" << QStringList({"P4", "P2"});
    // Bella is a bitch, so a new bitch is placed by name, and Cézar comes after Bella. A male is
    // placed above the bitches even though his name sorts after hers.
    QTest::newRow("no class level, a bitch after by name") << false << false << "R2" << QStringList({"P2", "P4"});
    // With the class level on, the parent is the class node for breed 2 and class 4, keyed
    // "TR2|4". Bella, also in class 4, is the only other child.
    QTest::newRow("class level") << true << true << "TR2|4" << QStringList({"P4", "P2"});
}

void TestDogDialog::nodePlace()
{
    QFETCH(bool, classes);
    QFETCH(bool, male);
    QFETCH(QString, parent);
    QFETCH(QStringList, siblings);
    // Set before the dog is saved, so the new node is placed with this setting.
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), classes);
    openDog(2, 0, [&](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Cézar"));
        dialog->findChild<QRadioButton *>(male ? QStringLiteral("optGender0") : QStringLiteral("optGender1"))->click();
        okButton(dialog)->click();
    });
    QTreeWidgetItem *node = window().tree()->nodeByKey(QStringLiteral("P4"));
    QVERIFY(node);
    QCOMPARE(ShowTree::keyOf(node->parent()), parent);
    QStringList order;
    for (int i = 0; i < node->parent()->childCount(); ++i)
        order << ShowTree::keyOf(node->parent()->child(i));
    QCOMPARE(order, siblings);
    // Males are shown in blue and bitches in red.
    QCOMPARE(node->foreground(0).color(), male ? QColor(0, 0, 255) : QColor(255, 0, 0));
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("P4"));
    // A rebuild puts it in the same place.
    window().LoadData();
    // A full reload must reproduce the order the save produced by inserting the single node.
    QStringList rebuilt;
    const QTreeWidgetItem *rebuiltParent = window().tree()->nodeByKey(parent);
    for (int i = 0; i < rebuiltParent->childCount(); ++i)
        rebuilt << ShowTree::keyOf(rebuiltParent->child(i));
    QCOMPARE(rebuilt, siblings);
}

// A new dog's long name is whole in the tree at the main window's first
// size: the tree's column widens and scrolls sideways; the pane keeps its width.
void TestDogDialog::longNameWholeInTheTree()
{
    // Exactly 50 characters, the name's limit, so it is stored and shown uncut.
    const QString name = QStringLiteral("Bellatrix Aurora Bohemia Gold od Zeleneho haje u V");
    // The window gets a fixed size and is shown and exposed, so the widths measured are real ones.
    window().resize(1000, 700);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    ShowTree *tree = window().tree();
    // Measured before the save, to show afterwards that the pane did not grow.
    const int paneWidth = tree->width();
    openDog(2, 0, [&](QDialog *dialog) {
        fillNewDog(dialog, name);
        okButton(dialog)->click();
    });
    // Lets the tree lay itself out after the save before anything is measured.
    QCoreApplication::processEvents();
    const QTreeWidgetItem *node = tree->selectedNode();
    QVERIFY(node);
    QCOMPARE(node->text(0), name);
    const int needed = test::cellContentWidth(tree, node, 0);
    // The item's cell must be at least as wide as its text needs. The message gives the width
    // needed.
    QVERIFY2(tree->visualItemRect(node).width() >= needed, qPrintable(QString::number(needed)));
    QScrollBar *across = tree->horizontalScrollBar();
    // QTRY_VERIFY waits until the horizontal scroll bar has a range, since it may appear only
    // after a later layout pass.
    QTRY_VERIFY(across->maximum() > 0);
    across->setValue(across->maximum());
    // Scrolled all the way across, the end of the name must lie inside the viewport.
    QVERIFY(tree->visualItemRect(node).left() + needed <= tree->viewport()->width());
    QCOMPARE(tree->width(), paneWidth);
}

void TestDogDialog::editMovesNodeToItsPlace()
{
    // Ada is a bitch in breed 2 with owner 2 and class 4. By name she sorts before Bella, so she
    // is the breed's first child once the tree is reloaded.
    db().exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID, DatumNar) "
                             "VALUES (4, 'Ada', 2, 0, 4, 2, '2024-10-01')"));
    window().LoadData();
    QCOMPARE(ShowTree::keyOf(window().tree()->nodeByKey(QStringLiteral("R2"))->child(0)), QStringLiteral("P4"));
    // Renaming her Zora must move her node after Bella and keep it selected.
    openDog(0, 4, [](QDialog *dialog) {
        box(dialog, 0)->setText(QStringLiteral("Zora"));
        okButton(dialog)->click();
    });
    QTreeWidgetItem *breed = window().tree()->nodeByKey(QStringLiteral("R2"));
    QCOMPARE(ShowTree::keyOf(breed->child(0)), QStringLiteral("P2")); // Bella before Zora now
    QCOMPARE(ShowTree::keyOf(breed->child(1)), QStringLiteral("P4"));
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("P4"));
}

// Opened for editing on anything but a dog, the dialog does not open at all.
void TestDogDialog::editOnlyOnADogNode()
{
    // "K1" is a ring node, not a dog. With edit mode set, the dialog must not open at all.
    QTreeWidgetItem *ring = window().tree()->nodeByKey(QStringLiteral("K1"));
    window().tree()->selectNode(ring);
    sharedState().DogFormMode = false;
    bool opened = false;
    // The script records only whether the seam handed over a dialog, so a refused open shows as
    // false.
    m_seams->dialogScripts.insert(QStringLiteral("fm_Dog"), [&opened](QDialog *dialog) {
        opened = dialog != nullptr;
        return 0;
    });
    window().runDialog(QStringLiteral("fm_Dog"));
    QVERIFY(!opened);

    // Removing the dog's owner leaves the dialog with no owner name and no combo selection.
    db().exec(QStringLiteral("DELETE FROM Majitele WHERE ID = 2")); // Cyril's owner is gone
    openDog(0, 3, [](QDialog *dialog) {
        QVERIFY(box(dialog, 7)->text().isEmpty());
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("cmbOwners"))->currentIndex(), -1);
        // OK is refused with one message, the dialog stays open, and the dog keeps its old owner
        // id.
        okButton(dialog)->click();
        QVERIFY(dialog->isVisible());
    });
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT MajitelID FROM Psi WHERE ID = 3")).toInt(), 2);
}

void TestDogDialog::ownerEditor_data()
{
    // The columns are the address stored, the text the editor shows for it, the text typed (empty
    // means left as shown), and the address stored after OK. An empty address shows as "@". An "@"
    // with blanks around it stores empty, and an address is stored trimmed.
    QTest::addColumn<QString>("storedEmail");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed"); // empty: left as shown
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("no address shows @ and stays empty") << ""
                                                        << "@"
                                                        << ""
                                                        << "";
    QTest::newRow("@ typed stores empty") << "a@b.cz"
                                          << "a@b.cz"
                                          << " @ "
                                          << "";
    QTest::newRow("an address is trimmed") << ""
                                           << "@"
                                           << " eva@example.cz "
                                           << "eva@example.cz";
}

void TestDogDialog::ownerEditor()
{
    QFETCH(QString, storedEmail);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, storedAfter);
    // The postal code is set to 0 so the editor shows "000 00", and the bound value sets the row's
    // address.
    db().exec(QStringLiteral("UPDATE Majitele SET Email = ?, PSC = 0 WHERE ID = 2"), {storedEmail});
    sharedState().CurrentOwnerID = 2;
    QStringList opened;
    m_seams->dialogScripts.insert(QStringLiteral("frmEditMan"), [&](QDialog *dialog) {
        const auto item = [dialog](int index) {
            return dialog->findChild<QLineEdit *>(QStringLiteral("txtItem%1").arg(index));
        };
        // Records the address box (5), the postal code box (3) and the name box (0) as the editor
        // opened.
        opened << item(5)->text() << item(3)->text() << item(0)->text();
        if (!typed.isEmpty())
            item(5)->setText(typed);
        // The name with blanks is stored trimmed, and the apostrophe is stored as typed.
        item(0)->setText(QStringLiteral("  Marie O'Hara  "));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return dialog->result();
    });
    window().runDialog(QStringLiteral("frmEditMan"));
    QCOMPARE(opened, QStringList({shown, "000 00", "Marie Svobodová"}));
    const auto owner = db().selectFirst(QStringLiteral("SELECT Jmeno, Email, PSC FROM Majitele WHERE ID = 2"));
    QCOMPARE(owner->text("Email"), storedAfter);
    QCOMPARE(owner->text("Jmeno"), QStringLiteral("Marie O'Hara"));
    // The code 0 shown as "000 00" is stored as 0 again.
    QCOMPARE(owner->integer("PSC"), 0);
}

void TestDogDialog::ownerEditorWithoutOwner()
{
    // An owner id that the fixture does not hold.
    sharedState().CurrentOwnerID = 77;
    bool okEnabled = true;
    bool closedItself = false;
    // OK is read before the dialog is shown. After that the script waits for the dialog to close
    // by itself, and QTest::qWaitFor gives up after its default timeout.
    m_seams->dialogScripts.insert(QStringLiteral("frmEditMan"), [&](QDialog *dialog) {
        okEnabled = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled();
        dialog->show();
        closedItself = QTest::qWaitFor([dialog] { return !dialog->isVisible(); });
        return dialog->result();
    });
    window().runDialog(QStringLiteral("frmEditMan"));
    QVERIFY(!okEnabled);
    QVERIFY(closedItself);
    // Closing comes with exactly one message, saying the owner was not found.
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, QStringLiteral("Majitel nebyl nalezen."));
}

void TestDogDialog::birthDateAsTyped_data()
{
    // The rows come from the shared date-typing table, named after this dialog's date box.
    test::addDateTypingRows({QStringLiteral("dtBorn")}, false);
}

// However the caret got into the box, the dog's birth date is the date typed, shown so before OK.
void TestDogDialog::birthDateAsTyped()
{
    QFETCH(QString, steps);
    QFETCH(QDate, stored);
    // A show late enough for every date of the table to open a class.
    db().exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = '2030-06-13'"));
    // The dog is given the shared proposed date as its birth date. The box must show it as
    // 15.12.2026 before any typing.
    db().exec(QStringLiteral("UPDATE Psi SET DatumNar = ? WHERE ID = 2"), {test::ProposedDate});
    QString shown;
    const int result = openDog(0, 2, [&](QDialog *dialog) {
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *born = dialog->findChild<ui::DateBox *>(QStringLiteral("dtBorn"));
        QCOMPARE(born->lineEdit()->text(), QStringLiteral("15.12.2026"));
        // Plays the row's steps into the box, so the caret gets there as the row says.
        test::typeIntoDate(born, steps);
        shown = born->lineEdit()->text();
        // Clicks the first class the typed date leaves enabled and visible, since OK needs one.
        for (int n = 1; n <= 10; ++n)
            if (classOption(dialog, n)->isEnabled() && classOption(dialog, n)->isVisible()) {
                QTest::mouseClick(classOption(dialog, n), Qt::LeftButton);
                break;
            }
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    // QVERIFY and QCOMPARE inside the script return only from the lambda. A failure there would go
    // unnoticed if this check did not end the test.
    QVERIFY(!QTest::currentTestFailed());
    // The box must show the stored date as the short date text before OK, and saving must store
    // that same date.
    QCOMPARE(shown, shortDateText(stored));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(db().selectFirst(QStringLiteral("SELECT DatumNar FROM Psi WHERE ID = 2"))->date("DatumNar"), stored);
}

void TestDogDialog::birthDateRefused_data()
{
    // The refusal rows come from the shared table for this dialog's date box.
    test::addDateRefusalRows({QStringLiteral("dtBorn")}, false);
}

// A birth date that is no date keeps OK off and the hint says so; the text
// stays as typed and nothing is stored.
void TestDogDialog::birthDateRefused()
{
    QFETCH(QString, steps);
    QFETCH(QString, kept);
    db().exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = '2030-06-13'"));
    db().exec(QStringLiteral("UPDATE Psi SET DatumNar = ? WHERE ID = 2"), {test::ProposedDate});
    bool okEnabled = true;
    QString shown;
    QString shownHint;
    const int result = openDog(0, 2, [&](QDialog *dialog) {
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *born = dialog->findChild<ui::DateBox *>(QStringLiteral("dtBorn"));
        test::typeIntoDate(born, steps);
        okEnabled = okButton(dialog)->isEnabled();
        shown = born->lineEdit()->text();
        shownHint = hint(dialog);
        // Return would press the default button. OK is off, so the dialog stays open and openDog
        // gives -1.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    // Stops here if a check inside the script failed, as above.
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(result, -1);
    QVERIFY(!okEnabled);
    QCOMPARE(shown, kept);
    QVERIFY(shownHint.endsWith(QStringLiteral(" Datum narození není platné datum.")));
    // The proposed date stays in the row, so nothing was stored.
    QCOMPARE(db().selectFirst(QStringLiteral("SELECT DatumNar FROM Psi WHERE ID = 2"))->date("DatumNar"),
             test::ProposedDate);
}

void TestDogDialog::classKeptWhileBirthDateRetyped_data()
{
    // The columns are whether the dog is added or edited, how many Backspaces follow End, the text
    // typed then, and the date stored. Starting from "10.3.2022", one Backspace leaves "10.3.202",
    // and typing "1" gives 10.3.2021. Four Backspaces leave "10.3.", and "2020" gives 10.3.2020.
    QTest::addColumn<bool>("adding");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored"); // invalid: the class closed, nothing stored
    for (const bool adding : {false, true}) {
        const char *mode = adding ? "add" : "edit";
        QTest::addRow("%s: a year earlier", mode) << adding << 1 << "1" << QDate(2021, 3, 10);
        QTest::addRow("%s: back where it began", mode) << adding << 1 << "2" << QDate(2022, 3, 10);
        QTest::addRow("%s: the whole year anew", mode) << adding << 4 << "2020" << QDate(2020, 3, 10);
        // "2026" gives 10.3.2026, which closes class 5, so nothing is stored.
        QTest::addRow("%s: a date that closes the class", mode) << adding << 4 << "2026" << QDate();
    }
}

// End and Backspace leave a text that is no date on the way to the next: the
// class "otevřená" stays chosen with OK off until the date is whole again;
// only a date that closes the class deselects it.
void TestDogDialog::classKeptWhileBirthDateRetyped()
{
    QFETCH(bool, adding);
    QFETCH(int, backspaces);
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    // The edit rows start from this stored birth date and class. The add rows type the same
    // values.
    db().exec(QStringLiteral("UPDATE Psi SET DatumNar = '2022-03-10', Trida = 5 WHERE ID = 2"));
    const int result = openDog(2, adding ? 0 : 2, [&](QDialog *dialog) {
        auto *born = dialog->findChild<ui::DateBox *>(QStringLiteral("dtBorn"))->lineEdit();
        if (adding) {
            // Typed key by key and clicked with the mouse, so the dialog sees the events a user
            // makes.
            QTest::keyClicks(box(dialog, 0), "Rex");
            QTest::mouseClick(born, Qt::LeftButton);
            QTest::keyClicks(born, "10.3.2022");
            QTest::mouseClick(classOption(dialog, 5), Qt::LeftButton);
            chooseOwner(dialog, 2);
        }
        QVERIFY(classOption(dialog, 5)->isChecked());
        QTest::mouseClick(born, Qt::LeftButton);
        QTest::keyClick(born, Qt::Key_End);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(born, Qt::Key_Backspace);
        // Halfway through the retyping the text is no date. Class 5 stays checked and enabled, OK
        // is off, and the hint says the date is not valid.
        QVERIFY(classOption(dialog, 5)->isChecked());
        QVERIFY(classOption(dialog, 5)->isEnabled());
        QVERIFY(!okButton(dialog)->isEnabled());
        QVERIFY(hint(dialog).endsWith(QStringLiteral(" Datum narození není platné datum.")));
        QTest::keyClicks(born, qPrintable(typed));
        // Once the date is whole, class 5 is still checked, and OK is on, only if that date keeps
        // the class open.
        QCOMPARE(classOption(dialog, 5)->isChecked(), stored.isValid());
        QCOMPARE(okButton(dialog)->isEnabled(), stored.isValid());
        QVERIFY(!hint(dialog).contains(QStringLiteral("není platné datum")));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    // Stops here if a check inside the script failed.
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(result, stored.isValid() ? int(QDialog::Accepted) : -1);
    const QString dog = adding ? QStringLiteral("Jmeno = 'Rex'") : QStringLiteral("ID = 2");
    const auto row = db().selectFirst(QStringLiteral("SELECT DatumNar, Trida FROM Psi WHERE ") + dog);
    // An added dog with its class closed is never stored. An edited dog's row always exists and
    // keeps its old date in that case.
    QCOMPARE(bool(row), !adding || stored.isValid());
    if (row) {
        QCOMPARE(row->date("DatumNar"), stored.isValid() ? stored : QDate(2022, 3, 10));
        // The class stored is class 5 in every case that stores a row.
        QCOMPARE(row->integer("Trida"), 5);
    }
}

// The day 18 retyped as 15 passes through 1.12.2024, which closes "mladých"
// (19 months on the show day): the date it ends at opens it again, and the
// choice comes back with it.
void TestDogDialog::classBackWhenTheDateEndsOpen()
{
    db().exec(QStringLiteral("UPDATE Psi SET DatumNar = '2024-12-18', Trida = 3 WHERE ID = 2"));
    const int result = openDog(0, 2, [&](QDialog *dialog) {
        auto *born = dialog->findChild<ui::DateBox *>(QStringLiteral("dtBorn"))->lineEdit();
        QTest::mouseClick(born, Qt::LeftButton);
        // Home and two Rights put the caret after "18", and Backspace leaves "1.12.2024". That is
        // a valid date, one that closes class 3, so the choice is dropped.
        QTest::keyClick(born, Qt::Key_Home);
        QTest::keyClick(born, Qt::Key_Right);
        QTest::keyClick(born, Qt::Key_Right);
        QTest::keyClick(born, Qt::Key_Backspace);
        QCOMPARE(born->text(), QStringLiteral("1.12.2024"));
        QVERIFY(!classOption(dialog, 3)->isChecked());
        QVERIFY(!okButton(dialog)->isEnabled());
        // Typing "5" makes the date 15.12.2024, which opens class 3 again, and its check comes
        // back.
        QTest::keyClicks(born, "5");
        QVERIFY(classOption(dialog, 3)->isChecked());
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(result, int(QDialog::Accepted));
    const auto dog = db().selectFirst(QStringLiteral("SELECT DatumNar, Trida FROM Psi WHERE ID = 2"));
    QCOMPARE(dog->date("DatumNar"), QDate(2024, 12, 15));
    // The date finally typed is stored with the class that came back.
    QCOMPARE(dog->integer("Trida"), 3);
}

void TestDogDialog::boxesHoldWhatIsStored_data()
{
    // The columns are the box's object name, the column it is stored in as "Table.Field", the
    // box's limit (0 for uncut), and whether the text is typed or pasted. The name is cut at 50,
    // sire and dam at 100, and the other dog texts at 150.
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("limit"); // 0: uncut
    QTest::addColumn<bool>("typed");
    QTest::newRow("name, pasted") << "txtbox0"
                                  << "Psi.Jmeno" << 50 << false;
    QTest::newRow("name, typed") << "txtbox0"
                                 << "Psi.Jmeno" << 50 << true;
    QTest::newRow("kennel") << "icStanice"
                            << "Psi.ChovnaStanice" << 150 << false;
    QTest::newRow("sire") << "icOtec"
                          << "Psi.Otec" << 100 << false;
    QTest::newRow("dam, typed") << "icMatka"
                                << "Psi.Matka" << 100 << true;
    QTest::newRow("breeder") << "txtbox1"
                             << "Psi.Chovatel" << 150 << false;
    QTest::newRow("stud book") << "txtbox2"
                               << "Psi.PK" << 150 << false;
    QTest::newRow("note") << "txtbox3"
                          << "Psi.Poznamka" << 150 << false;
    QTest::newRow("note, typed") << "txtbox3"
                                 << "Psi.Poznamka" << 150 << true;
    QTest::newRow("new owner's street") << "txtbox8"
                                        << "Majitele.Ulice" << 0 << false;
}

// 200 characters pasted or typed into a box: the box holds what its column
// keeps, and exactly that is stored. Owner texts are not cut.
void TestDogDialog::boxesHoldWhatIsStored()
{
    QFETCH(QString, boxName);
    QFETCH(QString, column);
    QFETCH(int, limit);
    QFETCH(bool, typed);
    QString text; // keys are typed in ASCII
    // Numbered phrases are added until the text reaches 200 characters and then cut there. The
    // pasted phrase carries diacritics; the typed one has none.
    for (int i = 0; text.size() < 200; ++i)
        text += (typed ? QStringLiteral("Zlutoucky kun %1 ") : QStringLiteral("Žluťoučký kůň %1 ")).arg(i);
    text.truncate(200);
    QString shown;
    openDog(2, 0, [&](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Rex"));
        // Kennel, sire and dam are combo boxes, so their line edit is used when no plain line edit
        // has the name.
        QLineEdit *line = dialog->findChild<QLineEdit *>(boxName);
        if (!line)
            line = dialog->findChild<QComboBox *>(boxName)->lineEdit();
        // An owner column needs a new owner with a name, or the save would be refused.
        if (column.startsWith(u"Majitele")) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName")), Qt::LeftButton);
            QTest::keyClicks(box(dialog, 7), "Novy majitel");
        }
        if (typed) {
            QTest::mouseClick(line, Qt::LeftButton);
            // Ctrl+A selects what the box already holds, so the typing replaces it.
            QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(line, qPrintable(text));
        } else {
            test::pasteInto(line, text);
        }
        // Read just before OK, so it is what the user saw.
        shown = line->text();
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    // The box holds the first `limit` characters, or the whole text for an uncut box.
    QCOMPARE(shown, limit > 0 ? text.left(limit) : text);
    const auto [table, field] = std::pair{column.section(u'.', 0, 0), column.section(u'.', 1)};
    // The newest row of the table must hold exactly what the box showed.
    QCOMPARE(db().scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID DESC LIMIT 1").arg(field, table)).toString(),
             shown);
    // No message: neither the cut nor the save complained.
    QVERIFY(m_seams->messages.isEmpty());
}

TAMLO_TEST_MAIN(TestDogDialog)

#include "tst_dogdialog.moc"
