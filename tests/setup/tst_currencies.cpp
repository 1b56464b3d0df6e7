// The currency page of the settings dialog and the currency editor.
#include "application.h"
#include "commands.h"
#include "currencypage.h"
#include "database.h"
#include "dialogs.h"
#include "fixture.h"
#include "frmeditcurrency.h"
#include "seams.h"
#include "settingssandbox.h"
#include "sharedstate.h"
#include "testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using namespace tamlo;

namespace {

// What the editor showed when it opened.
struct EditorView
{
    // Window title; the tests expect one title when adding and another when editing, and the same
    // two texts return as titles of the editor's error messages.
    QString title;
    QStringList texts; // name, abbreviation, rate
    // Text of lblRate; the tests expect it to match the rate column header of the list, so both
    // follow the main currency's abbreviation.
    QString rateLabel;
    // Enabled state of the rate box (txtEditCurr2); every case checked expects it to be the
    // opposite of the main box's tick.
    bool rateEnabled = false;
    bool main = false;
    // False once any payment exists in Uhrady, whichever currency it uses, as
    // mainBoxFrozenOncePaymentsExist checks.
    bool mainEnabled = false;
    // Read before anything is typed, so it shows whether the editor's initial texts already allow
    // saving (false for an empty add, true for an edit).
    bool okEnabled = false;
};

// Finds the editor's line edits by name, txtEditCurr0 to txtEditCurr2, in the same order as
// EditorView::texts.
QLineEdit *box(QDialog *dialog, int index)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("txtEditCurr%1").arg(index));
}

QCheckBox *mainBox(QDialog *dialog)
{
    return dialog->findChild<QCheckBox *>(QStringLiteral("chkMainCurr"));
}

QPushButton *okButton(QDialog *dialog)
{
    return dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"));
}

// Snapshots the editor as it opened, so a dialog script can call this before typing anything and
// the test can compare after the dialog has gone. Each widget is looked up by object name and
// dereferenced without a check.
EditorView viewOf(QDialog *dialog)
{
    EditorView view;
    view.title = dialog->windowTitle();
    // Indices 0 to 2 give name, abbreviation and rate, the order that opened.texts comparisons
    // rely on.
    for (int index = 0; index < 3; ++index)
        view.texts << box(dialog, index)->text();
    view.rateLabel = dialog->findChild<QLabel *>(QStringLiteral("lblRate"))->text();
    view.rateEnabled = box(dialog, 2)->isEnabled();
    view.main = mainBox(dialog)->isChecked();
    view.mainEnabled = mainBox(dialog)->isEnabled();
    view.okEnabled = okButton(dialog)->isEnabled();
    return view;
}

// Types the three texts (a null string leaves a box as it is) and clicks OK
// when it is enabled, as the user would.
int typeAndSave(QDialog *dialog, const QString &name, const QString &abbreviation, const QString &rate)
{
    // Only a null QString skips a box: an empty but non-null string still clears it. The click
    // does nothing while OK is disabled, and a refused save leaves the dialog open, so result()
    // then stays at its QDialog::Rejected default.
    for (const auto &[index, text] : {std::pair{0, name}, std::pair{1, abbreviation}, std::pair{2, rate}})
        if (!text.isNull())
            box(dialog, index)->setText(text);
    okButton(dialog)->click();
    // The script returns this to the seam as the dialog's result, so tests can see whether the
    // save was accepted.
    return dialog->result();
}

} // namespace

// Each test starts from the fixture's two currencies, row keys C1 and C2, with C1 as the main one.
// The page is built lazily, so rows written to the database before the first page() call appear in
// its first load. Dialogs and message boxes go through a test::SeamRecorder. Its dialogScripts
// drive the real editor, its answers supply message-box buttons, and the names and messages it
// records are asserted afterwards.
class TestCurrencies : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listShowsCurrencies();
    void rateCaptionFollowsMainCurrency_data();
    void rateCaptionFollowsMainCurrency();
    void commandsWithoutSelection();
    void deleteRefusedWhilePaymentsUseIt_data();
    void deleteRefusedWhilePaymentsUseIt();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deletingMainCurrencyLeavesNone();
    void addOpensEditorAndListShowsNewRow();
    void editOpensEditorAndSelectsRowAgain_data();
    void editOpensEditorAndSelectsRowAgain();
    void firstCurrencyIsOfferedAsMain();
    void mainBoxFrozenOncePaymentsExist_data();
    void mainBoxFrozenOncePaymentsExist();
    void savingMainClearsEveryOtherById();
    void acceptedInputIsStored_data();
    void acceptedInputIsStored();
    void badInputIsRefused_data();
    void badInputIsRefused();
    void stornoStoresNothing();

