// The dog dialog's text boxes and owner block and the owner editor, opened
// from the show tree as a user opens them: what is stored, the node the saved
// dog gets, postal codes in both dialogs.
#include "cellwidth.h"
#include "dogdialogtesting.h"
#include "helpers.h"
#include "pastetext.h"
#include "postalcode.h"
#include "settingsstore.h"
#include "showtree.h"
#include "testmain.h"
#include "treeactions.h"

#include <QApplication>
#include <QScrollBar>
#include <QStringDecoder>

using namespace tamlo;
using namespace tamlo::test::dogdialog;

// Each private slot is one Qt Test case: Qt Test calls init before and cleanup after every case
// and every data row, and a slot with a matching _data slot runs once per row added there, reading
// that row's columns with QFETCH.
class TestDogDialogBoxes : public QObject, private DogDialogTests
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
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
    void boxesHoldWhatIsStored_data();
    void boxesHoldWhatIsStored();
    void suggestionBoxesStoreWhatIsTyped_data();
    void suggestionBoxesStoreWhatIsTyped();
};

void TestDogDialogBoxes::init()
{
    // Runs afresh before each case and each data row, so no case sees dialogs, database rows or
    // settings left by another.
    start();
}

void TestDogDialogBoxes::cleanup()
{
    // Paired with start after every case, including one that failed part way, since Qt Test still
    // calls cleanup then.
    stop();
}

void TestDogDialogBoxes::postalCodes_data()
{
    // The typed text goes into both dialogs in turn; shownAfter is the box text after a refused
    // OK, or for an accepted code the text the stored number formats back to.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored"); // -1: refused
    QTest::addColumn<QString>("shownAfter");
    // Accepted codes are five digits with blanks ignored: "60 2 00" loses its blanks and stores
    // 60200, and 60200 formats as three digits, a blank, then two.
    QTest::newRow("three and two") << "602 00" << 60200 << "602 00";
    QTest::newRow("blanks anywhere") << "60 2 00" << 60200 << "602 00";
    // The stored value is an integer, so the leading zero is lost ("01200" stores 1200), and
    // formatting pads back to five digits: 1200 becomes "012 00".
    QTest::newRow("leading zero") << "01200" << 1200 << "012 00";
    // An empty box and a lone "0" are not refused; both store 0, which shows as "000 00".
    QTest::newRow("empty") << "" << 0 << "000 00";
    QTest::newRow("zero") << "0" << 0 << "000 00";
    // A refusal still strips the blanks from the box: "60 20" stays in it as "6020", so the box
    // never reverts to what was typed.
    QTest::newRow("four digits") << "60 20" << -1 << "6020";
    QTest::newRow("six digits") << "602000" << -1 << "602000";
    QTest::newRow("a letter") << "60a00" << -1 << "60a00";
}

// The same rule in both dialogs: the dog dialog's new owner and the owner editor.
void TestDogDialogBoxes::postalCodes()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shownAfter);
    // Counted first so a refused code can be shown to add no owner row at all, not merely to store
    // no code.
    const int ownersBefore = db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele"));
    openDog(2, 0, [&](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Rex"));
        // Switching to a new owner makes box 7 take the owner's name and box 9 the postal code
        // that is checked on OK.
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName"))->click();
        box(dialog, 7)->setText(QStringLiteral("Petr Malý"));
        box(dialog, 9)->setText(typed);
        okButton(dialog)->click();
        // On a refusal the dialog stays open, so box 9's text and the error message can still be
        // read inside the script.
        if (stored < 0) {
            QCOMPARE(box(dialog, 9)->text(), shownAfter);
            QCOMPARE(m_seams->messages.last().text, QStringLiteral("Chyba v zadání PSČ"));
            QCOMPARE(m_seams->messages.last().icon, QMessageBox::Critical);
            QCOMPARE(m_seams->messages.last().title, QStringLiteral("Přidat psa"));
        }
    });
    // An accepted code lands on the new owner's row, found by the name typed into box 7.
    if (stored >= 0)
        QCOMPARE(db().scalar(QStringLiteral("SELECT PSC FROM Majitele WHERE Jmeno = 'Petr Malý'")).toInt(), stored);
    else
        QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele")), ownersBefore);

    // The owner editor on owner 2.
    sharedState().CurrentOwnerID = 2;
    m_seams->messages.clear();
    bool stayedOpen = false;
    QString boxAfter;
    // The script runs in place of the user; the value it returns is taken as the dialog's result.
    m_seams->dialogScripts.insert(QStringLiteral("frmEditMan"), [&](QDialog *dialog) {
        // The dialog is shown first so that isVisible after the click tells whether OK closed it
        // (accepted) or left it open (refused).
        dialog->show();
        dialog->findChild<QLineEdit *>(QStringLiteral("txtItem3"))->setText(typed);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        stayedOpen = dialog->isVisible();
        boxAfter = dialog->findChild<QLineEdit *>(QStringLiteral("txtItem3"))->text();
        return dialog->result();
    });
    window().runDialog(QStringLiteral("frmEditMan"));
    // The owner editor must refuse exactly the codes the dog dialog refuses: it stays open just
    // for rows with stored set to -1.
    QCOMPARE(stayedOpen, stored < 0);
    if (stored < 0) {
        QCOMPARE(boxAfter, shownAfter);
        QCOMPARE(m_seams->messages.last().title, QStringLiteral("Majitel"));
    }
    // A refused code must leave owner 2 at 60200; an accepted one replaces it, so the row's value
    // proves whether the editor wrote anything.
    QCOMPARE(db().scalar(QStringLiteral("SELECT PSC FROM Majitele WHERE ID = 2")).toInt(), stored < 0 ? 60200 : stored);
    // Closes the round trip: formatPostalCode on the stored number gives back what the box showed,
    // e.g. 60200 gives "602 00".
    if (stored >= 0)
        QCOMPARE(formatPostalCode(stored), shownAfter);
}

