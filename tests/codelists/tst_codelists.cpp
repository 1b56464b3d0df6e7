// The colour and award lists: naming in place, duplicates, deleting what is unused.
#include "codelisteditor.h"
#include "fm_classes.h"
#include "commands.h"
#include "dialogregistry.h"
#include "dialogs.h"
#include "fixture.h"
#include "fm_main.h"
#include "seams.h"
#include "settingssandbox.h"
#include "sharedstate.h"
#include "testmain.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using namespace tamlo;

namespace {

// Černá is every dog's colour; CAC is held by the three dogs, BOB only by a deleted one.
const char *const CodeLists = R"sql(
INSERT INTO Barvy (ID, Nazev) VALUES (1, 'Černá'), (2, 'Hnědá');
UPDATE Psi SET BarvaID = 1;
INSERT INTO Oceneni (ID, Nazev) VALUES (1, 'CAC'), (2, 'BOB');
INSERT INTO PsiOceneni (IDPsa, IDOceneni) VALUES (1, 1), (2, 1), (3, 1), (99, 2);
)sql";

} // namespace

class TestCodeLists : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test slot. Shared state is reset first so a flag such as RefreshMainTree
    // left by an earlier slot cannot leak in. The fixture then seeds the database with the
    // CodeLists SQL above. If the fixture is invalid, QVERIFY2 returns from init with its error
    // text, and no seam recorder is made.
    void init();
    void cleanup();
    void openedFromTheTablesBar_data();
    void openedFromTheTablesBar();
    void fill();
    void name_data();
    void name();
    void editStartsAtTheEnd();
    void remove_data();
    void remove();
    void removeUnsavedRow();
    void classesFill();
    void classRename_data();
    void classRename();

private:
    QDialog *open(const CodeListKind &kind);
    QTreeWidget *list() const { return m_window->findChild<QTreeWidget *>(); }
    QTreeWidgetItem *row(const QString &key) const;
    void trigger(const QString &button);
    void type(const QString &text);
    Database &db() { return m_fixture->db(); }

    std::unique_ptr<test::SettingsSandbox> m_settings;
    std::unique_ptr<test::Fixture> m_fixture;
    std::unique_ptr<test::SeamRecorder> m_seams;
    std::unique_ptr<QDialog> m_window;
};

void TestCodeLists::init()
{
    resetSharedState();
    m_settings = std::make_unique<test::SettingsSandbox>();
    m_fixture = std::make_unique<test::Fixture>(CodeLists);
    QVERIFY2(m_fixture->isValid(), qPrintable(m_fixture->error()));
    // The recorder collects the message boxes that the tests count and compare. It also hands out
    // queued answers and runs dialog scripts keyed by a dialog's object name.
    m_seams = std::make_unique<test::SeamRecorder>();
}

// Teardown runs in reverse order of creation. The editor window is built over the fixture's
// database, so it goes first; the database itself is dropped only after the dialogs are
// unregistered.
void TestCodeLists::cleanup()
{
    m_window.reset();
    m_seams.reset();
    ui::Dialogs::unregisterAll();
    m_fixture.reset();
    m_settings.reset();
}

// Assigning to m_window destroys any earlier editor. A window that never gets exposed only logs a
// warning, and the test goes on.
QDialog *TestCodeLists::open(const CodeListKind &kind)
{
    m_window = std::make_unique<CodeListEditor>(db(), kind);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the list was not shown");
    // Focus goes to the tree so that later key clicks such as Delete reach it.
    list()->setFocus();
    return m_window.get();
}

// Rows are found by the key stored under Qt::UserRole, not by their text. Saved rows carry "C"
// plus the ID (ID 2 gives "C2"), and a row added but not yet saved is keyed "Cnew". Returns
// nullptr when no row has the key.
QTreeWidgetItem *TestCodeLists::row(const QString &key) const
{
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        if (list()->topLevelItem(i)->data(0, Qt::UserRole).toString() == key)
            return list()->topLevelItem(i);
    return nullptr;
}

