// The dog dialog's birth date and class, opened from the show tree as a user
// opens it: the classes the age opens, the hint, the date as typed.
#include "datetyping.h"
#include "dogdialogtesting.h"
#include "helpers.h"
#include "testmain.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace tamlo;
using namespace tamlo::test::dogdialog;

// Test class for the birth date and class choice of fm_Dog. It uses start, stop, openDog, box,
// setBirth, classOption, okButton, hint and the seam recorder from the privately inherited
// DogDialogTests.
class TestDogDialogDates : public QObject, private DogDialogTests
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
    void birthDateAsTyped_data();
    void birthDateAsTyped();
    void birthDateRefused_data();
    void birthDateRefused();
    void classKeptWhileBirthDateRetyped_data();
    void classKeptWhileBirthDateRetyped();
    void classBackWhenTheDateEndsOpen();
    void birthDatePastedFromACell();
};

// QtTest calls init before each test function and each data row, so every case begins from a fresh
// start(); cleanup pairs it with stop() afterwards.
void TestDogDialogDates::init()
{
    start();
}

void TestDogDialogDates::cleanup()
{
    stop();
}

// Each row gives a breed, a birth date, a show date, one class option (1 to 10), whether that
// option must be enabled, and the age in months the hint must show. A begun month counts. Born
// 15.1.2020 with the show on 15.4.2020 gives 3, and on 16.4.2020 gives 4. So class 1 of breed 2
// opens only from the day after three whole months and closes the day after six.
void TestDogDialogDates::classAvailability_data()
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
    // The rows of breed 949 expect other bounds for class 1: closed at 6 months on 14.7.2020, open
    // at 7 on 15.7.2020, and closed again at 13, while class 2 opens.
    QTest::newRow("949: 6 months, youth closed") << 949 << january << QDate(2020, 7, 14) << 1 << false << 6;
    QTest::newRow("949: on its day, open") << 949 << january << QDate(2020, 7, 15) << 1 << true << 7;
    QTest::newRow("949: a year on, youth closed") << 949 << january << QDate(2021, 1, 15) << 1 << false << 13;
    QTest::newRow("949: a year on, junior open") << 949 << january << QDate(2021, 1, 15) << 2 << true << 13;
    QTest::newRow("veteran: 96 months, closed") << 2 << QDate(2012, 5, 10) << QDate(2020, 5, 10) << 8 << false << 96;
    QTest::newRow("veteran: the day after, open") << 2 << QDate(2012, 5, 10) << QDate(2020, 5, 11) << 8 << true << 97;
    QTest::newRow("first of the month, show on the 31st")
        << 2 << QDate(2021, 3, 1) << QDate(2021, 3, 31) << 1 << false << 2;
    QTest::newRow("exactly 15 months: intermediate closed")
        << 2 << QDate(2025, 3, 13) << QDate(2026, 6, 13) << 4 << false << 15;
    QTest::newRow("exactly 15 months: junior open") << 2 << QDate(2025, 3, 13) << QDate(2026, 6, 13) << 3 << true << 15;
    // A birth after the show gives age -1, which makes the test check the options instead of the
    // hint.
    QTest::newRow("born after the show") << 2 << QDate(2026, 7, 1) << QDate(2026, 6, 13) << 1 << false << -1;
}

void TestDogDialogDates::classAvailability()
{
    QFETCH(int, breed);
    QFETCH(QDate, born);
    QFETCH(QDate, show);
    QFETCH(int, classNumber);
    QFETCH(bool, open);
    QFETCH(int, age);
    // The show date is one value written to every row of Ostatni, and the dog's age is measured to
    // it.
    db().exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = ?"), {show});
    // Breed given, dog ID 0: the dialog opens to add a dog. classKeptWhileBirthDateRetyped passes
    // 0 when adding and the dog's ID when editing.
    openDog(breed, 0, [&](QDialog *dialog) {
        box(dialog, 0)->setText(QStringLiteral("Rex"));
        // A name alone does not enable OK; it stays off until a date and an open class are both
        // chosen.
        QVERIFY(!okButton(dialog)->isEnabled()); // no date, no class
        setBirth(dialog, born);
        QCOMPARE(classOption(dialog, classNumber)->isEnabled(), open);
        // The hint gives the show date as d.M.yyyy and the age in months. With a negative age it
        // is skipped, and each of the ten options must instead be hidden or disabled.
        if (age >= 0)
            QCOMPARE(hint(dialog), QStringLiteral("Vyberte jednu ze tříd. Třídy jsou dostupné podle věku psa v den "
                                                  "výstavy (%1) =%2 měsíců.")
                                       .arg(show.toString(QStringLiteral("d.M.yyyy")))
                                       .arg(age));
        else
            for (int n = 1; n <= 10; ++n)
                QVERIFY(classOption(dialog, n)->isHidden() || !classOption(dialog, n)->isEnabled());
        // The click is made even on a closed option; OK must then stay off, so a disabled option
        // cannot count as chosen.
        classOption(dialog, classNumber)->click();
        QCOMPARE(okButton(dialog)->isEnabled(), open);
    });
    // Only the dog dialog was opened: the recorder lists no message box or other dialog.
    QCOMPARE(m_seams->dialogs, QStringList{"fm_Dog"});
}

