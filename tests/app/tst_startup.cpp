// Start-up: the program opens the show's database from its folder or tells
// the user why it cannot, without creating anything.
#include "apppaths.h"
#include "database.h"
#include "databaselock.h"
#include "fixture.h"
#include "fm_main.h"
#include "refusingplace.h"
#include "seams.h"
#include "secondcopy.h"
#include "startup.h"
#include "unfinishedwrite.h"

#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QtTest>

#include <functional>
#include <optional>

#include <sys/stat.h>

using namespace tamlo;
using test::SecondCopy;
using test::SecondCopyRing;

namespace {

QString heldMessage(const AppPaths &paths)
{
    return QStringLiteral("Databázi „%1“ právě používá jiný program. Program nelze spustit.")
        .arg(QDir::toNativeSeparators(paths.database()));
}

QString lockFileOf(const AppPaths &paths)
{
    return paths.database() + QStringLiteral(".lock");
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int ringsNamed(Database &db, const QString &name)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Kruhy WHERE Nazev = ?"), {name});
}

QString otherComputerMessage(const AppPaths &paths, const QString &computer)
{
    return QStringLiteral("Zámek databáze „%1“ vytvořil program na počítači „%2“. Až tam program Tamlo nepoběží, "
                          "po smazání zámku půjde program spustit.")
        .arg(QDir::toNativeSeparators(lockFileOf(paths)), computer);
}

ino_t inodeOf(const QString &path)
{
    struct stat status = {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Runs `step` in a start between its judging a lock left behind and its removing it.
class AtLockRemoval
{
public:
    explicit AtLockRemoval(std::function<void()> step) { DatabaseLock::setBeforeRemoval(std::move(step)); }
    ~AtLockRemoval() { DatabaseLock::setBeforeRemoval({}); }
    AtLockRemoval(const AtLockRemoval &) = delete;
    AtLockRemoval &operator=(const AtLockRemoval &) = delete;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void opensDatabaseBesideProgram();
    void refusesMissingDatabase();
    void refusesForeignFile();
    void refusesDatabaseHeldByAnotherProgram();
    void secondCopyIsRefused_data();
    void secondCopyIsRefused();
    void lockLeftBehind_data();
    void lockLeftBehind();
    void leftLockReplacedMeanwhile_data();
    void leftLockReplacedMeanwhile();
    void lockInReadOnlyFolder_data();
    void lockInReadOnlyFolder();
    void lockThatCannotBeMadeRefuses_data();
    void lockThatCannotBeMadeRefuses();
    void unfinishedWriteUndoneOnceTheLimitIsGone();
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
    QCOMPARE(seams.messages[0].text, heldMessage(fixture.paths()));
}

// A copy of the program in this process or in another one holds the file: the
// next start is refused before it changes anything, the first goes on, and
// once it ends the file is free again.
void TestStartup::secondCopyIsRefused_data()
{
    QTest::addColumn<bool>("firstHere");
    QTest::addColumn<bool>("secondHere");
    QTest::newRow("both in this process") << true << true;
    QTest::newRow("second in another process") << true << false;
    QTest::newRow("first in another process") << false << true;
}

void TestStartup::secondCopyIsRefused()
{
    QFETCH(bool, firstHere);
    QFETCH(bool, secondHere);
    test::Fixture fixture;
    const AppPaths &paths = fixture.paths();
    test::SeamRecorder seams;

    std::unique_ptr<Database> first;
    std::unique_ptr<SecondCopy> firstElsewhere;
    if (firstHere) {
        first = openShowDatabase(paths);
        QVERIFY(first);
    } else {
        firstElsewhere = std::make_unique<SecondCopy>(paths);
        QCOMPARE(firstElsewhere->readLine(), u"ready"_qs);
    }
    const QByteArray lock = contentsOf(lockFileOf(paths));
    QVERIFY(!lock.isEmpty());
    const QByteArray data = contentsOf(paths.database());

    if (secondHere) {
        QVERIFY(!openShowDatabase(paths));
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(seams.messages[0].text, heldMessage(paths));
    } else {
        SecondCopy second(paths);
        QCOMPARE(second.readLine(), u"refused"_qs);
        QCOMPARE(second.readLine(), heldMessage(paths));
    }
    QCOMPARE(contentsOf(paths.database()), data);
    QCOMPARE(contentsOf(lockFileOf(paths)), lock);
    // Other programs still open the file meanwhile.
    QCOMPARE(ringsNamed(fixture.db(), QStringLiteral("Kruh 1")), 1);

    if (firstHere) {
        first->insert(QStringLiteral("Kruhy"), {{QStringLiteral("Nazev"), SecondCopyRing}});
        first.reset();
    } else {
        QVERIFY(firstElsewhere->write());
        QVERIFY(firstElsewhere->quit());
    }
    QCOMPARE(ringsNamed(fixture.db(), SecondCopyRing), 1);
    QVERIFY(!QFile::exists(lockFileOf(paths)));
    QVERIFY(openShowDatabase(paths));
}

enum class LeftLock {
    KilledCopy,
    KilledUnderFormerName,
    BeforeRestart,
    EmptyLongAgo,
    OtherMachine,
    OtherMachineThreeLines,
    EmptyNow
};
Q_DECLARE_METATYPE(LeftLock)

// What a start says of a lock it does not take.
enum class Refusal { None, HeldByCopy, OtherComputer };
Q_DECLARE_METATYPE(Refusal)

namespace {

void writeLockFile(const QString &path, const QByteArray &contents, const QDateTime &modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
    QVERIFY(file.flush()); // else written at close, after the time is set
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// The five lines QLockFile writes: process id, program, host name, machine id, boot id.
QByteArray lockLines(qint64 pid, const QString &host, const QByteArray &machine, const QByteArray &boot)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n' + machine + '\n' + boot +
           '\n';
}

void leaveLock(LeftLock left, const AppPaths &paths)
{
    const QString file = lockFileOf(paths);
    const QDateTime now = QDateTime::currentDateTime();
    switch (left) {
    case LeftLock::KilledCopy:
    case LeftLock::KilledUnderFormerName: {
        SecondCopy copy(paths);
        QCOMPARE(copy.readLine(), u"ready"_qs);
        copy.kill();
        QVERIFY(QFile::exists(file));
        if (left == LeftLock::KilledUnderFormerName) {
            // The same machine (its machine id) before it was renamed.
            QList<QByteArray> lines = contentsOf(file).split('\n');
            QVERIFY(lines.size() >= 5);
            lines[2] = "stary-nazev";
            writeLockFile(file, lines.join('\n'), now.addSecs(-60));
        }
        break;
    }
    case LeftLock::BeforeRestart:
        // This very process: running, and the same program, but the machine has started since.
        writeLockFile(file,
                      lockLines(QCoreApplication::applicationPid(), QSysInfo::machineHostName(),
                                QSysInfo::machineUniqueId(), "00000000-0000-0000-0000-000000000000"),
                      now.addSecs(-3600));
        break;
    case LeftLock::EmptyLongAgo:
        writeLockFile(file, QByteArray(), now.addSecs(-60));
        break;
    case LeftLock::OtherMachine:
        writeLockFile(file,
                      lockLines(QCoreApplication::applicationPid(), QStringLiteral("pokladna-2"),
                                "0123456789abcdef0123456789abcdef", "11111111-2222-3333-4444-555555555555"),
                      now.addSecs(-3600));
        break;
    case LeftLock::OtherMachineThreeLines:
        // As QLockFile wrote them before it named the machine and its boot.
        writeLockFile(file, QByteArray::number(QCoreApplication::applicationPid()) + "\ntamlo\npokladna-3\n",
                      now.addSecs(-3600));
        break;
    case LeftLock::EmptyNow:
        writeLockFile(file, QByteArray(), now);
        break;
    }
}

} // namespace

// A lock whose holder cannot be running any more is taken over, also one
// written before the computer was renamed; one being written this moment is
// kept, and so is one made on another computer, which may still use the
// file: that one is named with the computer and what lets the program start.
void TestStartup::lockLeftBehind_data()
{
    QTest::addColumn<LeftLock>("left");
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("copy killed") << LeftLock::KilledCopy << Refusal::None;
    QTest::newRow("copy killed before the computer was renamed") << LeftLock::KilledUnderFormerName << Refusal::None;
    QTest::newRow("copy ended by a restart") << LeftLock::BeforeRestart << Refusal::None;
    QTest::newRow("empty, left by a power cut") << LeftLock::EmptyLongAgo << Refusal::None;
    QTest::newRow("copy on another machine") << LeftLock::OtherMachine << Refusal::OtherComputer;
    QTest::newRow("copy on another machine, an older lock")
        << LeftLock::OtherMachineThreeLines << Refusal::OtherComputer;
    QTest::newRow("empty, being written now") << LeftLock::EmptyNow << Refusal::HeldByCopy;
}

void TestStartup::lockLeftBehind()
{
    QFETCH(LeftLock, left);
    QFETCH(Refusal, refusal);
    test::Fixture fixture;
    const AppPaths &paths = fixture.paths();
    leaveLock(left, paths);
    if (QTest::currentTestFailed())
        return;
    const QByteArray lock = contentsOf(lockFileOf(paths));
    const QStringList files = QDir(paths.programDir()).entryList(QDir::AllEntries | QDir::Hidden);

    test::SeamRecorder seams;
    const std::unique_ptr<Database> db = openShowDatabase(paths);
    QCOMPARE(bool(db), refusal == Refusal::None);
    if (db) {
        QVERIFY(seams.messages.isEmpty());
        qint64 pid = 0;
        QVERIFY(QLockFile(lockFileOf(paths)).getLockInfo(&pid, nullptr, nullptr));
        QCOMPARE(pid, QCoreApplication::applicationPid());
        return;
    }
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].icon, QMessageBox::Critical);
    if (refusal == Refusal::HeldByCopy)
        QCOMPARE(seams.messages[0].text, heldMessage(paths));
    else
        QCOMPARE(seams.messages[0].text,
                 otherComputerMessage(paths, left == LeftLock::OtherMachine ? u"pokladna-2"_qs : u"pokladna-3"_qs));
    // Nothing taken over, nor a remove-lock made.
    QCOMPARE(contentsOf(lockFileOf(paths)), lock);
    QCOMPARE(QDir(paths.programDir()).entryList(QDir::AllEntries | QDir::Hidden), files);
}

// Two starts meet a lock left behind. While one holds the remove-lock, having
// judged the lock left, the other has already removed it and made its own,
// still empty and not yet held. The first reads the lock again and leaves
// the new one as it is: it is refused as by a running copy.
void TestStartup::leftLockReplacedMeanwhile_data()
{
    QTest::addColumn<LeftLock>("left");
    QTest::newRow("a killed copy's lock") << LeftLock::KilledCopy;
    QTest::newRow("an empty lock left by a power cut") << LeftLock::EmptyLongAgo;
}

void TestStartup::leftLockReplacedMeanwhile()
{
    QFETCH(LeftLock, left);
    test::Fixture fixture;
    const AppPaths &paths = fixture.paths();
    leaveLock(left, paths);
    if (QTest::currentTestFailed())
        return;
    const QString lock = lockFileOf(paths);
    int calls = 0;
    ino_t madeMeanwhile = 0;
    const AtLockRemoval meanwhile([&] {
        ++calls;
        QFile::remove(lock);
        QFile(lock).open(QIODevice::WriteOnly);
        madeMeanwhile = inodeOf(lock);
    });

    test::SeamRecorder seams;
    QVERIFY(!openShowDatabase(paths));
    QCOMPARE(calls, 1);
    QVERIFY(madeMeanwhile != 0);
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0].text, heldMessage(paths));
    QCOMPARE(inodeOf(lock), madeMeanwhile);
    QCOMPARE(contentsOf(lock), QByteArray());
}

