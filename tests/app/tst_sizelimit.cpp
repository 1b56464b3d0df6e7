// A write past the process's file size limit, met as a user started under
// `ulimit -f` meets it: the program is not ended by the system, the write is
// refused like any failed write, the previous file stays byte for byte and
// the program goes on. The limit holds in a copy of this test program that
// runs the program's own start-up and windows.
#include "documentrun.h"
#include "filesizelimit.h"
#include "frmtiskseznamupsu.h"
#include "settingssandbox.h"
#include "testmain.h"

#include <QProcess>

#include <csignal>
#include <cstdio>

using namespace tamlo;
using namespace tamlo::test;

namespace {

// Set for the copy that runs under the limit: the program folder it works in.
const char *const LimitedFolder = "TAMLO_TEST_LIMITED_FOLDER";
constexpr rlim_t Limit = 8192;
const QByteArray RefusalLine = "refusal: ";

// The messages the limited copy reported, one a line.
QStringList refusalsIn(const QByteArray &output)
{
    QStringList refusals;
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith(RefusalLine))
            refusals << QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(RefusalLine.size())));
    return refusals;
}

} // namespace

class TestSizeLimit : public QObject
{
    Q_OBJECT

private slots:
    void dogListPastTheLimit();
    void startedProgramsKeepTheDefault();

private:
    void exportDogListUnderTheLimit(const QString &folder);
};

void TestSizeLimit::dogListPastTheLimit()
{
    if (const QString folder = qEnvironmentVariable(LimitedFolder); !folder.isEmpty())
        return exportDogListUnderTheLimit(folder);
    // The dog list as HTML outgrows the limit many times over.
    Fixture fixture(true, Fixture::manyDogs(400));
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    const AppPaths &paths = fixture.paths();
    installTemplates(paths);
    const QString output = paths.templatesDir() + QStringLiteral("/Výstup.html");
    const QByteArray previous("<p>předchozí seznam</p>\r\n\0konec\n", 32);
    writeBytes(output, previous);
    const QStringList filesBefore = filesUnder(paths.programDir());

    QProcess limited;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(LimitedFolder), paths.programDir());
    limited.setProcessEnvironment(environment);
    limited.setChildProcessModifier([] { limitFileSize(Limit); });
    limited.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(QTest::currentTestFunction())});
    QVERIFY(limited.waitForFinished(-1));

    const QByteArray report = limited.readAllStandardOutput();
    QVERIFY2(limited.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("ended by signal %1").arg(limited.exitCode())));
    QVERIFY2(limited.exitCode() == 0, report.constData());
    QCOMPARE(refusalsIn(report),
             QStringList{QStringLiteral("Soubor „%1“ nelze uložit.\nSoubor je příliš velký.").arg(output)});
    QCOMPARE(readBytes(output), previous);
    QCOMPARE(filesUnder(paths.programDir()), filesBefore);
}

// A program started from here (the desktop's file opener) is ended past the
// limit as usual: the signal is handled, not ignored, and a handler does not
// survive exec.
void TestSizeLimit::startedProgramsKeepTheDefault()
{
    QProcess started;
    started.start(QStringLiteral("cat"), {QStringLiteral("/proc/self/status")});
    QVERIFY(started.waitForFinished(-1));
    const QByteArray status = started.readAllStandardOutput();
    const qsizetype at = status.indexOf("SigIgn:");
    QVERIFY2(at >= 0, status.constData());
    bool read = false;
    const qulonglong ignored = status.mid(at + 7, status.indexOf('\n', at) - at - 7).trimmed().toULongLong(&read, 16);
    QVERIFY(read);
    QCOMPARE(ignored & (1ULL << (SIGXFSZ - 1)), 0ULL);
}

// The limited copy: the user exports the dog list as HTML over the previous
// one and is told what happened; the report follows only if the program went on.
void TestSizeLimit::exportDogListUnderTheLimit(const QString &folder)
{
    const AppPaths paths(folder);
    const SettingsSandbox settings;
    const SeamRecorder seams;
    QString error;
    const std::unique_ptr<Database> db = Database::open(paths.database(), &error);
    QVERIFY2(db, qPrintable(error));
    frmTiskSeznamuPsu dialog(*db, paths);
    runDocument(dialog, true, seams);
    for (const ui::MessageRequest &message : seams.messages)
        std::printf("%s%s\n", RefusalLine.constData(), message.text.toUtf8().toPercentEncoding().constData());
}

TAMLO_TEST_MAIN(TestSizeLimit)
#include "tst_sizelimit.moc"
