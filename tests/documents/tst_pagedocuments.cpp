/*
 * Drives the three sheet-printing dialogs, fmDiplom, frmTiskPozvanek and frmTiskPosudku, against a
 * fixture database and checks what each writes: either an .odt read back through readOdt, or HTML
 * filled from a template and read through readText and bodyLines. init starts a fresh
 * DocumentTestBed before every test and cleanup stops it, so database changes made in one test do
 * not reach the next; m_fixture and m_seams point into the bed and are valid only between the two
 * calls. runDocument runs a dialog, with its bool choosing HTML or word-processor output, and its
 * DocumentRun gives the captions shown, the files opened and whether the dialog closed; an
 * optional callback sees the dialog while the run goes on. Data-driven tests pick the dialog
 * through makeDialog by Kind.
 */
#include "apppaths.h"
#include "documentrun.h"
#include "fixture.h"
#include "fmdiplom.h"
#include "frmtiskposudku.h"
#include "frmtiskpozvanek.h"
#include "htmltemplate.h"
#include "odtreader.h"
#include "officepages.h"
#include "seams.h"
#include "sharedstate.h"
#include "templates.h"
#include "testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

using namespace tamlo;
using namespace tamlo::test;

namespace {

// The data columns below are typed int, so a Kind is stored as int and cast back with Kind(kind).
enum class Kind { Diplomas, EntrySheets, CritiqueSheets };

// The caller owns the dialog through the returned unique_ptr, and it is built from the fixture's
// database and paths.
std::unique_ptr<DocumentDialog> makeDialog(Kind kind, Fixture &fixture)
{
    switch (kind) {
    case Kind::Diplomas:
        return std::make_unique<fmDiplom>(fixture.db(), fixture.paths());
    case Kind::EntrySheets:
        return std::make_unique<frmTiskPozvanek>(fixture.db(), fixture.paths());
    case Kind::CritiqueSheets:
        // CritiqueSheets breaks to the final return, which also catches any value outside the
        // enum, so every path returns a dialog.
        break;
    }
    return std::make_unique<frmTiskPosudku>(fixture.db(), fixture.paths());
}

// These lists name, for each dialog, the placeholders its shipped template must hold and a run
// must fill. shippedTemplates checks them, and some HTML tests build bar templates from them.
const QStringList DiplomaPlaceholders = {"_majjmeno_", "_majulice_", "_majmesto_", "_majpsc_",
                                         "_katcislo_", "_jmenopsa_", "_plemeno_",  "_trida_"};
const QStringList EntryPlaceholders = {"_majjmeno_",  "_majulice_",  "_majmesto_",  "_majpsc_",    "_uvod_",
                                       "_odstavec1_", "_odstavec2_", "_odstavec3_", "_odstavec4_", "_odstavec5_",
                                       "_odstavec6_", "_odstavec7_", "_odstavec8_", "_katcislo_",  "_jmenopsa_",
                                       "_plemeno_",   "_trida_",     "_jmeno_",     "_titul_"};
const QStringList CritiquePlaceholders = {"_nadpis_", "_katcislo_",  "_jmenopsa_", "_pohlavi_", "_PK_",
                                          "_trida_",  "_dnarozeni_", "_plemeno_",  "_majitel_"};

} // namespace

class TestPageDocuments : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void diplomas();
    void diplomaWithoutOwner();
    void diplomasHtml();
    void diplomaOrders();

    void entrySheet();
    void entrySheetWithoutOwner();
    void entrySheetsHtml();

    void critiqueSheet();
    void critiqueSheetsHtml();

    void onePagePerDog_data();
    void onePagePerDog();

    void stopAtSecondDog_data();
    void stopAtSecondDog();
    void shippedTemplates_data();
    void shippedTemplates();
    void oddValues_data();
    void oddValues();

private:
    // Templates live in the fixture's templates directory, and the HTML output of diplomas and
    // critique sheets appears there too, as Výstup.html.
    QString templatePath(const QString &name) const { return m_fixture->paths().templatesDir() + u'/' + name; }
    OdtFile runToOdt(DocumentDialog &dialog);

    // The bed owns the fixture and the seam recorder; the two raw pointers below only point into
    // it.
    DocumentTestBed m_bed;
    Fixture *m_fixture = nullptr;
    SeamRecorder *m_seams = nullptr;
};

void TestPageDocuments::init()
{
    m_bed.start();
    m_fixture = m_bed.fixture.get();
    m_seams = m_bed.seams.get();
}

