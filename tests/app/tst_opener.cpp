// Documents handed to the desktop's opener as the program runs it: a stand-in
// `xdg-open` first on PATH ends with success or failure, or is missing, and
// only a failure is told, naming the file that was written; an opener that
// ends after it has handed the file on (it waited for the viewer) says nothing.
#include "apppaths.h"
#include "commands.h"
#include "shell.h"
#include "templates.h"
#include "testmain.h"
#include "standinopener.h"
#include "windowbed.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>

#include <csignal>

using namespace tamlo;
using namespace tamlo::test;

namespace {
// Shortened from the program's ten seconds so that a run stays short; the
// stand-in's one second stays well within it.
constexpr std::chrono::seconds HandOver{3};

// What is in front when the opener ends.
enum class InFront { MainWindow, OtherWindow, OtherProgram };
} // namespace

class TestOpener : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_bed.start(); }
    void cleanup() { m_bed.stop(); }
    void dogListThroughExport_data();
    void dogListThroughExport();

private:
    WindowBed m_bed;
};

void TestOpener::dogListThroughExport_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("exitCode"); // below 0: killed by that signal
    QTest::addColumn<int>("seconds");  // before the opener ends; past HandOver it has handed the file on
    QTest::addColumn<InFront>("inFront");
    QTest::addColumn<bool>("told");
    QTest::newRow("HTML, no program for it") << true << true << 3 << 1 << InFront::MainWindow << true;
    QTest::newRow("HTML, no program for it, another window in front")
        << true << true << 3 << 1 << InFront::OtherWindow << true;
    QTest::newRow("HTML, no program for it, the user in another program")
        << true << true << 3 << 1 << InFront::OtherProgram << true;
    QTest::newRow("HTML, opened") << true << true << 0 << 1 << InFront::MainWindow << false;
    QTest::newRow("HTML, viewer failed after the hand-over")
        << true << true << 4 << 4 << InFront::OtherProgram << false;
    QTest::newRow("HTML, opener killed after the hand-over")
        << true << true << -SIGTERM << 4 << InFront::OtherProgram << false;
    QTest::newRow("HTML, no opener installed") << true << false << 0 << 0 << InFront::MainWindow << true;
    QTest::newRow("word-processor document, no program for it")
        << false << true << 3 << 1 << InFront::MainWindow << true;
    QTest::newRow("word-processor document, no program for it, the user in another program")
        << false << true << 3 << 1 << InFront::OtherProgram << true;
    QTest::newRow("word-processor document, opened") << false << true << 0 << 1 << InFront::MainWindow << false;
}

// Export → Seznam psů, the form chosen, Start: the dialog closes at the end of
// the run, before the opener ends, and the user still learns where the file is,
// over the window in front, or over the main window when the user has gone to
// another program.
void TestOpener::dogListThroughExport()
{
    QFETCH(bool, html);
    QFETCH(bool, installed);
    QFETCH(int, exitCode);
    QFETCH(int, seconds);
    QFETCH(InFront, inFront);
    QFETCH(bool, told);
    const AppPaths &paths = m_bed.fixture().paths();
    installTemplates(paths);
    SeamRecorder &seams = m_bed.seams();
    StandInOpener opener(seams, installed ? std::optional<int>(exitCode) : std::nullopt, seconds);
    QVERIFY(opener.isMade());
    ui::Shell::setHandOverTime(HandOver);
    bool closedByRun = false;
    seams.dialogScripts.insert(QStringLiteral("frmTiskSeznamuPsu"), [&](QDialog *dialog) {
        dialog->show();
        auto *htmlBox = dialog->findChild<QCheckBox *>(QStringLiteral("chkHTML"));
        if (htmlBox->isChecked() != html)
            htmlBox->click();
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        closedByRun = !dialog->isVisible();
        return dialog->result();
    });

    fm_main &window = m_bed.window();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ui::commandAction(window.commandBar(), QStringLiteral("EXPORT:SEZNAMPSU"))->trigger();
    QCOMPARE(seams.dialogs, QStringList{QStringLiteral("frmTiskSeznamuPsu")});
    QVERIFY(closedByRun);
    QVERIFY(seams.messages.isEmpty()); // nothing known yet: the opener still runs
    QVERIFY(StandInOpener::anyRunning());
    QWidget other;
    QWidget *front = inFront == InFront::OtherWindow ? &other : &window;
    if (inFront == InFront::OtherProgram) {
        QApplication::setActiveWindow(nullptr); // the desktop has made the viewer active
        QVERIFY(!QApplication::activeWindow());
    } else {
        front->show();
        front->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(front));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!StandInOpener::anyRunning(), (seconds + 10) * 1000);

    const QStringList documents = QDir(paths.documentsDir()).entryList(QDir::Files);
    QCOMPARE(documents.size(), html ? 0 : 1);
    const QString written =
        html ? paths.templatesDir() + QStringLiteral("/Výstup.html") : paths.documentsDir() + u'/' + documents.value(0);
    QVERIFY(QFileInfo(written).isFile());
    QCOMPARE(opener.handed(), installed ? QStringList{written} : QStringList());
    QCOMPARE(seams.messages.size(), told ? 1 : 0);
    if (told) {
        QCOMPARE(seams.messageParents.at(0).data(), front); // the dialog is gone
        QCOMPARE(seams.messages.at(0).title, QStringLiteral("Tamlo"));
        QCOMPARE(seams.messages.at(0).text,
                 QStringLiteral("Dokument byl uložen do „%1“, ale nepodařilo se jej otevřít.")
                     .arg(QDir::toNativeSeparators(written)));
    }
}

TAMLO_TEST_MAIN(TestOpener)

#include "tst_opener.moc"
