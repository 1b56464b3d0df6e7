// Start-up and the files beside the database: a lock or journal that is no
// plain file is refused at once, naming it; a killed copy's lock that cannot
// be taken over is named with its cause; where no lock can be taken the
// database is opened read-only, so that nothing is written into it.
#include "apppaths.h"
#include "database.h"
#include "datebox.h"
#include "filesizelimit.h"
#include "fixture.h"
#include "fm_dog.h"
#include "fm_main.h"
#include "fm_settings.h"
#include "refusingplace.h"
#include "seams.h"
#include "secondcopy.h"
#include "settingssandbox.h"
#include "settingsstore.h"
#include "startup.h"
#include "unfinishedwrite.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tamlo;
using namespace std::chrono_literals;
using test::SecondCopy;

namespace {

// Long enough for a start under the sanitizers; a start that waits on a file waits for ever.
constexpr std::chrono::milliseconds StartWait = 10s;

enum class Made { Pipe, LinkToPipe, Folder, LinkToNothing, LinkToPlainFile };

// What keeps a killed copy's lock from being taken over.
enum class Obstacle {
    FileSizeLimit,
    NoRoomForFiles,
    ImmutableLock,
    LockNotWritable,
    RemoveLockPipe,
    RemoveLockFolder,
    RemoveLockLink
};

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Each entry of the folder with its kind and size as lstat sees it, so that
// anything made, removed or replaced shows.
QStringList entriesOf(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status = {};
        lstat(QFile::encodeName(path).constData(), &status);
        entries << QStringLiteral("%1 %2 %3").arg(it.fileName()).arg(status.st_mode, 0, 8).arg(status.st_size);
    }
    entries.sort();
    return entries;
}

bool writeEmptyFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// Puts what `made` says at `path`; what a link leads to lies beside it.
bool make(Made made, const QString &path)
{
    const QString target = path + QStringLiteral(".cíl");
    const QByteArray name = QFile::encodeName(path);
    const QByteArray targetName = QFile::encodeName(target);
    switch (made) {
    case Made::Pipe:
        return mkfifo(name.constData(), 0644) == 0;
    case Made::LinkToPipe:
        return mkfifo(targetName.constData(), 0644) == 0 && symlink(targetName.constData(), name.constData()) == 0;
    case Made::Folder:
        return QDir().mkdir(path);
    case Made::LinkToNothing:
        return symlink(targetName.constData(), name.constData()) == 0;
    case Made::LinkToPlainFile:
        return writeEmptyFile(target) && symlink(targetName.constData(), name.constData()) == 0;
    }
    return false;
}

// A copy killed while it held the database leaves its lock.
void leaveKilledCopysLock(const AppPaths &paths)
{
    SecondCopy copy(paths);
    QCOMPARE(copy.readLine(), u"ready"_qs);
    copy.kill();
    QVERIFY(QFile::exists(paths.database() + QStringLiteral(".lock")));
}

int ringsNamed(Database &db, const QString &name)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Kruhy WHERE Nazev = ?"), {name});
}

// Whether any user can reach and run `file`.
bool othersCanRun(const QString &file)
{
    for (QFileInfo info(file); !info.isRoot(); info.setFile(info.absolutePath()))
        if (!info.permissions().testFlag(QFile::ExeOther))
            return false;
    return true;
}

// Run in a started copy before the program: it goes on as `user`, or ends.
std::function<void()> becomeUser(const passwd &user)
{
    return [uid = user.pw_uid, gid = user.pw_gid] {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(127);
    };
}

} // namespace

Q_DECLARE_METATYPE(Made)
Q_DECLARE_METATYPE(Obstacle)

class TestStartFiles : public QObject
{
    Q_OBJECT

private slots:
    void sideFileThatIsNoPlainFile_data();
    void sideFileThatIsNoPlainFile();
    void killedCopysLockThatStays_data();
    void killedCopysLockThatStays();
    void changeWithoutTheLockWritesNothing_data();
    void changeWithoutTheLockWritesNothing();
    void unfinishedWriteWithoutTheLock();
    void dialogsReadWithoutTheLock_data();
    void dialogsReadWithoutTheLock();
};