void TestPageDocuments::cleanup()
{
    m_bed.stop();
}

OdtFile TestPageDocuments::runToOdt(DocumentDialog &dialog)
{
    // false selects the word-processor output.
    const DocumentRun run = runDocument(dialog, false, *m_seams);
    // With no file opened, or more than one, there is nothing definite to read. An OdtFile
    // carrying an error makes callers' error checks fail cleanly instead of indexing an empty
    // list.
    if (run.opened.size() != 1) {
        OdtFile none;
        none.error = QStringLiteral("no document opened");
        return none;
    }
    return readOdt(run.opened.first());
}

// By name, one page each, the variable part below 24 blank lines; no page after the last.
void TestPageDocuments::diplomas()
{
    fmDiplom dialog(m_fixture->db(), m_fixture->paths());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tisk diplomů"));
    const DocumentRun run = runDocument(dialog, false, *m_seams);
    QVERIFY(run.closed);
    // The fixture holds three dogs, and the first caption reads 33%, matching one of three.
    QCOMPARE(run.captions.first(), QStringLiteral("Export katalogu - Generuji výpis - 33%"));
    QCOMPARE(run.opened.size(), 1);
    // The document is written into the Dokumenty folder under a name stamped with date and time.
    QVERIFY(run.opened.first().endsWith(QStringLiteral("/Dokumenty/Diplomy 2026-06-13 10-15-30.odt")));
    const OdtFile file = readOdt(run.opened.first());
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    // Three diplomas are separated by two breaks, with none after the last.
    QCOMPARE(file.pageBreaks(), 2);
    const QStringList texts = file.texts();
    const QStringList names = {QStringLiteral("pes Alan z Lesa"), QStringLiteral("fena Bella od Potoka"),
                               QStringLiteral("pes Cyril Hvězdný")};
    // Each name must appear after the one before it, so the diplomas follow the order of names; a
    // missing name gives -1 and fails.
    qsizetype previous = -1;
    for (const QString &name : names) {
        const qsizetype at = texts.indexOf(name);
        QVERIFY2(at > previous, qPrintable(name));
        previous = at;
    }
    const qsizetype alan = texts.indexOf(names.first());
    // Exactly 24 empty paragraphs come before the first name line.
    QCOMPARE(alan, 24);
    for (qsizetype i = 0; i < alan; ++i)
        QVERIFY(texts.at(i).isEmpty());
    // After the name come an empty line, the owner line, another empty line and the class line.
    QCOMPARE(texts.mid(alan + 1, 4), QStringList({QString(), QStringLiteral("majitel: Jan Novák"), QString(),
                                                  QStringLiteral("Třída dospívajících")}));
    const OdtParagraph &nameLine = file.paragraphs.at(alan);
    QCOMPARE(nameLine.alignment, QStringLiteral("center"));
    // The name line has two bold runs, the first at 12 pt and the second at 16 pt in Arial.
    QCOMPARE(nameLine.runs.size(), 2);
    QVERIFY(nameLine.runs.at(0).bold && nameLine.runs.at(1).bold);
    QCOMPARE(nameLine.runs.at(0).sizePt, 12.0);
    QCOMPARE(nameLine.runs.at(1).sizePt, 16.0);
    QCOMPARE(nameLine.runs.at(1).fontName, QStringLiteral("Arial"));
    // The owner line at offset 2 and the class line at offset 4 are not bold.
    QVERIFY(!file.paragraphs.at(alan + 2).runs.at(0).bold);
    QVERIFY(!file.paragraphs.at(alan + 4).runs.at(0).bold);
    // The second diploma starts a page with its own blank lines.
    QVERIFY(file.paragraphs.at(alan + 5).pageBreakBefore);
    // The second name line is at alan + 5 + 24. The first diploma ends with its class line at alan
    // + 4, and then come 24 empty paragraphs, the first of which starts the new page.
    QCOMPARE(texts.indexOf(names.at(1)), alan + 5 + 24);
}