private:
    Database &db() { return m_fixture->db(); }
    CurrencyPage &page();
    QTreeWidget *list() { return page().findChild<QTreeWidget *>(QStringLiteral("lvwCurrencies")); }
    QTreeWidgetItem *row(int id);
    void select(int id);
    void trigger(const QString &key);
    void pressDelete();
    QStringList rowTexts();
    QList<bool> boldRows();
    QString rateHeader() { return list()->headerItem()->text(2); }
    QStringList storedCurrencies();

    // Sandboxed settings, created before the fixture and released after it.
    std::unique_ptr<test::SettingsSandbox> m_settings;
    std::unique_ptr<test::Fixture> m_fixture;
    // Built on demand by page(), never in init().
    std::unique_ptr<CurrencyPage> m_page;
};

// Shared state is reset first, so values such as MainCurrencyAbbrev or EditCurrencyID set by one
// test do not reach the next. The editor factory calls db() on each use, so it always builds the
// dialog on the current test's fixture database.
void TestCurrencies::init()
{
    resetSharedState();
    m_settings = std::make_unique<test::SettingsSandbox>();
    m_fixture = std::make_unique<test::Fixture>();
    // If the fixture could not be built, the test stops here and reports the fixture's own error
    // text.
    QVERIFY2(m_fixture->isValid(), qPrintable(m_fixture->error()));
    ui::Dialogs::registerDialog(QStringLiteral("frmEditCurrency"),
                                [this](QWidget *parent) { return new frmEditCurrency(db(), parent); });
}

// Teardown runs in the reverse order of dependence. The page, built on the fixture's database,
// goes first. The editor factory, which reaches the fixture through this, is unregistered next.
// The fixture and the settings sandbox go last.
void TestCurrencies::cleanup()
{
    m_page.reset();
    ui::Dialogs::unregisterAll();
    m_fixture.reset();
    m_settings.reset();
}

// Creating and loading the page happens on first use only, so a test prepares table rows and
// shared state before its first call, and later calls return the same page without reloading.
CurrencyPage &TestCurrencies::page()
{
    if (!m_page) {
        m_page = std::make_unique<CurrencyPage>(db(), nullptr);
        // As the settings dialog does: refresh once the editor has closed.
        connect(m_page.get(), &CurrencyPage::editorClosed, m_page.get(), &CurrencyPage::LoadCurrencyList);
        // The initial load is what sets MainCurrencyAbbrev, the rate header and the bold rows, as
        // rateCaptionFollowsMainCurrency checks right after calling page().
        m_page->LoadCurrencyList();
    }
    return *m_page;
}

// Rows are matched by the key "C" plus the table ID kept in column 0's UserRole, not by position.
// For example, id 2 looks for "C2". Returns nullptr when no row has the key, which the delete
// tests use to see that a row is gone.
QTreeWidgetItem *TestCurrencies::row(int id)
{
    const QString key = QStringLiteral("C%1").arg(id);
    for (int index = 0; index < list()->topLevelItemCount(); ++index)
        if (list()->topLevelItem(index)->data(0, Qt::UserRole).toString() == key)
            return list()->topLevelItem(index);
    return nullptr;
}

// Making the item current also selects it, which the edit and delete commands read as the chosen
// currency.
void TestCurrencies::select(int id)
{
    QTreeWidgetItem *item = row(id);
    QVERIFY(item);
    list()->setCurrentItem(item);
}

// Looks the command up by key on the page's CURRENCIESLIST toolbar and fires it the way a toolbar
// click would. A missing action fails the test with the key as the message.
void TestCurrencies::trigger(const QString &key)
{
    QAction *action = ui::commandAction(page().findChild<QToolBar *>(QStringLiteral("CURRENCIESLIST")), key);
    QVERIFY2(action, qPrintable(key));
    action->trigger();
}

void TestCurrencies::pressDelete()
{
    // Sends the key to the list widget, which is the second route to deletion next to the toolbar
    // command.
    QTest::keyClick(list(), Qt::Key_Delete);
}

// One string per row in list order, in the form "key|name|abbreviation|rate". For example, the
// fixture's second row reads "C2|Euro|EUR|25".
QStringList TestCurrencies::rowTexts()
{
    QStringList rows;
    for (int index = 0; index < list()->topLevelItemCount(); ++index) {
        const QTreeWidgetItem *item = list()->topLevelItem(index);
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(item->data(0, Qt::UserRole).toString(), item->text(0), item->text(1), item->text(2));
    }
    return rows;
}

QList<bool> TestCurrencies::boldRows()
{
    QList<bool> bold;
    for (int index = 0; index < list()->topLevelItemCount(); ++index) {
        const QTreeWidgetItem *item = list()->topLevelItem(index);
        // A row counts as bold only when all three columns are bold; the page marks the main
        // currency's row this way.
        bold << (item->font(0).bold() && item->font(1).bold() && item->font(2).bold());
    }
    return bold;
}

