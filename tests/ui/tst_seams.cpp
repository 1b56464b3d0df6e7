// The seams between the program and the desktop, and the reporting of
// database failures from inside event handlers.
#include "application.h"
#include "database.h"
#include "dialogs.h"
#include "errorguard.h"
#include "fixture.h"
#include "messages.h"
#include "popupmenu.h"
#include "seams.h"
#include "shell.h"
#include "standinopener.h"
#include "testmain.h"

#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <optional>

using namespace tamlo;

// Qt Test runs each private slot as one test case; a slot ending in _data only fills the rows that
// the slot of the same name without it reads back with QFETCH.
class TestSeams : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxGetsTitleAndQueuedAnswer();
    void popupMenuModelBuildsMenu();
    void dialogsOpenByName();
    void shellTellsWhatDidNotOpen();
    void desktopOpener_data();
    void desktopOpener();
    void czechLocaleAndButtonTexts();
    void databaseFailureInHandlerIsReported();
    void databaseFailureNamesItsCause_data();
    void databaseFailureNamesItsCause();
    void guardPassesSignalArguments();
    void messageBoxButtonsReadAsTheProgramNamesThem();
};

// The recorder answers questions from its queue, and every box asked for is kept with its title,
// icon, buttons and text, so the test can check both what was asked and what came back.
void TestSeams::messageBoxGetsTitleAndQueuedAnswer()
{
    test::SeamRecorder seams;
    // One answer is queued, so only the first question takes it.
    seams.answers << QMessageBox::No;
    QCOMPARE(ui::Messages::question(nullptr, QString(), QStringLiteral("Skutečně smazat?")), QMessageBox::No);
    // With the queue used up, the recorder's answer is Yes, as this comparison requires.
    QCOMPARE(ui::Messages::question(nullptr, QStringLiteral("Plemena"), QStringLiteral("Znovu?")), QMessageBox::Yes);
    ui::Messages::error(nullptr, QStringLiteral("Kruhy"), QStringLiteral("Nelze."));

    // The error box is recorded like the two questions, so there are three entries; the first was
    // given an empty title and is recorded with "Tamlo" in its place.
    QCOMPARE(seams.messages.size(), 3);
    QCOMPARE(seams.messages[0].title, QStringLiteral("Tamlo"));
    QCOMPARE(seams.messages[0].icon, QMessageBox::Question);
    QCOMPARE(seams.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(seams.messages[1].title, QStringLiteral("Plemena"));
    QCOMPARE(seams.messages[2].icon, QMessageBox::Critical);
    QCOMPARE(seams.messages[2].text, QStringLiteral("Nelze."));
}

// Turns a tree of MenuItem values into QActions: the id goes into data(), a false third argument
// disables the action, a true fourth checks it, and a sub-menu item becomes an action owning a
// nested QMenu.
void TestSeams::popupMenuModelBuildsMenu()
{
    using ui::MenuItem;
    const QList<MenuItem> items = {
        MenuItem::action(1, QStringLiteral("Přidat psa")),
        MenuItem::separatorItem(),
        MenuItem::action(2, QStringLiteral("Smazat"), false),
        MenuItem::subMenu(QStringLiteral("Skupina FCI"), {MenuItem::action(101, QStringLiteral("1"), true, true),
                                                          MenuItem::action(102, QStringLiteral("2"))}),
    };
    QMenu menu;
    // fill adds actions in the list's order, so indexes 0 to 3 here match the four items.
    ui::PopupMenus::fill(&menu, items);
    const QList<QAction *> actions = menu.actions();
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions[0]->text(), QStringLiteral("Přidat psa"));
    QCOMPARE(actions[0]->data().toInt(), 1);
    QVERIFY(actions[1]->isSeparator());
    QVERIFY(!actions[2]->isEnabled());
    QMenu *sub = actions[3]->menu();
    QVERIFY(sub);
    QCOMPARE(sub->actions().size(), 2);
    QVERIFY(sub->actions()[0]->isChecked());
    QVERIFY(!sub->actions()[1]->isChecked());
    QCOMPARE(sub->actions()[1]->data().toInt(), 102);

    // Under the recorder no menu is shown: the first exec takes the queued 102, an id inside the
    // sub-menu, so nested choices come back as ids too; the second finds no choice left and gets
    // 0.
    test::SeamRecorder seams;
    seams.menuChoices << 102;
    QCOMPARE(ui::PopupMenus::exec(nullptr, items, QPoint()), 102);
    QCOMPARE(ui::PopupMenus::exec(nullptr, items, QPoint()), 0);
    // Each exec records its whole item tree, which is why the sub-menu's first caption can be read
    // back from the first record.
    QCOMPARE(seams.menus.size(), 2);
    QCOMPARE(seams.menus[0][3].submenu[0].caption, QStringLiteral("1"));
}