void TestPageDocuments::diplomaWithoutOwner()
{
    // Dog 2, Bella, is pointed at owner 9.
    m_fixture->db().exec(QStringLiteral("UPDATE Psi SET MajitelID = 9 WHERE ID = 2"));
    fmDiplom dialog(m_fixture->db(), m_fixture->paths());
    const QStringList texts = runToOdt(dialog).texts();
    const qsizetype bella = texts.indexOf(QStringLiteral("fena Bella od Potoka"));
    QVERIFY(bella > 0);
    // Her diploma has only two empty lines between the name and the class, and no owner line.
    QCOMPARE(texts.mid(bella + 1, 3), QStringList({QString(), QString(), QStringLiteral("Třída mezitřída")}));
    // The other two diplomas keep their owner lines.
    QCOMPARE(texts.filter(QStringLiteral("majitel:")).size(), 2);
}

// By catalogue number, then ID; a postal code of 0 reads "000 00".
void TestPageDocuments::diplomasHtml()
{
    // Owner 2's postal code becomes 0, which must print zero-padded as "000 00".
    m_fixture->db().exec(QStringLiteral("UPDATE Majitele SET PSC = 0 WHERE ID = 2"));
    writeText(templatePath(QStringLiteral("Diplomy.html")), barTemplate(DiplomaPlaceholders));
    fmDiplom dialog(m_fixture->db(), m_fixture->paths());
    const DocumentRun run = runDocument(dialog, true, *m_seams);
    QVERIFY(run.closed);
    QCOMPARE(run.opened, QStringList(templatePath(QStringLiteral("Výstup.html"))));
    // Each expected line is one filled sheet: the placeholder values, in the listed order, joined
    // by '|'.
    QCOMPARE(
        bodyLines(readText(run.opened.first())),
        QStringList({QStringLiteral("Jan Novák|Dlouhá 5|Praha|110 00|0|Alan z Lesa|Německý ovčák|dospívajících"),
                     QStringLiteral("Jan Novák|Dlouhá 5|Praha|110 00|0|Bella od Potoka|Bígl|mezitřída"),
                     QStringLiteral("Marie Svobodová|Krátká 1|Brno|000 00|0|Cyril Hvězdný|Afgánský chrt|otevřená")}));
    // The HTML run leaves the documents directory empty.
    QVERIFY(QDir(m_fixture->paths().documentsDir()).isEmpty());
}

// Printed diplomas go by name, the HTML ones by catalogue number and then as entered.
void TestPageDocuments::diplomaOrders()
{
    // Dog 4, Aaron, comes first by name but has the highest ID.
    m_fixture->db().exec(QStringLiteral("INSERT INTO Psi (ID, Cislo, Jmeno, ChovnaStanice, PlemenoID, PohlaviPes, "
                                        "Trida, MajitelID) VALUES (4, 0, 'Aaron', 'z Háje', 2, 1, 5, 2)"));
    // With every catalogue number 0, the HTML order falls back to ID alone.
    m_fixture->db().exec(QStringLiteral("UPDATE Psi SET Cislo = 0"));
    fmDiplom printed(m_fixture->db(), m_fixture->paths());
    QCOMPARE(runToOdt(printed).texts().filter(QRegularExpression(QStringLiteral("^(pes|fena) "))),
             QStringList({"pes Aaron z Háje", "pes Alan z Lesa", "fena Bella od Potoka", "pes Cyril Hvězdný"}));
    writeText(templatePath(QStringLiteral("Diplomy.html")), barTemplate({"_jmenopsa_"}));
    fmDiplom html(m_fixture->db(), m_fixture->paths());
    const DocumentRun run = runDocument(html, true, *m_seams);
    // Aaron, entered last, comes last in the HTML output.
    QCOMPARE(bodyLines(readText(run.opened.first())),
             QStringList({"Alan z Lesa", "Bella od Potoka", "Cyril Hvězdný", "Aaron z Háje"}));
}