void TestDogDialogBoxes::ownerShownFormatted()
{
    // A three-digit code tests the padding: 999 must show as "009 99".
    db().exec(QStringLiteral("UPDATE Majitele SET PSC = 999 WHERE ID = 2"));
    openDog(0, 3, [](QDialog *dialog) {
        // For an existing dog the owner block shows the chosen owner, with the name box read-only
        // so it cannot be edited by accident.
        QCOMPARE(box(dialog, 9)->text(), QStringLiteral("009 99"));
        QVERIFY(box(dialog, 7)->isReadOnly());
        // The owners list shows the name and the city separated by two blanks.
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("cmbOwners"))->currentText(),
                 QStringLiteral("Marie Svobodová  Brno"));
        okButton(dialog)->click(); // saves without complaint
    });
    QVERIFY(m_seams->messages.isEmpty());
    // The padded text "009 99" must parse back to the same 999, or a plain OK on an untouched dog
    // would alter the owner.
    QCOMPARE(db().scalar(QStringLiteral("SELECT PSC FROM Majitele WHERE ID = 2")).toInt(), 999);
}

void TestDogDialogBoxes::ownerRefusals_data()
{
    // steps is a blank-separated list of actions replayed in order on the owner block; message is
    // the one error the OK must raise.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("message");
    // The message text has two blanks after its first word; QCOMPARE needs them exactly.
    QTest::newRow("new owner without a name") << "new"
                                              << "Jméno  majitele musí být vyplněno";
    QTest::newRow("a name of blanks") << "new blanks"
                                      << "Jméno  majitele musí být vyplněno";
    QTest::newRow("no owner chosen") << ""
                                     << "Jméno  majitele musí být vyplněno";
    // Only this row gets the second message: a name typed for a new owner is dropped by going
    // back, and no owner was chosen before.
    QTest::newRow("typed, then back with none chosen") << "new typed back"
                                                       << "Vyberte majitele ze seznamu nebo přidejte nového.";
}

void TestDogDialogBoxes::ownerRefusals()
{
    QFETCH(QString, steps);
    QFETCH(QString, message);
    const int dogs = db().count(QStringLiteral("SELECT COUNT(*) FROM Psi"));
    const int owners = db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele"));
    openDog(2, 0, [&](QDialog *dialog) {
        box(dialog, 0)->setText(QStringLiteral("Rex"));
        setBirth(dialog, QDate(2024, 10, 1));
        classOption(dialog, 4)->click();
        // SkipEmptyParts makes the empty steps row run no action, leaving the dialog with no owner
        // chosen at all.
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
        // Exactly one message: the refusal must be the only complaint, and no second error may
        // follow it.
        QCOMPARE(m_seams->messages.size(), 1);
        QCOMPARE(m_seams->messages[0].text, message);
        QCOMPARE(m_seams->messages[0].icon, QMessageBox::Critical);
        QCOMPARE(m_seams->messages[0].title, QStringLiteral("Přidat psa"));
    });
    // Neither the dog nor an owner may be stored on a refused OK, so both counts must be as they
    // were before the dialog opened.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Psi")), dogs);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele")), owners);
}