void TestSeams::dialogsOpenByName()
{
    // With no recorder active and nothing registered under the name, run gives an empty optional.
    QVERIFY(!ui::Dialogs::run(QStringLiteral("frmNotBuilt"), nullptr).has_value());

    QPointer<QDialog> created;
    // The factory stores what it builds in a QPointer, which turns null once the dialog is
    // deleted; the later isNull check depends on that.
    ui::Dialogs::registerDialog(QStringLiteral("frmProbe"), [&created](QWidget *parent) {
        auto *dialog = new QDialog(parent);
        dialog->setObjectName(QStringLiteral("frmProbe"));
        created = dialog;
        return dialog;
    });
    {
        test::SeamRecorder seams;
        // The script takes the place of the dialog's own run: it gets the dialog the factory built
        // and returns its result, Accepted only when that is the dialog named frmProbe, and -1
        // otherwise.
        seams.dialogScripts.insert(QStringLiteral("frmProbe"), [](QDialog *dialog) {
            return dialog && dialog->objectName() == u"frmProbe" ? int(QDialog::Accepted) : -1;
        });
        QCOMPARE(ui::Dialogs::run(QStringLiteral("frmProbe"), nullptr), std::optional<int>(QDialog::Accepted));
        // Under the recorder, a name with no factory gives Rejected instead of an empty optional,
        // and the name is still recorded next to frmProbe.
        QCOMPARE(ui::Dialogs::run(QStringLiteral("frmNotBuilt"), nullptr), std::optional<int>(QDialog::Rejected));
        QCOMPARE(seams.dialogs, QStringList({"frmProbe", "frmNotBuilt"}));
    }
    QVERIFY(created.isNull()); // destroyed when closed
    // The factory captures `created`, a local of this function, by reference, so the registration
    // is removed before that local goes away.
    ui::Dialogs::unregisterAll();
}

// A missing file and a desktop that cannot open a file are told at once; a URL without a failure text tells nothing.
void TestSeams::shellTellsWhatDidNotOpen()
{
    test::SeamRecorder seams;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tamlo.html"));
    const ui::Shell::Failure failure{QStringLiteral("Okno"), QStringLiteral("Nelze otevřít.")};
    // The file does not exist yet: no URL is handed on, and the failure's own title and text
    // become the one message.
    ui::Shell::openFile(path, nullptr, failure);
    QVERIFY(seams.openedUrls.isEmpty());
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages.at(0).title, QStringLiteral("Okno"));
    QCOMPARE(seams.messages.at(0).text, QStringLiteral("Nelze otevřít."));

    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Once the file exists, it is handed on as a local-file URL and no new message is added.
    ui::Shell::openFile(path, nullptr, failure);
    QCOMPARE(seams.openedUrls, QList<QUrl>({QUrl::fromLocalFile(path)}));
    QCOMPARE(seams.messages.size(), 1);

    // With shellOpens false the recorded open fails: openFile still records its URL and reports
    // the failure, while the mailto URL is recorded but adds no message, which gives three URLs
    // and two messages.
    seams.shellOpens = false;
    ui::Shell::openFile(path, nullptr, failure);
    ui::Shell::open(QUrl(QStringLiteral("mailto:jan@example.cz")));
    QCOMPARE(seams.openedUrls.size(), 3);
    QCOMPARE(seams.messages.size(), 2);
    QCOMPARE(seams.messages.at(1).text, QStringLiteral("Nelze otevřít."));
}