void TestPageDocuments::entrySheet()
{
    frmTiskPozvanek dialog(m_fixture->db(), m_fixture->paths());
    // The dialog has eleven editable lines; txtLine_10 starts out holding the office title, and
    // the text set in txtLine_0 becomes the sheet's title.
    QCOMPARE(dialog.findChildren<QLineEdit *>().size(), 11);
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("txtLine_10"))->text(),
             QStringLiteral("Vedoucí výstavní kanceláře"));
    dialog.findChild<QLineEdit *>(QStringLiteral("txtLine_0"))->setText(QStringLiteral("VSTUPNÍ LIST 2026"));
    const OdtFile file = runToOdt(dialog);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    const QStringList texts = file.texts();
    // The sheet opens with three empty paragraphs and then the owner's address, with the postal
    // code before the town.
    QCOMPARE(texts.mid(0, 6), QStringList({QString(), QString(), QString(), QStringLiteral("Jan Novák"),
                                           QStringLiteral("Dlouhá 5"), QStringLiteral("110 00 Praha")}));
    const OdtParagraph &town = file.paragraphs.at(5);
    // The town line is indented 7 cm, with a further 1.25 cm on its first line, and set in Tahoma.
    QCOMPARE(town.leftIndentCm, 7.0);
    QCOMPARE(town.firstLineIndentCm, 1.25);
    QCOMPARE(town.runs.at(0).fontName, QStringLiteral("Tahoma"));

    const OdtParagraph &title = file.paragraphs.at(texts.indexOf(QStringLiteral("VSTUPNÍ LIST 2026")));
    QCOMPARE(title.alignment, QStringLiteral("center"));
    QVERIFY(title.runs.at(0).bold);
    QCOMPARE(title.runs.at(0).sizePt, 18.0);

    // The catalogue number line is the label, a tab, and the number; every fixture dog has number
    // 0.
    const qsizetype number = texts.indexOf(QStringLiteral("Katalogové číslo:\t0"));
    QVERIFY(number > 0);
    const OdtParagraph &numberLine = file.paragraphs.at(number);
    // One tab stop at 5 cm lines up the value, and the number run is bold at 16 pt while the label
    // is plain.
    QCOMPARE(numberLine.tabStops.size(), 1);
    QCOMPARE(numberLine.tabStops.at(0).positionCm, 5.0);
    QCOMPARE(numberLine.runs.last().text, QStringLiteral("0"));
    QVERIFY(numberLine.runs.last().bold);
    QCOMPARE(numberLine.runs.last().sizePt, 16.0);
    QVERIFY(!numberLine.runs.first().bold);
    QCOMPARE(texts.at(number + 1), QStringLiteral("Jméno psa:\tAlan z Lesa"));
    QCOMPARE(texts.at(number + 2), QStringLiteral("Plemeno:\tNěmecký ovčák"));
    QCOMPARE(texts.at(number + 3), QStringLiteral("Třída:\tdospívajících"));
    // The introduction comes at number + 5, after the class line and one more paragraph. It has no
    // tab stops, so the stop of the value lines does not carry into it.
    const OdtParagraph &afterClass = file.paragraphs.at(number + 5);
    QVERIFY(afterClass.text.startsWith(QStringLiteral("Tento list opravňuje")));
    QVERIFY(afterClass.tabStops.isEmpty());

    const OdtParagraph &signatory = file.paragraphs.at(texts.indexOf(QStringLiteral("Jana Malá")));
    QCOMPARE(signatory.leftIndentCm, 8.75);
    // Three entry sheets are separated by two page breaks.
    QCOMPARE(file.pageBreaks(), 2);

    // Blank lines take the same room whatever font stands in for Tahoma; lines of text their font's own.
    QCOMPARE(file.paragraphs.at(0).lineHeight, QStringLiteral("10.8pt"));
    // The blank line right after the title is taller than the other blank lines.
    QCOMPARE(file.paragraphs.at(texts.indexOf(QStringLiteral("VSTUPNÍ LIST 2026")) + 1).lineHeight,
             QStringLiteral("16.2pt"));
    QCOMPARE(file.paragraphs.at(number + 4).lineHeight, QStringLiteral("10.8pt"));
    // Lines holding text keep the 100% line height.
    QCOMPARE(town.lineHeight, QStringLiteral("100%"));
    QCOMPARE(numberLine.lineHeight, QStringLiteral("100%"));
}

void TestPageDocuments::entrySheetWithoutOwner()
{
    // Only dog 1 remains, and its owner is set to 0.
    m_fixture->db().exec(QStringLiteral("DELETE FROM Psi WHERE ID <> 1"));
    m_fixture->db().exec(QStringLiteral("UPDATE Psi SET MajitelID = 0"));
    frmTiskPozvanek dialog(m_fixture->db(), m_fixture->paths());
    const QStringList texts = runToOdt(dialog).texts();
    // The address lines are still there, each holding a single blank.
    QCOMPARE(texts.mid(0, 6), QStringList({QString(), QString(), QString(), QStringLiteral(" "), QStringLiteral(" "),
                                           QStringLiteral(" ")}));
}