void TestCodeLists::trigger(const QString &button)
{
    // Actions are looked up by object name. A missing one fails with that name as the message, and
    // the failure returns only from this helper.
    auto *action = m_window->findChild<QAction *>(button);
    QVERIFY2(action, qPrintable(button));
    action->trigger();
}

// Types into the open editor and ends the edit with Enter.
void TestCodeLists::type(const QString &text)
{
    // The inline editor is whichever QLineEdit is a child of the tree, so one must already be
    // open.
    auto *editor = list()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Return does not remove the editor at once. Waiting until it is gone or hidden, then
    // processing events, lets the commit run its checks, messages and database write before the
    // caller asserts.
    QTRY_VERIFY(!list()->findChild<QLineEdit *>() || !list()->findChild<QLineEdit *>()->isVisible());
    QCoreApplication::processEvents();
}

// Each row pairs a command key on the TABLES bar with the object name of the dialog it opens and
// the title that dialog must carry.
void TestCodeLists::openedFromTheTablesBar_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("colours") << "TABLES:BARVY"
                             << "fm_Colors"
                             << "Barvy";
    QTest::newRow("awards") << "TABLES:OCENENI"
                            << "frmOceneni"
                            << "Ocenění ve výstavních třídách";
}

void TestCodeLists::openedFromTheTablesBar()
{
    QFETCH(QString, key);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    // The dialogs are registered over a real main window so that the command on its bar opens the
    // dialog through the registry.
    fm_main main(db(), m_fixture->paths());
    registerDialogs(main, db());
    QString shown;
    // The script stands in for running the dialog: it records the title and returns 0. If the
    // dialog never opens, shown stays empty and the final comparison fails.
    m_seams->dialogScripts.insert(window, [&](QDialog *dialog) {
        shown = dialog->windowTitle();
        return 0;
    });
    // The key must both be listed on the TABLES bar and back an enabled action before it is
    // triggered.
    QVERIFY(ui::commandBarButtons(QStringLiteral("TABLES")).contains(key));
    QAction *command = ui::commandAction(main.commandBar(), key);
    QVERIFY(command && command->isEnabled());
    command->trigger();
    QCOMPARE(shown, caption);
}

void TestCodeLists::fill()
{
    open(CodeListKind::colours());
    // Column 1 is the usage count. Černá shows 3 because the seed SQL gives every dog colour 1,
    // and Hnědá is used by none.
    QCOMPARE(list()->topLevelItemCount(), 2);
    QCOMPARE(row("C1")->text(0) + u'/' + row("C1")->text(1), QStringLiteral("Černá/3"));
    QCOMPARE(row("C2")->text(0) + u'/' + row("C2")->text(1), QStringLiteral("Hnědá/0"));
    // The colour editor is destroyed before the award editor is built, so the two never exist at
    // once.
    m_window.reset();
    open(CodeListKind::awards());
    // A deleted dog's award does not count.
    QCOMPARE(row("C1")->text(1) + u'/' + row("C2")->text(1), QStringLiteral("3/0"));
}

