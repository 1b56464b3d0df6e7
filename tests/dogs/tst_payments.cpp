// Payments: the entry dialog, the payments of a dog or an exhibitor, and the
// overview of every payment with its printed mark.
#include "datebox.h"
#include "datetyping.h"
#include "dialogregistry.h"
#include "dialogs.h"
#include "fixture.h"
#include "fm_main.h"
#include "helpers.h"
#include "commands.h"
#include "currency.h"
#include "listsort.h"
#include "pastetext.h"
#include "seams.h"
#include "settingssandbox.h"
#include "sharedstate.h"
#include "testmain.h"
#include "windowbed.h"

#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTreeWidget>
#include <QtTest>

using namespace tamlo;

namespace {

// Looks up the amount box by its object name; findChild gives nullptr when no child matches, and
// the callers dereference the result directly, so every dialog passed in must contain it.
QLineEdit *amount(QDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("txtCastka"));
}

// The currency combo keeps each currency's ID as item data, so tests pick a currency with
// findData(id) rather than by its position or text.
QComboBox *currency(QDialog *dialog)
{
    return dialog->findChild<QComboBox *>(QStringLiteral("cmbMena"));
}

// The receipt-date box; its inner lineEdit() is where typed text, focus and the refusal are
// checked.
ui::DateBox *receipt(QDialog *dialog)
{
    return dialog->findChild<ui::DateBox *>(QStringLiteral("dtPrijata"));
}

// An amount, then the receipt date as `steps` type it, into the active window.
void fillReceipt(QDialog *dialog, const QString &steps)
{
    // The dialog must be the active window before keys are typed, or the key events reach no focus
    // widget. A failing QVERIFY only returns from this void helper, so callers check
    // QTest::currentTestFailed() afterwards.
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // A valid amount is set first, so any refusal on OK can only come from the receipt date.
    amount(dialog)->setText(QStringLiteral("10"));
    test::typeIntoDate(receipt(dialog), steps);
}

// Reads the label showing the amount converted to the main currency; it shows "..." when no
// conversion is possible.
QString converted(QDialog *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("lblPrepocteno"))->text();
}

// Turns each top-level row into its cells joined by '|', so one comparison checks a whole row. An
// empty cell leaves two bars side by side, e.g. a row starting "|1.4.2026" has an empty first
// column.
QStringList rowTexts(const QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(i)->text(column);
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

// Qt Test calls init() before and cleanup() after each private slot, so every test function gets a
// freshly started window bed, database and seam recorder.
class TestPayments : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void entryStoresAmountRateAndDate();
    void amountRefusals_data();
    void amountRefusals();
    void totalsStayWithinTheMoneyRange_data();
    void totalsStayWithinTheMoneyRange();
    void convertedAmount();
    void methodAndAccounts();
    void lastDateCarried();
    void noCurrencyNoOk();
    void noDogNoPayment();
    void amountBoxTakesDigitsOnly();
    void amountSaysWhatItRefuses_data();
    void amountSaysWhatItRefuses();
    void dateBoxTakesTabAndTypedDates_data();
    void dateBoxTakesTabAndTypedDates();
    void receiptDateAsTyped_data();
    void receiptDateAsTyped();
    void receiptDateRefused_data();
    void receiptDateRefused();
    void receiptDateRetypedAfterEnter_data();
    void receiptDateRetypedAfterEnter();
    void receiptDateBoxHoldsADate();
    void dogPayments();
    void exhibitorPayments();
    void receiveFromTheList_data();
    void receiveFromTheList();
    void deleting();
    void deletingNeedsAPickedRow_data();
    void deletingNeedsAPickedRow();
    void overviewRows();
    void overviewMarks();
    void overviewSortsDatesByValue();

private:
    // Gives the bed's main window. Tests call it before changing sharedState(), so the window
    // exists before the state its dialogs read is set.
    fm_main &window();
    // Opens the entry for the dog and runs the script on it; returns the dialog's result.
    int enter(int dog, const std::function<void(QDialog *)> &script);
    // Types the amount, picks the currency and presses OK; returns whether the entry stayed open.
    bool confirmAmount(int dog, const QString &typed, int currencyId);
    // Only valid between init() and cleanup(), because m_fixture is set in init().
    Database &db() { return m_fixture->db(); }

    // Owns the fixture and the seam recorder; the two pointers below only borrow from it and are
    // set again on every init().
    test::WindowBed m_bed;
    test::Fixture *m_fixture = nullptr;
    // Records message boxes, menus and opened dialogs, holds queued answers and menu choices, and
    // maps dialog names to scripts that run in place of a real modal run.
    test::SeamRecorder *m_seams = nullptr;
};

void TestPayments::init()
{
    // Adds a non-main currency with ID 3 at the stored rate 255000. Rates and amounts are kept
    // scaled by 10000, so this rate reads as "25,5" (as entryStoresAmountRateAndDate checks) and
    // 10 of it converts to 255,00 Kč.
    m_bed.start("INSERT INTO Meny (ID, Nazev, Zkratka, Kurs, Hlavni) VALUES (3, 'Zlotý', 'PLN', 255000, 0);");
    m_fixture = &m_bed.fixture();
    m_seams = &m_bed.seams();
    // A fixed clock: its date is the entry's first proposed receipt date, and its time 14:05:30 is
    // the time part of every stored Datum.
    m_seams->setNow(QDateTime(QDate(2026, 5, 10), QTime(14, 5, 30)));
}

void TestPayments::cleanup()
{
    m_bed.stop();
}

fm_main &TestPayments::window()
{
    return m_bed.window();
}