// The title fills _uvod_ and the introduction _odstavec1_; the output lies beside the program.
void TestPageDocuments::entrySheetsHtml()
{
    // _adresa_ is not among the entry-sheet placeholders, and in the expected line it comes out
    // empty.
    writeText(templatePath(QStringLiteral("Pozvánky.html")),
              barTemplate({"_uvod_", "_odstavec1_", "_odstavec2_", "_titul_", "_jmeno_", "_adresa_", "_majpsc_"}));
    const QString sharedOutput = templatePath(QStringLiteral("Výstup.html"));
    // An existing file under the shared output name must come through the run untouched.
    writeText(sharedOutput, QStringLiteral("earlier"));
    frmTiskPozvanek dialog(m_fixture->db(), m_fixture->paths());
    // Markup characters in the introduction must come out as entities.
    dialog.findChild<QLineEdit *>(QStringLiteral("txtLine_1"))->setText(QStringLiteral("Úvod <b>\"&\"</b>"));
    // The callback runs while the run progresses; Cancel must stay disabled every time it is
    // called.
    const DocumentRun run = runDocument(dialog, true, *m_seams, [](DocumentDialog &running, qint64) {
        QVERIFY(!running.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->isEnabled());
    });
    QVERIFY(run.closed);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export pozvánek"));
    // Entry-sheet HTML is written beside the program as HTMLVýstup.html.
    const QString output = m_fixture->paths().programDir() + QStringLiteral("/HTMLVýstup.html");
    QCOMPARE(run.opened, QStringList(output));
    const QStringList lines = bodyLines(readText(output));
    // One body line for each of the three dogs.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.first(),
             QStringLiteral("VSTUPNÍ LIST - potvrzení přihlášky|Úvod &lt;b&gt;&quot;&amp;&quot;&lt;/b&gt;|"
                            "Tento list opravňuje ke vstupu do areálu výstavy jednu osobu. Za další "
                            "doprovod platíte zvlášť. Nezapomeňte průkaz původu psa, očkovací průkaz "
                            "nebo veterinární pas. Případné nesrovnalosti v údajích nebo zařazení "
                            "Vašeho psa hlaste ihned při přejímce ve výstavní kanceláři, nejpozději do "
                            "zahájení posuzování.|Vedoucí výstavní kanceláře|Jana Malá||110 00"));
    QCOMPARE(readText(sharedOutput), QStringLiteral("earlier"));
}

void TestPageDocuments::critiqueSheet()
{
    frmTiskPosudku dialog(m_fixture->db(), m_fixture->paths());
    const DocumentRun run = runDocument(dialog, false, *m_seams);
    QVERIFY(!run.closed); // the word-processor run leaves the dialog open
    // The title keeps the last progress caption, at 100%.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export posudků - Generuji výpis - 100%"));
    QCOMPARE(run.opened.size(), 1);
    const OdtFile file = readOdt(run.opened.first());
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    // A4 portrait with 1.5 cm margins on every side.
    QCOMPARE(file.page.widthCm, 21.0);
    QCOMPARE(file.page.heightCm, 29.7);
    QCOMPARE(file.page.topCm, 1.5);
    QCOMPARE(file.page.leftCm, 1.5);
    QCOMPARE(file.page.rightCm, 1.5);
    QCOMPARE(file.page.bottomCm, 1.5);
    QCOMPARE(file.pageBreaks(), 2);

    const QStringList texts = file.texts();
    // Bella is the second sheet.
    const qsizetype first = texts.indexOf(QStringLiteral("Katalogové číslo:\t0"));
    // Every fixture dog has catalogue number 0, so the second sheet starts at the second
    // occurrence of the number line.
    const qsizetype bella = texts.indexOf(QStringLiteral("Katalogové číslo:\t0"), first + 1);
    QVERIFY(bella > first);
    // The eight value lines must come in this order; the pedigree line has a label but no value.
    QCOMPARE(
        texts.mid(bella, 8),
        QStringList({QStringLiteral("Katalogové číslo:\t0"), QStringLiteral("Plemeno:\tBígl"),
                     QStringLiteral("Jméno psa a chov. stanice:\tBella od Potoka"), QStringLiteral("Pohlaví:\tFena"),
                     QStringLiteral("Datum narození:\t2.5.2023"), QStringLiteral("PK a číslo zápisu:\t"),
                     QStringLiteral("Majitel:\tJan Novák"), QStringLiteral("Třída:\tmezitřída")}));
    const OdtParagraph &row = file.paragraphs.at(bella);
    // The label run is bold and the value run is plain at 11 pt, lined up by one tab stop at 6.5
    // cm.
    QVERIFY(row.runs.at(0).bold);
    QVERIFY(!row.runs.at(1).bold);
    QCOMPARE(row.runs.at(1).sizePt, 11.0);
    QCOMPARE(row.tabStops.size(), 1);
    QCOMPARE(row.tabStops.at(0).positionCm, 6.5);
    // A line of 86 dashes sits above the values, and one of 138 dashes follows one line after the
    // last value.
    QCOMPARE(texts.at(bella - 1), QString(86, u'-'));
    QCOMPARE(texts.at(bella + 9), QString(138, u'-'));
    const qsizetype critique = texts.indexOf(QStringLiteral("POSUDEK:"), bella);
    // 28 empty lines follow "POSUDEK:" and are closed by another 138-dash line.
    for (qsizetype i = critique + 1; i <= critique + 28; ++i)
        QVERIFY(texts.at(i).isEmpty());
    QCOMPARE(texts.at(critique + 29), QString(138, u'-'));
    const qsizetype signature = texts.indexOf(QStringLiteral("podpis rozhodčího"), bella);
    // The signature caption is right-aligned, under a line of 18 underscores.
    QCOMPARE(file.paragraphs.at(signature).alignment, QStringLiteral("end"));
    QCOMPARE(texts.at(signature - 1), QString(18, u'_'));
    QCOMPARE(texts.last(), QStringLiteral("podpis rozhodčího")); // nothing after the last sheet
}

