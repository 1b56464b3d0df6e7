// The competition list and the competition editor.
#include "commands.h"
#include "dialogregistry.h"
#include "dialogs.h"
#include "fixture.h"
#include "fm_main.h"
#include "fm_souteze.h"
#include "headerclick.h"
#include "pastetext.h"
#include "seams.h"
#include "settingssandbox.h"
#include "sharedstate.h"
#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

using namespace tamlo;

namespace {

// Agility (ID 1, price Null) and Pár (ID 2, 100, for pairs); 'Agility' holds a deleted dog's registration.
const char *const Competitions = R"sql(
INSERT INTO Souteze (ID, Nazev, Cena, Parova) VALUES (1, 'Agility', NULL, 0), (2, 'Pár', 100, 1);
INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 99);
)sql";

// Finds a line edit of the competition editor by its index suffix. The tests use 0 for the name
// and 3 for the price. Returns nullptr if there is none.
QLineEdit *box(QDialog *dialog, int index)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("txtNazev%1").arg(index));
}

// Whether the cell's text fits its column, as the list's delegate lays it out.
bool isWhole(const QTreeWidget *list, const QTreeWidgetItem *row, int column)
{
    return list->columnWidth(column) >= list->sizeHintForIndex(list->indexFromItem(row, column)).width();
}

} // namespace

// m_main and m_list are built lazily by list(), so each test can seed the database and insert its
// dialog scripts before the list reads its rows.
class TestCompetitions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deleting_data();
    void deleting();
    void emptyList();
    void editorAdds_data();
    void editorAdds();
    void editorEdits();
    void editReselects_data();
    void editReselects();
    void editorOfADeletedCompetition();
    void dogsColumns_data();
    void dogsColumns();
    void dogsReplaceRegistrations_data();
    void dogsReplaceRegistrations();
    void dogsFailureKeepsTheOld();
    void partners();
    void partnerFollowsTheKeyboard();
    void longNameKeepsTheCountInSight_data();
    void longNameKeepsTheCountInSight();

private:
    fm_Souteze &list();
    QTreeWidget *rows() { return m_list->findChild<QTreeWidget *>(QStringLiteral("lvwSouteze")); }
    QTreeWidgetItem *row(const QString &name);
    void registerDogs(int competition, int count);
    void trigger(const char *button) { m_list->findChild<QAction *>(QLatin1String(button))->trigger(); }
    Database &db() { return m_fixture->db(); }

    std::unique_ptr<test::SettingsSandbox> m_settings;
    std::unique_ptr<test::Fixture> m_fixture;
    std::unique_ptr<fm_main> m_main;
    std::unique_ptr<test::SeamRecorder> m_seams;
    std::unique_ptr<fm_Souteze> m_list;
};

void TestCompetitions::init()
{
    resetSharedState();
    m_settings = std::make_unique<test::SettingsSandbox>();
    m_fixture = std::make_unique<test::Fixture>(Competitions);
    QVERIFY2(m_fixture->isValid(), qPrintable(m_fixture->error()));
    m_seams = std::make_unique<test::SeamRecorder>();
}

// The list window goes before the main window, and both go before the dialogs are unregistered and
// the database is dropped.
void TestCompetitions::cleanup()
{
    m_list.reset();
    m_seams.reset();
    m_main.reset();
    ui::Dialogs::unregisterAll();
    m_fixture.reset();
    m_settings.reset();
}

fm_Souteze &TestCompetitions::list()
{
    if (!m_list) {
        // The main window and the dialog registry are set up before the list, so the editors the
        // list opens are reached under the object names the scripts are keyed by.
        m_main = std::make_unique<fm_main>(db(), m_fixture->paths());
        registerDialogs(*m_main, db());
        m_list = std::make_unique<fm_Souteze>(db());
        m_list->show();
        rows()->setFocus();
    }
    return *m_list;
}

QTreeWidgetItem *TestCompetitions::row(const QString &name)
{
    // Matching is exact, on the name column only. The first match wins, and nullptr means no row
    // has the name.
    const QList<QTreeWidgetItem *> found = rows()->findItems(name, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}

// Adds count live dogs with IDs from 100 upward and registers each one for the given competition.
// A count of 3 gives dogs 100, 101 and 102. The IDs stay apart from the seeded dogs and deleted
// dog 99.
void TestCompetitions::registerDogs(int competition, int count)
{
    for (int i = 0; i < count; ++i) {
        const int dog = 100 + i;
        db().exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID) "
                                 "VALUES (?, 'Pes', 2, 1, 1, 1)"),
                  {dog});
        db().exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (?, ?)"), {competition, dog});
    }
}