// Names are trimmed before they are checked. Another row's name is rejected whatever its case
// ("černá" against Černá). A row's own name in another case is accepted and stored as typed
// ("HNĚDÁ"). A failed rename leaves the row as Hnědá, and a failed new row disappears, which the
// empty shown column marks.
void TestCodeLists::name_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<QString>("shown");   // the row's name afterwards; empty: the row is gone
    QTest::addColumn<QStringList>("stored");
    const QStringList before = {"Černá", "Hnědá"};
    QTest::newRow("rename") << false << "  Zlatá  "
                            << ""
                            << "Zlatá" << QStringList{"Černá", "Zlatá"};
    QTest::newRow("rename, quotes") << false << "Pepř \"a\" 'sůl'"
                                    << ""
                                    << "Pepř \"a\" 'sůl'" << QStringList{"Černá", "Pepř \"a\" 'sůl'"};
    QTest::newRow("rename to another's name") << false << "černá"
                                              << "Barva s tímto názvem již existuje!"
                                              << "Hnědá" << before;
    QTest::newRow("rename, own name in other case") << false << "HNĚDÁ"
                                                    << ""
                                                    << "HNĚDÁ" << QStringList{"Černá", "HNĚDÁ"};
    QTest::newRow("rename, unchanged") << false << "Hnědá"
                                       << ""
                                       << "Hnědá" << before;
    QTest::newRow("rename, empty") << false << ""
                                   << "Název musí být zadán!"
                                   << "Hnědá" << before;
    QTest::newRow("rename, blanks") << false << "   "
                                    << "Název musí být zadán!"
                                    << "Hnědá" << before;
    QTest::newRow("new") << true << "Bílá"
                         << ""
                         << "Bílá" << QStringList{"Černá", "Hnědá", "Bílá"};
    QTest::newRow("new, existing name") << true << "ČERNÁ"
                                        << "Barva s tímto názvem již existuje!"
                                        << "" << before;
    QTest::newRow("new, empty") << true << ""
                                << "Název musí být zadán!"
                                << "" << before;
}

void TestCodeLists::name()
{
    QFETCH(bool, isNew);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QFETCH(QStringList, stored);
    open(CodeListKind::colours());
    // Add inserts an unsaved row keyed "Cnew" with a default name and opens its editor. Edit opens
    // the editor on the current row, C2.
    if (isNew) {
        trigger(QStringLiteral("Add"));
        QCOMPARE(row("Cnew")->text(0), QStringLiteral("Nová barva"));
    } else {
        list()->setCurrentItem(row("C2"));
        trigger(QStringLiteral("Edit"));
    }
    type(typed);
    // A typed name gives either no message or exactly one. Each rejection is a Critical box titled
    // "Barvy".
    QCOMPARE(m_seams->messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(m_seams->messages[0].text, message);
        QCOMPARE(m_seams->messages[0].title, QStringLiteral("Barvy"));
        QCOMPARE(m_seams->messages[0].icon, QMessageBox::Critical);
    }
    QStringList names;
    // Reading Nazev in ID order shows what reached the table: an appended ID for a new name, an
    // in-place change for a rename.
    for (const DbRow &colour : db().select(QStringLiteral("SELECT Nazev FROM Barvy ORDER BY ID")))
        names << colour.text("Nazev");
    QCOMPARE(names, stored);
    // No "Cnew" row may survive. A saved row takes its real key, and a rejected one is removed.
    QVERIFY(!row("Cnew"));
    // A new row's key follows the highest ID. For example, Bílá is stored after IDs 1 and 2, so
    // MAX(ID) is 3 and the key is "C3". A rejected new row returns below before this key is used.
    const QString key =
        isNew ? QStringLiteral("C%1").arg(db().scalar(QStringLiteral("SELECT MAX(ID) FROM Barvy")).toInt())
              : QStringLiteral("C2");
    if (shown.isEmpty()) {
        // A rejected new row leaves only the two seeded colours in the list.
        QCOMPARE(list()->topLevelItemCount(), 2);
        return;
    }
    QVERIFY(row(key));
    QCOMPARE(row(key)->text(0), shown);
    // An edited row keeps its count "0", because Hnědá is used by no dog. A new row's count cell
    // stays empty.
    QCOMPARE(row(key)->text(1), isNew ? QString() : QStringLiteral("0"));
}

