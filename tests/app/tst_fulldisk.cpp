// Every file the program writes, on a disk that fills up during the write: the
// previous file stays byte for byte, no half-written file is left, the user is
// told which file and why, and nothing claims the file was saved.
#include "apppaths.h"
#include "documentrun.h"
#include "frmtiskkatalog.h"
#include "frmtiskseznamupsu.h"
#include "frmvystava.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "templates.h"
#include "testmain.h"
#include "wholefile.h"
#include "windowbed.h"

#include <QDir>
#include <QPushButton>

using namespace tamlo;
using namespace tamlo::test;

namespace {

// Each value is one kind of file the program writes; target() gives where that file lies and act()
// makes the program write it.
enum class Writer { HtmlOutput, OdtDocument, ShowIni, Settings, Template };

// Presses the dialog's button named cmdOK, which is what makes the catalogue and show dialogs
// write their files.
void clickOk(QWidget &window)
{
    window.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
}

} // namespace

// Lets QTest::addColumn<Writer> and QFETCH carry the enum through the data rows.
Q_DECLARE_METATYPE(Writer)

class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_bed.start(); }
    void cleanup();
    void previousFileStays_data();
    void previousFileStays();

private:
    // The file the writer replaces; for the word-processor document, its folder.
    QString target(Writer writer);
    // Does what the user does to make the writer write.
    void act(Writer writer);

    WindowBed m_bed;
};

// The room is reset to -1 here as well as in the test itself, so a row that fails between setting
// the limit and lifting it leaves no limit behind for stop() or the next row.
void TestFullDisk::cleanup()
{
    wholefile::setRoomForTests(-1);
    m_bed.stop();
}

// The word-processor document gets a file name the test does not know in advance, so its folder
// stands for it; the message check then expects that folder followed by "/Katalog ".
QString TestFullDisk::target(Writer writer)
{
    const AppPaths &paths = m_bed.fixture().paths();
    switch (writer) {
    case Writer::HtmlOutput:
        return paths.templatesDir() + QStringLiteral("/Výstup.html");
    case Writer::OdtDocument:
        return paths.documentsDir();
    case Writer::ShowIni:
        return paths.iniFile();
    case Writer::Settings:
        return m_bed.settingsFile();
    case Writer::Template:
        return paths.templatesDir() + QStringLiteral("/Seznam psů.html");
    }
    return {};
}

// Each case takes the path a user would take: the settings file is written when the main window
// closes, and a template when templates are installed.
void TestFullDisk::act(Writer writer)
{
    Fixture &fixture = m_bed.fixture();
    switch (writer) {
    case Writer::HtmlOutput: {
        frmTiskSeznamuPsu dialog(fixture.db(), fixture.paths());
        runDocument(dialog, true, m_bed.seams());
        break;
    }
    case Writer::OdtDocument: {
        frmTiskKatalog dialog(fixture.db(), fixture.paths());
        dialog.show();
        clickOk(dialog);
        break;
    }
    case Writer::ShowIni: {
        // Picks show 1 as the one frmVystava edits, so pressing OK writes its .ini file.
        sharedState().EditShowID = 1;
        frmVystava dialog(fixture.db(), fixture.paths());
        dialog.show();
        clickOk(dialog);
        break;
    }
    case Writer::Settings:
        m_bed.window().close();
        break;
    case Writer::Template:
        installTemplates(fixture.paths());
        break;
    }
}

// The room is the number of bytes the write may put on the disk before it counts as full; 0 and 1
// test a disk that is full from the first byte or nearly so.
void TestFullDisk::previousFileStays_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<qint64>("room");
    QTest::newRow("HTML output, cut after 512 bytes") << Writer::HtmlOutput << qint64(512);
    QTest::newRow("HTML output, nothing fits") << Writer::HtmlOutput << qint64(0);
    QTest::newRow("word-processor document, cut after 1 KB") << Writer::OdtDocument << qint64(1024);
    QTest::newRow("Zidurivu.ini, cut after 16 KB") << Writer::ShowIni << qint64(16384);
    QTest::newRow("Zidurivu.ini, one byte fits") << Writer::ShowIni << qint64(1);
    QTest::newRow("Tamlo.ini, cut after 16 KB") << Writer::Settings << qint64(16384);
    QTest::newRow("installed template, cut after 1 KB") << Writer::Template << qint64(1024);
}

void TestFullDisk::previousFileStays()
{
    QFETCH(Writer, writer);
    QFETCH(qint64, room);
    // Installing first gives the template row a file at its path to remove.
    installTemplates(m_bed.fixture().paths());
    const QString path = target(writer);
    // What stands there before: a file larger than the room, so the cut falls inside it.
    QByteArray previous;
    // About 40000 bytes, more than the largest room in the data (16384), so each limit cuts the
    // write short.
    for (int i = 0; previous.size() < 40000; ++i)
        previous += "Radek" + QByteArray::number(i) + "=předchozí\r\n";
    // The template row removes the file so the write must create it; the document row starts from
    // its folder as it is; the settings row grows the settings past the room with 700 values and
    // takes the flushed file as what must stay; any other writer gets the previous bytes written
    // at its path.
    switch (writer) {
    case Writer::Template:
        QVERIFY(QFile::remove(path));
        break;
    case Writer::OdtDocument:
        break;
    case Writer::Settings:
        for (int i = 0; i < 700; ++i)
            WriteRegistryValue(QStringLiteral("ColWidths\\fm_DogsList\\lvwDogs"), QStringLiteral("ColWidth %1").arg(i),
                               QString::number(i));
        m_bed.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_bed.window()));
        QVERIFY(settings::flush());
        previous = readBytes(path);
        QVERIFY(previous.size() > room);
        break;
    default:
        writeBytes(path, previous);
    }
    // Compared after the write: any file left over, such as a half-written one beside the target,
    // shows up as a difference.
    const QStringList filesBefore = filesUnder(m_bed.fixture().paths().programDir());
    m_bed.seams().shellOpens = false; // a file taken as saved would then be named as saved

    // The limit applies to act() alone, so the test's own reads and listing below are not cut.
    wholefile::setRoomForTests(room);
    act(writer);
    wholefile::setRoomForTests(-1);

    // These two writers had no file there before, so the only right outcome is no file, or an
    // empty folder.
    if (writer == Writer::Template || writer == Writer::OdtDocument) {
        QVERIFY(!QFileInfo::exists(path) || QDir(path).isEmpty());
    } else {
        QCOMPARE(readBytes(path), previous);
    }
    QCOMPARE(filesUnder(m_bed.fixture().paths().programDir()), filesBefore);
    QVERIFY(m_bed.seams().openedUrls.isEmpty());
    // Exactly one message: it names the file in quotes, ends with the not-enough-space text, and
    // must not contain "uložen ", which would tell the user the file was saved.
    QCOMPARE(m_bed.seams().messages.size(), 1);
    const QString text = m_bed.seams().messages.at(0).text;
    if (writer == Writer::OdtDocument)
        QVERIFY2(text.startsWith(QStringLiteral("Soubor „%1/Katalog ").arg(path)), qPrintable(text));
    else
        QVERIFY2(text.startsWith(QStringLiteral("Soubor „%1“").arg(path)), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("“ nelze uložit.\nNa disku není dost místa.")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("uložen ")), qPrintable(text));
}

TAMLO_TEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