// In a folder that cannot be changed (remounted read-only) no lock can be
// made, nor a killed copy's removed: the start goes on as on a read-only
// database, says so once before the main window is used, naming the lock and
// why, and the window's caption says so while it runs. A running copy's lock
// still refuses the start.
enum class InFolder { NoLock, KilledCopysLock, RunningCopysLock };
Q_DECLARE_METATYPE(InFolder)

void TestStartup::lockInReadOnlyFolder_data()
{
    QTest::addColumn<InFolder>("inFolder");
    QTest::newRow("no lock") << InFolder::NoLock;
    QTest::newRow("copy killed") << InFolder::KilledCopysLock;
    QTest::newRow("copy running") << InFolder::RunningCopysLock;
}

void TestStartup::lockInReadOnlyFolder()
{
    QFETCH(InFolder, inFolder);
    test::Fixture fixture;
    const AppPaths &paths = fixture.paths();
    std::optional<SecondCopy> copy;
    if (inFolder != InFolder::NoLock) {
        copy.emplace(paths);
        QCOMPARE(copy->readLine(), u"ready"_qs);
        if (inFolder == InFolder::KilledCopysLock)
            copy->kill();
    }
    const test::ReadOnlyView view(paths.programDir());
    if (!view.isMade())
        QSKIP("no read-only mount can be made here (needs root)");
    const AppPaths viewed(view.path());
    const QByteArray lock = contentsOf(lockFileOf(viewed));
    QCOMPARE(lock.isEmpty(), inFolder == InFolder::NoLock);

    test::SeamRecorder seams;
    const std::unique_ptr<Database> db = openShowDatabase(viewed);
    QCOMPARE(contentsOf(lockFileOf(viewed)), lock);
    QCOMPARE(seams.messages.size(), 1);
    if (inFolder == InFolder::RunningCopysLock) {
        QVERIFY(!db);
        QCOMPARE(seams.messages[0].text, heldMessage(viewed));
        return;
    }
    QVERIFY(db);
    const QString lockName = QDir::toNativeSeparators(lockFileOf(viewed));
    QCOMPARE(seams.messages[0].icon, QMessageBox::Warning);
    QCOMPARE(seams.messages[0].title, QStringLiteral("Tamlo"));
    QCOMPARE(seams.messages[0].text,
             (inFolder == InFolder::NoLock
                  ? QStringLiteral("Zámek databáze „%1“ nelze vytvořit.").arg(lockName)
                  : QStringLiteral("Zámek databáze „%1“ zanechal program, který už neběží, a nelze jej odstranit.")
                        .arg(lockName)) +
                 QStringLiteral(" Disk je jen pro čtení. Databáze je proto otevřena jen pro čtení a změny nepůjde "
                                "uložit."));

    fm_main window(*db, viewed);
    QCOMPARE(window.windowTitle(), QStringLiteral("Tamlo (jen pro čtení)"));
    QCOMPARE(seams.messages.size(), 1);
    QCOMPARE(ringsNamed(*db, QStringLiteral("Kruh 1")), 1);
    try {
        db->insert(QStringLiteral("Kruhy"), {{QStringLiteral("Nazev"), SecondCopyRing}});
        QFAIL("written");
    } catch (const DbError &error) {
        QCOMPARE(error.cause(), QStringLiteral("Databáze je jen pro čtení."));
    }
}