void TestSeams::desktopOpener_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("exitCode"); // below 0: killed by that signal
    QTest::addColumn<bool>("closedMeanwhile"); // the window that asked
    QTest::addColumn<bool>("told");
    // Only a zero exit from an installed opener goes untold; exit codes 3 and 2, death by a
    // signal, and a missing opener are each told.
    QTest::newRow("opens") << true << 0 << false << false;
    QTest::newRow("no program for the file") << true << 3 << false << true;
    QTest::newRow("no program, window closed meanwhile") << true << 3 << true << true;
    QTest::newRow("the file is missing to it") << true << 2 << false << true;
    QTest::newRow("crashes") << true << -SIGSEGV << false << true;
    QTest::newRow("not installed") << false << 0 << false << true;
    QTest::newRow("not installed, window closed meanwhile") << false << 0 << true << true;
}

// The real opener runs beside the window; only its failure is told, over the
// window that asked, or over the active one once that window is gone.
void TestSeams::desktopOpener()
{
    QFETCH(bool, installed);
    QFETCH(int, exitCode);
    QFETCH(bool, closedMeanwhile);
    QFETCH(bool, told);
    test::SeamRecorder seams;
    // Given no exit code, the opener counts as not installed; the later check on handed() expects
    // an empty list in that case.
    test::StandInOpener opener(seams, installed ? std::optional<int>(exitCode) : std::nullopt);
    QVERIFY(opener.isMade());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Výstup 1.html"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    auto asking = std::make_unique<QWidget>();
    // openFile returns while the opener is still running and has said nothing yet, so the result
    // can only be reported later from the event loop.
    ui::Shell::openFile(path, asking.get(), {QStringLiteral("Okno"), QStringLiteral("Nelze otevřít.")});
    QVERIFY(test::StandInOpener::anyRunning());
    QVERIFY(seams.messages.isEmpty());
    // Deleting the asking widget before the opener ends tests the fallback: the message must go
    // over the active window.
    if (closedMeanwhile)
        asking.reset();
    // QTRY_VERIFY keeps the event loop running until the opener is gone, so its exit gets handled
    // before the checks below.
    QTRY_VERIFY(!test::StandInOpener::anyRunning());
    QCOMPARE(opener.handed(), installed ? QStringList{path} : QStringList());
    QCOMPARE(seams.messages.size(), told ? 1 : 0);
    if (told) {
        QCOMPARE(seams.messages.at(0).title, QStringLiteral("Okno"));
        QCOMPARE(seams.messages.at(0).text, QStringLiteral("Nelze otevřít."));
        QCOMPARE(seams.messageParents.at(0).data(), closedMeanwhile ? QApplication::activeWindow() : asking.get());
    }
    // This path goes through the opener process, never through the seam that records opened URLs.
    QVERIFY(seams.openedUrls.isEmpty());
}