void TestDogDialogBoxes::firstDogOfAnOwner()
{
    // Owner 3 starts with no dogs, which makes the first dog saved for it that owner's first.
    db().exec(QStringLiteral("INSERT INTO Majitele (ID, Jmeno, Mesto) VALUES (3, 'Eva Nová', 'Plzeň')"));
    // The order matters: "Prvni" is saved while owner 3 has no dog and gets PrvniPes 1; "Druha" is
    // saved after it and gets 0.
    for (const char *name : {"Prvni", "Druha"})
        QCOMPARE(openDog(2, 0,
                         [name](QDialog *dialog) {
                             fillNewDog(dialog, QString::fromLatin1(name));
                             chooseOwner(dialog, 3);
                             okButton(dialog)->click();
                         }),
                 int(QDialog::Accepted));
    QCOMPARE(db().scalar(QStringLiteral("SELECT PrvniPes FROM Psi WHERE Jmeno = 'Prvni'")).toInt(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT PrvniPes FROM Psi WHERE Jmeno = 'Druha'")).toInt(), 0);
    // The fields fillNewDog sets end up stored as breed 2, class 4 and birth 2024-10-01; BarvaID
    // is 0 because no colour is chosen.
    const auto dog = db().selectFirst(QStringLiteral("SELECT * FROM Psi WHERE Jmeno = 'Prvni'"));
    QCOMPARE(dog->integer("PlemenoID"), 2);
    QCOMPARE(dog->integer("MajitelID"), 3);
    QVERIFY(dog->flag("PrvniUzaverka"));
    QCOMPARE(dog->integer("BarvaID"), 0);
    QCOMPARE(dog->integer("Trida"), 4);
    QCOMPARE(dog->text("DatumNar"), QStringLiteral("2024-10-01"));
    // After each save CurrentDogID names the dog just saved, so after the loop it is the second
    // one.
    QCOMPARE(sharedState().CurrentDogID,
             db().scalar(QStringLiteral("SELECT ID FROM Psi WHERE Jmeno = 'Druha'")).toInt());
}

void TestDogDialogBoxes::newOwnerStoredOnceAndLinked()
{
    const int owners = db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele"));
    openDog(2, 0, [](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Rex"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName"))->click();
        // While a new owner is typed, the owners list is disabled so a choice there cannot
        // conflict with the typed owner.
        QVERIFY(!dialog->findChild<QComboBox *>(QStringLiteral("cmbOwners"))->isEnabled());
        // Switching to a new owner clears the chosen owner's street, so no old address is stored
        // with the new owner.
        QVERIFY(box(dialog, 8)->text().isEmpty()); // emptied
        // The blanks around the name are trimmed before storing, as the check on Jmeno shows.
        box(dialog, 7)->setText(QStringLiteral("  Žofie Černá "));
        box(dialog, 8)->setText(QStringLiteral("Zelená 3"));
        box(dialog, 10)->setText(QStringLiteral("Ústí"));
        box(dialog, 11)->setText(QStringLiteral("zofie@example.cz"));
        okButton(dialog)->click();
    });
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele")), owners + 1);
    const auto owner = db().selectFirst(QStringLiteral("SELECT * FROM Majitele ORDER BY ID DESC"));
    QCOMPARE(owner->text("Jmeno"), QStringLiteral("Žofie Černá"));
    QCOMPARE(owner->text("Ulice"), QStringLiteral("Zelená 3"));
    // The whole typed name goes into Jmeno; Prijmeni is left empty, not split off.
    QCOMPARE(owner->text("Prijmeni"), QString());
    QCOMPARE(db().scalar(QStringLiteral("SELECT MajitelID FROM Psi WHERE Jmeno = 'Rex'")).toInt(),
             owner->integer("ID"));
    // The new owner has no other dog, so Rex is its first dog.
    QCOMPARE(db().scalar(QStringLiteral("SELECT PrvniPes FROM Psi WHERE Jmeno = 'Rex'")).toInt(), 1);
    // DogOwnerID follows the saved dog to its new owner's ID.
    QCOMPARE(sharedState().DogOwnerID, owner->integer("ID"));
}

// "Zpět" brings the chosen owner back; a name edited then becomes an owner of
// its own, while the dog stays with the chosen owner.
void TestDogDialogBoxes::backToChosenOwnerAddsEditedName()
{
    openDog(2, 0, [](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Rex"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName"))->click();
        box(dialog, 7)->setText(QStringLiteral("Jiný"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAddNameCancel"))->click();
        // Going back restores the chosen owner's name and leaves the box editable, unlike the
        // read-only box shown for a plain chosen owner.
        QCOMPARE(box(dialog, 7)->text(), QStringLiteral("Marie Svobodová"));
        QVERIFY(!box(dialog, 7)->isReadOnly());
        box(dialog, 7)->setText(QStringLiteral("Marie Svobodová-Malá"));
        okButton(dialog)->click();
    });
    // The dog keeps owner 2, and a row for the edited name is stored beside it.
    QCOMPARE(db().scalar(QStringLiteral("SELECT MajitelID FROM Psi WHERE Jmeno = 'Rex'")).toInt(), 2);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele WHERE Jmeno = 'Marie Svobodová-Malá'")), 1);
    // Owner 2's own name is unchanged: the edited name is never written over the chosen owner.
    QCOMPARE(db().scalar(QStringLiteral("SELECT Jmeno FROM Majitele WHERE ID = 2")).toString(),
             QStringLiteral("Marie Svobodová"));
}

void TestDogDialogBoxes::failedSaveStoresNoOwner()
{
    const int owners = db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele"));
    // The trigger makes every insert into Psi abort with the message "plno", so the save fails
    // only after the owner would have been added.
    db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Psi BEGIN SELECT RAISE(ABORT, 'plno'); END"));
    const int result = openDog(2, 0, [](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Rex"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName"))->click();
        box(dialog, 7)->setText(QStringLiteral("Petr Malý"));
        okButton(dialog)->click();
    });
    QCOMPARE(result, -1); // still open
    QCOMPARE(m_seams->messages.size(), 1);
    // The database's message is passed on to the user, so its text contains the trigger's word.
    QVERIFY(m_seams->messages[0].text.contains(u"plno"));
    // The owner typed for the failed dog must not remain stored without a dog.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele")), owners);
    // A new dog here would be ID 4 with node key P4; no node may be added for a dog that was not
    // stored.
    QVERIFY(!window().tree()->nodeByKey(QStringLiteral("P4")));
}