// Raw snapshot of the whole table in ID order, with Kurs as its stored integer and Hlavni as 0 or
// 1. badInputIsRefused compares it before and after to prove nothing was written.
QStringList TestCurrencies::storedCurrencies()
{
    QStringList rows;
    for (const DbRow &currency : db().select(QStringLiteral("SELECT * FROM Meny ORDER BY ID")))
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(currency.integer("ID"))
                    .arg(currency.text("Nazev"), currency.text("Zkratka"))
                    .arg(currency.integer64("Kurs"))
                    .arg(int(currency.flag("Hlavni")));
    return rows;
}

void TestCurrencies::listShowsCurrencies()
{
    // Kurs is stored in units of one ten-thousandth, so 58765 should be shown as "5,8765", with a
    // decimal comma and no trailing zeros. Calling list() afterwards builds the page, so this row
    // is part of the first load.
    db().insert(QStringLiteral("Meny"), {{"Nazev", "Zlotý"}, {"Zkratka", "PLN"}, {"Kurs", 58765}});
    QTreeWidget *currencies = list();
    QCOMPARE(rowTexts(), (QStringList{"C1|Koruna česká|Kč|1", "C2|Euro|EUR|25", "C3|Zlotý|PLN|5,8765"}));
    QCOMPARE(boldRows(), (QList<bool>{true, false, false}));
    QCOMPARE(currencies->headerItem()->text(0), QStringLiteral("Název"));
    QCOMPARE(currencies->headerItem()->text(1), QStringLiteral("Zkratka"));
    QCOMPARE(rateHeader(), QStringLiteral("Kurs (x Kč/ 1 jednotka)"));
    QVERIFY(!currencies->rootIsDecorated());
    QCOMPARE(currencies->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!currencies->isSortingEnabled());
    QVERIFY(!currencies->header()->sectionsClickable());

    // A refill shows the table as it is now, once.
    db().exec(QStringLiteral("DELETE FROM Meny WHERE ID = 3"));
    page().LoadCurrencyList();
    QCOMPARE(rowTexts(), (QStringList{"C1|Koruna česká|Kč|1", "C2|Euro|EUR|25"}));

    QStringList shown;
    // Action object names carry the toolbar name as a prefix, "CURRENCIESLIST:" plus the command;
    // these are the keys that trigger() passes to ui::commandAction.
    for (QAction *action : page().findChild<QToolBar *>(QStringLiteral("CURRENCIESLIST"))->actions())
        shown << action->objectName() + u'=' + action->text();
    QCOMPARE(shown, (QStringList{"CURRENCIESLIST:ADD=Přidat měnu", "CURRENCIESLIST:EDIT=Upravit měnu",
                                 "CURRENCIESLIST:DELETE=Smazat měnu"}));
}

void TestCurrencies::rateCaptionFollowsMainCurrency_data()
{
    // ID 0 matches no row, so in that case the UPDATE clears Hlavni everywhere.
    QTest::addColumn<int>("mainId"); // 0: none
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<QList<bool>>("bold");
    QTest::newRow("koruna") << 1 << "Kč" << QList<bool>{true, false};
    QTest::newRow("euro") << 2 << "EUR" << QList<bool>{false, true};
    // With no main currency, the caption falls back to the abbreviation "Kč" and no row is bold.
    QTest::newRow("none") << 0 << "Kč" << QList<bool>{false, false};
}

void TestCurrencies::rateCaptionFollowsMainCurrency()
{
    QFETCH(int, mainId);
    QFETCH(QString, abbreviation);
    QFETCH(QList<bool>, bold);
    // The expression (ID = ?) is 1 only for the chosen row, so this leaves exactly one main
    // currency, or none for mainId 0.
    db().exec(QStringLiteral("UPDATE Meny SET Hlavni = (ID = ?)"), {mainId});
    // A value the load must overwrite, so the check after page() proves the page sets
    // MainCurrencyAbbrev itself rather than keeping a stale value.
    sharedState().MainCurrencyAbbrev = QStringLiteral("XYZ");

    page();
    const QString caption = QStringLiteral("Kurs (x %1/ 1 jednotka)").arg(abbreviation);
    QCOMPARE(sharedState().MainCurrencyAbbrev, abbreviation);
    QCOMPARE(rateHeader(), caption);
    QCOMPARE(boldRows(), bold);

    // The editor's rate label says the same.
    test::SeamRecorder seams;
    QString label;
    seams.dialogScripts.insert(QStringLiteral("frmEditCurrency"), [&label](QDialog *dialog) {
        label = viewOf(dialog).rateLabel;
        // Closing at once stores nothing, so the script only reads the label.
        return int(QDialog::Rejected);
    });
    trigger(QStringLiteral("CURRENCIESLIST:ADD"));
    QCOMPARE(label, caption);
}