// Returns -2 if the dialog script never ran, -1 if the dialog was still visible after the script
// (the entry refused and stayed open), and otherwise the dialog's own result, such as
// QDialog::Accepted.
int TestPayments::enter(int dog, const std::function<void(QDialog *)> &script)
{
    window();
    // The entry dialog takes the dog it is paying for from this shared field, so it must be set
    // before the run.
    sharedState().CurrentDogID = dog;
    int result = -2;
    m_seams->dialogScripts.insert(QStringLiteral("frmPlatba"), [&](QDialog *dialog) {
        // Shown so that isVisible() afterwards tells whether OK or Cancel actually closed the
        // dialog.
        dialog->show();
        script(dialog);
        result = dialog->isVisible() ? -1 : dialog->result();
        return result;
    });
    ui::Dialogs::run(QStringLiteral("frmPlatba"), &window());
    return result;
}

// The amount is set with setText, which skips the box's typing rules, so the OK check itself is
// what gets tested. findData returns -1 for an unknown ID, which leaves no currency selected.
bool TestPayments::confirmAmount(int dog, const QString &typed, int currencyId)
{
    bool stayed = false;
    enter(dog, [&](QDialog *dialog) {
        amount(dialog)->setText(typed);
        currency(dialog)->setCurrentIndex(currency(dialog)->findData(currencyId));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        stayed = dialog->isVisible();
    });
    return stayed;
}