// An owner stored with blanks around the name is the same owner: saving adds none.
void TestDogDialogBoxes::ownerNameWithBlanksIsNoNewOwner()
{
    // Blanks are stored on both sides of owner 2's name, while the dialog shows and compares the
    // name without them.
    db().exec(QStringLiteral("UPDATE Majitele SET Jmeno = ' Marie Svobodová ' WHERE ID = 2"));
    const int owners = db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele"));
    openDog(2, 0, [](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Rex"));
        okButton(dialog)->click();
    });
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Majitele")), owners);
    QCOMPARE(db().scalar(QStringLiteral("SELECT MajitelID FROM Psi WHERE Jmeno = 'Rex'")).toInt(), 2);
}

void TestDogDialogBoxes::editKeepsWhatTheDialogDoesNotShow()
{
    // Colour 3 exists so that BarvaID 3 on dog 2 refers to a real row.
    db().exec(QStringLiteral("INSERT INTO Barvy (ID, Nazev) VALUES (3, 'černá')"));
    db().exec(QStringLiteral("UPDATE Psi SET BarvaID = 3, Cislo = 12, PrvniUzaverka = 0, PrvniPes = 1, Trida = 5 "
                             "WHERE ID = 2"));
    // The direct database writes are not seen by the tree until LoadData rebuilds it.
    window().LoadData();
    // openDog(0, 2, ...) edits the existing dog 2, whose stored values the first checks read from
    // the boxes.
    const int result = openDog(0, 2, [](QDialog *dialog) {
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("Bella"));
        QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("optGender1"))->isChecked());
        QVERIFY(classOption(dialog, 5)->isChecked());
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("icStanice"))->currentText(),
                 QStringLiteral("od Potoka"));
        box(dialog, 0)->setText(QStringLiteral("Rex"));
        okButton(dialog)->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    const auto dog = db().selectFirst(QStringLiteral("SELECT * FROM Psi WHERE ID = 2"));
    QCOMPARE(dog->text("Jmeno"), QStringLiteral("Rex"));
    // Colour, number, first-dog flags, breed and owner are not all shown in the dialog, yet an
    // edit must store them unchanged.
    QCOMPARE(dog->integer("BarvaID"), 3);
    QCOMPARE(dog->integer("Cislo"), 12);
    QVERIFY(!dog->flag("PrvniUzaverka"));
    QVERIFY(dog->flag("PrvniPes"));
    QCOMPARE(dog->integer("PlemenoID"), 2);
    QCOMPARE(dog->integer("MajitelID"), 1);
    // The dog's show entry survives the edit, so saving does not delete and reinsert the dog.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM PsiVeVystavach WHERE PesID = 2")), 1);
    // The node text is the number, a blank and the name, so the renamed dog 12 reads "12 Rex".
    QCOMPARE(window().tree()->nodeByKey(QStringLiteral("P2"))->text(0), QStringLiteral("12 Rex"));
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("P2"));
    // The title joins the name and the kennel, and follows the edit at once.
    QCOMPARE(window().findChild<QLabel *>(QStringLiteral("lblItemTitle"))->text(), QStringLiteral("Rex od Potoka"));
}

void TestDogDialogBoxes::textsRoundTripAndAreCut()
{
    // 60 letters, cut to 50 when stored; the sire's 120 letters are cut to 100.
    const QString name = QString(60, u'Ř');
    // Quotes, a percent sign and an apostrophe must come back unchanged, with nothing escaped or
    // doubled.
    const QString kennel = QStringLiteral("z \"Horní\" 100% O'Brien");
    openDog(2, 0, [&](QDialog *dialog) {
        fillNewDog(dialog, name);
        dialog->findChild<QComboBox *>(QStringLiteral("icStanice"))->setEditText(kennel);
        dialog->findChild<QComboBox *>(QStringLiteral("icOtec"))->setEditText(QString(120, u'o'));
        // SQL-like text in the note is stored as plain text and leaves the Psi table in place.
        box(dialog, 3)->setText(QStringLiteral("pozn. '; DROP TABLE Psi; --"));
        okButton(dialog)->click();
    });
    const auto dog = db().selectFirst(QStringLiteral("SELECT * FROM Psi ORDER BY ID DESC"));
    QCOMPARE(dog->text("Jmeno"), QString(50, u'Ř'));
    QCOMPARE(dog->text("ChovnaStanice"), kennel);
    QCOMPARE(dog->text("Otec"), QString(100, u'o'));
    QCOMPARE(dog->text("Poznamka"), QStringLiteral("pozn. '; DROP TABLE Psi; --"));
    // The new node shows the cut name, the same 50 letters that are stored.
    QCOMPARE(window().tree()->selectedNode()->text(0), QString(50, u'Ř'));
    QVERIFY(m_seams->messages.isEmpty());

    // The next dialog offers the kennel as a suggestion.
    openDog(2, 0, [&](QDialog *dialog) {
        auto *kennels = dialog->findChild<QComboBox *>(QStringLiteral("icStanice"));
        // The stored kennel is offered in the next dialog's list, but the box starts empty rather
        // than pre-filled.
        QVERIFY(kennels->findText(kennel) >= 0);
        QVERIFY(kennels->currentText().isEmpty());
    });
}