void TestCurrencies::commandsWithoutSelection()
{
    test::SeamRecorder seams;
    page();
    QVERIFY(list()->selectedItems().isEmpty());

    trigger(QStringLiteral("CURRENCIESLIST:EDIT"));
    // Edit with nothing selected shows one information message, and the next check confirms no
    // editor was opened.
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].icon, QMessageBox::Information);
    QCOMPARE(seams.messages[0].title, QStringLiteral("Nastavení"));
    QCOMPARE(seams.messages[0].text, QStringLiteral("Nebyla vybrána žádná měna"));
    QVERIFY(seams.dialogs.isEmpty());

    // Deleting without a selection neither asks nor deletes.
    trigger(QStringLiteral("CURRENCIESLIST:DELETE"));
    // Both delete routes are tried with no selection; the message count staying at 1 shows neither
    // of them asked a question or reported anything.
    pressDelete();
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Meny")), 2);
    QCOMPARE(list()->topLevelItemCount(), 2);
}

void TestCurrencies::deleteRefusedWhilePaymentsUseIt_data()
{
    QTest::addColumn<bool>("fromKey");
    QTest::newRow("bar") << false;
    QTest::newRow("Delete key") << true;
}

void TestCurrencies::deleteRefusedWhilePaymentsUseIt()
{
    QFETCH(bool, fromKey);
    // Two payments use currency 2 and one uses currency 1. The refusal message counts 2, so only
    // payments in the selected currency are counted.
    for (int dog : {1, 2})
        db().insert(QStringLiteral("Uhrady"), {{"ID_Psa", dog}, {"Castka", 100000}, {"Mena", 2}, {"Kurs", 250000}});
    db().insert(QStringLiteral("Uhrady"), {{"ID_Psa", 3}, {"Castka", 100000}, {"Mena", 1}, {"Kurs", 10000}});
    test::SeamRecorder seams;
    page();
    select(2);
    // The same refusal applies whether deletion comes from the toolbar or the Delete key.
    fromKey ? pressDelete() : trigger(QStringLiteral("CURRENCIESLIST:DELETE"));

    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].icon, QMessageBox::Information);
    QCOMPARE(seams.messages[0].title, QStringLiteral("Nastavení"));
    QCOMPARE(seams.messages[0].text, QStringLiteral("Měnu nelze odstranit, je použita v 2 platbách."));
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Meny WHERE ID = 2")), 1);
    QVERIFY(row(2));
}

void TestCurrencies::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("fromKey");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("bar, OK") << false << QMessageBox::Ok << true;
    // Each row is one answer queued in seams.answers, which the confirmation question consumes.
    QTest::newRow("bar, Storno") << false << QMessageBox::Cancel << false;
    // The Delete key asks with Yes/No/Cancel, while the toolbar asks with OK/Cancel. Only OK or
    // Yes deletes.
    QTest::newRow("key, Yes") << true << QMessageBox::Yes << true;
    QTest::newRow("key, No") << true << QMessageBox::No << false;
    QTest::newRow("key, Storno") << true << QMessageBox::Cancel << false;
}

void TestCurrencies::deleteAsksFirst()
{
    QFETCH(bool, fromKey);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, deleted);
    test::SeamRecorder seams;
    seams.answers << answer;
    page();
    select(2);
    fromKey ? pressDelete() : trigger(QStringLiteral("CURRENCIESLIST:DELETE"));

    QCOMPARE(seams.messages.size(), 1);
    const ui::MessageRequest &question = seams.messages[0];
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(question.title, QStringLiteral("Nastavení"));
    QCOMPARE(question.text, QStringLiteral("Určitě chcete ze seznamu odstranit měnu Euro?"));
    QCOMPARE(question.buttons, fromKey ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                       : QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Meny WHERE ID = 2")), deleted ? 0 : 1);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Meny WHERE ID = 1")), 1);
    // The list is checked without a reload, so a confirmed delete also removes the row from the
    // list itself.
    QCOMPARE(row(2) == nullptr, deleted);
    QVERIFY(row(1));
}

void TestCurrencies::deletingMainCurrencyLeavesNone()
{
    // Makes Euro the only main currency, so the deletion below removes the main one.
    db().exec(QStringLiteral("UPDATE Meny SET Hlavni = (ID = 2)"));
    test::SeamRecorder seams;
    seams.answers << QMessageBox::Yes;
    page();
    QCOMPARE(sharedState().MainCurrencyAbbrev, QStringLiteral("EUR"));
    select(2);
    pressDelete();
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Meny")), 1);

    // Explicit reload: after the main currency is deleted, no remaining row is made main. The
    // caption falls back to "Kč" and the remaining row is not bold.
    page().LoadCurrencyList();
    QCOMPARE(sharedState().MainCurrencyAbbrev, QStringLiteral("Kč"));
    QCOMPARE(rateHeader(), QStringLiteral("Kurs (x Kč/ 1 jednotka)"));
    QCOMPARE(boldRows(), QList<bool>{false});
}

