// Clearing the database between two shows.
#include "application.h"
#include "database.h"
#include "fixture.h"
#include "frmcistenidb.h"
#include "seams.h"
#include "settingssandbox.h"
#include "sharedstate.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QtTest>

using namespace tamlo;

using Counts = QMap<QString, qint64>;

namespace {

// Seed rows added on top of the fixture's base data: a second ring, two breeds with Vlastni = 1
// (1000 in ring 2, 1001 in none), colours, awards with dog links, competitions with their links,
// shows 2 and 3, one dog-in-show link and two payments. Moving breed 1 into ring 2 makes "breeds
// in a ring" nonzero before any clearing, so its drop to 0 is observable.
const char *const ExtraRows = R"sql(
INSERT INTO Kruhy (ID, Nazev) VALUES (2, 'Kruh 2');
INSERT INTO Plemena (ID, Nazev, NazevOrig, FCI, Parent, Vlastni, Pouzivat, ID_Kruhu) VALUES
  (1000, 'Pracovní linie', '', 1, 949, 1, 1, 2),
  (1001, 'Místní plemeno', '', 0, 0, 1, 0, 0);
UPDATE Plemena SET ID_Kruhu = 2 WHERE ID = 1;
INSERT INTO Barvy (ID, Nazev) VALUES (1, 'černá'), (2, 'bílá');
INSERT INTO Oceneni (ID, Nazev) VALUES (1, 'V1'), (2, 'CAC');
INSERT INTO PsiOceneni (IDPsa, IDOceneni) VALUES (1, 1), (3, 2);
INSERT INTO Souteze (ID, Nazev, Cena) VALUES (1, 'Nejlepší pár', 500), (2, 'Junior handling', 300);
INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 1), (2, 3);
INSERT INTO Vystavy (ID, Nazev) VALUES (2, 'Klubová výstava'), (3, 'Krajská výstava');
INSERT INTO PsiVeVystavach (PesID, VystavaID) VALUES (3, 2);
INSERT INTO Uhrady (ID_Psa, Castka, Mena, Kurs, Kc) VALUES (1, 5000000, 1, 10000, 5000000),
  (3, 400000, 2, 250000, 10000000);
)sql";

// clear() compares this warning text verbatim, so any change to the dialog's wording fails every
// test that answers the question.
const QString Question = QStringLiteral("Vymazání databáze je zásadní krok. Ve vybraných tabulkách ztratíte veškerá "
                                        "data bez možnosti opravy. Jste si jist?");

// Builds 36 column names: 2 closings × 9 classes × 2 dogs, with the dog varying fastest. Index 0
// is PoplatkyIClass1D1, index 1 is PoplatkyIClass1D2, and index 35 is PoplatkyIIClass9D2. init()
// relies on this order to give each column its own value.
QStringList feeColumns()
{
    QStringList columns;
    for (const QString &closing : {QStringLiteral("I"), QStringLiteral("II")})
        for (int feeClass = 1; feeClass <= 9; ++feeClass)
            for (int dog = 1; dog <= 2; ++dog)
                columns << QStringLiteral("Poplatky%1Class%2D%3").arg(closing).arg(feeClass).arg(dog);
    return columns;
}

// Joins the 36 names with '+' into one SQL expression that adds a row's fees. counts() uses it
// bare for show 1 and inside SUM() for the other shows.
QString feeSum()
{
    return feeColumns().join(u'+');
}

} // namespace

// Each test drives frmCisteniDB on a fresh fixture through its check boxes and buttons. Message
// boxes are intercepted by test::SeamRecorder, which records each request and hands back queued
// answers. Results are judged by comparing counts() and breeds() before and after.
class TestCleanup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dialogLayout();
    void eachBoxClearsOnlyItsTables_data();
    void eachBoxClearsOnlyItsTables();
    void showsKeepOnlyTheLowest_data();
    void showsKeepOnlyTheLowest();
    void ownBreedsGoBaseBreedsStay_data();
    void ownBreedsGoBaseBreedsStay();
    void refusalChangesNothing_data();
    void refusalChangesNothing();
    void failureUndoesEverything();
    void enterClearsOnlyFromItsButton_data();
    void enterClearsOnlyFromItsButton();

