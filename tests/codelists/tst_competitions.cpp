// The competition list and the competition editor.
#include "commands.h"
#include "dialogregistry.h"
#include "dialogs.h"
#include "fixture.h"
#include "fm_main.h"
#include "fm_souteze.h"
#include "seams.h"
#include "settingssandbox.h"
#include "sharedstate.h"
#include "testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace tamlo;

namespace {

// Agility (ID 1, price Null) and Pár (ID 2, 100, for pairs); 'Agility' holds a deleted dog's registration.
const char *const Competitions = R"sql(
INSERT INTO Souteze (ID, Nazev, Cena, Parova) VALUES (1, 'Agility', NULL, 0), (2, 'Pár', 100, 1);
INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (1, 99);
)sql";

QLineEdit *box(QDialog *dialog, int index)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("txtNazev%1").arg(index));
}

} // namespace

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
    const QList<QTreeWidgetItem *> found = rows()->findItems(name, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}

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
    QCOMPARE(row(QStringLiteral("Agility"))->text(2), QString::number(dogs));
    rows()->setCurrentItem(row(QStringLiteral("Agility")));
    QTest::keyClick(rows(), Qt::Key_Delete);
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, message);
    QCOMPARE(m_seams->messages[0].title, QStringLiteral("Soutěže"));
    QCOMPARE(m_seams->messages[0].icon, answer ? QMessageBox::Question : QMessageBox::Information);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Souteze WHERE ID = 1")), deleted ? 0 : 1);
    QCOMPARE(row(QStringLiteral("Agility")) == nullptr, deleted);
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Vazby_Souteze WHERE ID_Souteze = 1")),
             deleted ? 0 : dogs + 1);
}

void TestCompetitions::emptyList()
{
    db().exec(QStringLiteral("DELETE FROM Souteze"));
    list();
    QVERIFY(!m_list->findChild<QAction *>(QStringLiteral("Logged"))->isEnabled());
    trigger("Edit");
    trigger("Remove");
    QTest::keyClick(rows(), Qt::Key_Delete);
    QVERIFY(m_seams->dialogs.isEmpty());
    QVERIFY(m_seams->messages.isEmpty());
}

void TestCompetitions::editorAdds_data()
{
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
    m_seams->dialogScripts.insert(QStringLiteral("frmSoutez"), [&](QDialog *dialog) {
        dialog->show();
        caption = dialog->windowTitle();
        okAtOpening = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled();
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
        QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Souteze")), 2);
        return;
    }
    const std::optional<DbRow> added =
        db().selectFirst(QStringLiteral("SELECT * FROM Souteze WHERE Nazev = ?"), {name});
    QVERIFY(added);
    QCOMPARE(added->integer("Cena"), stored);
    QCOMPARE(added->text("NazevPar1"), QString());
    QVERIFY(!added->flag("Parova"));
    QVERIFY(row(name));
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
    QCOMPARE(db().scalar(QStringLiteral("SELECT Cena FROM Souteze WHERE ID = 1")).toInt(), 0);
    QVERIFY(!db().scalar(QStringLiteral("SELECT Cena FROM Souteze WHERE ID = 1")).isNull());
    QCOMPARE(db().scalar(QStringLiteral("SELECT Parova FROM Souteze WHERE ID = 2")).toInt(), 1);
}

void TestCompetitions::editReselects_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("selected");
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
        QCoreApplication::processEvents();
        closed = dialog->result() == QDialog::Rejected && !dialog->isVisible();
        return dialog->result();
    });
    list();
    rows()->setCurrentItem(row(QStringLiteral("Agility")));
    db().exec(QStringLiteral("DELETE FROM Souteze WHERE ID = 1"));
    trigger("Edit");
    QVERIFY(closed);
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages[0].text, QStringLiteral("Soutěž nebyla nalezena."));
    QCOMPARE(db().count(QStringLiteral("SELECT COUNT(*) FROM Souteze")), 1);
}

TAMLO_TEST_MAIN(TestCompetitions)

#include "tst_competitions.moc"