void TestCurrencies::addOpensEditorAndListShowsNewRow()
{
    test::SeamRecorder seams;
    // A leftover edit ID, so the check of editedId afterwards proves that Add resets
    // EditCurrencyID to 0 before the editor opens.
    sharedState().EditCurrencyID = 2;
    // Calling page() here builds and loads the page before the spy connects, so the spy only
    // counts closings of the editor.
    QSignalSpy closed(&page(), &CurrencyPage::editorClosed);
    EditorView opened;
    int editedId = -1;
    seams.dialogScripts.insert(QStringLiteral("frmEditCurrency"), [&](QDialog *dialog) {
        editedId = sharedState().EditCurrencyID;
        opened = viewOf(dialog);
        // "22,5" is typed with a decimal comma and comes back as "22,5" in the new row C3. The row
        // appears because editorClosed triggers LoadCurrencyList.
        return typeAndSave(dialog, QStringLiteral("Americký dolar"), QStringLiteral("USD"), QStringLiteral("22,5"));
    });
    trigger(QStringLiteral("CURRENCIESLIST:ADD"));

    QCOMPARE(seams.dialogs, QStringList{"frmEditCurrency"});
    QCOMPARE(editedId, 0);
    QCOMPARE(opened.title, QStringLiteral("Přidat měnu"));
    QCOMPARE(opened.texts, (QStringList{"", "", ""}));
    QVERIFY(!opened.main);
    QVERIFY(opened.rateEnabled);
    // An empty add starts with OK disabled, since the boxes are still blank.
    QVERIFY(!opened.okEnabled);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(rowTexts(), (QStringList{"C1|Koruna česká|Kč|1", "C2|Euro|EUR|25", "C3|Americký dolar|USD|22,5"}));
    QCOMPARE(boldRows(), (QList<bool>{true, false, false}));

    // Closing the editor by Storno is reported too.
    seams.dialogScripts.clear();
    trigger(QStringLiteral("CURRENCIESLIST:ADD"));
    QCOMPARE(closed.count(), 2);
    QCOMPARE(list()->topLevelItemCount(), 3);
}

void TestCurrencies::editOpensEditorAndSelectsRowAgain_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("bar") << false;
    QTest::newRow("double click") << true;
}

void TestCurrencies::editOpensEditorAndSelectsRowAgain()
{
    QFETCH(bool, doubleClick);
    // Stored as 255000 so that the editor should show "25,5" in the rate box.
    db().update(QStringLiteral("Meny"), 2, {{"Kurs", 255000}});
    test::SeamRecorder seams;
    // The page must be shown and exposed, otherwise focus cannot be checked at the end.
    page().show();
    QVERIFY(QTest::qWaitForWindowExposed(&page()));
    EditorView opened;
    int editedId = -1;
    seams.dialogScripts.insert(QStringLiteral("frmEditCurrency"), [&](QDialog *dialog) {
        editedId = sharedState().EditCurrencyID;
        opened = viewOf(dialog);
        // Null abbreviation and rate keep the loaded "EUR" and "25,5", so only the name changes.
        return typeAndSave(dialog, QStringLiteral("Evropské euro"), QString(), QString());
    });
    // Focus is taken away first, so the final QTRY_COMPARE shows the page gives focus back to the
    // list after the editor closes.
    list()->clearFocus();
    QVERIFY(!list()->hasFocus());
    if (doubleClick) {
        // The signal is emitted directly instead of a simulated mouse double click, which opens
        // the editor for row 2 without selecting it first.
        emit list()->itemDoubleClicked(row(2), 0);
    } else {
        select(2);
        trigger(QStringLiteral("CURRENCIESLIST:EDIT"));
    }

    QCOMPARE(seams.dialogs, QStringList{"frmEditCurrency"});
    QCOMPARE(editedId, 2);
    QCOMPARE(opened.title, QStringLiteral("Upravit měnu"));
    QCOMPARE(opened.texts, (QStringList{"Euro", "EUR", "25,5"}));
    QVERIFY(!opened.main);
    QVERIFY(opened.rateEnabled);
    QVERIFY(opened.okEnabled);
    QCOMPARE(rowTexts(), (QStringList{"C1|Koruna česká|Kč|1", "C2|Evropské euro|EUR|25,5"}));
    // After the refresh triggered by editorClosed rebuilds the rows, the edited currency is
    // current and selected again.
    QCOMPARE(list()->currentItem(), row(2));
    QVERIFY(row(2)->isSelected());
    QTRY_COMPARE(QApplication::focusWidget(), list());
}