private:
    // Valid only between init() and cleanup(), because the fixture is rebuilt for every test
    // function.
    Database &db() { return m_fixture->db(); }
    Counts counts();
    // A default Outcome marks that clear() saw an unexpected message sequence. Its -1 matches
    // neither QDialog::Accepted (1) nor Rejected (0), so the caller's QCOMPARE on result fails.
    struct Outcome
    {
        int result = -1;
        bool closed = false;
    };
    Outcome clear(const QList<int> &boxes, QMessageBox::StandardButton answer);
    QStringList breeds();

    std::unique_ptr<test::SettingsSandbox> m_settings;
    std::unique_ptr<test::Fixture> m_fixture;
};

void TestCleanup::init()
{
    // Resets shared state first so that TreeLayoutChanged starts false, which lets the refusal and
    // failure tests assert that it stays false.
    resetSharedState();
    m_settings = std::make_unique<test::SettingsSandbox>();
    m_fixture = std::make_unique<test::Fixture>(ExtraRows);
    QVERIFY2(m_fixture->isValid(), qPrintable(m_fixture->error()));
    // Every show gets fees of its own, none of them 0.
    const QStringList columns = feeColumns();
    // Column index i of show s gets s*100 + i + 1. Show 1 holds 101..136, summing to 4266; show 2
    // sums to 7866 and show 3 to 11466. No fee is 0, so a zero sum can only come from the
    // clearing.
    for (int show = 1; show <= 3; ++show)
        for (int index = 0; index < columns.size(); ++index)
            db().exec(QStringLiteral("UPDATE Vystavy SET %1 = ? WHERE ID = ?").arg(columns[index]),
                      {show * 100 + index + 1, show});
}

void TestCleanup::cleanup()
{
    // Tears down in reverse creation order: the fixture is released before the settings sandbox.
    m_fixture.reset();
    m_settings.reset();
}

// Rows per table, plus the few values inside rows that the clearing touches.
Counts TestCleanup::counts()
{
    Counts result;
    // Meny and Ostatni are not touched by ExtraRows, but their base row counts are still compared
    // so that an unwanted deletion shows up.
    for (const char *table : {"Psi", "Majitele", "Plemena", "Kruhy", "Barvy", "Oceneni", "PsiOceneni", "Souteze",
                              "Vazby_Souteze", "Vystavy", "PsiVeVystavach", "Uhrady", "Meny", "Ostatni"})
        result.insert(QLatin1String(table),
                      db().count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))));
    // Counts Ostatni rows that carry a show date. Every clearing is expected to null the date
    // while keeping the row.
    result.insert("show date",
                  db().count(QStringLiteral("SELECT COUNT(*) FROM Ostatni WHERE DatumVystavy IS NOT NULL")));
    result.insert("breeds in a ring", db().count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE ID_Kruhu <> 0")));
    // Show 1's 36 fees added together; with init()'s values this is 4266 before clearing.
    result.insert("first show fees",
                  db().sumWhole(QStringLiteral("SELECT %1 FROM Vystavy WHERE ID = 1").arg(feeSum())));
    // Fees of all shows above ID 1 added together: 7866 + 11466 = 19332 before clearing.
    result.insert("other show fees",
                  db().sumWhole(QStringLiteral("SELECT SUM(%1) FROM Vystavy WHERE ID > 1").arg(feeSum())));
    return result;
}