void TestDogDialogDates::closingClassIsDeselected()
{
    // Show on 16.4.2020: born 15.1.2020, the dog is 4 months old and class 1 opens. Born
    // 15.2.2020, it is two whole months and a day, which counts as 3, so class 1 is closed.
    db().exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = '2020-04-16'"));
    openDog(2, 0, [](QDialog *dialog) {
        box(dialog, 0)->setText(QStringLiteral("Rex"));
        setBirth(dialog, QDate(2020, 1, 15));
        classOption(dialog, 1)->click();
        QVERIFY(okButton(dialog)->isEnabled());
        // The retyped date closes class 1. The checked option is cleared and OK goes off, rather
        // than keeping a class the age no longer opens.
        setBirth(dialog, QDate(2020, 2, 15));
        QVERIFY(!classOption(dialog, 1)->isChecked());
        QVERIFY(!okButton(dialog)->isEnabled());
    });
}

void TestDogDialogDates::editedDogInClosedClassOpensWithNone()
{
    db().exec(QStringLiteral("UPDATE Psi SET Trida = 1 WHERE ID = 3")); // Cyril, born 2021: no puppy
    // Breed 0 and dog 3: the dialog edits Cyril and loads his stored values.
    openDog(0, 3, [](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Upravit psa"));
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("Cyril"));
        // His stored class 1 is not open at his age. So no option may be checked on opening, and
        // OK stays off until one is chosen.
        for (int n = 1; n <= 10; ++n)
            QVERIFY(!classOption(dialog, n)->isChecked());
        QVERIFY(!okButton(dialog)->isEnabled());
    });
}

void TestDogDialogDates::hintWithoutAge_data()
{
    // showDate false deletes the show date row. born is the text typed, possibly empty or an
    // impossible date. shown is the end of the hint after its fixed opening. kept says whether the
    // classes opened by 1.1.2025 survive.
    QTest::addColumn<bool>("showDate");
    QTest::addColumn<QString>("born");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("kept");
    QTest::newRow("no show date") << false << "15.1.2020"
                                  << "(neurčeno)." << false;
    QTest::newRow("no birth date") << true << ""
                                   << "(13.6.2026). Datum narození není platné datum. Zadejte datum ve tvaru d.m.rrrr."
                                   << true;
    QTest::newRow("a birth date that is no date")
        << true << "31.2.2020"
        << "(13.6.2026). Datum narození není platné datum. Zadejte datum ve tvaru d.m.rrrr." << true;
    QTest::newRow("neither") << false << "31.2.2020"
                             << "(neurčeno). Datum narození není platné datum. Zadejte datum ve tvaru d.m.rrrr."
                             << false;
}