void TestCurrencies::firstCurrencyIsOfferedAsMain()
{
    // With the table empty, the editor offers the first currency as main, ticked, and fixes its
    // rate at "1".
    db().exec(QStringLiteral("DELETE FROM Meny"));
    test::SeamRecorder seams;
    EditorView opened;
    QList<std::pair<QString, bool>> rateBox; // text and enabled after each click on the main box
    seams.dialogScripts.insert(QStringLiteral("frmEditCurrency"), [&](QDialog *dialog) {
        opened = viewOf(dialog);
        QLineEdit *rate = box(dialog, 2);
        // Unticking main leaves the rate text as it is ("1") but enables the box.
        mainBox(dialog)->click();
        rateBox.append({rate->text(), rate->isEnabled()});
        rate->setText(QStringLiteral("3"));
        // Ticking again replaces the typed "3" with "1" and disables the rate box.
        mainBox(dialog)->click();
        rateBox.append({rate->text(), rate->isEnabled()});
        // The null rate keeps "1", which is stored as 10000 units (1 × 10000), with Hlavni set.
        return typeAndSave(dialog, QStringLiteral("Koruna česká"), QStringLiteral("Kč"), QString());
    });
    trigger(QStringLiteral("CURRENCIESLIST:ADD"));

    QVERIFY(opened.main);
    QVERIFY(opened.mainEnabled);
    QCOMPARE(opened.texts.at(2), QStringLiteral("1"));
    QVERIFY(!opened.rateEnabled);
    // Clearing keeps the text; ticking again puts 1 back.
    QCOMPARE(rateBox, (QList<std::pair<QString, bool>>{{"1", true}, {"1", false}}));
    const auto stored = db().selectFirst(QStringLiteral("SELECT Zkratka, Kurs, Hlavni FROM Meny"));
    QVERIFY(stored);
    QCOMPARE(stored->text("Zkratka"), QStringLiteral("Kč"));
    QCOMPARE(stored->money("Kurs").units(), 10000);
    QVERIFY(stored->flag("Hlavni"));
}

void TestCurrencies::mainBoxFrozenOncePaymentsExist_data()
{
    QTest::addColumn<bool>("payment");
    QTest::addColumn<bool>("emptyMeny");
    QTest::addColumn<int>("editId");
    QTest::addColumn<bool>("main");
    QTest::addColumn<bool>("mainEnabled");
    QTest::newRow("no payment, add") << false << false << 0 << false << true;
    QTest::newRow("no payment, main currency") << false << false << 1 << true << true;
    QTest::newRow("payment, add") << true << false << 0 << false << false;
    QTest::newRow("payment, main currency") << true << false << 1 << true << false;
    QTest::newRow("payment, other currency") << true << false << 2 << false << false;
    // With payments present and the table empty, the first currency is still ticked as main, but
    // the box cannot be changed.
    QTest::newRow("payment, no currency left") << true << true << 0 << true << false;
}

void TestCurrencies::mainBoxFrozenOncePaymentsExist()
{
    QFETCH(bool, payment);
    QFETCH(bool, emptyMeny);
    QFETCH(int, editId);
    QFETCH(bool, main);
    QFETCH(bool, mainEnabled);
    // Currency 99 is not in Meny, which shows that the payment's currency does not matter.
    if (payment) // in a currency other than the one edited: any payment counts
        db().insert(QStringLiteral("Uhrady"), {{"ID_Psa", 1}, {"Castka", 10000}, {"Mena", 99}, {"Kurs", 10000}});
    if (emptyMeny)
        db().exec(QStringLiteral("DELETE FROM Meny"));
    test::SeamRecorder seams;
    EditorView opened;
    seams.dialogScripts.insert(QStringLiteral("frmEditCurrency"), [&](QDialog *dialog) {
        opened = viewOf(dialog);
        return int(QDialog::Rejected);
    });
    if (editId == 0) {
        trigger(QStringLiteral("CURRENCIESLIST:ADD"));
    } else {
        select(editId);
        trigger(QStringLiteral("CURRENCIESLIST:EDIT"));
    }
    QCOMPARE(opened.main, main);
    QCOMPARE(opened.mainEnabled, mainEnabled);
    // The rate box is disabled exactly when main is ticked, in every row of the data table.
    QCOMPARE(opened.rateEnabled, !main);
}