// The caret goes to the end: typing extends the name.
void TestCodeLists::editStartsAtTheEnd()
{
    open(CodeListKind::awards());
    list()->setCurrentItem(row("C1"));
    trigger(QStringLiteral("Edit"));
    auto *editor = list()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCoreApplication::processEvents(); // the user types once the editor is up
    // Typing "-J" only yields "CAC-J" if the caret sits after the existing text. If the text were
    // selected, it would be replaced, and if the caret were at the start, "-J" would be prefixed.
    QTest::keyClicks(editor, QStringLiteral("-J"));
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_COMPARE waits, so the write may land after the event loop runs again.
    QTRY_COMPARE(db().scalar(QStringLiteral("SELECT Nazev FROM Oceneni WHERE ID = 1")).toString(),
                 QStringLiteral("CAC-J"));
}

void TestCodeLists::remove_data()
{
    QTest::addColumn<bool>("awards");
    QTest::addColumn<QString>("key");
    // 0 means no answer is queued, because the used-item message asks nothing. For an unused
    // colour, only Yes deletes; No and Cancel both keep it. BOB counts as unused, since its only
    // holder is deleted dog 99.
    QTest::addColumn<int>("answer"); // 0: no question
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("colour used 3 times") << false << "C1" << 0
                                         << "Tuto barvu není možno smazat, protože je použita (3x)" << false;
    QTest::newRow("unused colour, no") << false << "C2" << int(QMessageBox::No) << "Skutečně smazat barvu?" << false;
    QTest::newRow("unused colour, cancel")
        << false << "C2" << int(QMessageBox::Cancel) << "Skutečně smazat barvu?" << false;
    QTest::newRow("unused colour, yes") << false << "C2" << int(QMessageBox::Yes) << "Skutečně smazat barvu?" << true;
    QTest::newRow("award used 3 times") << true << "C1" << 0
                                        << "Toto ocenění není možno smazat, protože je použito (3x)" << false;
    QTest::newRow("award of a deleted dog only")
        << true << "C2" << int(QMessageBox::Yes) << "Skutečně smazat ocenění?" << true;
}

void TestCodeLists::remove()
{
    QFETCH(bool, awards);
    QFETCH(QString, key);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    // The answer has to be queued before the delete, since the question is answered as soon as it
    // is asked.
    if (answer)
        m_seams->answers << QMessageBox::StandardButton(answer);
    open(awards ? CodeListKind::awards() : CodeListKind::colours());
    list()->setCurrentItem(row(key));
    QTest::keyClick(list(), Qt::Key_Delete);
    // Exactly one message appears either way: the refusal with its count, or the question.
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, message);
    const QString table = awards ? QStringLiteral("Oceneni") : QStringLiteral("Barvy");
    // The table ID comes from the row key, so "C2" gives 2.
    const int id = key.mid(1).toInt();
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = ?").arg(table), {id}), deleted ? 0 : 1);
    QCOMPARE(row(key) == nullptr, deleted);
    // Deleting an award also removes its PsiOceneni links, including deleted dog 99's link to BOB.
    if (awards && deleted)
        QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM PsiOceneni WHERE IDOceneni = ?"), {id}), 0);
}

// While a name is edited the buttons wait: Smazat and Přidat do nothing, and
// Esc then drops the unsaved row with the empty-name message.
void TestCodeLists::removeUnsavedRow()
{
    open(CodeListKind::colours());
    list()->setCurrentItem(row("C2"));
    // With C2 current, Add opens the editor on a new, unsaved row. Remove and Add are then
    // triggered while that editor is still open.
    trigger(QStringLiteral("Add"));
    trigger(QStringLiteral("Remove"));
    trigger(QStringLiteral("Add"));
    QVERIFY(m_seams->messages.isEmpty());
    // The count of 3 means the seeded rows plus only one new row, so the second Add created
    // nothing.
    QCOMPARE(list()->topLevelItemCount(), 3);
    auto *editor = list()->findChild<QLineEdit *>();
    QVERIFY(editor && editor->isVisible());
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!row("Cnew"));
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, QStringLiteral("Název musí být zadán!"));
    QCOMPARE(list()->topLevelItemCount(), 2);
    // Nothing was written; the table still holds the two seeded colours.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Barvy")), 2);
}