// Ticks the listed boxes by their chkTableN names, queues one answer and clicks cmdCleaa. A Yes
// must produce exactly two messages (the warning question and the information), and a No exactly
// one. Any deviation is logged and returns the default Outcome.
TestCleanup::Outcome TestCleanup::clear(const QList<int> &boxes, QMessageBox::StandardButton answer)
{
    frmCisteniDB dialog(db());
    dialog.show();
    for (int index : boxes)
        dialog.findChild<QCheckBox *>(QStringLiteral("chkTable%1").arg(index))->setChecked(true);
    // Created after the boxes are ticked, so only messages raised by the click are recorded. The
    // recorder's scope ends when clear() returns.
    test::SeamRecorder seams;
    seams.answers << answer;
    dialog.findChild<QPushButton *>(QStringLiteral("cmdCleaa"))->click();
    const int expectedMessages = answer == QMessageBox::Yes ? 2 : 1;
    if (seams.messages.size() != expectedMessages) {
        qWarning("expected %d message boxes, got %d", expectedMessages, int(seams.messages.size()));
        return {};
    }
    const ui::MessageRequest &question = seams.messages[0];
    if (question.icon != QMessageBox::Warning || question.title != QStringLiteral("Smazat data") ||
        question.text != Question || question.buttons != (QMessageBox::Yes | QMessageBox::No)) {
        qWarning("unexpected question: %s", qPrintable(question.title + u'|' + question.text));
        return {};
    }
    if (answer == QMessageBox::Yes) {
        const ui::MessageRequest &done = seams.messages[1];
        if (done.icon != QMessageBox::Information || done.title != QStringLiteral("Smazat data") ||
            done.text != QStringLiteral("Vybrané položky byly vymazány.")) {
            qWarning("unexpected closing message: %s", qPrintable(done.title + u'|' + done.text));
            return {};
        }
    }
    // Read while the dialog still exists; it is destroyed when clear() returns.
    return {dialog.result(), !dialog.isVisible()};
}

// One string per breed, "ID:FCI:Pouzivat:ID_Kruhu", ordered by ID. For example, breed 1000 after a
// clearing that keeps it gives "1000:1:1:0".
QStringList TestCleanup::breeds()
{
    QStringList rows;
    const QString sql = QStringLiteral("SELECT ID, FCI, Pouzivat, ID_Kruhu FROM Plemena ORDER BY ID");
    for (const DbRow &breed : db().select(sql))
        rows << QStringLiteral("%1:%2:%3:%4")
                    .arg(breed.integer("ID"))
                    .arg(breed.integer("FCI"))
                    .arg(breed.integer("Pouzivat"))
                    .arg(breed.integer("ID_Kruhu"));
    return rows;
}

// Checks object names and texts, then walks the layout that holds chkTable0 in item order. The
// expected order has no index 3 and puts chkTable0 last.
void TestCleanup::dialogLayout()
{
    frmCisteniDB dialog(db());
    QCOMPARE(dialog.objectName(), QStringLiteral("frmCisteniDB"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Smazat data"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblInfo"))->text(),
             QStringLiteral("Seznamy PSŮ a KRUHŮ a veškeré vazby budou kompletně smazány. Z následujících položek "
                            "zatrhněte další tabulky, které se mají smazat. Smazání je NEVRATNÁ operace."));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("cmdCleaa"))->text(), QStringLiteral("Smazat"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Storno"));

    // The boxes from top to bottom, all clear.
    const QLayout *frame = dialog.findChild<QCheckBox *>(QStringLiteral("chkTable0"))->parentWidget()->layout();
    QStringList shown;
    for (int index = 0; index < frame->count(); ++index) {
        // Every layout item must be a check box; a spacer or any other widget yields null and
        // fails the QVERIFY.
        const auto *box = qobject_cast<const QCheckBox *>(frame->itemAt(index)->widget());
        QVERIFY(box);
        QVERIFY(!box->isChecked());
        shown << box->objectName() + u'=' + box->text();
    }
    QCOMPARE(shown, (QStringList{"chkTable1=Plemena (budou odstraněna pouze vlastní)", "chkTable2=Majitelé",
                                 "chkTable4=Soutěže", "chkTable5=Měny", "chkTable6=Ceny výstav a soutěží",
                                 "chkTable7=Úhrady", "chkTable8=Výstavy", "chkTable0=Ocenění"}));
}