// 49 letters and an emoji of two UTF-16 units: the cut at 50 drops the whole
// emoji rather than store half of it, which no tool could read as UTF-8.
void TestDogDialogBoxes::nameCutKeepsWholeCharacters()
{
    const QString letters(49, u'Ž');
    openDog(2, 0, [&](QDialog *dialog) {
        fillNewDog(dialog, letters + QStringLiteral("\U0001F436"));
        okButton(dialog)->click();
    });
    // Read as a blob so the check sees the raw stored bytes, not a string the driver may already
    // have decoded.
    const QByteArray stored =
        db().scalar(QStringLiteral("SELECT CAST(Jmeno AS BLOB) FROM Psi ORDER BY ID DESC LIMIT 1")).toByteArray();
    // Stateless decoding with hasError catches any half of a surrogate pair stored as bytes that
    // are not valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(stored);
    QVERIFY(!utf8.hasError());
    // 49 letters and a two-unit emoji are 51 UTF-16 units; cutting at 50 would split the emoji, so
    // it is dropped and only the 49 letters remain.
    QCOMPARE(decoded, letters);
    QCOMPARE(window().tree()->selectedNode()->text(0), letters);
}

void TestDogDialogBoxes::tabRunsAsTheDialogIsFilled_data()
{
    // One stop stands for the gender buttons and one for the class buttons; the date box counts
    // once.
    const QStringList dog = {"txtbox0", "icStanice",  "icOtec", "icMatka",    "txtbox1",
                             "txtbox2", "optGender0", "dtBorn", "optClasses3"};
    QTest::addColumn<bool>("newOwner");
    QTest::addColumn<QStringList>("stops");
    // With a chosen owner, Tab goes from the owners list to the new-owner button and then to the
    // note, skipping the read-only owner boxes.
    QTest::newRow("a chosen owner") << false
                                    << dog + QStringList{"cmbOwners", "cmdAddName", "txtbox3", "cmd_OK", "cmdCancel"};
    // With a new owner, the back button and all editable owner boxes come between the dog and the
    // note; box 6 follows box 10, so the order is not numeric.
    QTest::newRow("a new owner") << true << dog + QStringList{"cmdAddNameCancel", "txtbox7",  "txtbox8",  "txtbox9",
                                                              "txtbox10",         "txtbox6",  "txtbox11", "txtbox3",
                                                              "cmd_OK",           "cmdCancel"};
}

// Tab from the name runs through the dog, the owner and the note to OK and
// Storno, so a blank typed after a Tab never lands on Storno; read-only owner
// boxes are no stops.
void TestDogDialogBoxes::tabRunsAsTheDialogIsFilled()
{
    QFETCH(bool, newOwner);
    QFETCH(QStringList, stops);
    QStringList visited;
    openDog(2, 0, [&](QDialog *dialog) {
        dialog->activateWindow();
        // Key clicks only move focus in an active window, so the test waits for the dialog to
        // become active before starting.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        fillNewDog(dialog, QStringLiteral("Rex"));
        if (newOwner) {
            dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName"))->click();
            box(dialog, 7)->setText(QStringLiteral("Jana Nová"));
        }
        box(dialog, 0)->setFocus();
        // The 40-step cap ends a Tab run that never reaches cmdCancel; the compare then fails
        // instead of the test hanging.
        for (int step = 0; step < 40; ++step) {
            QWidget *focused = QApplication::focusWidget();
            // The date box's text field stands for the date box.
            visited << (focused->objectName().isEmpty() ? focused->parentWidget()->objectName()
                                                        : focused->objectName());
            // Stopping on cmdCancel before the Tab keeps the last stop in the list and does not
            // wrap round to the name.
            if (visited.last() == QStringLiteral("cmdCancel"))
                break;
            QTest::keyClick(focused, Qt::Key_Tab);
        }
    });
    QCOMPARE(visited, stops);
}

void TestDogDialogBoxes::nodePlace_data()
{
    // classes sets the ShowClasses flag; parent is the expected parent node key, and siblings the
    // expected order of the parent's children.
    QTest::addColumn<bool>("classes");
    QTest::addColumn<bool>("male");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QStringList>("siblings");
    // Bella (female, class 4) is breed 2's only dog.
    QTest::newRow("no class level, a male goes above the bitches")
        << false << true << "R2" << QStringList({"P4", "P2"});
    // Between two bitches the name decides: Bella before Cézar, so P2 before P4.
    QTest::newRow("no class level, a bitch after by name") << false << false << "R2" << QStringList({"P2", "P4"});
    // With class nodes, the parent is class 4 of breed 2 ("TR2|4"), where the male again goes
    // before Bella.
    QTest::newRow("class level") << true << true << "TR2|4" << QStringList({"P4", "P2"});
}