void TestPageDocuments::critiqueSheetsHtml()
{
    writeText(templatePath(QStringLiteral("Posudkové listy.html")), barTemplate(CritiquePlaceholders));
    frmTiskPosudku dialog(m_fixture->db(), m_fixture->paths());
    const DocumentRun run = runDocument(dialog, true, *m_seams);
    QVERIFY(run.closed);
    const QStringList lines = bodyLines(readText(templatePath(QStringLiteral("Výstup.html"))));
    QCOMPARE(lines.at(1), QStringLiteral("Oblastní výstava společenských plemen, Kolín 21. 5. 2005|0|Bella|Fena||"
                                         "mezitřída|2.5.2023|Bígl|Jan Novák"));
}

void TestPageDocuments::onePagePerDog_data()
{
    // Each row names a font that may stand in for Tahoma, and the name it carries inside a PDF.
    QTest::addColumn<QString>("standIn");
    QTest::addColumn<QString>("embedded"); // the font's name in a PDF
    QTest::newRow("Noto Sans") << "Noto Sans" << "NotoSans-Regular";
    QTest::newRow("DejaVu Sans") << "DejaVu Sans" << "DejaVuSans";
    QTest::newRow("Liberation Sans") << "Liberation Sans" << "LiberationSans";
}

// Laid out by an office suite with the font a desktop gives for Tahoma, each
// dog's sheet fills one page, from its first line to its last.
void TestPageDocuments::onePagePerDog()
{
    QFETCH(QString, standIn);
    QFETCH(QString, embedded);
    // Sets up page layout by an office suite using this font; a non-empty error means it could not
    // be set up.
    const OfficePages office(standIn);
    QVERIFY2(office.error().isEmpty(), qPrintable(office.error()));
    // Nine more dogs on top of the fixture's three make twelve, the count set in dogs below.
    m_fixture->db().exec(Fixture::manyDogs(9));
    // Every dog gets its own catalogue number.
    m_fixture->db().exec(QStringLiteral("UPDATE Psi SET Cislo = ID"));
    // Dog 12 gets a long name and kennel; its sheets, too, must fit on one page each.
    m_fixture->db().exec(QStringLiteral("UPDATE Psi SET Jmeno = 'Aragorn Bohemia Gold Star', "
                                        "ChovnaStanice = 'z Královského dvora pod Ještědem' WHERE ID = 12"));
    const int dogs = 12;
    struct Sheet
    {
        Kind kind;
        QString first;
        QString last;
    };
    // Each kind pairs a text from the top of its sheet with one from the bottom; both on the same
    // page means the sheet did not spill onto the next.
    const QList<Sheet> sheets = {{Kind::EntrySheets, "VSTUPNÍ LIST", "Vedoucí výstavní kanceláře"},
                                 {Kind::Diplomas, "majitel:", "Třída "},
                                 {Kind::CritiqueSheets, "Katalogové číslo:", "podpis rozhodčího"}};
    QStringList files;
    for (const Sheet &sheet : sheets) {
        const std::unique_ptr<DocumentDialog> dialog = makeDialog(sheet.kind, *m_fixture);
        const DocumentRun run = runDocument(*dialog, false, *m_seams);
        QCOMPARE(run.opened.size(), 1);
        files << run.opened.first();
    }
    QString error;
    // All three files are converted in one call, and the PDFs are used in the same order as files.
    const std::optional<QStringList> pdfs = office.toPdf(files, &error);
    QVERIFY2(pdfs, qPrintable(error));
    const std::optional<QStringList> fonts = OfficePages::fonts(pdfs->first(), &error);
    QVERIFY2(fonts, qPrintable(error));
    QVERIFY2(fonts->contains(embedded), qPrintable(fonts->join(u' '))); // the entry sheets' Tahoma
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QString name = QFileInfo(files.at(i)).completeBaseName();
        const std::optional<QStringList> pages = OfficePages::pageTexts(pdfs->at(i), &error);
        QVERIFY2(pages, qPrintable(error));
        // Exactly one page per dog.
        QVERIFY2(pages->size() == dogs, qPrintable(QStringLiteral("%1: %2 pages").arg(name).arg(pages->size())));
        for (qsizetype page = 0; page < dogs; ++page)
            QVERIFY2(pages->at(page).contains(sheets.at(i).first) && pages->at(page).contains(sheets.at(i).last),
                     qPrintable(QStringLiteral("%1, page %2:\n%3").arg(name).arg(page + 1).arg(pages->at(page))));
    }
}