void TestCompetitions::deleting_data()
{
    // The refusal text follows Czech number forms: 1 "pes", 3 "psi", 12 "psů". With no dogs, the
    // user is asked instead, and only Yes deletes.
    QTest::addColumn<int>("dogs");
    QTest::addColumn<int>("answer"); // 0: no question
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("1") << 1 << 0 << "Soutěž nelze odstranit, je v ní přihlášen 1 pes." << false;
    QTest::newRow("3") << 3 << 0 << "Soutěž nelze odstranit, jsou v ní přihlášeni 3 psi." << false;
    QTest::newRow("12") << 12 << 0 << "Soutěž nelze odstranit, je v ní přihlášeno 12 psů." << false;
    QTest::newRow("0, no") << 0 << int(QMessageBox::No) << "Určitě chcete odstranit soutěž Agility?" << false;
    QTest::newRow("0, yes") << 0 << int(QMessageBox::Yes) << "Určitě chcete odstranit soutěž Agility?" << true;
}

// A deleted dog's registration neither counts nor outlives the competition.
void TestCompetitions::deleting()
{
    QFETCH(int, dogs);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    registerDogs(1, dogs);
    if (answer)
        m_seams->answers << QMessageBox::StandardButton(answer);
    list();
    // Column 2 counts live dogs only. Dog 99's registration makes the stored total dogs + 1.
    QCOMPARE(row(QStringLiteral("Agility"))->text(2), QString::number(dogs));
    rows()->setCurrentItem(row(QStringLiteral("Agility")));
    QTest::keyClick(rows(), Qt::Key_Delete);
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, message);
    QCOMPARE(m_seams->messages[0].title, QStringLiteral("Soutěže"));
    // A question carries the Question icon; a refusal is only Information.
    QCOMPARE(m_seams->messages[0].icon, answer ? QMessageBox::Question : QMessageBox::Information);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Souteze WHERE ID = 1")), deleted ? 0 : 1);
    QCOMPARE(row(QStringLiteral("Agility")) == nullptr, deleted);
    // Whether the deletion is refused or declined, every registration stays, including dog 99's.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Vazby_Souteze WHERE ID_Souteze = 1")),
             deleted ? 0 : dogs + 1);
}

void TestCompetitions::emptyList()
{
    db().exec(QStringLiteral("DELETE FROM Souteze"));
    list();
    // With no rows, nothing can be the current competition, so Logged is disabled. Edit, Remove
    // and Delete must then open no dialog and show no message.
    QVERIFY(!m_list->findChild<QAction *>(QStringLiteral("Logged"))->isEnabled());
    trigger("Edit");
    trigger("Remove");
    QTest::keyClick(rows(), Qt::Key_Delete);
    QVERIFY(m_seams->dialogs.isEmpty());
    QVERIFY(m_seams->messages.isEmpty());
}

void TestCompetitions::editorAdds_data()
{
    // The price box is cleared before the typed price goes in. "1a5b0" is stored as 150 because
    // only the digits are accepted. Both "0" and an empty box store 0. A name that differs from an
    // existing one only in case is refused.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("price");   // typed
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<int>("stored");
    QTest::newRow("other case of a name") << "agility"
                                          << ""
                                          << "Soutěž agility už existuje. použijte jiný název." << 0;
    QTest::newRow("untouched price") << "Junior \"handling\" 'A'"
                                     << "0"
                                     << "" << 0;
    QTest::newRow("emptied price") << "Junior"
                                   << ""
                                   << "" << 0;
    QTest::newRow("letters never reach the price") << "Junior"
                                                   << "1a5b0"
                                                   << "" << 150;
}