namespace {

// Formats each top-level row as "key name/count", for example "C4 mezitřída/1". An empty count
// leaves nothing after the slash.
QStringList rowsOf(const QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->data(0, Qt::UserRole).toString() + u' ' + list->topLevelItem(i)->text(0) + u'/' +
                    list->topLevelItem(i)->text(1);
    return rows;
}

} // namespace

// Opening and closing without a rename asks for no new tree. Alan, of the
// special breed with classes of its own, is not counted in class 3.
void TestCodeLists::classesFill()
{
    // The flag is set first so that the check at the end shows the window cleared it.
    sharedState().RefreshMainTree = true;
    // The class window is built without being shown, and the Escape key is sent straight to its
    // tree.
    m_window = std::make_unique<fm_classes>(db());
    const QStringList names = rowsOf(list());
    QTest::keyClick(list(), Qt::Key_Escape);
    // There are ten fixed slots. Slots 9 and 10 have no name and an empty count, unlike the named
    // slots, which show "0" when unused.
    QCOMPARE(names, QStringList({"C1 štěňat od 3 do 6 měsíců/0", "C2 dorostu/0", "C3 mladých/0", "C4 mezitřída/1",
                                 "C5 otevřená/1", "C6 vítězů/0", "C7 pracovní/0", "C8 veteránů/0", "C9 -nepoužito-/",
                                 "C10 -nepoužito-/"}));
    QVERIFY(!sharedState().RefreshMainTree);
}

void TestCodeLists::classRename_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reopened"); // the row of the slot on the next opening
    QTest::newRow("class 3") << 3 << "Mladých psů"
                             << ""
                             << "C3 Mladých psů/0";
    QTest::newRow("unused class 10") << 10 << " Baby "
                                     << ""
                                     << "C10 Baby/1";
    QTest::newRow("empty") << 3 << ""
                           << "Název musí být zadán!"
                           << "C3 mladých/0";
    QTest::newRow("blanks") << 10 << "  "
                            << "Název musí být zadán!"
                            << "C10 -nepoužito-/";
}

void TestCodeLists::classRename()
{
    QFETCH(int, slot);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, reopened);
    // Dog 20 goes into class 10 so the unnamed slot has a member.
    db().exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID) "
                             "VALUES (20, 'Dan', 2, 1, 10, 1)"));
    // The class names and the common minimum age are saved so the test can show that one rename
    // touches nothing else.
    const auto before = sharedState().ClassNames;
    const auto minAge = commonClassTable().minAge;
    m_window = std::make_unique<fm_classes>(db());
    m_window->show();
    list()->setFocus();
    // Slot numbers start at 1, while tree rows start at 0.
    list()->setCurrentItem(list()->topLevelItem(slot - 1));
    m_window->findChild<QAction *>(QStringLiteral("Edit"))->trigger();
    type(typed);
    QCOMPARE(m_seams->messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(m_seams->messages[0].text, message);
    // The main tree is flagged for a refresh only when a name was actually saved.
    QCOMPARE(sharedState().RefreshMainTree, message.isEmpty());
    // Every name at an index other than slot must match the saved copy; after a rejection, every
    // name must match.
    for (int n = 0; n < ClassSlots; ++n)
        if (n != slot || !message.isEmpty())
            QCOMPARE(sharedState().ClassNames[n], before[n]);
    QCOMPARE(commonClassTable().minAge, minAge);
    // A fresh window reads the slot back from storage rather than from the window that was edited.
    m_window = std::make_unique<fm_classes>(db());
    QCOMPARE(rowsOf(list())[slot - 1], reopened);
    // The class list has a fixed set of slots, so Add and Remove are disabled.
    QVERIFY(!m_window->findChild<QAction *>(QStringLiteral("Add"))->isEnabled());
    QVERIFY(!m_window->findChild<QAction *>(QStringLiteral("Remove"))->isEnabled());
}

TAMLO_TEST_MAIN(TestCodeLists)

#include "tst_codelists.moc"