void TestPageDocuments::stopAtSecondDog_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("marker"); // what each page or body holds once
    QTest::newRow("diplomas") << int(Kind::Diplomas) << false << "Třída ";
    QTest::newRow("diplomas, HTML") << int(Kind::Diplomas) << true << "class=\"sheet\"";
    QTest::newRow("entry sheets") << int(Kind::EntrySheets) << false << "Katalogové číslo:";
    QTest::newRow("entry sheets, HTML") << int(Kind::EntrySheets) << true << "class=\"sheet\"";
    QTest::newRow("critique sheets") << int(Kind::CritiqueSheets) << false << "POSUDEK:";
    QTest::newRow("critique sheets, HTML") << int(Kind::CritiqueSheets) << true << "class=\"sheet\"";
}

// A stop keeps what was done: one page or body, written and opened.
void TestPageDocuments::stopAtSecondDog()
{
    QFETCH(int, kind);
    QFETCH(bool, html);
    QFETCH(QString, marker);
    const std::unique_ptr<DocumentDialog> dialog = makeDialog(Kind(kind), *m_fixture);
    // The callback receives the running dialog and a count, and presses Stop when the count
    // reaches 2.
    const DocumentRun run = runDocument(*dialog, html, *m_seams, [](DocumentDialog &running, qint64 n) {
        if (n == 2)
            clickStop(running);
    });
    // Exactly two captions are shown before the stop takes effect.
    QCOMPARE(run.captions.size(), 2);
    QCOMPARE(run.opened.size(), 1);
    if (html) {
        QCOMPARE(readText(run.opened.first()).count(marker), 1);
        return;
    }
    const OdtFile file = readOdt(run.opened.first());
    QCOMPARE(file.texts().filter(marker).size(), 1);
    // A single page, so the file has no page break.
    QCOMPARE(file.pageBreaks(), 0);
}

void TestPageDocuments::shippedTemplates_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("placeholders");
    QTest::newRow("diplomas") << int(Kind::Diplomas) << "Diplomy.html" << DiplomaPlaceholders;
    QTest::newRow("entry sheets") << int(Kind::EntrySheets) << "Pozvánky.html" << EntryPlaceholders;
    QTest::newRow("critique sheets") << int(Kind::CritiqueSheets) << "Posudkové listy.html" << CritiquePlaceholders;
}