void TestCompetitions::editorAdds()
{
    QFETCH(QString, name);
    QFETCH(QString, price);
    QFETCH(QString, message);
    QFETCH(int, stored);
    QString caption;
    bool okAtOpening = true;
    bool stayedOpen = false;
    // The script replaces the dialog's own run: it fills the boxes, clicks OK and hands back the
    // dialog's result. stayedOpen records whether a refused save left the dialog visible.
    m_seams->dialogScripts.insert(QStringLiteral("frmSoutez"), [&](QDialog *dialog) {
        dialog->show();
        caption = dialog->windowTitle();
        okAtOpening = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled();
        // OK is disabled when the dialog opens, so the name has to be entered before the click.
        QTest::keyClicks(box(dialog, 0), name.left(1));
        box(dialog, 0)->insert(name.mid(1));
        box(dialog, 3)->clear();
        QTest::keyClicks(box(dialog, 3), price);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        return dialog->result();
    });
    list();
    trigger("Add");
    QCOMPARE(caption, QStringLiteral("Přidat soutěž"));
    QVERIFY(!okAtOpening);
    QCOMPARE(stayedOpen, !message.isEmpty());
    if (!message.isEmpty()) {
        QCOMPARE(m_seams->messages.size(), 1);
        QCOMPARE(m_seams->messages[0].text, message);
        QCOMPARE(m_seams->messages[0].icon, QMessageBox::Warning);
        QCOMPARE(m_seams->messages[0].title, QStringLiteral("Tamlo")); // no title of its own
        // After a refusal, only the two seeded competitions remain.
        QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Souteze")), 2);
        return;
    }
    const std::optional<DbRow> added =
        db().selectFirst(QStringLiteral("SELECT * FROM Souteze WHERE Nazev = ?"), {name});
    QVERIFY(added);
    QCOMPARE(added->integer("Cena"), stored);
    // A new competition has no first parameter name and is not for pairs.
    QCOMPARE(added->text("NazevPar1"), QString());
    QVERIFY(!added->flag("Parova"));
    QVERIFY(row(name));
    // The added competition becomes the current row, and it is the first row.
    QCOMPARE(rows()->currentItem(), rows()->topLevelItem(0));
}

// A Null price shows 0 and is written as 0; registered dogs lock the pairs box.
void TestCompetitions::editorEdits()
{
    registerDogs(2, 1);
    QStringList seen;
    m_seams->dialogScripts.insert(QStringLiteral("frmSoutez"), [&](QDialog *dialog) {
        dialog->show();
        auto *pairs = dialog->findChild<QCheckBox *>(QStringLiteral("chkPairs"));
        // Each edit records, in order: the title, the name, the price, whether the pairs box is
        // enabled and checked, and whether lblErr is visible. Agility shows price 0 from its Null
        // and an enabled box, since its only registration belongs to deleted dog 99. Pár has a
        // live dog, so its box is disabled and lblErr shows.
        seen << dialog->windowTitle() << box(dialog, 0)->text() << box(dialog, 3)->text()
             << QString::number(pairs->isEnabled()) << QString::number(pairs->isChecked())
             << QString::number(dialog->findChild<QLabel *>(QStringLiteral("lblErr"))->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        return dialog->result();
    });
    list();
    for (const char *name : {"Agility", "Pár"}) {
        rows()->setCurrentItem(row(QString::fromUtf8(name)));
        trigger("Edit");
    }
    QCOMPARE(seen, QStringList({"Upravit soutěž", "Agility", "0", "1", "0", "0", //
                                "Upravit soutěž", "Pár", "100", "0", "1", "1"}));
    QVERIFY(m_seams->messages.isEmpty());
    // Saving Agility unchanged writes the 0 back, so the price column is no longer Null.
    QCOMPARE(db().scalar(QStringLiteral("SELECT Cena FROM Souteze WHERE ID = 1")).toInt(), 0);
    QVERIFY(!db().scalar(QStringLiteral("SELECT Cena FROM Souteze WHERE ID = 1")).isNull());
    QCOMPARE(db().scalar(QStringLiteral("SELECT Parova FROM Souteze WHERE ID = 2")).toInt(), 1);
}

void TestCompetitions::editReselects_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("selected");
    // If the name is kept, Pár stays current after the save. After a rename, the current row is
    // Agility.
    QTest::newRow("name kept") << "Pár"
                               << "Pár";
    QTest::newRow("renamed") << "Páry"
                             << "Agility";
}