void TestCleanup::eachBoxClearsOnlyItsTables_data()
{
    QTest::addColumn<QList<int>>("boxes");
    // Only the counts that differ from what every clearing does anyway; the test fills in the rest
    // from counts().
    QTest::addColumn<Counts>("changed"); // beyond what every clearing changes
    QTest::newRow("none") << QList<int>{} << Counts{};
    // Five breeds remain, the same base list that ownBreedsGoBaseBreedsStay_data expects.
    QTest::newRow("1 breeds") << QList<int>{1} << Counts{{"Plemena", 5}};
    QTest::newRow("2 owners") << QList<int>{2} << Counts{{"Majitele", 0}};
    QTest::newRow("4 competitions") << QList<int>{4} << Counts{{"Souteze", 0}};
    QTest::newRow("5 currencies") << QList<int>{5} << Counts{{"Meny", 0}};
    // Only show 1's fees drop to 0; shows 2 and 3 keep their 19332 because box 8 is not ticked.
    QTest::newRow("6 fees") << QList<int>{6} << Counts{{"first show fees", 0}};
    QTest::newRow("7 payments") << QList<int>{7} << Counts{{"Uhrady", 0}};
    // Clearing the shows keeps only the lowest ID, so Vystavy becomes 1 and the fees of the
    // removed shows 2 and 3 count as 0.
    QTest::newRow("8 shows") << QList<int>{8} << Counts{{"Vystavy", 1}, {"other show fees", 0}};
    QTest::newRow("0 awards") << QList<int>{0} << Counts{{"PsiOceneni", 0}, {"Oceneni", 0}};
    // Every box ticked; the expected changes are the union of the single-box rows.
    QTest::newRow("all") << QList<int>{0, 1, 2, 4, 5, 6, 7, 8}
                         << Counts{{"Plemena", 5}, {"Majitele", 0},        {"Souteze", 0},         {"Meny", 0},
                                   {"Uhrady", 0},  {"first show fees", 0}, {"other show fees", 0}, {"Vystavy", 1},
                                   {"PsiOceneni", 0}, {"Oceneni", 0}};
}

void TestCleanup::eachBoxClearsOnlyItsTables()
{
    QFETCH(QList<int>, boxes);
    QFETCH(Counts, changed);
    // Starts from the current counts, zeroes what any confirmed clearing empties (dogs, rings,
    // link tables, the show date and ring assignments), then applies the row's own changes.
    Counts expected = counts();
    for (const char *key : {"Psi", "Kruhy", "Vazby_Souteze", "PsiVeVystavach", "show date", "breeds in a ring"})
        expected[QString::fromUtf8(key)] = 0;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        expected[it.key()] = it.value();

    const Outcome outcome = clear(boxes, QMessageBox::Yes);
    QCOMPARE(outcome.result, int(QDialog::Accepted));
    QVERIFY(outcome.closed);
    QCOMPARE(counts(), expected);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Ostatni")), 1); // the row stays, its date goes
    // A confirmed clearing must set the flag that init() reset.
    QVERIFY(sharedState().TreeLayoutChanged);
}

void TestCleanup::showsKeepOnlyTheLowest_data()
{
    // kept is the lowest ID among the shows present; with only show 3 present, show 3 is the one
    // kept.
    QTest::addColumn<QList<int>>("shows"); // present before the clearing
    QTest::addColumn<bool>("fees");
    QTest::addColumn<int>("kept");
    QTest::newRow("three shows") << QList<int>{1, 2, 3} << false << 1;
    QTest::newRow("three shows, fees") << QList<int>{1, 2, 3} << true << 1;
    QTest::newRow("lowest is not 1") << QList<int>{2, 3} << false << 2;
    QTest::newRow("lowest is not 1, fees") << QList<int>{2, 3} << true << 2;
    QTest::newRow("single show") << QList<int>{3} << false << 3;
}