// Each shipped template holds its markers in order and all its placeholders, and a run fills them all.
void TestPageDocuments::shippedTemplates()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QStringList, placeholders);
    const QString text = readText(templatePath(name));
    QString error;
    // parse splits the template into top and body, or returns nothing and sets the error message.
    const std::optional<HtmlTemplate> page = HtmlTemplate::parse(text, &error);
    QVERIFY2(page, qPrintable(error));
    for (const QString &placeholder : placeholders)
        QVERIFY2(page->body.contains(placeholder), qPrintable(placeholder));
    QVERIFY(page->top.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    // The style in the top must break the page before every sheet except the first.
    QVERIFY(page->top.contains(QStringLiteral(".sheet + .sheet { break-before: page")));

    const std::unique_ptr<DocumentDialog> dialog = makeDialog(Kind(kind), *m_fixture);
    const DocumentRun run = runDocument(*dialog, true, *m_seams);
    QCOMPARE(run.opened.size(), 1);
    const QString output = readText(run.opened.first());
    // No pair of underscores may be left anywhere in the output.
    QVERIFY(!output.contains(QStringLiteral("__")));
    for (const QString &placeholder : placeholders)
        QVERIFY2(!output.contains(placeholder), qPrintable(placeholder));
    // One sheet for each of the three fixture dogs.
    QCOMPARE(output.count(QStringLiteral("class=\"sheet\"")), 3);
    QVERIFY(output.contains(QStringLiteral("Alan")));
}

void TestPageDocuments::oddValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QStringList>("emptyValues"); // lines of the printed form whose value must be empty
    const QStringList diploma = {"Třída "};
    const QStringList entry = {"Plemeno:\t", "Třída:\t"};
    const QStringList critique = {"Plemeno:\t", "Třída:\t", "Datum narození:\t", "PK a číslo zápisu:\t"};
    // Structured bindings over a list of tuples add two rows per kind. Only the printed rows list
    // lines that must read empty; the HTML rows check escaping and leftover placeholders instead.
    for (const auto &[kind, name, lines] :
         {std::tuple{Kind::Diplomas, "diplomas", diploma}, std::tuple{Kind::EntrySheets, "entry", entry},
          std::tuple{Kind::CritiqueSheets, "critique", critique}}) {
        QTest::addRow("%s", name) << int(kind) << false << lines;
        QTest::addRow("%s, HTML", name) << int(kind) << true << QStringList();
    }
}

// Markup characters stay text, and values that are not there print empty.
void TestPageDocuments::oddValues()
{
    QFETCH(int, kind);
    QFETCH(bool, html);
    QFETCH(QStringList, emptyValues);
    // The fixture's dogs are replaced by two made for this test.
    m_fixture->db().exec(QStringLiteral("DELETE FROM Psi"));
    // Dog 1 has markup in its name, a kennel whose quotes are doubled for SQL, and breed, class
    // and owner numbers of 999, 21 and 9. Dog 2 has a NULL kennel and 0 in every number.
    m_fixture->db().exec(QStringLiteral(
        "INSERT INTO Psi (ID, Cislo, Jmeno, ChovnaStanice, PlemenoID, PohlaviPes, Trida, MajitelID) VALUES "
        "(1, 1, 'Rex <b>&\"', 'a ''spol''', 999, 1, 21, 9), (2, 2, 'Nula', NULL, 0, 0, 0, 0)"));
    // Owner 9 exists and has an ampersand in the name.
    m_fixture->db().exec(QStringLiteral("INSERT INTO Majitele (ID, Jmeno) VALUES (9, 'Eva & syn')"));
    const std::unique_ptr<DocumentDialog> dialog = makeDialog(Kind(kind), *m_fixture);
    const DocumentRun run = runDocument(*dialog, html, *m_seams);
    QCOMPARE(run.opened.size(), 1);
    if (html) {
        const QString output = readText(run.opened.first());
        // Markup in the name must be escaped and never written raw.
        QVERIFY2(output.contains(QStringLiteral("Rex &lt;b&gt;&amp;&quot;")), qPrintable(output));
        QVERIFY(!output.contains(QStringLiteral("<b>&")));
        // No placeholder-shaped word, letters or digits between underscores, may remain.
        QVERIFY(!QRegularExpression(QStringLiteral("_[a-zA-Z0-9]+_")).match(output).hasMatch());
        return;
    }
    const OdtFile file = readOdt(run.opened.first());
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    // In the .odt the name and kennel appear as plain text, joined by one blank, with the
    // SQL-doubled quotes back to single ones.
    QVERIFY(!file.texts().filter(QStringLiteral("Rex <b>&\" a 'spol'")).isEmpty());
    // With a NULL kennel the name is still followed by a blank.
    QVERIFY(!file.texts().filter(QStringLiteral("Nula ")).isEmpty());
    for (const QString &line : emptyValues)
        QVERIFY2(file.texts().count(line) == 2, qPrintable(line)); // both dogs: no breed, class, date, pedigree
}

TAMLO_TEST_MAIN(TestPageDocuments)
#include "tst_pagedocuments.moc"