void TestCompetitions::editReselects()
{
    QFETCH(QString, newName);
    QFETCH(QString, selected);
    m_seams->dialogScripts.insert(QStringLiteral("frmSoutez"), [&](QDialog *dialog) {
        dialog->show();
        box(dialog, 0)->setText(newName);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        return dialog->result();
    });
    list();
    // The single click makes Pár current. The double click then opens the editor, and its point is
    // computed afresh.
    const QPoint at = rows()->visualItemRect(row(QStringLiteral("Pár"))).center();
    QTest::mouseClick(rows()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(rows()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       rows()->visualItemRect(row(QStringLiteral("Pár"))).center());
    QVERIFY(row(newName));
    QCOMPARE(rows()->currentItem()->text(0), selected);
}

void TestCompetitions::editorOfADeletedCompetition()
{
    bool closed = false;
    m_seams->dialogScripts.insert(QStringLiteral("frmSoutez"), [&](QDialog *dialog) {
        // Pending events run before the dialog is inspected, so the close it makes on a missing
        // record has taken effect.
        QCoreApplication::processEvents();
        closed = dialog->result() == QDialog::Rejected && !dialog->isVisible();
        return dialog->result();
    });
    list();
    rows()->setCurrentItem(row(QStringLiteral("Agility")));
    // The row goes from the table after the list was filled, so the list still shows it and Edit
    // still opens the editor.
    db().exec(QStringLiteral("DELETE FROM Souteze WHERE ID = 1"));
    trigger("Edit");
    QVERIFY(closed);
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, QStringLiteral("Soutěž nebyla nalezena."));
    // Only Pár is left in the table; the failed edit wrote nothing.
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Souteze")), 1);
}

namespace {

// Returns the nth match (counting from 0) of the text in column 0. Because of &&, nth only counts
// down on matching rows, so nth = 1 skips the first "Bella" and returns the second. Returns
// nullptr if there are fewer matches.
QTreeWidgetItem *byText(QTreeWidget *list, const QString &text, int nth = 0)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == text && nth-- == 0)
            return list->topLevelItem(i);
    return nullptr;
}

QStringList texts(QTreeWidget *list, int column = 0)
{
    QStringList all;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        all << list->topLevelItem(i)->text(column);
    return all;
}

QStringList headers(QTreeWidget *list)
{
    QStringList all;
    for (int i = 0; i < list->columnCount(); ++i)
        all << list->headerItem()->text(i);
    return all;
}

// Registered dog IDs in ascending order, read straight from the table, so deleted dog 99 is
// included.
QList<int> registrations(const Database &db, int competition)
{
    QList<int> dogs;
    for (const DbRow &row : db.select(
             QStringLiteral("SELECT ID_Psa FROM Vazby_Souteze WHERE ID_Souteze = ? ORDER BY ID_Psa"), {competition}))
        dogs << row.integer("ID_Psa");
    return dogs;
}

} // namespace

void TestCompetitions::dogsColumns_data()
{
    // A parameter column is added only for a parameter that has a name. With only NazevPar2 set,
    // "Chyby" follows the two fixed columns.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("no parameters") << "" << QStringList{"Jméno", "Jméno majitele"};
    QTest::newRow("both parameters") << "UPDATE Souteze SET NazevPar1 = 'Čas', NazevPar2 = 'Chyby' WHERE ID = 1"
                                     << QStringList{"Jméno", "Jméno majitele", "Čas", "Chyby"};
    QTest::newRow("second only") << "UPDATE Souteze SET NazevPar2 = 'Chyby' WHERE ID = 1"
                                 << QStringList{"Jméno", "Jméno majitele", "Chyby"};
}

// Agility is not for pairs: no partner panel, no candidates.
void TestCompetitions::dogsColumns()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, columns);
    if (!setup.isEmpty())
        db().exec(setup);
    // Every dog gets the same breeder, so no candidate is left out for a breeder mismatch.
    db().exec(QStringLiteral("UPDATE Psi SET Chovatel = 'Lesní'"));
    registerDogs(1, 1);
    QStringList seen;
    bool panel = true;
    // The starting values fail the checks below if the script never runs.
    int candidates = -1;
    m_seams->dialogScripts.insert(QStringLiteral("frmPsiVSoutezi"), [&](QDialog *dialog) {
        dialog->show();
        auto *entries = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwDogs1"));
        seen = headers(entries);
        panel = dialog->findChild<QWidget *>(QStringLiteral("picSecondDog"))->isVisible();
        // Clicking the first entry is what fills the candidate list in a competition for pairs.
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, Qt::NoModifier,
                          entries->visualItemRect(entries->topLevelItem(0)).center());
        candidates = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwDogs2"))->topLevelItemCount();
        return 0;
    });
    list();
    rows()->setCurrentItem(row(QStringLiteral("Agility")));
    trigger("Logged");
    QCOMPARE(seen, columns);
    QVERIFY(!panel);
    QCOMPARE(candidates, 0);
}