void TestCleanup::showsKeepOnlyTheLowest()
{
    QFETCH(QList<int>, shows);
    QFETCH(bool, fees);
    QFETCH(int, kept);
    // Removes the shows absent from the row before clearing; for {2, 3}, show 1 is deleted so ID 2
    // becomes the lowest.
    for (int show = 1; show <= 3; ++show)
        if (!shows.contains(show))
            db().deleteById(QStringLiteral("Vystavy"), show);
    // Snapshot of the kept show's name and fee sum, for example 4266 for show 1 or 7866 for show
    // 2.
    const auto before =
        db().selectFirst(QStringLiteral("SELECT Nazev, %1 AS Fees FROM Vystavy WHERE ID = ?").arg(feeSum()), {kept});
    QVERIFY(before);

    const Outcome outcome = clear(fees ? QList<int>{6, 8} : QList<int>{8}, QMessageBox::Yes);
    QCOMPARE(outcome.result, int(QDialog::Accepted));
    QList<int> left;
    for (const DbRow &show : db().select(QStringLiteral("SELECT ID FROM Vystavy ORDER BY ID")))
        left << show.integer("ID");
    QCOMPARE(left, QList<int>{kept});
    const auto after =
        db().selectFirst(QStringLiteral("SELECT Nazev, %1 AS Fees FROM Vystavy WHERE ID = ?").arg(feeSum()), {kept});
    QCOMPARE(after->text("Nazev"), before->text("Nazev"));
    // With box 6 ticked the kept show's fees become 0; without it they must equal the snapshot.
    QCOMPARE(after->integer64("Fees"), fees ? 0 : before->integer64("Fees"));
    // Ensures the no-fees rows compare real values: their sum must be nonzero, which init()'s fees
    // guarantee.
    QVERIFY(after->integer64("Fees") != 0 || fees);
}

void TestCleanup::ownBreedsGoBaseBreedsStay_data()
{
    QTest::addColumn<bool>("ownBreeds");
    QTest::addColumn<QStringList>("left"); // ID:FCI:Pouzivat:ID_Kruhu
    // Base breeds as left after any clearing. All have ID_Kruhu 0 because each clearing removes
    // ring assignments, including breed 1's ring 2 from ExtraRows.
    const QStringList base = {"1:10:1:0", "2:6:1:0", "3:2:0:0", "4:5:0:0", "949:1:1:0"};
    QTest::newRow("box ticked") << true << base;
    // With the box clear the two breeds marked Vlastni stay; breed 1000 keeps FCI 1 and Pouzivat 1
    // but loses ring 2.
    QTest::newRow("box clear") << false << base + QStringList{"1000:1:1:0", "1001:0:0:0"};
}

void TestCleanup::ownBreedsGoBaseBreedsStay()
{
    QFETCH(bool, ownBreeds);
    QFETCH(QStringList, left);
    const Outcome outcome = clear(ownBreeds ? QList<int>{1} : QList<int>{}, QMessageBox::Yes);
    QCOMPARE(outcome.result, int(QDialog::Accepted));
    QCOMPARE(breeds(), left);
}

void TestCleanup::refusalChangesNothing_data()
{
    QTest::addColumn<bool>("storno"); // else No to the question
    QTest::newRow("No") << false;
    QTest::newRow("Storno") << true;
}

void TestCleanup::refusalChangesNothing()
{
    QFETCH(bool, storno);
    const Counts before = counts();
    const QStringList breedsBefore = breeds();
    const QList<int> all = {0, 1, 2, 4, 5, 6, 7, 8};
    if (storno) {
        // Created before the dialog so that any message at all would be caught; Storno must raise
        // none.
        test::SeamRecorder seams;
        frmCisteniDB dialog(db());
        dialog.show();
        for (int index : all)
            dialog.findChild<QCheckBox *>(QStringLiteral("chkTable%1").arg(index))->setChecked(true);
        dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(seams.messages.isEmpty());
    } else {
        // No to the question must reject and close the dialog with every box ticked and nothing
        // deleted.
        const Outcome outcome = clear(all, QMessageBox::No);
        QCOMPARE(outcome.result, int(QDialog::Rejected));
        QVERIFY(outcome.closed);
    }
    QCOMPARE(counts(), before);
    QCOMPARE(breeds(), breedsBefore);
    QVERIFY(!sharedState().TreeLayoutChanged);
}