// Only SQLite and the program make these files, always plain. Anything else
// there is not read (a named pipe would keep the start waiting with no
// window), nor taken for a lock another program holds; a link is refused
// even to a plain file. Nothing is made or removed.
void TestStartFiles::sideFileThatIsNoPlainFile_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<Made>("made");
    QTest::addColumn<QString>("kind");
    const QString pipe = QStringLiteral("pojmenovaná roura");
    const QString link = QStringLiteral("symbolický odkaz");
    const QString folder = QStringLiteral("složka");
    QTest::newRow("lock: a named pipe") << u".lock"_qs << Made::Pipe << pipe;
    QTest::newRow("lock: a link to a named pipe") << u".lock"_qs << Made::LinkToPipe << link;
    QTest::newRow("lock: a folder") << u".lock"_qs << Made::Folder << folder;
    QTest::newRow("lock: a link to nothing") << u".lock"_qs << Made::LinkToNothing << link;
    QTest::newRow("lock: a link to a plain file") << u".lock"_qs << Made::LinkToPlainFile << link;
    QTest::newRow("journal: a named pipe") << u"-journal"_qs << Made::Pipe << pipe;
    QTest::newRow("journal: a link to a named pipe") << u"-journal"_qs << Made::LinkToPipe << link;
    QTest::newRow("journal: a folder") << u"-journal"_qs << Made::Folder << folder;
    QTest::newRow("journal: a link to a plain file") << u"-journal"_qs << Made::LinkToPlainFile << link;
    QTest::newRow("write-ahead log: a named pipe") << u"-wal"_qs << Made::Pipe << pipe;
    QTest::newRow("shared memory: a named pipe") << u"-shm"_qs << Made::Pipe << pipe;
}

void TestStartFiles::sideFileThatIsNoPlainFile()
{
    QFETCH(QString, suffix);
    QFETCH(Made, made);
    QFETCH(QString, kind);
    test::Fixture fixture;
    const AppPaths &paths = fixture.paths();
    const QString sideFile = paths.database() + suffix;
    QVERIFY(make(made, sideFile));
    const QByteArray data = contentsOf(paths.database());
    const QStringList entries = entriesOf(paths.programDir());

    // In a process of its own: a start that waits fails here instead of stopping the test.
    SecondCopy start(paths);
    QCOMPARE(start.readLine(StartWait), u"refused"_qs);
    const QString title =
        suffix == u".lock" ? QStringLiteral("Zámek databáze") : QStringLiteral("Pomocný soubor databáze");
    QCOMPARE(start.readLine(StartWait), QStringLiteral("%1 „%2“ není obyčejný soubor, ale %3. Program nelze spustit.")
                                            .arg(title, QDir::toNativeSeparators(sideFile), kind));
    QCOMPARE(start.finish(), 1);
    QCOMPARE(contentsOf(paths.database()), data);
    QCOMPARE(entriesOf(paths.programDir()), entries);
}

// A killed copy's lock that cannot be taken over is never taken for another
// program's, and the start never waits: the message names the lock, says its
// program no longer runs, and gives the cause. Where the lock only cannot be
// removed, deleting it by hand is all it takes; where no file can be written
// beside it, the obstacle is. Nothing is made, removed or read from a
// remove-lock that is no plain file, and `data.db` stays byte for byte.
void TestStartFiles::killedCopysLockThatStays_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    // For a remove-lock ("data.db.lock.rmlock") that is no plain file, what it is.
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("removable");
    const QString denied = QStringLiteral("Přístup byl odepřen.");
    QTest::newRow("a file size limit of 0 (ulimit -f)")
        << Obstacle::FileSizeLimit << QStringLiteral("Soubor je příliš velký.") << false;
    QTest::newRow("a disk that takes no further file")
        << Obstacle::NoRoomForFiles << QStringLiteral("Na disku není dost místa.") << false;
    QTest::newRow("the lock immutable") << Obstacle::ImmutableLock << denied << true;
    QTest::newRow("the lock not writable by this user") << Obstacle::LockNotWritable << denied << true;
    QTest::newRow("remove-lock: a named pipe") << Obstacle::RemoveLockPipe << u"pojmenovaná roura"_qs << true;
    QTest::newRow("remove-lock: a folder") << Obstacle::RemoveLockFolder << u"složka"_qs << true;
    QTest::newRow("remove-lock: a link to a named pipe") << Obstacle::RemoveLockLink << u"symbolický odkaz"_qs << true;
}