void TestCompetitions::dogsReplaceRegistrations_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Storno") << false;
}

// Cyril was registered (and a deleted dog 99); Alan and Bella are ticked, Cyril unticked.
void TestCompetitions::dogsReplaceRegistrations()
{
    QFETCH(bool, ok);
    db().exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 3)"));
    QStringList entriesAtOpening;
    QStringList entriesAfter;
    m_seams->dialogScripts.insert(QStringLiteral("frmPsiVSoutezi"), [&](QDialog *dialog) {
        dialog->show();
        auto *dogs = dialog->findChild<QTreeWidget *>(QStringLiteral("tvwDogs"));
        auto *entries = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwDogs1"));
        // The first texts call gives names, the second gives owners. Deleted dog 99 is registered
        // but not listed.
        entriesAtOpening = texts(entries) + texts(entries, 1);
        byText(dogs, QStringLiteral("Cyril Hvězdný"))->setCheckState(0, Qt::Unchecked);
        byText(dogs, QStringLiteral("Alan z Lesa"))->setCheckState(0, Qt::Checked);
        byText(dogs, QStringLiteral("Bella od Potoka"))->setCheckState(0, Qt::Checked);
        // Ticking dogs in tvwDogs changes the entries at once, before OK.
        entriesAfter = texts(entries);
        dialog->findChild<QPushButton *>(QLatin1String(ok ? "cmdOK" : "cmdCancel"))->click();
        return dialog->result();
    });
    list();
    rows()->setCurrentItem(row(QStringLiteral("Agility")));
    trigger("Logged");
    QCOMPARE(entriesAtOpening, QStringList({"Cyril Hvězdný", "Marie Svobodová"}));
    QCOMPARE(entriesAfter, QStringList({"Alan z Lesa", "Bella od Potoka"}));
    // OK swaps the whole set, so 3 and 99 give way to 1 and 2. Storno leaves the table as it was.
    QCOMPARE(registrations(db(), 1), ok ? QList<int>({1, 2}) : QList<int>({3, 99}));
    // The count follows the table, and dog 99 is never counted; the current row stays Agility.
    QCOMPARE(row(QStringLiteral("Agility"))->text(2), ok ? QStringLiteral("2") : QStringLiteral("1"));
    QCOMPARE(rows()->currentItem()->text(0), QStringLiteral("Agility"));
}

void TestCompetitions::dogsFailureKeepsTheOld()
{
    db().exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 3)"));
    // The trigger aborts any insert of dog 2, so the save fails partway through the new set.
    db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Vazby_Souteze WHEN NEW.ID_Psa = 2 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    m_seams->dialogScripts.insert(QStringLiteral("frmPsiVSoutezi"), [&](QDialog *dialog) {
        dialog->show();
        auto *dogs = dialog->findChild<QTreeWidget *>(QStringLiteral("tvwDogs"));
        byText(dogs, QStringLiteral("Alan z Lesa"))->setCheckState(0, Qt::Checked);
        byText(dogs, QStringLiteral("Bella od Potoka"))->setCheckState(0, Qt::Checked);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return dialog->result();
    });
    list();
    rows()->setCurrentItem(row(QStringLiteral("Agility")));
    trigger("Logged");
    QCOMPARE(m_seams->messages.size(), 1);
    // Nothing of the new set is kept: 3 and deleted dog 99 are still there after the one error
    // message.
    QCOMPARE(registrations(db(), 1), QList<int>({3, 99}));
}