// Depends on the test setup having set a Czech default locale and loaded Qt's own Czech
// translation: a comma for decimals, Kč as currency, and "Zrušit" for Cancel.
void TestSeams::czechLocaleAndButtonTexts()
{
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    QCOMPARE(QLocale().currencySymbol(), QStringLiteral("Kč"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Zrušit"));
}

void TestSeams::databaseFailureInHandlerIsReported()
{
    test::Fixture fixture;
    test::SeamRecorder seams;
    QPushButton button;
    // connectGuarded wraps the handler, so the exception thrown inside the click turns into one
    // Critical message instead of leaving the handler.
    ui::connectGuarded(&button, &QPushButton::clicked, &button, [&fixture] {
        Transaction transaction(fixture.db());
        fixture.db().exec(QStringLiteral("UPDATE Psi SET Cislo = 99"));
        // The CHECK failure throws before commit is reached; the final count shows that the first
        // UPDATE was undone along with it.
        fixture.db().exec(QStringLiteral("UPDATE Psi SET PrvniPes = 5")); // refused
        transaction.commit();
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].icon, QMessageBox::Critical);
    QVERIFY2(seams.messages[0].text.startsWith(u"Při práci s databází došlo k chybě:\n"),
             qPrintable(seams.messages[0].text));
    QVERIFY2(seams.messages[0].text.contains(u"CHECK"), qPrintable(seams.messages[0].text));
    QCOMPARE(fixture.db().count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Cislo = 99")), 0);
}

// Each expected message is the fixed head, then a Czech line for a known cause, if there is one,
// then SQLite's own text unchanged.
void TestSeams::databaseFailureNamesItsCause_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("systemError");
    QTest::addColumn<QString>("sqliteText");
    QTest::addColumn<QString>("message");
    const QString head = QStringLiteral("Při práci s databází došlo k chybě:\n");
    const QString io = QStringLiteral("disk I/O error");
    const QString cantOpen = QStringLiteral("unable to open database file");
    QTest::newRow("busy") << SQLITE_BUSY << 0 << "database is locked"
                          << head + "Databázi právě používá jiný program.\ndatabase is locked";
    QTest::newRow("locked table") << SQLITE_LOCKED << 0 << "database table is locked"
                                  << head + "Databázi právě používá jiný program.\ndatabase table is locked";
    QTest::newRow("read-only") << SQLITE_READONLY << 0 << "attempt to write a readonly database"
                               << head + "Databáze je jen pro čtení.\nattempt to write a readonly database";
    // An extended code must find the same cause as its primary code, which is the extended code's
    // low byte.
    QTest::newRow("read-only, extended code")
        << SQLITE_READONLY_DBMOVED << 0 << "attempt to write a readonly database"
        << head + "Databáze je jen pro čtení.\nattempt to write a readonly database";
    QTest::newRow("full disk") << SQLITE_FULL << 0 << "database or disk is full"
                               << head + "Na disku není dost místa.\ndatabase or disk is full";
    QTest::newRow("damaged") << SQLITE_CORRUPT << 0 << "database disk image is malformed"
                             << head + "Databáze je poškozena.\ndatabase disk image is malformed";
    QTest::newRow("not a database") << SQLITE_NOTADB << 0 << "file is not a database"
                                    << head + "Databáze je poškozena.\nfile is not a database";
    // A constraint failure has no Czech line, so SQLite's text follows the head directly.
    QTest::newRow("another cause") << SQLITE_CONSTRAINT << 0 << "CHECK constraint failed"
                                   << head + "CHECK constraint failed";
    // Code 0 stands for the program's own error; its text passes through after the head.
    QTest::newRow("the program's own") << 0 << 0 << "Pes už v databázi není." << head + "Pes už v databázi není.";
    // The system's cause, where it names one, before SQLite's.
    QTest::newRow("file made immutable") << SQLITE_IOERR_WRITE << EPERM << io << head + "Přístup byl odepřen.\n" + io;
    QTest::newRow("no permission") << SQLITE_CANTOPEN << EACCES << cantOpen
                                   << head + "Přístup byl odepřen.\n" + cantOpen;
    QTest::newRow("read-only disk") << SQLITE_IOERR_WRITE << EROFS << io << head + "Disk je jen pro čtení.\n" + io;
    QTest::newRow("full disk behind an I/O error")
        << SQLITE_IOERR_WRITE << ENOSPC << io << head + "Na disku není dost místa.\n" + io;
    QTest::newRow("quota exceeded") << SQLITE_IOERR_FSYNC << EDQUOT << io << head + "Na disku není dost místa.\n" + io;
    QTest::newRow("file too large") << SQLITE_IOERR_WRITE << EFBIG << io << head + "Soubor je příliš velký.\n" + io;
    QTest::newRow("failing disk") << SQLITE_IOERR_READ << EIO << io
                                  << head + "Chyba čtení nebo zápisu na disku.\n" + io;
    // When both are given, the system error wins: EROFS names the disk, not the read-only database
    // file.
    QTest::newRow("system cause before the read-only file")
        << SQLITE_READONLY << EROFS << "attempt to write a readonly database"
        << head + "Disk je jen pro čtení.\nattempt to write a readonly database";
    // SQLite names ENOENT for a journal it may not make: no missing folder is named.
    QTest::newRow("journal not made") << SQLITE_CANTOPEN << ENOENT << cantOpen << head + cantOpen;
    // ENOTDIR, like ENOENT, gives no Czech line, so no folder is named.
    QTest::newRow("a file where a folder should be") << SQLITE_CANTOPEN << ENOTDIR << cantOpen << head + cantOpen;
    // An errno without a Czech line, or none at all, leaves only the head and SQLite's text.
    QTest::newRow("another system error") << SQLITE_IOERR << EBADF << io << head + io;
    QTest::newRow("no system error") << SQLITE_IOERR << 0 << io << head + io;
}

// The common causes in Czech before SQLite's own words, which stay for whoever helps the user.
void TestSeams::databaseFailureNamesItsCause()
{
    QFETCH(int, code);
    QFETCH(int, systemError);
    QFETCH(QString, sqliteText);
    QFETCH(QString, message);
    test::SeamRecorder seams;
    // guarded runs the lambda and returns false when it throws; the DbError carries the SQLite
    // text, the SQLite code and the errno in that order, and the whole message text must match
    // exactly.
    QVERIFY(!ui::guarded(nullptr, [&] { throw DbError(sqliteText, code, systemError); }));
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].text, message);
}