void TestStartFiles::killedCopysLockThatStays()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, cause);
    QFETCH(bool, removable);
    test::Fixture fixture;
    const AppPaths &paths = fixture.paths();
    const QString lock = paths.database() + QStringLiteral(".lock");
    const QString removeLock = lock + QStringLiteral(".rmlock");
    leaveKilledCopysLock(paths);
    if (QTest::currentTestFailed())
        return;
    std::optional<test::RefusingPlace> place;
    std::function<void()> inCopy;
    switch (obstacle) {
    case Obstacle::FileSizeLimit:
        inCopy = [] { test::limitFileSize(0); };
        break;
    case Obstacle::NoRoomForFiles:
        place.emplace(test::RefusingPlace::NoRoomForFiles, paths.programDir());
        if (!place->isMade())
            QSKIP("no full disk can be made here (needs root)");
        break;
    case Obstacle::ImmutableLock:
        place.emplace(test::RefusingPlace::Immutable, lock);
        if (!place->isMade())
            QSKIP("no file can be made immutable here (needs root and a file system that allows it)");
        break;
    case Obstacle::LockNotWritable:
        QVERIFY(QFile::setPermissions(lock, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (geteuid() == 0) {
            // Permissions do not stop root: the copy runs as nobody, in a folder
            // where nobody may make files, over root's lock.
            const passwd *nobody = getpwnam("nobody");
            if (!nobody || !othersCanRun(QCoreApplication::applicationFilePath()))
                QSKIP("the test program cannot be run as the user nobody here");
            QCOMPARE(chmod(QFile::encodeName(paths.programDir()).constData(), 0777), 0);
            QCOMPARE(chmod(QFile::encodeName(paths.database()).constData(), 0644), 0);
            inCopy = becomeUser(*nobody);
        }
        break;
    case Obstacle::RemoveLockPipe:
        QVERIFY(make(Made::Pipe, removeLock));
        break;
    case Obstacle::RemoveLockFolder:
        QVERIFY(make(Made::Folder, removeLock));
        break;
    case Obstacle::RemoveLockLink:
        QVERIFY(make(Made::LinkToPipe, removeLock));
        break;
    }
    if (obstacle >= Obstacle::RemoveLockPipe)
        cause = QStringLiteral("Pomocný soubor databáze „%1“ není obyčejný soubor, ale %2.")
                    .arg(QDir::toNativeSeparators(removeLock), cause);
    const QByteArray data = contentsOf(paths.database());
    const QStringList entries = entriesOf(paths.programDir());
    {
        SecondCopy start(paths, inCopy);
        QCOMPARE(start.readLine(StartWait), u"refused"_qs);
        const QString message = start.readLine(StartWait);
        QCOMPARE(message,
                 QStringLiteral("Zámek databáze „%1“ zanechal program, který už neběží, a nelze jej %2. %3 %4")
                     .arg(QDir::toNativeSeparators(lock), removable ? u"odstranit"_qs : u"nahradit"_qs, cause,
                          removable ? u"Po smazání zámku půjde program spustit."_qs : u"Program nelze spustit."_qs));
        QVERIFY(!message.contains(u"jiný program"));
        QCOMPARE(start.finish(), 1);
    }
    QCOMPARE(contentsOf(paths.database()), data);
    QCOMPARE(entriesOf(paths.programDir()), entries);

    place.reset();
    if (removable)
        QVERIFY(QFile::remove(lock));
    SecondCopy next(paths);
    QCOMPARE(next.readLine(StartWait), u"ready"_qs);
}

// A killed copy's lock in a folder where nothing can be created or removed:
// the start goes on without a lock, read-only. A journal left empty there
// could be filled but never removed; a change is refused before it writes a
// byte, and the next start opens the file as before.
void TestStartFiles::changeWithoutTheLockWritesNothing_data()
{
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("a statement") << false;
    QTest::newRow("a transaction") << true;
}

void TestStartFiles::changeWithoutTheLockWritesNothing()
{
    QFETCH(bool, inTransaction);
    test::Fixture fixture;
    const AppPaths &paths = fixture.paths();
    const QString journal = paths.database() + QStringLiteral("-journal");
    leaveKilledCopysLock(paths);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(writeEmptyFile(journal));
    const QByteArray data = contentsOf(paths.database());
    {
        const test::RefusingPlace folder(test::RefusingPlace::UnwritableFolder, paths.programDir());
        if (!folder.isMade())
            QSKIP("no folder that refuses new files can be made here");
        test::SeamRecorder seams;
        std::unique_ptr<Database> db = openShowDatabase(paths);
        QVERIFY(db);
        QVERIFY(seams.messages.isEmpty());
        QCOMPARE(ringsNamed(*db, QStringLiteral("Kruh 1")), 1);
        try {
            std::optional<Transaction> transaction;
            if (inTransaction)
                transaction.emplace(*db);
            db->insert(QStringLiteral("Kruhy"), {{QStringLiteral("Nazev"), test::SecondCopyRing}});
            db->exec(QStringLiteral("UPDATE Psi SET Poznamka = 'změněno'"));
            if (transaction)
                transaction->commit();
            QFAIL("written");
        } catch (const DbError &error) {
            QCOMPARE(error.cause(), QStringLiteral("Databáze je jen pro čtení."));
        }
        QCOMPARE(contentsOf(paths.database()), data);
        QCOMPARE(contentsOf(journal), QByteArray());
        db.reset();
        QVERIFY(openShowDatabase(paths));
        QVERIFY(seams.messages.isEmpty());
    }
    test::SeamRecorder seams;
    const std::unique_ptr<Database> db = openShowDatabase(paths);
    QVERIFY(db);
    QVERIFY(seams.messages.isEmpty());
    QCOMPARE(ringsNamed(*db, test::SecondCopyRing), 0);
    qint64 pid = 0;
    QVERIFY(QLockFile(paths.database() + QStringLiteral(".lock")).getLockInfo(&pid, nullptr, nullptr));
    QCOMPARE(pid, QCoreApplication::applicationPid());
}

// A write killed before its commit, met where no lock can be taken: a
// read-only start cannot undo it, says so as any start that cannot undo it
// does, and leaves both files; the next start in a usable folder undoes it.
void TestStartFiles::unfinishedWriteWithoutTheLock()
{
    test::Fixture fixture(true, test::Fixture::manyDogs(300));
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    const AppPaths &paths = fixture.paths();
    const QString journal = paths.database() + QStringLiteral("-journal");
    leaveKilledCopysLock(paths);
    if (QTest::currentTestFailed())
        return;
    const QString unfinished =
        test::leaveUnfinishedWrite(paths.database(), QStringLiteral("UPDATE Psi SET Poznamka = Jmeno"));
    QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished));
    const QByteArray data = contentsOf(paths.database());
    const QByteArray journalBytes = contentsOf(journal);
    {
        const test::RefusingPlace folder(test::RefusingPlace::UnwritableFolder, paths.programDir());
        if (!folder.isMade())
            QSKIP("no folder that refuses new files can be made here");
        test::SeamRecorder seams;
        QVERIFY(!openShowDatabase(paths));
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].text,
                 QStringLiteral("Databázi „%1“ nelze otevřít. Databáze je jen pro čtení. Program nelze spustit.\n\n"
                                "attempt to write a readonly database")
                     .arg(QDir::toNativeSeparators(paths.database())));
        QCOMPARE(contentsOf(paths.database()), data);
        QCOMPARE(contentsOf(journal), journalBytes);
    }
    test::SeamRecorder seams;
    const std::unique_ptr<Database> db = openShowDatabase(paths);
    QVERIFY(db);
    QVERIFY(seams.messages.isEmpty());
    QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Poznamka = Jmeno")), 0);
    QVERIFY(!QFile::exists(journal));
}