// Pár is for pairs. Breeder "Lesní": Alan, Bella, and bitches Bella (40) and Cita (41); Dora (42) is another's.
void TestCompetitions::partners()
{
    db().exec(QStringLiteral("UPDATE Psi SET Chovatel = 'Lesní'"));
    db().exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID, Chovatel) VALUES "
                             "(40, 'Bella', 1, 0, 1, 1, 'Lesní'), (41, 'Cita', 4, 0, 1, 2, 'Lesní'), "
                             "(42, 'Dora', 2, 0, 1, 1, 'Horní')"));
    // Dog 2 is renamed to plain "Bella" with no kennel name, so it is listed as "Bella", as the
    // lookups below expect. This gives two candidates of that name.
    db().exec(QStringLiteral("UPDATE Psi SET Jmeno = 'Bella', ChovnaStanice = '' WHERE ID = 2"));
    QStringList alanCandidates;
    QStringList bellaCandidates;
    QList<QStringList> checked;
    QColor colour;
    m_seams->dialogScripts.insert(QStringLiteral("frmPsiVSoutezi"), [&](QDialog *dialog) {
        dialog->show();
        auto *dogs = dialog->findChild<QTreeWidget *>(QStringLiteral("tvwDogs"));
        auto *entries = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwDogs1"));
        auto *candidates = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwDogs2"));
        byText(dogs, QStringLiteral("Alan z Lesa"))->setCheckState(0, Qt::Checked);
        byText(dogs, QStringLiteral("Bella"))->setCheckState(0, Qt::Checked);
        auto click = [entries](const QString &name) {
            QTest::mouseClick(entries->viewport(), Qt::LeftButton, Qt::NoModifier,
                              entries->visualItemRect(byText(entries, name)).center());
        };
        auto checkedNow = [candidates] {
            QStringList names;
            for (int i = 0; i < candidates->topLevelItemCount(); ++i)
                if (candidates->topLevelItem(i)->checkState(0) == Qt::Checked)
                    names << candidates->topLevelItem(i)->data(0, Qt::UserRole).toString();
            return names;
        };
        click(QStringLiteral("Bella"));
        bellaCandidates = texts(candidates);
        click(QStringLiteral("Alan z Lesa"));
        alanCandidates = texts(candidates) + texts(candidates, 1);
        // Only the colour is compared, taken from the first candidate row.
        colour = candidates->topLevelItem(0)->foreground(0).color();
        // Ticking a second candidate unticks the first: after Cita, only P41 is checked; after the
        // first Bella, only P2.
        byText(candidates, QStringLiteral("Cita"))->setCheckState(0, Qt::Checked);
        checked << checkedNow();
        byText(candidates, QStringLiteral("Bella"), 0)->setCheckState(0, Qt::Checked);
        checked << checkedNow();
        // Moving to Bella and back to Alan shows P2 still ticked, so each entry's choice is kept.
        // Cita is then chosen again before OK.
        click(QStringLiteral("Bella"));
        click(QStringLiteral("Alan z Lesa"));
        checked << checkedNow();
        byText(candidates, QStringLiteral("Cita"))->setCheckState(0, Qt::Checked);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return dialog->result();
    });
    list();
    rows()->setCurrentItem(row(QStringLiteral("Pár")));
    trigger("Logged");
    QCOMPARE(bellaCandidates, QStringList({"Bella", "Cita"}));
    QCOMPARE(alanCandidates, QStringList({"Bella", "Bella", "Cita", "Lesní", "Lesní", "Lesní"}));
    QCOMPARE(colour, QColor(255, 0, 0));
    QCOMPARE(checked, QList<QStringList>({{"P41"}, {"P2"}, {"P2"}}));
    // Alan, Bella, and Alan's partner Cita.
    QCOMPARE(registrations(db(), 2), QList<int>({1, 2, 41}));
}

// The candidates follow the current entry however it moves; a partner is
// recorded for the dog whose candidates are shown.
void TestCompetitions::partnerFollowsTheKeyboard()
{
    // Alan and Bella share a breeder, while Cyril shares one with Cita (41). So each entry has
    // exactly one candidate.
    db().exec(QStringLiteral("UPDATE Psi SET Chovatel = 'Lesní' WHERE ID IN (1, 2)"));
    db().exec(QStringLiteral("UPDATE Psi SET Chovatel = 'Horní' WHERE ID = 3"));
    db().exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID, Chovatel) VALUES "
                             "(41, 'Cita', 4, 0, 1, 2, 'Horní')"));
    QStringList shown;
    m_seams->dialogScripts.insert(QStringLiteral("frmPsiVSoutezi"), [&](QDialog *dialog) {
        dialog->show();
        auto *dogs = dialog->findChild<QTreeWidget *>(QStringLiteral("tvwDogs"));
        auto *entries = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwDogs1"));
        auto *candidates = dialog->findChild<QTreeWidget *>(QStringLiteral("lvwDogs2"));
        byText(dogs, QStringLiteral("Alan z Lesa"))->setCheckState(0, Qt::Checked);
        byText(dogs, QStringLiteral("Cyril Hvězdný"))->setCheckState(0, Qt::Checked);
        entries->setFocus();
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, Qt::NoModifier,
                          entries->visualItemRect(entries->topLevelItem(0)).center());
        shown << texts(candidates).join(u',');
        // Moving with the keyboard must switch the candidates just as a click does: Alan's entry
        // shows Bella, and Cyril's shows Cita.
        QTest::keyClick(entries, Qt::Key_Down);
        shown << texts(candidates).join(u',');
        byText(candidates, QStringLiteral("Cita"))->setCheckState(0, Qt::Checked);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return dialog->result();
    });
    list();
    rows()->setCurrentItem(row(QStringLiteral("Pár")));
    trigger("Logged");
    QCOMPARE(shown, QStringList({"Bella", "Cita"}));
    // Cita was ticked while Cyril's candidates were shown, so she is registered as Cyril's
    // partner.
    QCOMPARE(registrations(db(), 2), QList<int>({1, 3, 41}));
}

