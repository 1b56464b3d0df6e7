// Start-up and the files beside the database: a lock or journal that is no
// plain file is refused at once, naming it; where no lock can be taken the
// database is opened read-only, so that nothing is written into it.
#include "apppaths.h"
#include "database.h"
#include "fixture.h"
#include "refusingplace.h"
#include "seams.h"
#include "secondcopy.h"
#include "startup.h"
#include "unfinishedwrite.h"

#include <QDirIterator>
#include <QLockFile>
#include <QtTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace tamlo;
using namespace std::chrono_literals;
using test::SecondCopy;

namespace {

// Long enough for a start under the sanitizers; a start that waits on a file waits for ever.
constexpr std::chrono::milliseconds StartWait = 10s;

enum class Made { Pipe, LinkToPipe, Folder, LinkToNothing, LinkToPlainFile };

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

} // namespace

Q_DECLARE_METATYPE(Made)

class TestStartFiles : public QObject
{
    Q_OBJECT

private slots:
    void sideFileThatIsNoPlainFile_data();
    void sideFileThatIsNoPlainFile();
    void changeWithoutTheLockWritesNothing_data();
    void changeWithoutTheLockWritesNothing();
    void unfinishedWriteWithoutTheLock();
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

TAMLO_TEST_MAIN_WITH_SECOND_COPY(TestStartFiles)

#include "tst_startfiles.moc"