void TestCurrencies::savingMainClearsEveryOtherById()
{
    // A second currency of the same name must lose the mark as well.
    const int twin = db().insert(QStringLiteral("Meny"),
                                 {{"Nazev", "Euro"}, {"Zkratka", "EUR2"}, {"Kurs", 250000}, {"Hlavni", true}});
    test::SeamRecorder seams;
    QString abbreviationAfterSave;
    seams.dialogScripts.insert(QStringLiteral("frmEditCurrency"), [&](QDialog *dialog) {
        // Ticking main sets the rate to 1, so Euro is saved with Kurs 1 (shown as "1") rather than
        // 25.
        mainBox(dialog)->click();
        const int result = typeAndSave(dialog, QString(), QString(), QString());
        // Read inside the script, right after the save and before the editor closes and the page
        // reloads. This shows that the save itself updates MainCurrencyAbbrev.
        abbreviationAfterSave = sharedState().MainCurrencyAbbrev;
        return result;
    });
    page();
    select(2);
    trigger(QStringLiteral("CURRENCIESLIST:EDIT"));

    QStringList marks;
    for (const DbRow &currency : db().select(QStringLiteral("SELECT ID, Kurs, Hlavni FROM Meny ORDER BY ID")))
        marks << QStringLiteral("%1:%2:%3")
                     .arg(currency.integer("ID"))
                     .arg(currency.money("Kurs").toPlainText())
                     .arg(int(currency.flag("Hlavni")));
    // Expected rows: ID 1 loses the mark, Euro becomes main with rate 1, and the twin keeps its
    // 250000, shown as "25", but loses the mark.
    QCOMPARE(marks, (QStringList{"1:1:0", "2:1:1", QStringLiteral("%1:25:0").arg(twin)}));
    QCOMPARE(abbreviationAfterSave, QStringLiteral("EUR"));
    QCOMPARE(rateHeader(), QStringLiteral("Kurs (x EUR/ 1 jednotka)"));
    QCOMPARE(boldRows(), (QList<bool>{false, true, false}));
}

void TestCurrencies::acceptedInputIsStored_data()
{
    QTest::addColumn<int>("editId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedAbbreviation");
    QTest::addColumn<qint64>("units");
    // Leading and trailing blanks are trimmed from name and abbreviation. A whole rate such as
    // "22" is stored as 22 × 10000 = 220000 units.
    QTest::newRow("blanks trimmed") << 0 << "  Americký dolar " << " USD  " << "22" << "Americký dolar" << "USD"
                                    << qint64(220000);
    QTest::newRow("decimal comma") << 0 << "Zlotý" << "PLN" << "25,5" << "Zlotý" << "PLN" << qint64(255000);
    // A space between digit groups is accepted: "1 000" gives 1000 × 10000 = 10000000.
    QTest::newRow("digit groups") << 0 << "Forint" << "HUF" << "1 000" << "Forint" << "HUF" << qint64(10000000);
    // Four decimals is the finest accepted step: "0,1523" gives 1523 units. badInputIsRefused
    // shows that a fifth decimal is refused.
    QTest::newRow("four decimals") << 0 << "Jen" << "JPY" << "0,1523" << "Jen" << "JPY" << qint64(1523);
    QTest::newRow("change, trimmed") << 2 << " Euro " << " EUR " << "24,75" << "Euro" << "EUR" << qint64(247500);
}

void TestCurrencies::acceptedInputIsStored()
{
    QFETCH(int, editId);
    QFETCH(QString, name);
    QFETCH(QString, abbreviation);
    QFETCH(QString, rate);
    QFETCH(QString, storedName);
    QFETCH(QString, storedAbbreviation);
    QFETCH(qint64, units);
    test::SeamRecorder seams;
    int result = -1;
    seams.dialogScripts.insert(QStringLiteral("frmEditCurrency"), [&](QDialog *dialog) {
        result = typeAndSave(dialog, name, abbreviation, rate);
        return result;
    });
    if (editId == 0) {
        trigger(QStringLiteral("CURRENCIESLIST:ADD"));
    } else {
        select(editId);
        trigger(QStringLiteral("CURRENCIESLIST:EDIT"));
    }

    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(seams.messages.isEmpty());
    // A new row gets ID 3 after the fixture's two rows; an edit keeps its ID.
    const int id = editId == 0 ? 3 : editId;
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Meny")), editId == 0 ? 3 : 2);
    const auto stored = db().selectFirst(QStringLiteral("SELECT * FROM Meny WHERE ID = ?"), {id});
    QVERIFY(stored);
    QCOMPARE(stored->text("Nazev"), storedName);
    QCOMPARE(stored->text("Zkratka"), storedAbbreviation);
    QCOMPARE(stored->money("Kurs").units(), units);
    QVERIFY(!stored->flag("Hlavni"));
    // Saving a currency that is not main leaves Hlavni unset on the saved row and keeps ID 1 as
    // the main one.
    QCOMPARE(db().scalar(QStringLiteral("SELECT Hlavni FROM Meny WHERE ID = 1")).toInt(), 1); // still the main one
}