// Without its lock two copies could both write later on: a lock that cannot
// be made refuses the start and names the system's cause where the table has it.
void TestStartup::lockThatCannotBeMadeRefuses_data()
{
    QTest::addColumn<bool>("noRoom");
    QTest::addColumn<QString>("cause");
    QTest::newRow("a name longer than the file system takes") << false << QString();
    QTest::newRow("a disk that takes no further file") << true << QStringLiteral(" Na disku není dost místa.");
}

void TestStartup::lockThatCannotBeMadeRefuses()
{
    QFETCH(bool, noRoom);
    QFETCH(QString, cause);
    test::Fixture fixture;
    QString path = fixture.paths().database();
    if (!noRoom) {
        path = fixture.paths().programDir() + u'/' + QString(250, u'd') + QStringLiteral(".db");
        QVERIFY(QFile::copy(fixture.paths().database(), path));
    }
    std::optional<test::RefusingPlace> full;
    if (noRoom) {
        full.emplace(test::RefusingPlace::NoRoomForFiles, fixture.paths().programDir());
        if (!full->isMade())
            QSKIP("no full disk can be made here (needs root)");
    }
    QString error;
    QVERIFY(!Database::open(path, &error, Database::Sharing::ThisCopyOnly));
    QCOMPARE(error, QStringLiteral("Zámek databáze „%1.lock“ nelze vytvořit.%2 Program nelze spustit.")
                        .arg(QDir::toNativeSeparators(path), cause));
    QVERIFY(Database::open(path, &error));
}