// Without both dates the hint shows no age but says which date is missing.
// Without a show date no class opens; a birth date being retyped keeps the
// classes the last date opened, and the chosen one.
void TestDogDialogDates::hintWithoutAge()
{
    QFETCH(bool, showDate);
    QFETCH(QString, born);
    QFETCH(QString, shown);
    QFETCH(bool, kept);
    // With no Ostatni row there is no show date. The hint then shows "(neurčeno)" where the date
    // would be, and no class opens.
    if (!showDate)
        db().exec(QStringLiteral("DELETE FROM Ostatni"));
    // The main window is built first. The shared state is set after it and before runDialog, so
    // fm_Dog finds breed 2 when it opens.
    window();
    sharedState().DogFormMode = true;
    sharedState().DogFormBreedID = 2;
    QStringList open;
    QString shownHint;
    bool hintReadable = false;
    // The script runs inside runDialog on the built dialog. The 0 it returns becomes runDialog's
    // result without the dialog being accepted.
    m_seams->dialogScripts.insert(QStringLiteral("fm_Dog"), [&](QDialog *dialog) {
        auto *birth = dialog->findChild<ui::DateBox *>(QStringLiteral("dtBorn"))->lineEdit();
        birth->setText(QStringLiteral("1.1.2025")); // a class that opens ...
        classOption(dialog, 3)->click();
        // The box is emptied first, so `born` is typed into an empty box, and the empty row leaves
        // it empty.
        birth->setText(QString());
        birth->setText(born); // ... and is no longer known to be open at `born`
        // Only enabled options with a caption are collected; options without text are skipped like
        // disabled ones.
        for (int n = 1; n <= 10; ++n)
            if (classOption(dialog, n)->isEnabled() && !classOption(dialog, n)->text().isEmpty())
                open << classOption(dialog, n)->text();
        if (classOption(dialog, 3)->isChecked())
            open << QStringLiteral("checked");
        shownHint = hint(dialog);
        // The dialog must be shown and exposed for the label's geometry to be real. heightForWidth
        // at the label's width must not exceed its height, meaning the wrapped hint fits, and its
        // geometry must lie within the parent's contents.
        dialog->show();
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("Label8"));
        hintReadable = QTest::qWaitForWindowExposed(dialog) &&
                       label->heightForWidth(label->width()) <= label->height() &&
                       label->parentWidget()->contentsRect().contains(label->geometry());
        return 0;
    });
    window().runDialog(QStringLiteral("fm_Dog")); // the command would refuse without a show date: opened directly
    if (kept)
        QCOMPARE(open, (QStringList{"mladých", "mezitřída", "otevřená", "vítězů", "pracovní", "checked"}));
    else
        QVERIFY(open.isEmpty());
    QVERIFY(hintReadable); // whole, inside its frame
    QCOMPARE(shownHint,
             QStringLiteral("Vyberte jednu ze tříd. Třídy jsou dostupné podle věku psa v den výstavy ") + shown);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Ostatni")), showDate ? 1 : 0); // reading writes no row
}

void TestDogDialogDates::birthDateAsTyped_data()
{
    // Rows come from the shared date-typing table for the box dtBorn. Each gives the keystrokes
    // and the date they must yield.
    test::addDateTypingRows({QStringLiteral("dtBorn")}, false);
}