// The guard hands the handler as many of the signal's arguments as it takes.
void TestSeams::guardPassesSignalArguments()
{
    QTreeWidget tree;
    auto *item = new QTreeWidgetItem(&tree, {QStringLiteral("Bígl")});
    QStringList seen;
    // itemClicked emits an item and a column; the three handlers take two, one and none of them,
    // so the guard has to cut the argument list down to what each one accepts.
    ui::connectGuarded(&tree, &QTreeWidget::itemClicked, &tree,
                       [&seen](QTreeWidgetItem *clicked, int column) { seen << clicked->text(column); });
    ui::connectGuarded(&tree, &QTreeWidget::itemClicked, &tree,
                       [&seen](QTreeWidgetItem *clicked) { seen << clicked->text(0) + u'!'; });
    ui::connectGuarded(&tree, &QTreeWidget::itemClicked, &tree, [&seen] { seen << QStringLiteral("-"); });
    // The emit calls the directly connected handlers at once and in the order they were connected,
    // which fixes the order of the texts in `seen`.
    emit tree.itemClicked(item, 0);
    QCOMPARE(seen, QStringList({"Bígl", "Bígl!", "-"}));
}

void TestSeams::messageBoxButtonsReadAsTheProgramNamesThem()
{
    // build makes the box without showing it, from an icon, a title, a text, the buttons and the
    // default button, so its buttons can be read directly.
    const auto box = ui::Messages::build(
        nullptr, {QMessageBox::Question, QStringLiteral("Tamlo"), QStringLiteral("?"),
                  QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
    QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    // Cancel reads "Storno", not the "Zrušit" that Qt's translation gives, so build sets the
    // button texts itself.
    QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("Storno"));
    QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("Ano"));
    QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("Ne"));
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
    QCOMPARE(box->icon(), QMessageBox::Question);
}

TAMLO_TEST_MAIN(TestSeams)

#include "tst_seams.moc"
