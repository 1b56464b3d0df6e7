// Start-up and the files beside the database: a lock or journal that is no
// plain file is refused at once, naming it, and a remove-lock that is none is
// never opened; a lock left behind that cannot be taken over is named with
// its cause; where no lock can be taken the database is opened read-only, so
// that nothing is written into it, and the start says so.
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

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tamlo;
using namespace std::chrono_literals;
using test::SecondCopy;

namespace {

// Long enough for a start under the sanitizers; a start that waits on a file waits for ever.
constexpr std::chrono::milliseconds StartWait = 10s;
// A start that reads nothing it could wait on answers long before this.
constexpr std::chrono::milliseconds QuickAnswer = 2s;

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

// A lock left behind: by a copy killed while it held the database, or one
// still empty or holding no process long after it was made (a power cut).
enum class Left { KilledCopy, EmptyLongAgo, GarbageLongAgo };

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

bool writeLockFile(const QString &path, const QByteArray &contents, const QDateTime &modified)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.flush() &&
           file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// As if written a minute ago, without opening it.
bool makeOld(const QString &path)
{
    timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
    clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_sec -= 60;
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

void leaveLock(Left left, const AppPaths &paths)
{
    const QString lock = paths.database() + QStringLiteral(".lock");
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-60);
    switch (left) {
    case Left::KilledCopy:
        leaveKilledCopysLock(paths);
        break;
    case Left::EmptyLongAgo:
        QVERIFY(writeLockFile(lock, QByteArray(), longAgo));
        break;
    case Left::GarbageLongAgo:
        QVERIFY(writeLockFile(lock, QByteArray("\x01\x02 není zámek\n"), longAgo));
        break;
    }
}

QString readOnlyNotice(const AppPaths &paths, const QString &cause)
{
    return QStringLiteral("Zámek databáze „%1.lock“ zanechal program, který už neběží, a nelze jej odstranit. %2 "
                          "Databáze je proto otevřena jen pro čtení a změny nepůjde uložit.")
        .arg(QDir::toNativeSeparators(paths.database()), cause);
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
Q_DECLARE_METATYPE(Left)

class TestStartFiles : public QObject
{
    Q_OBJECT

private slots:
    void sideFileThatIsNoPlainFile_data();
    void sideFileThatIsNoPlainFile();
    void leftLockThatStays_data();
    void leftLockThatStays();
    void removeLockThatIsNoPlainFile_data();
    void removeLockThatIsNoPlainFile();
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

// A lock left behind that cannot be taken over (a killed copy's, or one
// still empty or holding garbage long after it was made) is never taken for
// another program's, and the start never waits: the message names the lock,
// says its program no longer runs, and gives the cause. Where the lock only
// cannot be removed, deleting it by hand is all it takes; where no file can be
// written beside it, the obstacle is. Nothing is made, removed or read from a
// remove-lock that is no plain file, and `data.db` stays byte for byte.
void TestStartFiles::leftLockThatStays_data()
{
    QTest::addColumn<Left>("left");
    QTest::addColumn<Obstacle>("obstacle");
    // For a remove-lock ("data.db.lock.rmlock") that is no plain file, what it is.
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("removable");
    const QString denied = QStringLiteral("Přístup byl odepřen.");
    const QList<std::pair<const char *, Left>> lefts = {{"killed copy", Left::KilledCopy},
                                                        {"empty long ago", Left::EmptyLongAgo},
                                                        {"garbage long ago", Left::GarbageLongAgo}};
    for (const auto &[name, left] : lefts) {
        QTest::addRow("%s, a file size limit of 0 (ulimit -f)", name)
            << left << Obstacle::FileSizeLimit << QStringLiteral("Soubor je příliš velký.") << false;
        QTest::addRow("%s, a disk that takes no further file", name)
            << left << Obstacle::NoRoomForFiles << QStringLiteral("Na disku není dost místa.") << false;
        QTest::addRow("%s, the lock immutable", name) << left << Obstacle::ImmutableLock << denied << true;
        QTest::addRow("%s, the lock not writable by this user", name)
            << left << Obstacle::LockNotWritable << denied << true;
        QTest::addRow("%s, remove-lock: a named pipe", name)
            << left << Obstacle::RemoveLockPipe << u"pojmenovaná roura"_qs << true;
        QTest::addRow("%s, remove-lock: a folder", name) << left << Obstacle::RemoveLockFolder << u"složka"_qs << true;
        QTest::addRow("%s, remove-lock: a link to a named pipe", name)
            << left << Obstacle::RemoveLockLink << u"symbolický odkaz"_qs << true;
    }
}

void TestStartFiles::leftLockThatStays()
{
    QFETCH(Left, left);
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, cause);
    QFETCH(bool, removable);
    test::Fixture fixture;
    const AppPaths &paths = fixture.paths();
    const QString lock = paths.database() + QStringLiteral(".lock");
    const QString removeLock = lock + QStringLiteral(".rmlock");
    leaveLock(left, paths);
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
        // The files were copied onto that disk just now: the lock is made old again.
        if (left != Left::KilledCopy)
            QVERIFY(makeOld(lock));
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

// What the lock holds when the remove-lock beside it is no plain file.
enum class LockHolds { RenamedComputersCopy, HeldElsewhere, EmptyLongAgo, GarbageLongAgo, OtherComputersCopy };
Q_DECLARE_METATYPE(LockHolds)

// A remove-lock ("data.db.lock.rmlock") that is no plain file is never
// opened, whatever the lock holds: the start answers at once, naming it and
// what it is, and changes nothing. Where the lock was left behind (also by
// this computer under its former name, or empty or garbage long ago) it says
// so as for a killed copy's; where another process holds the lock it refuses
// naming the remove-lock, which would stop the lock's takeover once that copy
// is gone. A lock from another computer is never taken over, so its
// remove-lock plays no part.
void TestStartFiles::removeLockThatIsNoPlainFile_data()
{
    QTest::addColumn<LockHolds>("holds");
    QTest::addColumn<Made>("made");
    QTest::addColumn<QString>("kind");
    const QList<std::pair<const char *, LockHolds>> holds = {
        {"a killed copy's lock under the computer's former name", LockHolds::RenamedComputersCopy},
        {"a lock another process holds", LockHolds::HeldElsewhere},
        {"an empty lock long ago", LockHolds::EmptyLongAgo},
        {"a garbage lock long ago", LockHolds::GarbageLongAgo}};
    for (const auto &[name, lock] : holds) {
        QTest::addRow("%s, a named pipe", name) << lock << Made::Pipe << u"pojmenovaná roura"_qs;
        QTest::addRow("%s, a folder", name) << lock << Made::Folder << u"složka"_qs;
        QTest::addRow("%s, a link to nothing", name) << lock << Made::LinkToNothing << u"symbolický odkaz"_qs;
    }
    QTest::newRow("another computer's lock, a named pipe")
        << LockHolds::OtherComputersCopy << Made::Pipe << u"pojmenovaná roura"_qs;
}

void TestStartFiles::removeLockThatIsNoPlainFile()
{
    QFETCH(LockHolds, holds);
    QFETCH(Made, made);
    QFETCH(QString, kind);
    test::Fixture fixture;
    const AppPaths &paths = fixture.paths();
    const QString lock = paths.database() + QStringLiteral(".lock");
    const QString removeLock = lock + QStringLiteral(".rmlock");
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-60);
    QFile heldElsewhere(lock);
    switch (holds) {
    case LockHolds::RenamedComputersCopy:
    case LockHolds::HeldElsewhere:
    case LockHolds::OtherComputersCopy: {
        leaveKilledCopysLock(paths);
        if (QTest::currentTestFailed())
            return;
        QList<QByteArray> lines = contentsOf(lock).split('\n');
        QVERIFY(lines.size() >= 5);
        lines[2] = "stary-nazev";
        if (holds == LockHolds::OtherComputersCopy)
            lines[3] = "0123456789abcdef0123456789abcdef";
        QVERIFY(writeLockFile(lock, lines.join('\n'), longAgo));
        if (holds == LockHolds::HeldElsewhere) {
            // Held as a running copy holds it, from another process than the start's.
            QVERIFY(heldElsewhere.open(QIODevice::ReadOnly));
            QCOMPARE(flock(heldElsewhere.handle(), LOCK_EX | LOCK_NB), 0);
        }
        break;
    }
    case LockHolds::EmptyLongAgo:
        leaveLock(Left::EmptyLongAgo, paths);
        break;
    case LockHolds::GarbageLongAgo:
        leaveLock(Left::GarbageLongAgo, paths);
        break;
    }
    QVERIFY(make(made, removeLock));
    const QByteArray data = contentsOf(paths.database());
    const QByteArray lockBytes = contentsOf(lock);
    const QStringList entries = entriesOf(paths.programDir());

    const QString notPlain = QStringLiteral("Pomocný soubor databáze „%1“ není obyčejný soubor, ale %2.")
                                 .arg(QDir::toNativeSeparators(removeLock), kind);
    QString message;
    switch (holds) {
    case LockHolds::HeldElsewhere:
        message = notPlain + QStringLiteral(" Program nelze spustit.");
        break;
    case LockHolds::OtherComputersCopy:
        message = QStringLiteral("Zámek databáze „%1“ vytvořil program na počítači „stary-nazev“. Až tam program "
                                 "Tamlo nepoběží, po smazání zámku půjde program spustit.")
                      .arg(QDir::toNativeSeparators(lock));
        break;
    default:
        message = QStringLiteral("Zámek databáze „%1“ zanechal program, který už neběží, a nelze jej odstranit. %2 "
                                 "Po smazání zámku půjde program spustit.")
                      .arg(QDir::toNativeSeparators(lock), notPlain);
    }
    {
        SecondCopy start(paths);
        QVERIFY(start.waitForStart(StartWait));
        QCOMPARE(start.readLine(QuickAnswer), u"refused"_qs);
        QCOMPARE(start.readLine(QuickAnswer), message);
        QCOMPARE(start.finish(), 1);
    }
    QCOMPARE(contentsOf(paths.database()), data);
    QCOMPARE(contentsOf(lock), lockBytes);
    QCOMPARE(entriesOf(paths.programDir()), entries);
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
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].icon, QMessageBox::Warning);
        QCOMPARE(seams.messages[0].text, readOnlyNotice(paths, QStringLiteral("Přístup byl odepřen.")));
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
        QCOMPARE(seams.messages.size(), 2); // each start says it once
        QCOMPARE(seams.messages[1].text, seams.messages[0].text);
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
        QCOMPARE(seams.messages.size(), 1);
        QCOMPARE(seams.messages[0].text, readOnlyNotice(paths, QStringLiteral("Přístup byl odepřen.")));
        seams.messages.clear();
        fm_main window(*db, paths);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tamlo (jen pro čtení)"));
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