// Opened without its lock, read-only, the settings and the dog dialog show
// what is stored and write nothing, also where no show-wide row is stored
// (the supplied database has none); OK in the settings is refused as any
// change is, and `data.db` stays byte for byte.
void TestStartFiles::dialogsReadWithoutTheLock_data()
{
    QTest::addColumn<bool>("supplied");
    QTest::newRow("the supplied database") << true;
    QTest::newRow("a closing date and a dog, no show-wide row") << false;
}

void TestStartFiles::dialogsReadWithoutTheLock()
{
    QFETCH(bool, supplied);
    const test::SettingsSandbox settingsFile;
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowGrid"), true);
    test::Fixture fixture;
    const AppPaths &paths = fixture.paths();
    if (supplied) {
        QVERIFY(QFile::remove(paths.database()));
        QVERIFY(QFile::copy(QStringLiteral(TAMLO_SHIPPED_DB), paths.database()));
    } else {
        fixture.db().exec(QStringLiteral("UPDATE Vystavy SET Uzaverka1 = '2026-04-30' WHERE ID = 1"));
        fixture.db().exec(QStringLiteral("DELETE FROM Ostatni"));
    }
    leaveKilledCopysLock(paths);
    if (QTest::currentTestFailed())
        return;
    const QByteArray data = contentsOf(paths.database());
    {
        const test::RefusingPlace folder(test::RefusingPlace::UnwritableFolder, paths.programDir());
        if (!folder.isMade())
            QSKIP("no folder that refuses new files can be made here");
        test::SeamRecorder seams;
        const std::unique_ptr<Database> db = openShowDatabase(paths);
        QVERIFY(db);
        fm_main window(*db, paths);
        fm_Settings settings(*db, *window.tree(), window);
        settings.show();
        QCoreApplication::processEvents();
        QVERIFY(settings.isVisible());
        QVERIFY(seams.messages.isEmpty());
        auto *ok = settings.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        QVERIFY(ok->isEnabled());
        QVERIFY(settings.findChild<ui::DateBox *>(QStringLiteral("dtMeeting"))->isBlank());
        QCOMPARE(settings.findChild<ui::DateBox *>(QStringLiteral("dtPrvniUzaverka"))->date(),
                 supplied ? QDate() : QDate(2026, 4, 30));
        QVERIFY(settings.findChild<ui::DateBox *>(QStringLiteral("dtDruhaUzaverka"))->isBlank());
        QVERIFY(settings.findChild<QCheckBox *>(QStringLiteral("chkGrids"))->isChecked());

        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(seams.messages.size(), 1);
        QVERIFY2(seams.messages[0].text.contains(u"Databáze je jen pro čtení."), qPrintable(seams.messages[0].text));
        QVERIFY(settings.isVisible());
        settings.reject();

        if (!supplied) {
            // Reading the show date tries no write that fails and is passed over.
            QTest::failOnWarning(QRegularExpression(QStringLiteral("database error")));
            const fm_Dog dog(*db, *window.tree(), 1, &window);
            QVERIFY(dog.findChild<QLabel *>(QStringLiteral("Label8"))
                        ->text()
                        .startsWith(u"Vyberte jednu ze tříd. Třídy jsou dostupné podle věku psa v den výstavy "
                                    u"(neurčeno)."));
            QCOMPARE(seams.messages.size(), 1); // none more
        }
    }
    QCOMPARE(contentsOf(paths.database()), data);
}

TAMLO_TEST_MAIN_WITH_SECOND_COPY(TestStartFiles)

#include "tst_startfiles.moc"