void TestCurrencies::badInputIsRefused_data()
{
    QTest::addColumn<int>("editId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("okEnabled");
    // okEnabled is the state of OK after typing. Where it is true, the rate is only checked on
    // click and refused with a critical message.
    QTest::newRow("rate abc") << 0 << "Zlotý" << "PLN" << "abc" << true;
    QTest::newRow("rate 0") << 0 << "Zlotý" << "PLN" << "0" << true;
    QTest::newRow("rate below the last decimal") << 0 << "Zlotý" << "PLN" << "0,00001" << true;
    QTest::newRow("rate -1") << 0 << "Zlotý" << "PLN" << "-1" << true;
    QTest::newRow("rate with a point") << 0 << "Zlotý" << "PLN" << "1.5" << true;
    // A rate made only of blanks still enables OK, unlike a blank name or abbreviation, and is
    // then refused as a number.
    QTest::newRow("rate of blanks") << 0 << "Zlotý" << "PLN" << "  " << true;
    // An empty rate, a blank name or a blank abbreviation keeps OK disabled, so the click does
    // nothing and no message appears.
    QTest::newRow("rate empty") << 0 << "Zlotý" << "PLN" << "" << false;
    QTest::newRow("name of blanks") << 0 << "   " << "PLN" << "5" << false;
    QTest::newRow("abbreviation of blanks") << 0 << "Zlotý" << " " << "5" << false;
    QTest::newRow("change, rate 0") << 2 << "Zlotý" << "PLN" << "0" << true;
    QTest::newRow("change, name emptied") << 2 << "" << "PLN" << "5" << false;
}

void TestCurrencies::badInputIsRefused()
{
    QFETCH(int, editId);
    QFETCH(QString, name);
    QFETCH(QString, abbreviation);
    QFETCH(QString, rate);
    QFETCH(bool, okEnabled);
    const QStringList before = storedCurrencies();
    test::SeamRecorder seams;
    bool enabled = false;
    int result = -1;
    bool stillOpen = false;
    seams.dialogScripts.insert(QStringLiteral("frmEditCurrency"), [&](QDialog *dialog) {
        // Shown first, so that the isVisible() check after the click shows whether the editor
        // closed.
        dialog->show();
        // Written directly, not through typeAndSave, so empty strings also clear a box.
        // typeAndSave is then called only for its OK click.
        for (const auto &[index, text] : {std::pair{0, name}, std::pair{1, abbreviation}, std::pair{2, rate}})
            box(dialog, index)->setText(text);
        enabled = okButton(dialog)->isEnabled();
        result = typeAndSave(dialog, QString(), QString(), QString());
        stillOpen = dialog->isVisible();
        return result;
    });
    if (editId == 0) {
        trigger(QStringLiteral("CURRENCIESLIST:ADD"));
    } else {
        select(editId);
        trigger(QStringLiteral("CURRENCIESLIST:EDIT"));
    }

    QCOMPARE(enabled, okEnabled);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(stillOpen);
    if (okEnabled) {
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].icon, QMessageBox::Critical);
        // The error's title matches the editor's add or edit title.
        QCOMPARE(seams.messages[0].title, editId == 0 ? QStringLiteral("Přidat měnu") : QStringLiteral("Upravit měnu"));
        QCOMPARE(seams.messages[0].text,
                 QStringLiteral("Kurs musí být kladné číslo, desetinná místa se oddělují čárkou."));
    } else {
        QVERIFY(seams.messages.isEmpty());
    }
    // Every refusal leaves the whole table unchanged, including IDs and the Hlavni flags.
    QCOMPARE(storedCurrencies(), before);
}

void TestCurrencies::stornoStoresNothing()
{
    test::SeamRecorder seams;
    seams.dialogScripts.insert(QStringLiteral("frmEditCurrency"), [](QDialog *dialog) {
        // Name, rate and the main box are all changed before Cancel, so nothing may be stored and
        // the main currency may not move.
        box(dialog, 0)->setText(QStringLiteral("Jiné"));
        box(dialog, 2)->setText(QStringLiteral("30"));
        mainBox(dialog)->click();
        dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        return dialog->result();
    });
    page();
    select(2);
    trigger(QStringLiteral("CURRENCIESLIST:EDIT"));

    QVERIFY(seams.messages.isEmpty());
    // After the reload triggered by editorClosed, rows still show the stored values, and ID 1
    // remains main.
    QCOMPARE(rowTexts(), (QStringList{"C1|Koruna česká|Kč|1", "C2|Euro|EUR|25"}));
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Meny WHERE Hlavni <> 0 AND ID = 1")), 1);
    QCOMPARE(sharedState().MainCurrencyAbbrev, QStringLiteral("Kč"));
}

TAMLO_TEST_MAIN(TestCurrencies)

#include "tst_currencies.moc"