// However the caret got into the box, the dog's birth date is the date typed, shown so before OK.
void TestDogDialogDates::birthDateAsTyped()
{
    QFETCH(QString, steps);
    QFETCH(QDate, stored);
    // A show late enough for every date of the table to open a class.
    db().exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = '2030-06-13'"));
    // Dog 2 starts at test::ProposedDate, shown as 15.12.2026, so every row types from the same
    // text.
    db().exec(QStringLiteral("UPDATE Psi SET DatumNar = ? WHERE ID = 2"), {test::ProposedDate});
    QString shown;
    const int result = openDog(0, 2, [&](QDialog *dialog) {
        // Activation lets the key clicks of typeIntoDate reach the dialog's focused widget.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *born = dialog->findChild<ui::DateBox *>(QStringLiteral("dtBorn"));
        QCOMPARE(born->lineEdit()->text(), QStringLiteral("15.12.2026"));
        test::typeIntoDate(born, steps);
        shown = born->lineEdit()->text();
        // OK needs a class. The first enabled, visible option is clicked, so the typed date alone
        // decides whether the dialog is accepted.
        for (int n = 1; n <= 10; ++n)
            if (classOption(dialog, n)->isEnabled() && classOption(dialog, n)->isVisible()) {
                QTest::mouseClick(classOption(dialog, n), Qt::LeftButton);
                break;
            }
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    // A failing QVERIFY or QCOMPARE inside the script only returns from the lambda. The failure is
    // therefore checked here, before the results are compared.
    QVERIFY(!QTest::currentTestFailed());
    // Before OK the box must show the date in short form, the same text shortDateText gives for
    // the stored date.
    QCOMPARE(shown, shortDateText(stored));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(db().selectFirst(QStringLiteral("SELECT DatumNar FROM Psi WHERE ID = 2"))->date("DatumNar"), stored);
}

void TestDogDialogDates::birthDateRefused_data()
{
    // Rows come from the shared refusal table for dtBorn. Each gives keystrokes and the text the
    // box must keep.
    test::addDateRefusalRows({QStringLiteral("dtBorn")}, false);
}

// A birth date that is no date keeps OK off and the hint says so; the text
// stays as typed and nothing is stored.
void TestDogDialogDates::birthDateRefused()
{
    QFETCH(QString, steps);
    QFETCH(QString, kept);
    db().exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = '2030-06-13'"));
    db().exec(QStringLiteral("UPDATE Psi SET DatumNar = ? WHERE ID = 2"), {test::ProposedDate});
    // Starts true, so a script that never ran fails the check below.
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
        // Return with OK off must not accept. openDog gives -1, not Accepted, and the stored date
        // stays test::ProposedDate.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(result, -1);
    QVERIFY(!okEnabled);
    QCOMPARE(shown, kept);
    QVERIFY(shownHint.endsWith(QStringLiteral(" Datum narození není platné datum. Zadejte datum ve tvaru d.m.rrrr.")));
    QCOMPARE(db().selectFirst(QStringLiteral("SELECT DatumNar FROM Psi WHERE ID = 2"))->date("DatumNar"),
             test::ProposedDate);
}

void TestDogDialogDates::classKeptWhileBirthDateRetyped_data()
{
    // adding chooses between a new dog typed in and dog 2 edited. The backspaces are pressed at
    // the end of "10.3.2022", and typed is appended afterwards.
    QTest::addColumn<bool>("adding");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored"); // invalid: the class closed, nothing stored
    for (const bool adding : {false, true}) {
        const char *mode = adding ? "add" : "edit";
        // One backspace leaves "10.3.202", which is no date. Typing "1" makes 10.3.2021, and "2"
        // restores 10.3.2022. Four backspaces leave "10.3." for a whole new year, and 2026 makes a
        // date at which class 5 is closed.
        QTest::addRow("%s: a year earlier", mode) << adding << 1 << "1" << QDate(2021, 3, 10);
        QTest::addRow("%s: back where it began", mode) << adding << 1 << "2" << QDate(2022, 3, 10);
        QTest::addRow("%s: the whole year anew", mode) << adding << 4 << "2020" << QDate(2020, 3, 10);
        QTest::addRow("%s: a date that closes the class", mode) << adding << 4 << "2026" << QDate();
    }
}

// End and Backspace leave a text that is no date on the way to the next: the
// class "otevřená" stays chosen with OK off until the date is whole again;
// only a date that closes the class deselects it.
void TestDogDialogDates::classKeptWhileBirthDateRetyped()
{
    QFETCH(bool, adding);
    QFETCH(int, backspaces);
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    // Dog 2 holds the starting date and class 5 for editing. In add mode, Rex gets the same date
    // and class typed in, and chooseOwner supplies the owner.
    db().exec(QStringLiteral("UPDATE Psi SET DatumNar = '2022-03-10', Trida = 5 WHERE ID = 2"));
    // Breed 2 is passed in both modes; dog ID 0 adds, and 2 edits.
    const int result = openDog(2, adding ? 0 : 2, [&](QDialog *dialog) {
        auto *born = dialog->findChild<ui::DateBox *>(QStringLiteral("dtBorn"))->lineEdit();
        if (adding) {
            QTest::keyClicks(box(dialog, 0), "Rex");
            QTest::mouseClick(born, Qt::LeftButton);
            QTest::keyClicks(born, "10.3.2022");
            QTest::mouseClick(classOption(dialog, 5), Qt::LeftButton);
            chooseOwner(dialog, 2);
        }
        // Both modes must start with class 5 checked before the date is retyped.
        QVERIFY(classOption(dialog, 5)->isChecked());
        QTest::mouseClick(born, Qt::LeftButton);
        QTest::keyClick(born, Qt::Key_End);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(born, Qt::Key_Backspace);
        QVERIFY(classOption(dialog, 5)->isChecked());
        QVERIFY(classOption(dialog, 5)->isEnabled());
        QVERIFY(!okButton(dialog)->isEnabled());
        QVERIFY(hint(dialog).endsWith(
            QStringLiteral(" Datum narození není platné datum. Zadejte datum ve tvaru d.m.rrrr.")));
        QTest::keyClicks(born, qPrintable(typed));
        QCOMPARE(classOption(dialog, 5)->isChecked(), stored.isValid());
        QCOMPARE(okButton(dialog)->isEnabled(), stored.isValid());
        QVERIFY(!hint(dialog).contains(QStringLiteral("není platné datum")));
        // OK is clicked in every row. With the class closed, OK is off, the dialog stays open and
        // openDog yields -1.
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(result, stored.isValid() ? int(QDialog::Accepted) : -1);
    const QString dog = adding ? QStringLiteral("Jmeno = 'Rex'") : QStringLiteral("ID = 2");
    const auto row = db().selectFirst(QStringLiteral("SELECT DatumNar, Trida FROM Psi WHERE ") + dog);
    // An edited dog's row always exists; an added dog is found by name only when the dialog was
    // accepted.
    QCOMPARE(bool(row), !adding || stored.isValid());
    if (row) {
        // A refused edit leaves the stored date at 10.3.2022, and the class remains 5 either way.
        QCOMPARE(row->date("DatumNar"), stored.isValid() ? stored : QDate(2022, 3, 10));
        QCOMPARE(row->integer("Trida"), 5);
    }
}

// The day 18 retyped as 15 passes through 1.12.2024, which closes "mladých"
// (19 months on the show day): the date it ends at opens it again, and the
// choice comes back with it.
void TestDogDialogDates::classBackWhenTheDateEndsOpen()
{
    db().exec(QStringLiteral("UPDATE Psi SET DatumNar = '2024-12-18', Trida = 3 WHERE ID = 2"));
    const int result = openDog(0, 2, [&](QDialog *dialog) {
        auto *born = dialog->findChild<ui::DateBox *>(QStringLiteral("dtBorn"))->lineEdit();
        // Home and two Right keys put the caret after "18", and Backspace removes the 8.
        QTest::mouseClick(born, Qt::LeftButton);
        QTest::keyClick(born, Qt::Key_Home);
        QTest::keyClick(born, Qt::Key_Right);
        QTest::keyClick(born, Qt::Key_Right);
        QTest::keyClick(born, Qt::Key_Backspace);
        QCOMPARE(born->text(), QStringLiteral("1.12.2024"));
        QVERIFY(!classOption(dialog, 3)->isChecked());
        QVERIFY(!okButton(dialog)->isEnabled());
        // Typing 5 after the 1 gives 15.12.2024. That date opens class 3 again and re-checks it
        // without another click.
        QTest::keyClicks(born, "5");
        QVERIFY(classOption(dialog, 3)->isChecked());
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(result, int(QDialog::Accepted));
    const auto dog = db().selectFirst(QStringLiteral("SELECT DatumNar, Trida FROM Psi WHERE ID = 2"));
    QCOMPARE(dog->date("DatumNar"), QDate(2024, 12, 15));
    QCOMPARE(dog->integer("Trida"), 3);
}

// A spreadsheet cell copied with its line break, pasted into the birth date
// just entered: it replaces the date, and the class chosen stays open.
void TestDogDialogDates::birthDatePastedFromACell()
{
    // Dog 2 is set to 10.3.2022 and class 5, so the paste replaces a whole, valid date.
    db().exec(QStringLiteral("UPDATE Psi SET Jmeno = 'Alík', DatumNar = '2022-03-10', Trida = 5 WHERE ID = 2"));
    QString shown;
    const int result = openDog(0, 2, [&](QDialog *dialog) {
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *born = dialog->findChild<ui::DateBox *>(QStringLiteral("dtBorn"))->lineEdit();
        // The click only places the caret. Yet after Ctrl+V the box holds the pasted date alone,
        // without the "\r\n".
        QTest::mouseClick(born, Qt::LeftButton);
        QGuiApplication::clipboard()->setText(QStringLiteral("5.3.2021\r\n"));
        QTest::keyClick(born, Qt::Key_V, Qt::ControlModifier);
        shown = born->text();
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(shown, QStringLiteral("5.3.2021"));
    QCOMPARE(result, int(QDialog::Accepted));
    const auto dog = db().selectFirst(QStringLiteral("SELECT DatumNar, Trida FROM Psi WHERE ID = 2"));
    // The date is stored as ISO text; 5.3.2021 was read day first.
    QCOMPARE(dog->text("DatumNar"), QStringLiteral("2021-03-05"));
    QCOMPARE(dog->integer("Trida"), 5);
}

TAMLO_TEST_MAIN(TestDogDialogDates)

#include "tst_dogdialogdates.moc"