void TestDogDialogBoxes::nodePlace()
{
    QFETCH(bool, classes);
    QFETCH(bool, male);
    QFETCH(QString, parent);
    QFETCH(QStringList, siblings);
    // Set before the dialog opens, so the new node is placed by the setting in force when the dog
    // is saved.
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
    // Males are drawn in pure blue and bitches in pure red.
    QCOMPARE(node->foreground(0).color(), male ? QColor(0, 0, 255) : QColor(255, 0, 0));
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("P4"));
    // A rebuild puts it in the same place.
    window().LoadData();
    QStringList rebuilt;
    const QTreeWidgetItem *rebuiltParent = window().tree()->nodeByKey(parent);
    for (int i = 0; i < rebuiltParent->childCount(); ++i)
        rebuilt << ShowTree::keyOf(rebuiltParent->child(i));
    QCOMPARE(rebuilt, siblings);
}

// A new dog's long name is whole in the tree at the main window's first
// size: the tree's column widens and scrolls sideways; the pane keeps its width.
void TestDogDialogBoxes::longNameWholeInTheTree()
{
    // The name is exactly 50 characters, the stored limit, so it is kept whole.
    const QString name = QStringLiteral("Bellatrix Aurora Bohemia Gold od Zeleneho haje u V");
    // A fixed first size makes the pane width the same on every run.
    window().resize(1000, 700);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    ShowTree *tree = window().tree();
    const int paneWidth = tree->width();
    openDog(2, 0, [&](QDialog *dialog) {
        fillNewDog(dialog, name);
        okButton(dialog)->click();
    });
    // Lets the tree finish its layout after the dialog closes before any widths are measured.
    QCoreApplication::processEvents();
    const QTreeWidgetItem *node = tree->selectedNode();
    QVERIFY(node);
    QCOMPARE(node->text(0), name);
    // The width the cell's content needs, as the test helper measures it; the item's rect must be
    // at least that wide.
    const int needed = test::cellContentWidth(tree, node, 0);
    QVERIFY2(tree->visualItemRect(node).width() >= needed, qPrintable(QString::number(needed)));
    QScrollBar *across = tree->horizontalScrollBar();
    // QTRY_VERIFY waits for the layout to give the tree a sideways scroll range; a maximum of 0
    // would mean the name is clipped.
    QTRY_VERIFY(across->maximum() > 0);
    across->setValue(across->maximum());
    // Scrolled fully right, the name's end must lie inside the viewport, so the whole text can be
    // reached.
    QVERIFY(tree->visualItemRect(node).left() + needed <= tree->viewport()->width());
    // Only the column widens; the pane keeps its width.
    QCOMPARE(tree->width(), paneWidth);
}

void TestDogDialogBoxes::editMovesNodeToItsPlace()
{
    // Ada, a bitch in breed 2, sorts before Bella by name, so she starts as the breed's first
    // child.
    db().exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID, DatumNar) "
                             "VALUES (4, 'Ada', 2, 0, 4, 2, '2024-10-01')"));
    window().LoadData();
    QCOMPARE(ShowTree::keyOf(window().tree()->nodeByKey(QStringLiteral("R2"))->child(0)), QStringLiteral("P4"));
    openDog(0, 4, [](QDialog *dialog) {
        box(dialog, 0)->setText(QStringLiteral("Zora"));
        okButton(dialog)->click();
    });
    QTreeWidgetItem *breed = window().tree()->nodeByKey(QStringLiteral("R2"));
    // Renamed to Zora, the edited node moves after Bella at once, without a rebuild.
    QCOMPARE(ShowTree::keyOf(breed->child(0)), QStringLiteral("P2")); // Bella before Zora now
    QCOMPARE(ShowTree::keyOf(breed->child(1)), QStringLiteral("P4"));
    QCOMPARE(window().tree()->selectedKey(), QStringLiteral("P4"));
}

// Opened for editing on anything but a dog, the dialog does not open at all.
void TestDogDialogBoxes::editOnlyOnADogNode()
{
    // K1 is a ring node, not a dog, yet it is selected before the dog dialog is asked to edit.
    QTreeWidgetItem *ring = window().tree()->nodeByKey(QStringLiteral("K1"));
    window().tree()->selectNode(ring);
    // false is the editing mode, the one that needs a dog node.
    sharedState().DogFormMode = false;
    bool opened = false;
    m_seams->dialogScripts.insert(QStringLiteral("fm_Dog"), [&opened](QDialog *dialog) {
        // opened stays false whether the script is never called or is called without a dialog.
        opened = dialog != nullptr;
        return 0;
    });
    window().runDialog(QStringLiteral("fm_Dog"));
    QVERIFY(!opened);

    // With dog 3's owner deleted, the dialog shows no owner: an empty name and no item in the
    // owners list.
    db().exec(QStringLiteral("DELETE FROM Majitele WHERE ID = 2")); // Cyril's owner is gone
    openDog(0, 3, [](QDialog *dialog) {
        QVERIFY(box(dialog, 7)->text().isEmpty());
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("cmbOwners"))->currentIndex(), -1);
        okButton(dialog)->click();
        // OK is refused and the dialog stays open, since an edit without an owner cannot be saved.
        QVERIFY(dialog->isVisible());
    });
    QCOMPARE(m_seams->messages.size(), 1);
    // The refused edit leaves the stored MajitelID pointing at the deleted owner 2.
    QCOMPARE(db().scalar(QStringLiteral("SELECT MajitelID FROM Psi WHERE ID = 3")).toInt(), 2);
}