void TestCleanup::failureUndoesEverything()
{
    // A refused step late in the clearing: nothing of it may stay done.
    db().exec(QStringLiteral("CREATE TEMP TRIGGER keepAwards BEFORE DELETE ON Oceneni "
                             "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const Counts before = counts();
    test::SeamRecorder seams;
    seams.answers << QMessageBox::Yes;
    frmCisteniDB dialog(db());
    dialog.show();
    // The dialog must be exposed before a real mouse click is sent to its button.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (int index : {0, 1, 2, 4, 5, 6, 7, 8})
        dialog.findChild<QCheckBox *>(QStringLiteral("chkTable%1").arg(index))->setChecked(true);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdCleaa")), Qt::LeftButton);

    // Two messages are expected: the question answered Yes, then a critical error in place of the
    // information.
    QCOMPARE(seams.messages.size(), 2);
    QCOMPARE(seams.messages[1].icon, QMessageBox::Critical);
    QVERIFY2(seams.messages[1].text.contains(QStringLiteral("locked")), qPrintable(seams.messages[1].text));
    // Counts equal to the snapshot show that deletions done before the failing step did not
    // persist. The dialog also stays open rather than being accepted.
    QCOMPARE(counts(), before);
    QVERIFY(!sharedState().TreeLayoutChanged);
    QVERIFY(dialog.isVisible());
}

void TestCleanup::enterClearsOnlyFromItsButton_data()
{
    QTest::addColumn<QString>("focusBy"); // how the focus got where Enter is pressed
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("asked");
    // With no key pressed the focus sits on cmdCancel as opened; one Tab from there reaches
    // chkTable1, and one Backtab reaches cmdCleaa.
    QTest::newRow("as opened") << QString() << "cmdCancel" << false;
    QTest::newRow("a box ticked by the mouse") << "click" << "chkTable2" << false;
    QTest::newRow("a box ticked by Space") << "tab" << "chkTable1" << false;
    QTest::newRow("Smazat") << "backtab" << "cmdCleaa" << true;
}

// Enter starts the clearing only from "Smazat" itself; anywhere else it is
// Storno's, and a question defaulting to No guards even that one.
void TestCleanup::enterClearsOnlyFromItsButton()
{
    QFETCH(QString, focusBy);
    QFETCH(QString, focused);
    QFETCH(bool, asked);
    const Counts before = counts();
    frmCisteniDB dialog(db());
    dialog.show();
    // Activation is needed so that QApplication::focusWidget() and the key clicks refer to this
    // dialog.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    if (focusBy == QLatin1String("click")) {
        auto *box = dialog.findChild<QCheckBox *>(focused);
        // Clicks at half the box's height from its left edge, a point on the indicator square,
        // which both ticks the box and focuses it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2)); // on its square
    } else if (focusBy == QLatin1String("tab")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    } else if (focusBy == QLatin1String("backtab")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // When the focus is on a box, that box must be ticked, proving the click or Space reached it.
    if (const auto *box = qobject_cast<QCheckBox *>(QApplication::focusWidget()))
        QVERIFY(box->isChecked());
    // No answer is queued. The checks that follow expect the dialog rejected and closed with
    // counts unchanged, the same result as a No.
    test::SeamRecorder seams;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(seams.messages.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(seams.messages[0].defaultButton, QMessageBox::No);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(counts(), before);
}

TAMLO_TEST_MAIN(TestCleanup)

#include "tst_cleanup.moc"