void TestCompetitions::longNameKeepsTheCountInSight_data()
{
    QTest::addColumn<QString>("name");
    // A 95-character name made of one letter has no blank at which it could wrap.
    QTest::addColumn<int>("windowWidth"); // 0: as the window opens
    QTest::addColumn<bool>("sorted");     // by a click on the name's header
    const QString long95 = QStringLiteral(
        "Nejkrásnější pár psů stejného plemene a stejné barvy srsti od jednoho chovatele, Praha – Letňan");
    QTest::newRow("95 letters") << long95 << 0 << false;
    QTest::newRow("95 letters, sorted by name") << long95 << 0 << true;
    QTest::newRow("95 letters, a narrow window") << long95 << 450 << false;
    QTest::newRow("95 letters without a blank") << QString(95, u'š') << 0 << false;
    QTest::newRow("a short name stays whole") << QStringLiteral("Páry") << 0 << false;
}

// A competition renamed to a long name gives way: the price and the count
// stay whole and in sight, and the cut name offers itself whole as a tooltip.
void TestCompetitions::longNameKeepsTheCountInSight()
{
    QFETCH(QString, name);
    QFETCH(int, windowWidth);
    QFETCH(bool, sorted);
    // Checks the data table: every long name is 95 characters, and only Páry is short.
    QCOMPARE(name.size() == 95, name != u"Páry");
    // Twelve live dogs make the count "12", two digits that must stay whole.
    registerDogs(2, 12);
    m_seams->dialogScripts.insert(QStringLiteral("frmSoutez"), [&](QDialog *dialog) {
        dialog->show();
        test::pasteInto(box(dialog, 0), name);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        return dialog->result();
    });
    list();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    if (windowWidth > 0)
        m_list->resize(windowWidth, m_list->height());
    rows()->setCurrentItem(row(QStringLiteral("Pár")));
    trigger("Edit");
    QCOMPARE(db().scalar(QStringLiteral("SELECT Nazev FROM Souteze WHERE ID = 2")).toString(), name);
    if (sorted)
        test::clickHeader(rows()->header(), 0);
    QCoreApplication::processEvents();

    QTreeWidget *list = rows();
    QHeaderView *header = list->header();
    // The right edge of the count column, in viewport coordinates, must lie inside the viewport,
    // so the count is not scrolled away.
    const int countRight = header->sectionViewportPosition(2) + header->sectionSize(2);
    QVERIFY2(countRight <= list->viewport()->width(),
             qPrintable(QStringLiteral("%1 of %2").arg(countRight).arg(list->viewport()->width())));
    QTreeWidgetItem *renamed = row(name);
    QVERIFY(renamed);
    QCOMPARE(renamed->text(2), QStringLiteral("12"));
    for (int column : {1, 2})
        QVERIFY(isWhole(list, renamed, column));
    // The name column never gets narrower than its own size hint.
    QVERIFY(header->sectionSize(0) >= header->sectionSizeHint(0));

    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // A tooltip event is sent to a point 30 pixels into the row's name cell, as a hovering mouse
    // would produce.
    const QPoint at = list->visualItemRect(renamed).topLeft() + QPoint(30, 4);
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    const bool whole = isWhole(list, renamed, 0);
    QCOMPARE(whole, name == u"Páry");
    // A tooltip appears only when the name is cut, and then it holds the whole name.
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), whole ? QString() : name);
    QToolTip::hideText();
}

TAMLO_TEST_MAIN(TestCompetitions)

#include "tst_competitions.moc"