void TestDogDialogBoxes::ownerEditor_data()
{
    QTest::addColumn<QString>("storedEmail");
    QTest::addColumn<QString>("shown");
    // An empty typed value leaves the email box as it opened.
    QTest::addColumn<QString>("typed"); // empty: left as shown
    QTest::addColumn<QString>("storedAfter");
    // A stored empty address is shown as "@"; left as it is, it is saved back as empty, not as
    // "@".
    QTest::newRow("no address shows @ and stays empty") << ""
                                                        << "@"
                                                        << ""
                                                        << "";
    // A lone "@" with blanks around it counts as no address and clears the stored one.
    QTest::newRow("@ typed stores empty") << "a@b.cz"
                                          << "a@b.cz"
                                          << " @ "
                                          << "";
    QTest::newRow("an address is trimmed") << ""
                                           << "@"
                                           << " eva@example.cz "
                                           << "eva@example.cz";
}

void TestDogDialogBoxes::ownerEditor()
{
    QFETCH(QString, storedEmail);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, storedAfter);
    // The email is bound as a parameter; PSC 0 makes the postal box open as "000 00".
    db().exec(QStringLiteral("UPDATE Majitele SET Email = ?, PSC = 0 WHERE ID = 2"), {storedEmail});
    sharedState().CurrentOwnerID = 2;
    QStringList opened;
    m_seams->dialogScripts.insert(QStringLiteral("frmEditMan"), [&](QDialog *dialog) {
        const auto item = [dialog](int index) {
            return dialog->findChild<QLineEdit *>(QStringLiteral("txtItem%1").arg(index));
        };
        // Records the email, postal and name boxes (5, 3 and 0) as they are on opening, before any
        // edit.
        opened << item(5)->text() << item(3)->text() << item(0)->text();
        if (!typed.isEmpty())
            item(5)->setText(typed);
        // Blanks around the name are trimmed on save, and the apostrophe must be stored as typed.
        item(0)->setText(QStringLiteral("  Marie O'Hara  "));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return dialog->result();
    });
    window().runDialog(QStringLiteral("frmEditMan"));
    QCOMPARE(opened, QStringList({shown, "000 00", "Marie Svobodová"}));
    const auto owner = db().selectFirst(QStringLiteral("SELECT Jmeno, Email, PSC FROM Majitele WHERE ID = 2"));
    QCOMPARE(owner->text("Email"), storedAfter);
    QCOMPARE(owner->text("Jmeno"), QStringLiteral("Marie O'Hara"));
    // The untouched "000 00" is saved back as 0.
    QCOMPARE(owner->integer("PSC"), 0);
}

void TestDogDialogBoxes::ownerEditorWithoutOwner()
{
    // No owner has ID 77.
    sharedState().CurrentOwnerID = 77;
    bool okEnabled = true;
    bool closedItself = false;
    m_seams->dialogScripts.insert(QStringLiteral("frmEditMan"), [&](QDialog *dialog) {
        // Read before the dialog is shown: OK is already disabled when the owner is missing.
        okEnabled = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled();
        dialog->show();
        // qWaitFor keeps events flowing until the dialog hides itself or the default timeout ends;
        // a timeout leaves closedItself false.
        closedItself = QTest::qWaitFor([dialog] { return !dialog->isVisible(); });
        return dialog->result();
    });
    window().runDialog(QStringLiteral("frmEditMan"));
    QVERIFY(!okEnabled);
    QVERIFY(closedItself);
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, QStringLiteral("Majitel nebyl nalezen."));
}

