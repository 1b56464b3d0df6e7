// Start-up: the program opens the show's database from its folder or tells
// the user why it cannot, without creating anything.
#include "application.h"
#include "apppaths.h"
#include "database.h"
#include "fixture.h"
#include "fm_main.h"
#include "seams.h"
#include "startup.h"
#include "testmain.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace tamlo;

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void opensDatabaseBesideProgram();
    void refusesMissingDatabase();
    void refusesForeignFile();
    void refusesDatabaseHeldByAnotherProgram();
};

void TestStartup::opensDatabaseBesideProgram()
{
    test::Fixture fixture;
    test::SeamRecorder seams;
    const std::unique_ptr<Database> db = openShowDatabase(fixture.paths());
    QVERIFY(db);
    QVERIFY(seams.messages.isEmpty());

    fm_main window(*db, fixture.paths());
    QCOMPARE(window.windowTitle(), QStringLiteral("Tamlo"));
    QCOMPARE(window.objectName(), QStringLiteral("fm_main"));
}

void TestStartup::refusesMissingDatabase()
{
    QTemporaryDir dir;
    const AppPaths paths(dir.path());
    test::SeamRecorder seams;
    QVERIFY(!openShowDatabase(paths));
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].icon, QMessageBox::Critical);
    QCOMPARE(seams.messages[0].title, QStringLiteral("Tamlo"));
    QVERIFY(seams.messages[0].text.contains(u"nebyl nalezen"));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestStartup::refusesForeignFile()
{
    QTemporaryDir dir;
    const AppPaths paths(dir.path());
    QFile file(paths.database());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();

    test::SeamRecorder seams;
    QVERIFY(!openShowDatabase(paths));
    QCOMPARE(seams.messages.size(), 1);
    QVERIFY(seams.messages[0].text.contains(u"není databáze programu Tamlo"));
    QCOMPARE(QFileInfo(paths.database()).size(), 4096);
}

// A file another program holds is not called damaged: the user is not sent to restore a sound file.
void TestStartup::refusesDatabaseHeldByAnotherProgram()
{
    test::Fixture fixture;
    const QString path = fixture.paths().database();
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    other.setDatabaseName(path);
    QVERIFY(other.open());
    QSqlQuery lock(other);
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    test::SeamRecorder seams;
    QVERIFY(!openShowDatabase(fixture.paths()));
    QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    lock.finish();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].icon, QMessageBox::Critical);
    QCOMPARE(seams.messages[0].text,
             QStringLiteral("Databázi „%1“ právě používá jiný program. Program nelze spustit.")
                 .arg(QDir::toNativeSeparators(path)));
}

TAMLO_TEST_MAIN(TestStartup)

#include "tst_startup.moc"