// Worked case: 10 in the currency with ID 3 at rate 25,5 gives 255 in the main currency. The row
// stores the amount, the rate, the converted sum and the currency ID, with method 0, the printed
// flag 0, and the box's date joined to the clock's time.
void TestPayments::entryStoresAmountRateAndDate()
{
    QString caption;
    const int result = enter(1, [&](QDialog *dialog) {
        caption = dialog->windowTitle();
        QCOMPARE(currency(dialog)->currentText(), QStringLiteral("Koruna česká (Kč)"));
        QCOMPARE(converted(dialog), QStringLiteral("0,00 Kč"));
        amount(dialog)->setText(QStringLiteral("10"));
        QCOMPARE(converted(dialog), QStringLiteral("10,00 Kč")); // the main currency: the amount itself
        currency(dialog)->setCurrentIndex(currency(dialog)->findData(3));
        QCOMPARE(converted(dialog), QStringLiteral("255,00 Kč"));
        // setDate bypasses typing; only the stored value matters here.
        dialog->findChild<ui::DateBox *>(QStringLiteral("dtPrijata"))->setDate(QDate(2026, 5, 2));
        dialog->findChild<QLineEdit *>(QStringLiteral("acUcet"))->setText(QStringLiteral("19-123/0800 „Žluťák“"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    // The caption read during the run includes the dog's name, and the refusal titles elsewhere in
    // these tests reuse the same caption.
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(caption, QStringLiteral("Příjem platby - Alan z Lesa"));
    const auto row = db().selectFirst(QStringLiteral("SELECT * FROM Uhrady"));
    QCOMPARE(row->integer("ID_Psa"), 1);
    QCOMPARE(row->money("Castka"), Money::fromWhole(10));
    QCOMPARE(row->money("Kurs").toPlainText(), QStringLiteral("25,5"));
    QCOMPARE(row->money("Kc"), Money::fromWhole(255));
    QCOMPARE(row->integer("Mena"), 3);
    QCOMPARE(row->integer("Uhrada"), 0);
    QCOMPARE(row->integer("Printed"), 0);
    QCOMPARE(row->text("Datum"), QStringLiteral("2026-05-02T14:05:30"));
    QCOMPARE(row->text("Ucet"), QStringLiteral("19-123/0800 „Žluťák“"));
    // Accepting a payment also sets the shared owner ID to the paid dog's owner.
    QCOMPARE(sharedState().DogOwnerID, 1);
}

// Each row gives what is typed, the currency ID and the whole amount expected to be stored; zeros
// in any count are refused like an empty box.
void TestPayments::amountRefusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("currencyId");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("empty") << "" << 1 << "";
    QTest::newRow("zero") << "0" << 1 << "";
    QTest::newRow("zeros") << "00" << 1 << "";
    QTest::newRow("nine zeros") << "000000000" << 1 << "";
    QTest::newRow("a leading zero") << "05" << 1 << "5";
    // Currency 4's rate 100000000000 is 10 000 000 per unit once scaled, so nine nines convert
    // beyond the money range and are refused, while the same amount in currency 1 is stored.
    QTest::newRow("beyond the money range") << "999999999" << 4 << "";
    QTest::newRow("the largest amount") << "999999999" << 1 << "999999999";
}

void TestPayments::amountRefusals()
{
    QFETCH(QString, typed);
    QFETCH(int, currencyId);
    QFETCH(QString, stored);
    // Added for every row, but only the row that picks currency 4 uses it.
    db().exec(QStringLiteral("INSERT INTO Meny (ID, Nazev, Zkratka, Kurs) VALUES (4, 'Velká', 'VV', 100000000000)"));
    const bool stayed = confirmAmount(2, typed, currencyId);
    // A refusal keeps the entry open, so stayed must be true exactly when nothing should be
    // stored.
    QCOMPARE(stayed, stored.isEmpty());
    if (stored.isEmpty()) {
        QCOMPARE(m_seams->messages.size(), 1);
        QCOMPARE(m_seams->messages[0].text, QStringLiteral("Částka nesprávně zadána"));
        QCOMPARE(m_seams->messages[0].icon, QMessageBox::Information);
        QCOMPARE(m_seams->messages[0].title, QStringLiteral("Příjem platby - Bella od Potoka"));
        QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Uhrady")), 0);
    } else {
        // Amounts are stored scaled by 10000, so a typed 5 must be stored as 50000.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Castka FROM Uhrady")).toLongLong(), stored.toLongLong() * 10000);
    }
}

void TestPayments::totalsStayWithinTheMoneyRange_data()
{
    QTest::addColumn<int>("paidDog"); // already paid 999 999 999 at the rate 900 000
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("currencyId");
    QTest::addColumn<bool>("stored");
    // Dogs 1 and 2 share an owner and dog 3 belongs to another. The earlier payment's converted
    // sum already sits near the top of the range, so a second such payment overflows the dog's or
    // the owner's total, while one for an unrelated dog, or 1000 in currency 1, still fits.
    QTest::newRow("the same again for the dog") << 2 << "999999999" << 5 << false;
    QTest::newRow("the same for another dog of the owner") << 1 << "999999999" << 5 << false;
    QTest::newRow("the same for another owner's dog") << 3 << "999999999" << 5 << true;
    QTest::newRow("a small one for the dog") << 2 << "1000" << 1 << true;
}

// Each payment fits, but the dog's and its owner's sums must too: every view adds them up.
void TestPayments::totalsStayWithinTheMoneyRange()
{
    QFETCH(int, paidDog);
    QFETCH(QString, typed);
    QFETCH(int, currencyId);
    QFETCH(bool, stored);
    // Rate 9000000000 scales to 900 000 per unit.
    db().exec(QStringLiteral("INSERT INTO Meny (ID, Nazev, Zkratka, Kurs) VALUES (5, 'Velká', 'VV', 9000000000)"));
    // The stored Castka 9999999990000 is 999 999 999 scaled, and Kc 8999999991000000000 is that
    // amount times 900 000, scaled by 10000.
    db().exec(QStringLiteral("INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) "
                             "VALUES (?, 9999999990000, 5, 9000000000, 8999999991000000000)"),
              {paidDog});
    const bool stayed = confirmAmount(2, typed, currencyId);
    QCOMPARE(stayed, !stored);
    // On refusal only the preloaded payment remains; on success the new one joins it.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Uhrady")), stored ? 2 : 1);
    if (stored) {
        QVERIFY(m_seams->messages.isEmpty());
        return;
    }
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, QStringLiteral("Platbu nelze přijmout, součet plateb za psa nebo za jeho "
                                                       "majitele by byl příliš vysoký."));
    QCOMPARE(m_seams->messages[0].title, QStringLiteral("Příjem platby - Bella od Potoka"));
}

// An empty amount shows "..." whatever the currency; 4 in currency 2 shows 100,00 Kč, so that
// currency's rate is 25.
void TestPayments::convertedAmount()
{
    QStringList shown;
    enter(1, [&](QDialog *dialog) {
        amount(dialog)->clear();
        shown << converted(dialog);
        currency(dialog)->setCurrentIndex(currency(dialog)->findData(2));
        shown << converted(dialog);
        amount(dialog)->setText(QStringLiteral("4"));
        shown << converted(dialog);
    });
    QCOMPARE(shown, QStringList({"...", "...", "100,00 Kč"}));
}

void TestPayments::methodAndAccounts()
{
    // Two payments from the owner's other dog with the same account number, and one from dog 3 of
    // another owner.
    db().exec(QStringLiteral("INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc, Ucet) VALUES "
                             "(2, 10000, 1, 10000, 10000, '111/0100'), (2, 10000, 1, 10000, 10000, '111/0100'), "
                             "(3, 10000, 1, 10000, 10000, '999/0300')"));
    QStringList suggestions;
    enter(1, [&](QDialog *dialog) {
        auto *account = dialog->findChild<QLineEdit *>(QStringLiteral("acUcet"));
        // The account box's completer holds a string list model; the cast relies on that model
        // type.
        suggestions = static_cast<QStringListModel *>(account->completer()->model())->stringList();
        account->setText(QStringLiteral("222/0100"));
        // Choosing method 1 disables the account box, yet the account text typed before is still
        // stored with the payment.
        dialog->findChild<QComboBox *>(QStringLiteral("cmbZpusob"))->setCurrentIndex(1);
        QVERIFY(!account->isEnabled());
        amount(dialog)->setText(QStringLiteral("3"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    // Only accounts used for the paid dog's owner are suggested; dog 3's account is left out.
    QCOMPARE(suggestions, QStringList({"111/0100", "111/0100"})); // another dog of the owner, repeats kept
    const auto row = db().selectFirst(QStringLiteral("SELECT Uhrada, Ucet FROM Uhrady WHERE ID_Psa = 1"));
    QCOMPARE(row->integer("Uhrada"), 1);
    QCOMPARE(row->text("Ucet"), QStringLiteral("222/0100"));
}

// The proposed receipt date is the clock's date until a payment is stored, then the date of the
// last stored payment, even when entering for another dog.
void TestPayments::lastDateCarried()
{
    QDate proposed;
    enter(1, [&](QDialog *dialog) {
        proposed = dialog->findChild<ui::DateBox *>(QStringLiteral("dtPrijata"))->date();
        amount(dialog)->setText(QStringLiteral("1"));
        dialog->findChild<ui::DateBox *>(QStringLiteral("dtPrijata"))->setDate(QDate(2026, 4, 20));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    QCOMPARE(proposed, QDate(2026, 5, 10)); // today before the first payment
    enter(2, [&](QDialog *dialog) {
        proposed = dialog->findChild<ui::DateBox *>(QStringLiteral("dtPrijata"))->date();
        // A date changed in a cancelled entry must not become the next proposal.
        dialog->findChild<ui::DateBox *>(QStringLiteral("dtPrijata"))->setDate(QDate(2026, 1, 1));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    QCOMPARE(proposed, QDate(2026, 4, 20));
    enter(2,
          [&](QDialog *dialog) { proposed = dialog->findChild<ui::DateBox *>(QStringLiteral("dtPrijata"))->date(); });
    QCOMPARE(proposed, QDate(2026, 4, 20)); // Storno changed nothing
}

// With every currency deleted the entry cannot convert or store, so OK starts disabled and the
// converted label shows "...".
void TestPayments::noCurrencyNoOk()
{
    db().exec(QStringLiteral("DELETE FROM Meny"));
    bool okEnabled = true;
    QString shown;
    enter(1, [&](QDialog *dialog) {
        okEnabled = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled();
        shown = converted(dialog);
    });
    QVERIFY(!okEnabled);
    QCOMPARE(shown, QStringLiteral("..."));
}

// Dog 77 does not exist: OK starts disabled, and click() does nothing on a disabled button, so the
// dialog must close by itself after its single message, which qWaitFor waits for.
void TestPayments::noDogNoPayment()
{
    bool okEnabled = true;
    bool closed = false;
    enter(77, [&](QDialog *dialog) {
        okEnabled = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled();
        amount(dialog)->setText(QStringLiteral("5"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        closed = QTest::qWaitFor([dialog] { return !dialog->isVisible(); });
    });
    QVERIFY(!okEnabled);
    QVERIFY(closed);
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, QStringLiteral("Pes nebyl nalezen."));
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Uhrady")), 0);
}

// Real key clicks go through the box's input rules: letters, signs, the comma and the space are
// dropped and at most nine digits are kept, so "12a3-4,5 67890123" leaves its first nine digits,
// "123456789".
void TestPayments::amountBoxTakesDigitsOnly()
{
    QString typed;
    enter(1, [&](QDialog *dialog) {
        QLineEdit *box = amount(dialog);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, "12a3-4,5 67890123");
        typed = box->text();
    });
    QCOMPARE(typed, QStringLiteral("123456789"));
}

namespace {
// The tip text the whole-number box shows when it refuses a character or a paste.
const QString NotWhole = QStringLiteral("Sem lze zadat jen celé číslo.");
} // namespace

void TestPayments::amountSaysWhatItRefuses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted"); // over the whole amount; null: nothing pasted
    QTest::addColumn<bool>("fromMenu");  // pasted by the box's menu, else by Ctrl+V
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("tip"); // empty: none
    // A typed comma is dropped and tipped; a pasted "1 500" loses its space and is taken silently;
    // a pasted decimal is refused whole, by Ctrl+V or by the menu, and the earlier "100" stays.
    QTest::newRow("a comma typed") << "100," << QString() << false << "100" << NotWhole;
    QTest::newRow("thousands apart pasted") << "100"
                                            << "1 500" << false << "1500" << QString();
    QTest::newRow("a decimal pasted") << "100"
                                      << "37,50" << false << "100" << NotWhole;
    QTest::newRow("a decimal pasted from the menu") << "100"
                                                    << "37,50" << true << "100" << NotWhole;
}

// What the amount takes or refuses (the whole-number box's own rules) is
// told where it happens, and OK stores the amount shown.
void TestPayments::amountSaysWhatItRefuses()
{
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(bool, fromMenu);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    const int result = enter(2, [&](QDialog *dialog) {
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QLineEdit *box = amount(dialog);
        QTest::mouseClick(box, Qt::LeftButton);
        // Ctrl+A selects the prefilled text so the typed characters replace it, and no refusal tip
        // may be showing yet.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!test::shownRefusal(box));
        QTest::keyClicks(box, typed.toLatin1().constData());
        if (!pasted.isNull()) {
            QGuiApplication::clipboard()->setText(pasted);
            // Selecting everything again makes the paste replace the whole amount, as the data
            // column says.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            test::pasteClipboard(box, fromMenu);
        }
        QCOMPARE(box->text(), shown);
        QCOMPARE(test::refusalText(box), tip);
        // Clicking OK with the mouse moves the focus out of the amount box before the dialog reads
        // it.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    const auto row = db().selectFirst(QStringLiteral("SELECT Castka, Kc FROM Uhrady"));
    // The dialog opens on the main currency, so the stored converted sum equals the amount shown.
    QCOMPARE(row->money("Castka"), Money::fromWhole(shown.toLongLong()));
    QCOMPARE(row->money("Kc"), Money::fromWhole(shown.toLongLong()));
}

void TestPayments::dateBoxTakesTabAndTypedDates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("received");
    // With nothing typed the box keeps the date set before tabbing in, 20.5.2026.
    QTest::newRow("nothing typed") << "" << QDate(2026, 5, 20);
    QTest::newRow("parts that fill themselves") << "5.3.2026" << QDate(2026, 3, 5);
    QTest::newRow("two-digit day and month") << "15.12.2025" << QDate(2025, 12, 15);
    QTest::newRow("parts that wait for a second digit") << "1.1.2026" << QDate(2026, 1, 1);
}

// Tab leaves the date in one step, both ways; a date typed as it reads is the
// date stored (a year typed only in part is refused, see receiptDateRefused).
void TestPayments::dateBoxTakesTabAndTypedDates()
{
    QFETCH(QString, typed);
    QFETCH(QDate, received);
    QStringList focusPath;
    // The date box's text field stands for the date box.
    const auto focusName = [&] {
        QWidget *focused = QApplication::focusWidget();
        focusPath << (focused->objectName().isEmpty() ? focused->parentWidget()->objectName() : focused->objectName());
    };
    enter(1, [&](QDialog *dialog) {
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        dialog->findChild<ui::DateBox *>(QStringLiteral("dtPrijata"))->setDate(QDate(2026, 5, 20));
        amount(dialog)->setFocus();
        amount(dialog)->setText(QStringLiteral("10"));
        // Two Tabs from the amount pass the currency combo and land in the date box, which is why
        // "cmbMena" is the last stop when tabbing back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focusName();
        // Each character is sent as one key click to whatever holds the focus, so the date box's
        // own handling of dots and digits decides the date.
        for (QChar c : typed)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focusName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        focusName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        focusName();
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    // One Tab leaves the date box forward to the payment method and one Backtab leaves it back to
    // the currency, although the box holds an inner text field.
    QCOMPARE(focusPath, QStringList({"dtPrijata", "cmbZpusob", "dtPrijata", "cmbMena"}));
    const auto row = db().selectFirst(QStringLiteral("SELECT Datum FROM Uhrady"));
    QVERIFY(row);
    QCOMPARE(row->dateTime("Datum").date(), received);
}

void TestPayments::receiptDateAsTyped_data()
{
    // Rows come from the shared date-typing helper, named for this dialog's date box.
    test::addDateTypingRows({QStringLiteral("dtPrijata")}, false);
}

// However the caret got into the box, the payment's day is the date typed, shown so before OK.
void TestPayments::receiptDateAsTyped()
{
    QFETCH(QString, steps);
    QFETCH(QDate, stored);
    window();
    // Sets the proposal the box opens with; the first check inside the script shows that this
    // proposal reads 15.12.2026.
    sharedState().LastPaymentDate = test::ProposedDate;
    QString shown;
    const int result = enter(1, [&](QDialog *dialog) {
        QCOMPARE(receipt(dialog)->lineEdit()->text(), QStringLiteral("15.12.2026"));
        fillReceipt(dialog, steps);
        shown = receipt(dialog)->lineEdit()->text();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    // A failing QCOMPARE inside the script only returns from the script, so the test must stop
    // here before checking results.
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(shown, shortDateText(stored));
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(m_seams->messages.isEmpty());
    // The stored value is the typed date joined to the clock's time.
    QCOMPARE(db().selectFirst(QStringLiteral("SELECT Datum FROM Uhrady"))->dateTime("Datum"),
             QDateTime(stored, QTime(14, 5, 30)));
    // An accepted payment also carries its date over as the next proposal.
    QCOMPARE(sharedState().LastPaymentDate, stored);
}

void TestPayments::receiptDateRefused_data()
{
    // Rows from the shared refusal helper give the typed steps and the text the box must keep
    // after the refusal.
    test::addDateRefusalRows({QStringLiteral("dtPrijata")}, false);
}

// What is no date is refused, never stored as another one; the box keeps the
// text with the focus, and the date typed over it is then stored.
void TestPayments::receiptDateRefused()
{
    QFETCH(QString, steps);
    QFETCH(QString, kept);
    window();
    sharedState().LastPaymentDate = test::ProposedDate;
    bool stayed = false;
    bool focused = false;
    QString shown;
    int paymentsAfterRefusal = -1;
    const int result = enter(1, [&](QDialog *dialog) {
        fillReceipt(dialog, steps);
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        // The first OK is refused: the entry stays open, focus goes back to the date box's text,
        // and nothing is stored yet.
        QTest::mouseClick(ok, Qt::LeftButton);
        stayed = dialog->isVisible();
        focused = receipt(dialog)->lineEdit()->hasFocus();
        shown = receipt(dialog)->lineEdit()->text();
        paymentsAfterRefusal = db().count(QStringLiteral("SELECT COUNT(*) FROM Uhrady"));
        // QByteArray iteration covers only its characters, not the terminating zero, so exactly
        // "2.1.2027" is typed into the focused box.
        for (const char c : QByteArrayLiteral("2.1.2027"))
            QTest::keyClick(receipt(dialog)->lineEdit(), c);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(stayed);
    QVERIFY(focused);
    QCOMPARE(shown, kept);
    QCOMPARE(paymentsAfterRefusal, 0);
    // One message over both OKs: the first refusal warns, the retyped date is then accepted.
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text,
             QStringLiteral("Datum přijetí platby není platné datum. Zadejte datum ve tvaru d.m.rrrr."));
    QCOMPARE(m_seams->messages[0].title, QStringLiteral("Příjem platby - Alan z Lesa"));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(db().selectFirst(QStringLiteral("SELECT Datum FROM Uhrady"))->dateTime("Datum").date(), QDate(2027, 1, 2));
}

void TestPayments::receiptDateRetypedAfterEnter_data()
{
    QTest::addColumn<QString>("steps");
    // The steps are interpreted by test::typeIntoDate. Each row gets the first date refused by
    // Enter (31.2.2026, a two-digit year or a missing year), then puts the caret somewhere with a
    // click, Home or End and types 5.3.2025.
    QTest::newRow("a click into the day") << "click:3|ctrl+a|type:31.2.2026|enter|click:1|type:5.3.2025";
    QTest::newRow("a click into the month") << "tab|type:7.4.26|enter|click:3|type:5.3.2025";
    QTest::newRow("Home") << "tab|type:5.3.|enter|home|type:5.3.2025";
    QTest::newRow("End") << "click:5|type:31.2.2026|enter|end|type:5.3.2025";
}

// OK pressed by Enter leaves the focus in the refused box: a date then typed
// wherever the caret was put replaces the refused text whole.
void TestPayments::receiptDateRetypedAfterEnter()
{
    QFETCH(QString, steps);
    window();
    sharedState().LastPaymentDate = test::ProposedDate;
    QString shown;
    const int result = enter(1, [&](QDialog *dialog) {
        fillReceipt(dialog, steps);
        shown = receipt(dialog)->lineEdit()->text();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    QVERIFY(!QTest::currentTestFailed());
    // Only the refusal caused by Enter is shown; the retyped date then passes the mouse OK.
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(shown, QStringLiteral("5.3.2025"));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(db().selectFirst(QStringLiteral("SELECT Datum FROM Uhrady"))->dateTime("Datum").date(), QDate(2025, 3, 5));
}

// The widest date is seen whole in the box as the dialog lays it out.
void TestPayments::receiptDateBoxHoldsADate()
{
    int room = 0;
    int needed = 0;
    enter(1, [&](QDialog *dialog) {
        // Waits for the dialog to be exposed so the layout and the box's final width are settled
        // before measuring.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QLineEdit *line = receipt(dialog)->lineEdit();
        room = test::textRoom(line);
        // The pixel width of this date in the box's own font is compared with the room
        // test::textRoom reports for the text.
        needed = line->fontMetrics().horizontalAdvance(QStringLiteral("28.12.2028"));
    });
    QVERIFY2(room >= needed, qPrintable(QStringLiteral("%1 < %2").arg(room).arg(needed)));
}

void TestPayments::dogPayments()
{
    // Payment 2 uses currency 9, which does not exist, and has no account. Payment 1 is 500 in
    // currency 2 at rate 25, so 12 500 in the main currency.
    db().exec(QStringLiteral("INSERT INTO Uhrady (ID, ID_Psa, Datum, Castka, Mena, Kurs, Kc, Uhrada, Ucet) VALUES "
                             "(1, 1, '2026-05-02T14:05:30', 5000000, 2, 250000, 125000000, 0, '1/0100'), "
                             "(2, 1, '2026-04-01T09:00:00', 1000000, 9, 10000, 1000000, 1, NULL)"));
    window();
    // An owner ID of 0 makes the payments dialog list the current dog's payments rather than an
    // exhibitor's.
    sharedState().PaymentsOwnerID = 0;
    sharedState().CurrentDogID = 1;
    QStringList rows;
    QString caption;
    QString header;
    m_seams->dialogScripts.insert(QStringLiteral("frmUhrady"), [&](QDialog *dialog) {
        caption = dialog->windowTitle();
        const auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwUhrady"));
        header = list->headerItem()->text(2);
        rows = rowTexts(list);
        return 0;
    });
    ui::Dialogs::run(QStringLiteral("frmUhrady"), &window());
    QCOMPARE(caption, QStringLiteral("Seznam plateb za psa Alan"));
    QCOMPARE(header, QStringLiteral("Částka v Kč"));
    // Oldest first; a currency deleted since leaves the amount's text empty.
    QCOMPARE(rows, QStringList({"|1.4.2026 9:00:00|100,00 Kč|hotově|",
                                "500 EUR|2.5.2026 14:05:30|12 500,00 Kč|převodem|1/0100"}));
}

void TestPayments::exhibitorPayments()
{
    // Two more dogs of owner 2, who already owns dog 3; Ara gets no payment.
    db().exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, Trida, MajitelID) VALUES (6, 'Zeta', 2, 4, 2), "
                             "(5, 'Ara', 2, 4, 2)"));
    db().exec(QStringLiteral("INSERT INTO Uhrady (ID_Psa, Datum, Castka, Mena, Kurs, Kc) VALUES "
                             "(6, '2026-03-01T10:00:00', 10000, 1, 10000, 10000), "
                             "(3, '2026-05-01T10:00:00', 20000, 1, 10000, 20000), "
                             "(3, '2026-02-01T10:00:00', 30000, 1, 10000, 30000)"));
    window();
    // A non-zero owner ID lists every payment for that exhibitor's dogs and adds the dog column.
    sharedState().PaymentsOwnerID = 2;
    QStringList rows;
    QString caption;
    QStringList headers;
    m_seams->dialogScripts.insert(QStringLiteral("frmUhrady"), [&](QDialog *dialog) {
        caption = dialog->windowTitle();
        const auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwUhrady"));
        for (int column = 0; column < list->columnCount(); ++column)
            headers << list->headerItem()->text(column);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(1) + u' ' + list->topLevelItem(i)->text(0);
        return 0;
    });
    ui::Dialogs::run(QStringLiteral("frmUhrady"), &window());
    QCOMPARE(caption, QStringLiteral("Seznam plateb vystavovatele Marie Svobodová"));
    QCOMPARE(headers, QStringList({"Částka", "Pes", "Datum", "Částka v Kč", "Způsob úhrady", "Číslo účtu"}));
    // Rows come ordered by dog name, then oldest first within a dog: Cyril's February 3 Kč before
    // its May 2 Kč, then Zeta. Ara, with no payment, has no row.
    QCOMPARE(rows, QStringList({"Cyril 3 Kč", "Cyril 2 Kč", "Zeta 1 Kč"}));
}

void TestPayments::receiveFromTheList_data()
{
    QTest::addColumn<QString>("extraDogs");
    QTest::addColumn<int>("menuChoice");
    QTest::addColumn<QStringList>("menu"); // empty: no menu
    QTest::addColumn<int>("paidFor");      // 0: no entry dialog
    // The menu choice is a dog ID; 0 dismisses the menu. paidFor is the dog the stored payment
    // must belong to.
    QTest::newRow("one dog: no menu") << "" << 0 << QStringList() << 3;
    QTest::newRow("several: a menu by name")
        << "(6, 'Zeta', 2, 4, 2), (5, 'Ara', 2, 4, 2)" << 6 << QStringList({"Ara", "Cyril", "Zeta"}) << 6;
    QTest::newRow("several, dismissed") << "(5, 'Ara', 2, 4, 2)" << 0 << QStringList({"Ara", "Cyril"}) << 0;
}

void TestPayments::receiveFromTheList()
{
    QFETCH(QString, extraDogs);
    QFETCH(int, menuChoice);
    QFETCH(QStringList, menu);
    QFETCH(int, paidFor);
    if (!extraDogs.isEmpty())
        db().exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, Trida, MajitelID) VALUES ") + extraDogs);
    window();
    sharedState().PaymentsOwnerID = 2;
    // Queued as the answer to the dog menu the payment button may show; the single-dog row never
    // uses it.
    m_seams->menuChoices << menuChoice;
    int listedAfter = -1;
    // The entry dialog is not shown here: the amount is set and OK clicked, and the dialog's
    // result goes back to the list.
    m_seams->dialogScripts.insert(QStringLiteral("frmPlatba"), [](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("txtCastka"))->setText(QStringLiteral("7"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return dialog->result();
    });
    m_seams->dialogScripts.insert(QStringLiteral("frmUhrady"), [&](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("cmdPlatba"))->click();
        // Read after the entry returns, so it shows whether the list reloaded with the new
        // payment.
        listedAfter = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwUhrady"))->topLevelItemCount();
        return 0;
    });
    ui::Dialogs::run(QStringLiteral("frmUhrady"), &window());
    if (menu.isEmpty()) {
        QVERIFY(m_seams->menus.isEmpty());
    } else {
        QStringList captions;
        for (const ui::MenuItem &item : m_seams->menus.value(0))
            captions << item.caption;
        QCOMPARE(captions, menu);
    }
    // The entry dialog is opened only when a dog was chosen or was the only one.
    QCOMPARE(m_seams->dialogs.contains(QStringLiteral("frmPlatba")), paidFor != 0);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Uhrady")), paidFor != 0 ? 1 : 0);
    if (paidFor) {
        QCOMPARE(db().scalar(QStringLiteral("SELECT ID_Psa FROM Uhrady")).toInt(), paidFor);
        QCOMPARE(listedAfter, 1); // the list shows the payment saved
    }
}

void TestPayments::deleting()
{
    db().exec(QStringLiteral("INSERT INTO Uhrady (ID, ID_Psa, Datum, Castka, Mena, Kurs, Kc) VALUES "
                             "(1, 1, '2026-01-01T10:00:00', 10000, 1, 10000, 10000), "
                             "(2, 1, '2026-02-01T10:00:00', 20000, 1, 10000, 20000), "
                             "(3, 1, '2026-03-01T10:00:00', 30000, 1, 10000, 30000)"));
    window();
    sharedState().CurrentDogID = 1;
    // The first confirmation is cancelled and the second accepted, so only the second click
    // deletes.
    m_seams->answers << QMessageBox::Cancel << QMessageBox::Ok;
    QStringList left;
    m_seams->dialogScripts.insert(QStringLiteral("frmUhrady"), [&](QDialog *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwUhrady"));
        // Picks the middle payment, ID 2, since rows show oldest first.
        list->setCurrentItem(list->topLevelItem(1));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdDelete"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("cmdDelete"))->click();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            left << list->topLevelItem(i)->text(0);
        return 0;
    });
    ui::Dialogs::run(QStringLiteral("frmUhrady"), &window());
    // Both clicks ask the same question with OK and Cancel, and the list drops the row only after
    // the accepted one.
    QCOMPARE(m_seams->messages.size(), 2);
    QCOMPARE(m_seams->messages[0].text, QStringLiteral("Skutečně smazat platbu?"));
    QCOMPARE(m_seams->messages[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(left, QStringList({"1 Kč", "3 Kč"}));
    QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(ID) FROM Uhrady")).toString(), QStringLiteral("1,3"));
}

void TestPayments::deletingNeedsAPickedRow_data()
{
    // Run both as a dog's list and as an exhibitor's list, since the delete button appears in
    // both.
    QTest::addColumn<int>("ownerId"); // 0: the dog's payments
    QTest::newRow("a dog's payments") << 0;
    QTest::newRow("an exhibitor's payments") << 2;
}

// On opening the first row is current, but nobody picked it: "Smazat" asks
// nothing until the user clicks a row.
void TestPayments::deletingNeedsAPickedRow()
{
    QFETCH(int, ownerId);
    db().exec(QStringLiteral("INSERT INTO Uhrady (ID, ID_Psa, Datum, Castka, Mena, Kurs, Kc) VALUES "
                             "(1, 3, '2026-01-01T10:00:00', 10000, 1, 10000, 10000), "
                             "(2, 3, '2026-02-01T10:00:00', 20000, 1, 10000, 20000)"));
    window();
    sharedState().PaymentsOwnerID = ownerId;
    sharedState().CurrentDogID = 3;
    int asked = -1;
    m_seams->dialogScripts.insert(QStringLiteral("frmUhrady"), [&](QDialog *dialog) {
        dialog->show();
        // If the dialog never appears, the script ends early and the checks afterwards fail.
        if (!QTest::qWaitForWindowExposed(dialog))
            return 0;
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwUhrady"));
        list->setFocus();
        auto *remove = dialog->findChild<QPushButton *>(QStringLiteral("cmdDelete"));
        // Clicked before any row was picked, so the recorder must still have no question.
        remove->click();
        asked = int(m_seams->messages.size());
        const QRect second = list->visualItemRect(list->topLevelItem(1));
        // A real click on the second row's centre counts as a pick, unlike the current row set
        // when the list opened.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        remove->click();
        return 0;
    });
    ui::Dialogs::run(QStringLiteral("frmUhrady"), &window());
    QCOMPARE(asked, 0);
    QCOMPARE(m_seams->messages.size(), 1);
    // Only payment 2, the clicked row, is gone.
    QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(ID) FROM Uhrady")).toString(), QStringLiteral("1"));
}

void TestPayments::overviewRows()
{
    // The comparison is true only for ID 2, so currency 2 becomes the single main one.
    db().exec(QStringLiteral("UPDATE Meny SET Hlavni = (ID = 2)"));
    db().exec(QStringLiteral("UPDATE Majitele SET Prijmeni = NULL WHERE ID = 2"));
    db().exec(
        QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, Trida, MajitelID) VALUES (9, 'Sirotek', 2, 4, 77)"));
    // Payments for dog 3, for dog 9 whose owner 77 does not exist, and for dog 55 that does not
    // exist; only dog 3's payment is expected in the overview.
    db().exec(QStringLiteral("INSERT INTO Uhrady (ID_Psa, Datum, Castka, Mena, Kurs, Kc, Uhrada, Ucet, Printed) VALUES "
                             "(3, '2026-05-02T14:05:30', 5000000, 2, 10000, 5000000, 2, 'X', 1), "
                             "(9, '2026-05-02T14:05:30', 10000, 2, 10000, 10000, 0, NULL, 0), "
                             "(55, '2026-05-02T14:05:30', 10000, 2, 10000, 10000, 0, NULL, 0)"));
    window();
    settleMainCurrency(db());
    QStringList rows;
    QString header;
    m_seams->dialogScripts.insert(QStringLiteral("frmPrehledPlateb"), [&](QDialog *dialog) {
        const auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwUhrady"));
        header = list->headerItem()->text(3);
        rows = rowTexts(list);
        return 0;
    });
    // The overview opens through the command bar action, which must be enabled.
    QVERIFY(ui::commandAction(window().commandBar(), QStringLiteral("TABLES:PLATBY"))->isEnabled());
    ui::commandAction(window().commandBar(), QStringLiteral("TABLES:PLATBY"))->trigger();
    QCOMPARE(header, QStringLiteral("Částka v Kč"));
    // One row: the owner's name text begins with a space, printed flag 1 shows "Ano", method 2
    // shows "složenkou", and the last two columns hold the plain amount and currency code.
    QCOMPARE(rows, QStringList({" Marie Svobodová, Brno|Cyril|2.5.2026 14:05:30|500,00 EUR|Ano|složenkou|X|500|EUR"}));
}

void TestPayments::overviewMarks()
{
    db().exec(QStringLiteral("INSERT INTO Uhrady (ID, ID_Psa, Castka, Mena, Kurs, Kc, Printed) VALUES "
                             "(1, 1, 10000, 1, 10000, 10000, 0), (2, 1, 10000, 1, 10000, 10000, 1), "
                             "(3, 2, 10000, 1, 10000, 10000, 0), (4, 3, 10000, 1, 10000, 10000, 0)"));
    window();
    // The first choice answers the single menu expected; the second stays unused because the empty
    // right-click opens no menu.
    m_seams->menuChoices << 100 << 101;
    QStringList marks;
    m_seams->dialogScripts.insert(QStringLiteral("frmPrehledPlateb"), [&](QDialog *dialog) {
        dialog->show();
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwUhrady"));
        // Selects the first three rows; payment 2 among them is already marked printed.
        for (int i = 0; i < 3; ++i)
            list->topLevelItem(i)->setSelected(true);
        const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
        // A right-click on a selected row opens the mark menu, and the chosen item marks every
        // selected row.
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            marks << list->topLevelItem(i)->text(4);
        list->clearSelection();
        const QPoint below(5, list->viewport()->height() - 5); // no row there: nothing selected, no menu
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, below);
        return 0;
    });
    ui::Dialogs::run(QStringLiteral("frmPrehledPlateb"), &window());
    QCOMPARE(m_seams->menus.size(), 1);
    QCOMPARE(m_seams->menus[0][0].caption, QStringLiteral("Označit jako vytištěné"));
    // All three selected rows read "Ano" and only payment 4, left unselected, stays unmarked, in
    // the list and in the table.
    QCOMPARE(marks, QStringList({"Ano", "Ano", "Ano", "Ne"}));
    QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(Printed) FROM (SELECT Printed FROM Uhrady ORDER BY ID)"))
                 .toString(),
             QStringLiteral("1,1,1,0"));
}

void TestPayments::overviewSortsDatesByValue()
{
    db().exec(QStringLiteral("INSERT INTO Uhrady (ID_Psa, Datum, Castka, Mena, Kurs, Kc) VALUES "
                             "(1, '2026-10-02T09:00:00', 10000, 1, 10000, 10000), "
                             "(1, '2026-09-30T09:00:00', 10000, 1, 10000, 10000), "
                             "(1, '2026-02-11T09:00:00', 10000, 1, 10000, 10000)"));
    window();
    QStringList dates;
    m_seams->dialogScripts.insert(QStringLiteral("frmPrehledPlateb"), [&](QDialog *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwUhrady"));
        // Two clicks on the date column give ascending order.
        ui::SortListViewByColumn(list, 2); // first click: descending
        ui::SortListViewByColumn(list, 2);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            dates << list->topLevelItem(i)->text(2);
        return 0;
    });
    ui::Dialogs::run(QStringLiteral("frmPrehledPlateb"), &window());
    // Sorted by date value: as text, "11.2" < "2.10" < "30.9" would put October before September.
    QCOMPARE(dates, QStringList({"11.2.2026 9:00:00", "30.9.2026 9:00:00", "2.10.2026 9:00:00"}));
}

TAMLO_TEST_MAIN(TestPayments)

#include "tst_payments.moc"