// A write killed before its commit, met by a start under a file size limit
// below the file (ulimit -f): the cause is named, the file is not called
// damaged, and a start without the limit undoes the write and goes on.
void TestStartup::unfinishedWriteUndoneOnceTheLimitIsGone()
{
    test::Fixture fixture(true, test::Fixture::manyDogs(300));
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    const AppPaths &paths = fixture.paths();
    const QString unfinished = test::leaveUnfinishedWrite(
        paths.database(), QStringLiteral("UPDATE Psi SET Poznamka = Jmeno || ' nedokončeno'"));
    QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished));
    {
        SecondCopy limited(paths, 8192);
        QCOMPARE(limited.readLine(), u"refused"_qs);
        QCOMPARE(limited.readLine(), QStringLiteral("Databázi „%1“ nelze otevřít. Soubor je příliš velký. "
                                                    "Program nelze spustit.")
                                         .arg(QDir::toNativeSeparators(paths.database())));
    }
    QVERIFY(QFile::exists(paths.database() + QStringLiteral("-journal")));

    test::SeamRecorder seams;
    const std::unique_ptr<Database> db = openShowDatabase(paths);
    QVERIFY(db);
    QVERIFY(seams.messages.isEmpty());
    QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM Psi")), 303);
    QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Poznamka LIKE '%nedokončeno'")), 0);
    QVERIFY(!QFile::exists(paths.database() + QStringLiteral("-journal")));
}

TAMLO_TEST_MAIN_WITH_SECOND_COPY(TestStartup)

#include "tst_startup.moc"
