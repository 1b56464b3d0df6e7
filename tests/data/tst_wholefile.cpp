// A file is replaced whole or not at all, whatever the disk does to a write.
#include "filesizelimit.h"
#include "refusingplace.h"
#include "wholefile.h"

#include <QDir>
#include <QtTest>

using namespace tamlo;

namespace {

// Earlier content holding a CR LF pair and a NUL byte; the explicit length 21 keeps the NUL and
// the bytes after it, which a plain C string would cut off.
const QByteArray Previous("stará verze\r\n\0konec\n", 21);

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

} // namespace

Q_DECLARE_METATYPE(tamlo::test::RefusingPlace::Kind)

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row, setting the hook back to -1 so that a room set
    // by one row does not cut writes in the next.
    void cleanup() { wholefile::setRoomForTests(-1); }
    void replacesWhole_data();
    void replacesWhole();
    void shortWriteKeepsThePreviousFile_data();
    void shortWriteKeepsThePreviousFile();
    void missingFolder();
    void causeOfARealRefusal_data();
    void causeOfARealRefusal();
};

void TestWholeFile::replacesWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short") << QByteArray("nová");
    // 300000 bytes, so the write cannot go through in a single buffer.
    QTest::newRow("larger than any buffer") << QByteArray(300000, 'x');
}

void TestWholeFile::replacesWhole()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Výstup.html"));
    QString error;
    // The first write creates the file, so the second one replaces an existing file.
    QVERIFY(writeWholeFile(path, Previous, &error));
    QVERIFY(writeWholeFile(path, bytes, &error));
    QCOMPARE(contentOf(path), bytes);
    // Hidden files are listed too, so a temporary file left beside the target would show here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Výstup.html")});
}

// The write is cut after `room` bytes, by the test hook (a full disk) or by the
// kernel (a file size limit); either way nothing of the new text is kept.
void TestWholeFile::shortWriteKeepsThePreviousFile_data()
{
    QTest::addColumn<bool>("kernel");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("cause");
    const QString full = QStringLiteral("Na disku není dost místa.");
    const QString tooLarge = QStringLiteral("Soubor je příliš velký.");
    QTest::newRow("full disk, part written") << false << qint64(16384) << qint64(40000) << full;
    // Room 0: the write is cut before its first byte.
    QTest::newRow("full disk, nothing written") << false << qint64(0) << qint64(10) << full;
    // Room 9999 for 10000 bytes: a single missing byte still fails the whole write.
    QTest::newRow("full disk, one byte missing") << false << qint64(9999) << qint64(10000) << full;
    QTest::newRow("kernel cuts a large write") << true << qint64(4096) << qint64(100000) << tooLarge;
    QTest::newRow("kernel cuts a small write") << true << qint64(3) << qint64(20) << tooLarge;
}

void TestWholeFile::shortWriteKeepsThePreviousFile()
{
    QFETCH(bool, kernel);
    QFETCH(qint64, room);
    QFETCH(qint64, size);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zidurivu.ini"));
    QString error;
    QVERIFY(writeWholeFile(path, Previous, &error));
    const QByteArray bytes(size, 'n');
    bool written = true;
    if (kernel) {
        // The limit is held only inside this block, and the write runs while it is in place.
        test::FileSizeLimit limit{rlim_t(room)};
        if (!limit.isSet())
            QFAIL("the file size limit cannot be set");
        written = writeWholeFile(path, bytes, &error);
    } else {
        // The hook cuts the write after `room` bytes, as a full disk would.
        wholefile::setRoomForTests(room);
        written = writeWholeFile(path, bytes, &error);
    }
    QVERIFY(!written);
    // The message names the file between Czech quotes and gives the cause on a second line.
    QCOMPARE(error, QStringLiteral("Soubor „%1“ nelze uložit.\n%2").arg(path, cause));
    // The earlier content survives byte for byte, NUL included.
    QCOMPARE(contentOf(path), Previous);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Zidurivu.ini")});
}

void TestWholeFile::missingFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chybí/Výstup.html"));
    QString error;
    QVERIFY(!writeWholeFile(path, "x", &error));
    QCOMPARE(error, QStringLiteral("Soubor „%1“ nelze uložit.\nSložka neexistuje.").arg(path));
    // A failed write does not create the missing folder.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("chybí"))));
}

void TestWholeFile::causeOfARealRefusal_data()
{
    QTest::addColumn<test::RefusingPlace::Kind>("kind");
    QTest::addColumn<QString>("cause");
    QTest::newRow("folder the system does not let change")
        << test::RefusingPlace::Immutable << QStringLiteral("Přístup byl odepřen.");
    QTest::newRow("read-only disk") << test::RefusingPlace::ReadOnlyDisk << QStringLiteral("Disk je jen pro čtení.");
}

void TestWholeFile::causeOfARealRefusal()
{
    QFETCH(test::RefusingPlace::Kind, kind);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("složka"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/Tamlo.ini");
    QString error;
    // Written before the folder is made to refuse, so the refused write is a replacement of an
    // existing file.
    QVERIFY(writeWholeFile(path, Previous, &error));
    const test::RefusingPlace refusing(kind, folder);
    // Making the folder refuse may need privileges the run does not have; the test is then skipped
    // rather than failed.
    if (!refusing.isMade())
        QSKIP("the folder cannot be made to refuse changes here (needs root)");
    QVERIFY(!writeWholeFile(path, "nová", &error));
    QCOMPARE(error, QStringLiteral("Soubor „%1“ nelze uložit.\n%2").arg(path, cause));
    QCOMPARE(contentOf(path), Previous);
    // Only the original file is in the folder: no temporary file was left behind by the refused
    // write.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Tamlo.ini")});
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