void TestDogDialogBoxes::boxesHoldWhatIsStored_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("column");
    // limit is the column's length; 0 means the box and the column keep all 200 characters.
    QTest::addColumn<int>("limit"); // 0: uncut
    // typed sends the text as key clicks; otherwise it is pasted in one go.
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
void TestDogDialogBoxes::boxesHoldWhatIsStored()
{
    QFETCH(QString, boxName);
    QFETCH(QString, column);
    QFETCH(int, limit);
    QFETCH(bool, typed);
    QString text; // keys are typed in ASCII
    // Appends numbered phrases until at least 200 characters, then cuts to exactly 200; each ASCII
    // phrase such as "Zlutoucky kun 0 " adds 16.
    for (int i = 0; text.size() < 200; ++i)
        text += (typed ? QStringLiteral("Zlutoucky kun %1 ") : QStringLiteral("Žluťoučký kůň %1 ")).arg(i);
    text.truncate(200);
    QString shown;
    openDog(2, 0, [&](QDialog *dialog) {
        fillNewDog(dialog, QStringLiteral("Rex"));
        // Plain text boxes are QLineEdits; the suggestion boxes are combo boxes whose text lives
        // in their own line edit.
        QLineEdit *line = dialog->findChild<QLineEdit *>(boxName);
        if (!line)
            line = dialog->findChild<QComboBox *>(boxName)->lineEdit();
        // Owner columns are stored only for a new owner with a name, so the new-owner mode and a
        // name are set first.
        if (column.startsWith(u"Majitele")) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdAddName")), Qt::LeftButton);
            QTest::keyClicks(box(dialog, 7), "Novy majitel");
        }
        if (typed) {
            QTest::mouseClick(line, Qt::LeftButton);
            // Ctrl+A selects any text already in the box, so the typed text replaces it.
            QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(line, qPrintable(text));
        } else {
            test::pasteInto(line, text);
        }
        // Taken before OK, so the check compares what the box held with what was stored.
        shown = line->text();
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    // The box itself cuts at the column's limit: 200 characters put into the name box show as the
    // first 50.
    QCOMPARE(shown, limit > 0 ? text.left(limit) : text);
    // Splits "Psi.Jmeno" at the dot into table "Psi" and field "Jmeno".
    const auto [table, field] = std::pair{column.section(u'.', 0, 0), column.section(u'.', 1)};
    // The row with the highest ID is the dog or owner this case just added.
    QCOMPARE(db().scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID DESC LIMIT 1").arg(field, table)).toString(),
             shown);
    QVERIFY(m_seams->messages.isEmpty());
}

void TestDogDialogBoxes::suggestionBoxesStoreWhatIsTyped_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    // "tab" leaves the box by Tab and then clicks OK, "enter" lets Return accept the dialog, and
    // "ok" clicks OK while still in the box.
    QTest::addColumn<QString>("leave"); // "tab" then OK, "enter" (OK by the key), "ok" clicked
    QTest::addColumn<QString>("stored");
    QTest::newRow("kennel in another letter case, Tab") << "icStanice"
                                                        << "ChovnaStanice"
                                                        << "Z údolí"
                                                        << "tab"
                                                        << "Z údolí";
    QTest::newRow("dam in capitals, Enter") << "icMatka"
                                            << "Matka"
                                            << "CILKA Z LESA"
                                            << "enter"
                                            << "CILKA Z LESA";
    QTest::newRow("sire in small letters, OK clicked") << "icOtec"
                                                       << "Otec"
                                                       << "brit od potoka"
                                                       << "ok"
                                                       << "brit od potoka";
    // A prefix in a different letter case is not completed to the stored kennel; the two typed
    // characters are stored.
    QTest::newRow("kennel begun in another letter case") << "icStanice"
                                                         << "ChovnaStanice"
                                                         << "Z ú"
                                                         << "tab"
                                                         << "Z ú";
    // The box completed it, and shows so.
    QTest::newRow("dam begun as an earlier one") << "icMatka"
                                                 << "Matka"
                                                 << "Cilka"
                                                 << "tab"
                                                 << "Cilka z Lesa";
}

// Alík (class "otevřená") is edited while another dog has kennel "z Údolí",
// sire "Brit od Potoka" and dam "Cilka z Lesa": a value typed in another
// letter case is stored as typed, whichever way the box is left.
void TestDogDialogBoxes::suggestionBoxesStoreWhatIsTyped()
{
    QFETCH(QString, boxName);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(QString, stored);
    // Dog 2 becomes the edited dog; dog 3 holds the values that the suggestion lists offer.
    db().exec(QStringLiteral("UPDATE Psi SET Jmeno = 'Alík', DatumNar = '2022-03-10', Trida = 5 WHERE ID = 2"));
    db().exec(QStringLiteral("UPDATE Psi SET ChovnaStanice = 'z Údolí', Otec = 'Brit od Potoka', "
                             "Matka = 'Cilka z Lesa' WHERE ID = 3"));
    QString shown;
    const int result = openDog(0, 2, [&](QDialog *dialog) {
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The click focuses the box, so the keys go to whatever widget then has focus.
        QLineEdit *line = dialog->findChild<QComboBox *>(boxName)->lineEdit();
        QTest::mouseClick(line, Qt::LeftButton);
        QWidget *keys = QApplication::focusWidget();
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        test::typeInto(keys, typed);
        // Return accepts the dialog itself, so no OK click follows and the box is read after the
        // dialog has closed.
        if (leave == u"enter") {
            QTest::keyClick(keys, Qt::Key_Return);
            shown = line->text();
            return;
        }
        if (leave == u"tab")
            QTest::keyClick(keys, Qt::Key_Tab);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        shown = line->text();
    });
    // A failed QVERIFY or QCOMPARE inside the script only returns from the lambda, so the test
    // function checks for a failure before going on.
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(shown, stored);
    // column comes from the data rows and names a Psi field, so it is put straight into the query.
    QCOMPARE(db().scalar(QStringLiteral("SELECT %1 FROM Psi WHERE ID = 2").arg(column)).toString(), stored);
}

TAMLO_TEST_MAIN(TestDogDialogBoxes)

#include "tst_dogdialogboxes.moc"
