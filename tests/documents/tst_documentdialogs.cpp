/*
 * Drives the catalogue, dog list and critique-sheet dialogs by their own buttons and keys against
 * a fixture database, then checks the documents written, the captions shown at each yield, the
 * files handed to the desktop and the messages raised. init starts a fresh DocumentTestBed for
 * every test function and keeps plain pointers to its fixture and seam recorder, and cleanup stops
 * it, so those pointers are valid only between the two. The catalogue tests read back the one ODT
 * file that printCatalogue finds opened. The dog-list tests go through runDogList, which records a
 * caption at each yield and can act there to stop, close or press keys mid-run.
 */
#include "apppaths.h"
#include "documentdialog.h"
#include "documentrun.h"
#include "fixture.h"
#include "frmtiskkatalog.h"
#include "frmtiskposudku.h"
#include "frmtiskseznamupsu.h"
#include "numbering.h"
#include "odtreader.h"
#include "seams.h"
#include "shell.h"
#include "sharedstate.h"
#include "showtree.h"
#include "templates.h"
#include "testmain.h"

#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace tamlo;
using namespace tamlo::test;

namespace {

// Only files, sorted by name, so a test can compare the whole list in a fixed order.
QStringList documentsIn(const AppPaths &paths)
{
    return QDir(paths.documentsDir()).entryList(QDir::Files, QDir::Name);
}

// The local files the shell was asked to open.
QStringList openedFiles(const SeamRecorder &seams)
{
    QStringList files;
    // Kept in the order the shell was asked to open them, so the last entry is the newest
    // document.
    for (const QUrl &url : seams.openedUrls)
        files << url.toLocalFile();
    return files;
}

// A template with a group level whose every section shows where it came from.
const QByteArray GroupedTemplate = "before __top__<top>__top_end__ between __loop1__[_skupina_:__body__(_radek_ "
                                   "_skupina_)__body_end__]__loop1_end__ __bottom__</top>__bottom_end__ after";

} // namespace

class TestDocumentDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void percent_data();
    void percent();

    void catalogueInNumberOrder();
    void catalogueFollowsClassNodes();
    void catalogueLayout();
    void catalogueKeepsBlocksTogether_data();
    void catalogueKeepsBlocksTogether();
    void catalogueHeadingsKeepOnlyAboveDogs_data();
    void catalogueHeadingsKeepOnlyAboveDogs();
    void postShowCatalogue();
    void catalogueNamesEachRunAnew();
    void catalogueHeadingsAndOddValues();
    void catalogueDatabaseErrorWritesNothing();
    void shellThatCannotOpen();

    void dogListHtmlByBreed();
    void dogListHtmlGroupings_data();
    void dogListHtmlGroupings();
    void dogListStopWritesNothing();
    void closeBoxStopsTheRun();
    void escapeStopsTheRun();
    void secondClickWhileStoppingStartsNothing();
    void inputQueuedDuringARunStartsNothing_data();
    void inputQueuedDuringARunStartsNothing();
    void dogListEscapesValues();
    void dogListBadTemplates_data();
    void dogListBadTemplates();
    void outputThatIsAFolder();

    void templatesInstalledOnlyWhenMissing();

private:
    DocumentTestBed m_bed;
    Fixture *m_fixture = nullptr;
    SeamRecorder *m_seams = nullptr;
};

// start() also resets shared state and installs the shipped templates, so every test begins from
// the same program folder and the same fixed clock.
void TestDocumentDialogs::init()
{
    m_bed.start();
    m_fixture = m_bed.fixture.get();
    m_seams = m_bed.seams.get();
}

void TestDocumentDialogs::cleanup()
{
    m_bed.stop();
}

void TestDocumentDialogs::percent_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");
    // The percentage is truncated, not rounded: 3 of 8 is 37.5 and shows as 37.
    QTest::newRow("3 of 8") << qint64(3) << qint64(8) << 37;
    QTest::newRow("29 of 100") << qint64(29) << qint64(100) << 29;
    QTest::newRow("8 of 8") << qint64(8) << qint64(8) << 100;
    // A total of zero gives 0 rather than dividing by zero.
    QTest::newRow("no records") << qint64(0) << qint64(0) << 0;
    // 30000000 * 100 is 3000000000, beyond a 32-bit int; the result still truncates to 99.
    QTest::newRow("beyond 32 bits") << qint64(30000000) << qint64(30000001) << 99;
}

void TestDocumentDialogs::percent()
{
    QFETCH(qint64, n);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    QCOMPARE(progressPercent(n, total), percent);
}

namespace {

// Numbers the dogs as the program does, in the order of the show tree.
void numberDogs(Database &db)
{
    ShowTree tree(db);
    // The tree must be loaded before numbering, since the numbers are handed out in the tree's
    // order.
    tree.LoadData();
    GenerateCatalogueNumbers(tree, db);
}

// Runs the catalogue as a user would and reads back the one document it wrote.
OdtFile printCatalogue(Fixture &fixture, SeamRecorder &seams, bool withAwards = false)
{
    // Without withAwards only cmdOK is clicked; with it chkEX is ticked first, which adds an
    // awards line to every dog.
    frmTiskKatalog dialog(fixture.db(), fixture.paths());
    dialog.show();
    if (withAwards)
        dialog.findChild<QCheckBox *>(QStringLiteral("chkEX"))->click();
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    const QStringList opened = openedFiles(seams);
    // The newest opened file is the one this run wrote; earlier runs in the same test may have
    // opened others.
    if (!opened.isEmpty())
        return readOdt(opened.last());
    // An OdtFile with only an error set, so the caller's QVERIFY2 on error fails with "nothing
    // opened".
    OdtFile none;
    none.error = QStringLiteral("nothing opened");
    return none;
}

qsizetype indexOf(const QStringList &texts, const QString &text)
{
    return texts.indexOf(text);
}

} // namespace

// The dogs stand in the order of their numbers: ringless breeds first, then the rings.
void TestDocumentDialogs::catalogueInNumberOrder()
{
    // Without this step every dog prints with number 0, as postShowCatalogue shows.
    numberDogs(m_fixture->db());
    const OdtFile file = printCatalogue(*m_fixture, *m_seams);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    const QStringList texts = file.texts();
    const qsizetype cyril = indexOf(texts, QStringLiteral("1 Cyril Hvězdný"));
    const qsizetype bella = indexOf(texts, QStringLiteral("2 Bella od Potoka"));
    const qsizetype alan = indexOf(texts, QStringLiteral("3 Alan z Lesa"));
    QVERIFY(cyril >= 0 && cyril < bella && bella < alan);
    // The ringless heading is the very first paragraph of the document.
    QCOMPARE(texts.indexOf(QStringLiteral("Nezařazeno v kruhu ")), 0);
    QVERIFY(texts.indexOf(QStringLiteral("Kruh 1 ")) > cyril);
    QVERIFY(texts.indexOf(QStringLiteral("Kruh 1 ")) < bella);
    // Two paragraphs up: the sex-and-class heading, then the blank line under it, then the dog.
    QCOMPARE(texts.at(alan - 2), QStringLiteral("   Pes - třída dospívajících"));
    QCOMPARE(texts.at(alan + 1), QStringLiteral("  nar. : 10.1.2024\t  "));
    QCOMPARE(texts.at(cyril + 1), QStringLiteral("  nar. : 15.3.2021\t  "));
    QCOMPARE(texts.at(cyril + 2), QStringLiteral("  o. :\t\tm. : "));
    QCOMPARE(texts.at(cyril + 3), QStringLiteral("  ch. : \t\tmaj. : Marie Svobodová"));
    QCOMPARE(texts.at(bella - 2), QStringLiteral("   Fena - mezitřída "));
    QVERIFY(!texts.contains(QStringLiteral("Cane corso "))); // neither used nor holding dogs

    // The dog's first line is split into two runs: the number in bold 10 pt Arial, the name in
    // plain 9 pt.
    const OdtParagraph &line = file.paragraphs.at(cyril);
    QCOMPARE(line.runs.size(), 2);
    QCOMPARE(line.runs.at(0).text, QStringLiteral("1 "));
    QVERIFY(line.runs.at(0).bold);
    QCOMPARE(line.runs.at(0).sizePt, 10.0);
    QCOMPARE(line.runs.at(0).fontName, QStringLiteral("Arial"));
    QVERIFY(!line.runs.at(1).bold);
    QCOMPARE(line.runs.at(1).sizePt, 9.0);
}

// With class nodes in the tree, a breed's dogs go class by class, and the numbers still run in order.
void TestDocumentDialogs::catalogueFollowsClassNodes()
{
    // Four more dogs of breed 2 (Bígl) across classes 3, 5 and 0, so that the class nodes change
    // order.
    m_fixture->db().exec(QStringLiteral(
        "INSERT INTO Psi (ID, Cislo, Jmeno, ChovnaStanice, PlemenoID, PohlaviPes, Trida, MajitelID) VALUES "
        "(4, 0, 'Dan', '', 2, 1, 3, 1), (5, 0, 'Eda', '', 2, 1, 5, 1), (6, 0, 'Fifi', '', 2, 0, 0, 1), "
        "(7, 0, 'Gina', '', 2, 0, 3, 1)"));
    // Set before numbering, so the tree that hands out the numbers already has the class nodes.
    sharedState().ShowClassesFlag = true;
    numberDogs(m_fixture->db());
    const OdtFile file = printCatalogue(*m_fixture, *m_seams);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QStringList numbers;
    for (const QString &text : file.texts()) {
        // Dog lines start with a number, a space and an ASCII capital; headings start with spaces
        // or with a ring or breed name, so none of them match.
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^(\\d+) [A-Z]")).match(text);
        if (match.hasMatch())
            numbers << match.captured(1);
    }
    // Gapless and ascending: the numbers follow the printed order even though the dogs now go by
    // class.
    QCOMPARE(numbers, QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    const QStringList texts = file.texts();
    // The assertions pin the Bígl order: Dan 2 and Gina 3 of class 3 (male first), Bella 4 of
    // class 4, Eda 5 of class 5, then Fifi 6 of class 0.
    QVERIFY(texts.indexOf(QStringLiteral("2 Dan ")) < texts.indexOf(QStringLiteral("3 Gina ")));
    QVERIFY(texts.indexOf(QStringLiteral("3 Gina ")) < texts.indexOf(QStringLiteral("4 Bella od Potoka")));
    QVERIFY(texts.indexOf(QStringLiteral("5 Eda ")) < texts.indexOf(QStringLiteral("6 Fifi ")));
}

void TestDocumentDialogs::catalogueLayout()
{
    const OdtFile file = printCatalogue(*m_fixture, *m_seams);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    // A landscape page of 29.7 by 21 cm with 1.5 cm side margins, set in two columns 1.25 cm
    // apart.
    QCOMPARE(file.page.widthCm, 29.7);
    QCOMPARE(file.page.heightCm, 21.0);
    QCOMPARE(file.page.leftCm, 1.5);
    QCOMPARE(file.page.rightCm, 1.5);
    QCOMPARE(file.page.columns, 2);
    QCOMPARE(file.page.columnGapCm, 1.25);
    for (const OdtParagraph &paragraph : file.paragraphs) {
        // Every paragraph, headings and blank lines included, carries the same two stops at 1 and
        // 6 cm.
        QCOMPARE(paragraph.tabStops.size(), 2);
        QCOMPARE(paragraph.tabStops.at(0).positionCm, 1.0);
        QCOMPARE(paragraph.tabStops.at(1).positionCm, 6.0);
    }
    const OdtParagraph &ring = file.paragraphs.at(file.texts().indexOf(QStringLiteral("Kruh 1 ")));
    QVERIFY(ring.runs.at(0).bold && ring.runs.at(0).underline);
    QCOMPARE(ring.runs.at(0).sizePt, 12.0);
    const OdtParagraph &breed = file.paragraphs.at(file.texts().indexOf(QStringLiteral("Bígl ")));
    QVERIFY(breed.runs.at(0).bold && !breed.runs.at(0).underline);
    QCOMPARE(breed.runs.at(0).sizePt, 14.0);
    // A ZIP local file header is 30 bytes long, so the first entry's name starts at offset 30; ODF
    // requires that entry to be "mimetype".
    QCOMPARE(file.bytes.mid(30, 8), QByteArray("mimetype"));

    // The catalogue has no HTML form, and its run stays in the dialog.
    frmTiskKatalog dialog(m_fixture->db(), m_fixture->paths());
    QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("chkHTML"))->isEnabled());
    QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("chkHTML"))->isChecked());
}

void TestDocumentDialogs::catalogueKeepsBlocksTogether_data()
{
    QTest::addColumn<bool>("withAwards");
    QTest::addColumn<int>("dogLines");
    // A dog takes four lines, or five in the post-show catalogue, where the awards line is added.
    QTest::newRow("catalogue") << false << 4;
    QTest::newRow("post-show catalogue") << true << 5;
}

// No column ends with a heading above a dog or splits a dog: such headings and the blank line under
// them keep with what follows, a dog's lines keep together up to the blank line that ends them,
// nothing else is bound (a breed without dogs neither).
void TestDocumentDialogs::catalogueKeepsBlocksTogether()
{
    QFETCH(bool, withAwards);
    QFETCH(int, dogLines);
    m_fixture->db().exec(QStringLiteral(
        "INSERT INTO Psi (ID, Cislo, Jmeno, ChovnaStanice, PlemenoID, PohlaviPes, Trida, MajitelID) VALUES "
        "(4, 0, 'Dora', 'od Řeky', 2, 0, 4, 1), (5, 0, 'Eda', '', 2, 1, 5, 1)"));
    // Breed 4 (Čau-čau) becomes used in ring 1 but holds no dogs, so its heading must stay free.
    m_fixture->db().exec(QStringLiteral("UPDATE Plemena SET Pouzivat = 1, ID_Kruhu = 1 WHERE ID = 4"));
    const OdtFile file = printCatalogue(*m_fixture, *m_seams, withAwards);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QList<int> withNext, together;
    int headings = 0, dogs = 0;
    for (int i = 0; i < file.paragraphs.size(); ++i) {
        const OdtParagraph &p = file.paragraphs.at(i);
        // Sex-and-class headings begin with three spaces; ring headings (12 pt) and breed headings
        // (14 pt) are told apart by the size of their first run.
        const bool heading =
            p.text.startsWith(QStringLiteral("   ")) || (!p.runs.isEmpty() && p.runs.first().sizePt >= 12);
        if (heading && p.text != QStringLiteral("Čau-čau "))
            withNext << i << i + 1;
        headings += heading;
        // A dog starts with a number and a space in a bold first run; this leaves out headings
        // such as "Kruh 1 ".
        if (QRegularExpression(QStringLiteral("^\\d+ ")).match(p.text).hasMatch() && p.runs.first().bold) {
            for (int line = 0; line < dogLines; ++line)
                withNext << i + line;
            // The last dogLines entries just added are exactly this dog's lines, which must also
            // keep together.
            together << withNext.mid(withNext.size() - dogLines);
            // The paragraph right after a dog's lines is blank, which is where the block may end a
            // column.
            QCOMPARE(file.paragraphs.at(i + dogLines).text, QString());
            ++dogs;
        }
    }
    // Two rings, four breeds, and four sex-and-class headings once Dora and Eda are in.
    QCOMPARE(headings, 2 + 4 + 4); // rings, breeds, sex and class
    QCOMPARE(dogs, 5);
    QList<int> keptWithNext, keptTogether;
    for (int i = 0; i < file.paragraphs.size(); ++i) {
        if (file.paragraphs.at(i).keepWithNext)
            keptWithNext << i;
        if (file.paragraphs.at(i).keepTogether)
            keptTogether << i;
    }
    // The expected lists are built in paragraph order, so the comparison checks the exact set and
    // not only the count.
    QCOMPARE(keptWithNext, withNext);
    QCOMPARE(keptTogether, together);
}

void TestDocumentDialogs::catalogueHeadingsKeepOnlyAboveDogs_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("free");
    // With the fixture alone every breed has dogs, so every heading from the ringless one down
    // keeps with what follows.
    QTest::newRow("breeds with dogs, from the ring down")
        << QString()
        << QStringList{"Nezařazeno v kruhu ",  "Afgánský chrt ", "   Pes - třída otevřená", "Kruh 1 ", "Bígl ",
                       "   Fena - mezitřída ", "Německý ovčák "}
        << QStringList{};
    QTest::newRow("a breed without dogs between two with dogs")
        << "UPDATE Plemena SET Pouzivat = 1, ID_Kruhu = 1 WHERE ID = 4;"
        << QStringList{"Kruh 1 ", "Bígl ", "Německý ovčák "} << QStringList{"Čau-čau "};
    // The ring's first breed has no dogs, so the ring heading sits above a free breed heading and
    // is free too.
    QTest::newRow("a ring opening with a breed without dogs")
        << "INSERT INTO Plemena (ID, Nazev, Pouzivat, ID_Kruhu) VALUES (5, 'Akita', 1, 1);" << QStringList{"Bígl "}
        << QStringList{"Kruh 1 ", "Akita "};
    QTest::newRow("breeds without a ring opening with one without dogs")
        << "INSERT INTO Plemena (ID, Nazev, Pouzivat, ID_Kruhu) VALUES (5, 'Affenpinčr', 1, 0);"
        << QStringList{"Afgánský chrt "} << QStringList{"Nezařazeno v kruhu ", "Affenpinčr "};
    QTest::newRow("the last ring, with one breed without dogs")
        << "INSERT INTO Kruhy (ID, Nazev) VALUES (2, 'Kruh 2');"
           "INSERT INTO Plemena (ID, Nazev, Pouzivat, ID_Kruhu) VALUES (5, 'Akita', 1, 2);"
        << QStringList{"Kruh 1 "} << QStringList{"Kruh 2 ", "Akita "};
    // A ring with no breeds has nothing under it, so its heading stays free.
    QTest::newRow("a ring without breeds")
        << "INSERT INTO Kruhy (ID, Nazev) VALUES (2, 'Kruh 2');" << QStringList{} << QStringList{"Kruh 2 "};
}

// Only a heading directly above a dog keeps with what follows, with the blank line under it; one
// over a breed without dogs may end a column, so that a run of such breeds fills it.
void TestDocumentDialogs::catalogueHeadingsKeepOnlyAboveDogs()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, free);
    // Each row may hold several statements joined by semicolons; an empty row runs nothing.
    for (const QString &statement : sql.split(u';', Qt::SkipEmptyParts))
        m_fixture->db().exec(statement);
    const OdtFile file = printCatalogue(*m_fixture, *m_seams);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    const QStringList texts = file.texts();
    const auto keeps = [&](const QString &heading) {
        // A missing heading, or one with no blank line after it, is reported as such rather than
        // as kept or free.
        const qsizetype at = texts.indexOf(heading);
        if (at < 0 || at + 1 >= texts.size() || !texts.at(at + 1).isEmpty())
            return QStringLiteral("no heading with its blank line");
        const bool withNext = file.paragraphs.at(at).keepWithNext;
        // The heading and its blank line must agree, or the blank line could be split from the
        // heading at a column end.
        if (file.paragraphs.at(at + 1).keepWithNext != withNext)
            return QStringLiteral("the blank line differs");
        return withNext ? QStringLiteral("kept") : QStringLiteral("free");
    };
    for (const QString &heading : kept)
        QCOMPARE(keeps(heading) + u' ' + heading, QStringLiteral("kept ") + heading);
    for (const QString &heading : free)
        QCOMPARE(keeps(heading) + u' ' + heading, QStringLiteral("free ") + heading);
}

// Awards by name after the show; a dog without awards gets the bare label.
void TestDocumentDialogs::postShowCatalogue()
{
    m_fixture->db().exec(QStringLiteral("INSERT INTO Oceneni (ID, Nazev) VALUES (1, 'VD1'), (2, 'CAC'), (3, 'V1')"));
    // Dog 3 is given V1 before CAC, yet the line reads "CAC, V1"; dog 2 gets none.
    m_fixture->db().exec(QStringLiteral("INSERT INTO PsiOceneni (IDPsa, IDOceneni) VALUES (3, 3), (3, 2), (1, 1)"));
    const OdtFile file = printCatalogue(*m_fixture, *m_seams, true);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    const QStringList texts = file.texts();
    // Two paragraphs below the number line is the awards line; the numbers are 0 because the dogs
    // were never numbered here.
    QCOMPARE(texts.at(texts.indexOf(QStringLiteral("0 Cyril Hvězdný")) + 2), QStringLiteral("Ocenění :\tCAC, V1"));
    QCOMPARE(texts.at(texts.indexOf(QStringLiteral("0 Bella od Potoka")) + 2), QStringLiteral("Ocenění :\t"));
    QCOMPARE(texts.at(texts.indexOf(QStringLiteral("0 Alan z Lesa")) + 2), QStringLiteral("Ocenění :\tVD1"));
}

// Every run writes a new file named after the time; an earlier one is never overwritten.
void TestDocumentDialogs::catalogueNamesEachRunAnew()
{
    frmTiskKatalog dialog(m_fixture->db(), m_fixture->paths());
    dialog.show();
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    // Before the first run the button reads "Tisk"; after it the dialog stays open, the button
    // reads "Start" and Cancel is enabled again.
    QCOMPARE(ok->text(), QStringLiteral("Tisk"));
    ok->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(ok->text(), QStringLiteral("Start"));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->isEnabled());
    // The second run falls in the same second of the fixed clock, so its file gets " (2)" instead
    // of replacing the first.
    ok->click();
    // By name the " (2)" file sorts first, since a space comes before the dot of ".odt"; the
    // opened list keeps the order of the runs.
    QCOMPARE(documentsIn(m_fixture->paths()), QStringList({QStringLiteral("Katalog 2026-06-13 10-15-30 (2).odt"),
                                                           QStringLiteral("Katalog 2026-06-13 10-15-30.odt")}));
    QCOMPARE(openedFiles(*m_seams),
             QStringList({m_fixture->paths().documentsDir() + QStringLiteral("/Katalog 2026-06-13 10-15-30.odt"),
                          m_fixture->paths().documentsDir() + QStringLiteral("/Katalog 2026-06-13 10-15-30 (2).odt")}));
    QVERIFY(m_seams->messages.isEmpty());
}

// A heading for each change of sex or class; class numbers outside the table give an empty name.
void TestDocumentDialogs::catalogueHeadingsAndOddValues()
{
    // Dora has an owner ID with no owner and a father's name holding a vertical tab and "</p>";
    // Eda's class 21 and Fík's class 0 fall outside the class names; Gina belongs to breed 949.
    m_fixture->db().exec(QStringLiteral(
        "INSERT INTO Psi (ID, Cislo, Jmeno, ChovnaStanice, PlemenoID, PohlaviPes, Trida, MajitelID, Otec) VALUES "
        "(4, 0, 'Dora', 'od Řeky', 2, 0, 4, 9, 'Rex\x0b </p>'), (5, 0, 'Eda', '', 2, 1, 21, 1, ''), "
        "(6, 0, 'Fík', '', 2, 1, 0, 1, ''), (7, 0, 'Gina', '', 949, 0, 4, 2, '')"));
    const OdtFile file = printCatalogue(*m_fixture, *m_seams);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    const QStringList texts = file.texts();
    // Bígl: males by class (0, then 21), then the females of class 4 under one heading.
    const qsizetype bigl = texts.indexOf(QStringLiteral("Bígl "));
    const QStringList headings = {QStringLiteral("   Pes - třída "), QStringLiteral("   Pes - třída "),
                                  QStringLiteral("   Fena - mezitřída ")};
    QStringList found;
    // Collects the sex-and-class headings from the Bígl heading up to the next breed's heading.
    for (qsizetype i = bigl; i < texts.size() && texts.at(i) != QStringLiteral("Německý ovčák "); ++i)
        if (texts.at(i).startsWith(QStringLiteral("   ")))
            found << texts.at(i);
    QCOMPARE(found, headings);
    // The vertical tab does not reach the text, and "</p>" appears as plain characters, not
    // markup.
    QVERIFY(texts.contains(QStringLiteral("  o. :\tRex </p>\tm. : ")));
    const qsizetype dora = texts.indexOf(QStringLiteral("0 Dora od Řeky"));
    QCOMPARE(texts.at(dora + 3), QStringLiteral("  ch. : \t\tmaj. : ")); // no such owner
    QVERIFY(texts.contains(QStringLiteral("   Fena - třída pracovní"))); // the special breed's class 4
}

void TestDocumentDialogs::catalogueDatabaseErrorWritesNothing()
{
    // Without this table the awards, read only when chkEX is ticked, cannot be queried.
    m_fixture->db().exec(QStringLiteral("DROP TABLE PsiOceneni"));
    frmTiskKatalog dialog(m_fixture->db(), m_fixture->paths());
    dialog.show();
    dialog.findChild<QCheckBox *>(QStringLiteral("chkEX"))->click();
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    ok->click();
    // One message, no file written, nothing opened, and the dialog back in its ready state for
    // another try.
    QCOMPARE(m_seams->messages.size(), 1);
    QVERIFY(documentsIn(m_fixture->paths()).isEmpty());
    QVERIFY(m_seams->openedUrls.isEmpty());
    QCOMPARE(ok->text(), QStringLiteral("Start"));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->isEnabled());
}

// When the desktop cannot open the document, the user learns where it was saved.
void TestDocumentDialogs::shellThatCannotOpen()
{
    // The recorder's shell now refuses to open anything, while the document is still written.
    m_seams->shellOpens = false;
    frmTiskKatalog dialog(m_fixture->db(), m_fixture->paths());
    dialog.show();
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(m_seams->messages.size(), 1);
    QCOMPARE(m_seams->messages.at(0).text,
             QStringLiteral("Dokument byl uložen do „%1“, ale nepodařilo se jej otevřít.")
                 .arg(QDir::toNativeSeparators(m_fixture->paths().documentsDir() +
                                               QStringLiteral("/Katalog 2026-06-13 10-15-30.odt"))));
    QCOMPARE(documentsIn(m_fixture->paths()).size(), 1);
}

namespace {

// Starts the dog list grouped by the option at `option`.
DocumentRun runDogList(Fixture &fixture, SeamRecorder &seams, int option = 0,
                       const std::function<void(DocumentDialog &, qint64)> &atYield = nullptr)
{
    frmTiskSeznamuPsu dialog(fixture.db(), fixture.paths());
    // The grouping radio buttons are found by name, optSortKey_ followed by the option's index.
    dialog.findChild<QRadioButton *>(QStringLiteral("optSortKey_%1").arg(option))->click();
    return runDocument(dialog, true, seams, atYield);
}

} // namespace

void TestDocumentDialogs::dogListHtmlByBreed()
{
    const DocumentRun run = runDogList(*m_fixture, *m_seams);
    // One yield per dog: 1, 2 and 3 of 3 give 33%, 66% and 100%, truncated.
    QCOMPARE(run.captions, QStringList({QStringLiteral("Export seznamu psů - Generuji: 33%"),
                                        QStringLiteral("Export seznamu psů - Generuji: 66%"),
                                        QStringLiteral("Export seznamu psů - Generuji: 100%")}));
    QVERIFY(run.closed);
    // The HTML form goes to Výstup.html in the templates folder, not to the documents folder.
    QVERIFY(documentsIn(m_fixture->paths()).isEmpty()); // HTML only: no .odt
    const QString outputPath = m_fixture->paths().templatesDir() + QStringLiteral("/Výstup.html");
    QCOMPARE(openedFiles(*m_seams), QStringList(outputPath));
    const QString html = readText(outputPath);
    QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\">")));
    QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    const qsizetype afghan = html.indexOf(QStringLiteral("<h2>Afgánský chrt</h2>"));
    const qsizetype cyril = html.indexOf(QStringLiteral("<li>Cyril</li>"));
    const qsizetype beagle = html.indexOf(QStringLiteral("<h2>Bígl</h2>"));
    const qsizetype bella = html.indexOf(QStringLiteral("<li>Bella</li>"));
    const qsizetype shepherd = html.indexOf(QStringLiteral("<h2>Německý ovčák</h2>"));
    const qsizetype alan = html.indexOf(QStringLiteral("<li>Alan</li>"));
    QVERIFY(afghan >= 0 && afghan < cyril && cyril < beagle && beagle < bella && bella < shepherd && shepherd < alan);
    // No placeholder or marker of the template is left in the output.
    QVERIFY(!html.contains(QStringLiteral("__")));
    QVERIFY(!html.contains(QStringLiteral("_skupina_")) && !html.contains(QStringLiteral("_radek_")));
    QVERIFY(html.trimmed().endsWith(QStringLiteral("</html>")));
}

void TestDocumentDialogs::dogListHtmlGroupings_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("yields");
    QTest::newRow("breed") << 0
                           << "<top>[Afgánský chrt:(Cyril Afgánský chrt)][Bígl:(Bella Bígl)]"
                              "[Německý ovčák:(Alan Německý ovčák)]</top>"
                           << 3;
    // Within a group the dogs go by name: Alan before Cyril among the males.
    QTest::newRow("sex") << 1 << "<top>[Pes:(Alan Pes)(Cyril Pes)][Fena:(Bella Fena)]</top>" << 3;
    // An owner without dogs still gets an empty group.
    QTest::newRow("owner, one without dogs") << 2
                                             << "<top>[Jan Novák:(Alan Jan Novák)(Bella Jan Novák)][Karel Bez "
                                                "Psa:][Marie Svobodová:(Cyril Marie Svobodová)]</top>"
                                             << 3;
    // The yields count dogs, not groups: three here, even in the owner row with four groups.
    QTest::newRow("class") << 3 << "<top>[3:(Alan 3)][4:(Bella 4)][5:(Cyril 5)]</top>" << 3;
}

// The groups fill the template's two levels whatever the grouping.
void TestDocumentDialogs::dogListHtmlGroupings()
{
    QFETCH(int, option);
    QFETCH(QString, output);
    QFETCH(int, yields);
    // An owner with no dogs, for the owner grouping to show.
    m_fixture->db().exec(
        QStringLiteral("INSERT INTO Majitele (ID, Jmeno, Prijmeni) VALUES (3, 'Karel Bez Psa', 'Psa')"));
    // Replaces the shipped template, so the output shows plainly which section produced each part.
    writeBytes(m_fixture->paths().templatesDir() + QStringLiteral("/Seznam psů.html"), GroupedTemplate);
    const DocumentRun run = runDogList(*m_fixture, *m_seams, option);
    QCOMPARE(run.captions.size(), yields);
    QCOMPARE(readText(m_fixture->paths().templatesDir() + QStringLiteral("/Výstup.html")), output);
}

// A stopped list writes nothing: the last output stays as it was, and the dialog closes.
void TestDocumentDialogs::dogListStopWritesNothing()
{
    const QString outputPath = m_fixture->paths().templatesDir() + QStringLiteral("/Výstup.html");
    // Earlier output that a stopped run must leave untouched.
    writeBytes(outputPath, "earlier output");
    const DocumentRun run = runDogList(*m_fixture, *m_seams, 0, [](DocumentDialog &dialog, qint64 n) {
        if (n == 2) {
            auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
            // While running, the start button reads "Přerušit" and Cancel is disabled, so the stop
            // goes through this button.
            QCOMPARE(ok->text(), QStringLiteral("Přerušit"));
            QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->isEnabled());
            ok->click();
        }
    });
    // Two captions: the run stopped at its second yield and never reached the third.
    QCOMPARE(run.captions.size(), 2);
    QVERIFY(run.closed);
    QCOMPARE(readText(outputPath), QStringLiteral("earlier output"));
    QVERIFY(m_seams->openedUrls.isEmpty());
}

// The close box during a run stops it; the dialog closes once the run has returned.
void TestDocumentDialogs::closeBoxStopsTheRun()
{
    bool visibleWhileStopping = false;
    const DocumentRun run = runDogList(*m_fixture, *m_seams, 1, [&](DocumentDialog &dialog, qint64 n) {
        if (n == 1) {
            // close() during a run only asks for a stop; the dialog is still visible until the run
            // returns.
            dialog.close();
            visibleWhileStopping = dialog.isVisible();
        }
    });
    QVERIFY(visibleWhileStopping);
    QCOMPARE(run.captions.size(), 1);
    QVERIFY(run.closed);
    // No earlier output was written here, and the stopped run wrote none.
    QVERIFY(!QFileInfo::exists(m_fixture->paths().templatesDir() + QStringLiteral("/Výstup.html")));
}

// Esc during a run is a stop; the dialog closes once the run has returned.
void TestDocumentDialogs::escapeStopsTheRun()
{
    const DocumentRun run = runDogList(*m_fixture, *m_seams, 0, [](DocumentDialog &dialog, qint64 n) {
        // Escape is sent to the dialog during the first yield.
        if (n == 1)
            QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QCOMPARE(run.captions.size(), 1);
    QVERIFY(run.closed);
    QVERIFY(m_seams->openedUrls.isEmpty());
}

// A double click on "Přerušit" stops the run; the second click never starts another inside it.
void TestDocumentDialogs::secondClickWhileStoppingStartsNothing()
{
    const DocumentRun run = runDogList(*m_fixture, *m_seams, 0, [](DocumentDialog &dialog, qint64 n) {
        if (n == 1) {
            // The second click comes while the first stop is still pending; it must not start a
            // new run inside the one being stopped.
            clickStop(dialog);
            clickStop(dialog);
        }
    });
    QCOMPARE(run.captions.size(), 1);
    QVERIFY(run.closed);
    QVERIFY(m_seams->openedUrls.isEmpty());
    // Neither the stopped run nor the second click wrote any output.
    QVERIFY(!QFileInfo::exists(m_fixture->paths().templatesDir() + QStringLiteral("/Výstup.html")));
}

// Names are text, never markup or placeholders: "<b>Rex & Co</b>" reads as typed.
namespace {

// Queues a click on the start button, or a blank typed on it, as the window
// system does while the program is busy: handled once the program looks again.
void queueStartInput(DocumentDialog &dialog, bool typed)
{
    auto *start = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    // The events go to the window, not the button, so they take the same path as input from the
    // window system and are handled only once the event loop runs.
    QWindow *window = dialog.windowHandle();
    // The position in dialog coordinates and on screen, both at the centre of the start button.
    const QPointF at = start->mapTo(&dialog, start->rect().center());
    const QPointF global = start->mapToGlobal(start->rect().center());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A push button clicks on the release of the space key, so both press and release are
        // queued.
        if (typed) {
            QCoreApplication::postEvent(
                window, new QKeyEvent(type == QEvent::MouseButtonPress ? QEvent::KeyPress : QEvent::KeyRelease,
                                      Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
        } else {
            // The press reports the left button as held; the release reports none held.
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(window,
                                        new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
        }
    }
}

} // namespace

void TestDocumentDialogs::inputQueuedDuringARunStartsNothing_data()
{
    QTest::addColumn<bool>("catalogue"); // else the critique sheets, a run that yields
    QTest::addColumn<bool>("typed");     // a blank on the focused button, else a click
    QTest::newRow("catalogue, click") << true << false;
    QTest::newRow("catalogue, blank") << true << true;
    QTest::newRow("critique sheets, click") << false << false;
}

// The user clicks "Přerušit" (or presses the blank on it) while the run keeps
// the dialog busy: the input is not delivered after the run, where it would
// find "Start" and write a second document.
void TestDocumentDialogs::inputQueuedDuringARunStartsNothing()
{
    QFETCH(bool, catalogue);
    QFETCH(bool, typed);
    numberDogs(m_fixture->db());
    std::unique_ptr<DocumentDialog> dialog;
    if (catalogue)
        dialog = std::make_unique<frmTiskKatalog>(m_fixture->db(), m_fixture->paths());
    else
        dialog = std::make_unique<frmTiskPosudku>(m_fixture->db(), m_fixture->paths());
    dialog->show();
    dialog->activateWindow();
    // The window must be active so that a queued space reaches the focused start button.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto *start = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"));
    start->setFocus();
    QStringList opened;
    // The shell is asked to open the document at the end of a run, so the input is queued while
    // that run is still under way.
    ui::Shell::setHandler([&](const QUrl &url) {
        opened << url.toLocalFile();
        queueStartInput(*dialog, typed);
        return true;
    });
    start->click();
    // Lets the event loop run so that the queued input is delivered.
    QTest::qWait(50);
    // Only one document: the queued input did not start a second run once the first had ended.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(documentsIn(m_fixture->paths()).size(), 1);
    QVERIFY(dialog->isVisible());
    // The dialog stays open and idle after the run.
    QVERIFY(!dialog->isRunning());

    // The button still starts the next run.
    ui::Shell::setHandler([&](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    });
    // A real click after the run still starts a second one, so the queued input was dropped
    // without disabling the button.
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(opened.size(), 2);
}

void TestDocumentDialogs::dogListEscapesValues()
{
    // A dog name with markup, an ampersand and a group placeholder, and a breed name that closes a
    // paragraph.
    m_fixture->db().exec(QStringLiteral("UPDATE Psi SET Jmeno = '<b>Rex & Co</b> _skupina_' WHERE ID = 3"));
    m_fixture->db().exec(QStringLiteral("UPDATE Plemena SET Nazev = 'Chrt </p>' WHERE ID = 1"));
    writeBytes(m_fixture->paths().templatesDir() + QStringLiteral("/Seznam psů.html"), GroupedTemplate);
    runDogList(*m_fixture, *m_seams);
    const QString html = readText(m_fixture->paths().templatesDir() + QStringLiteral("/Výstup.html"));
    // Angle brackets and the ampersand are escaped, and "_skupina_" inside the value is left as
    // text, not replaced.
    QVERIFY2(
        html.contains(QStringLiteral("[Chrt &lt;/p&gt;:(&lt;b&gt;Rex &amp; Co&lt;/b&gt; _skupina_ Chrt &lt;/p&gt;)]")),
        qPrintable(html));
}

void TestDocumentDialogs::dogListBadTemplates_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<bool>("removeFolder");
    QTest::addColumn<QString>("message"); // empty: the run goes through
    // The group marker is cut out, leaving its end marker alone.
    const QByteArray withoutLoop = QByteArray(GroupedTemplate).replace("__loop1__", "");
    const QByteArray swapped =
        "__top__ __top_end__ __body__ __loop1__ __body_end__ __loop1_end__ __bottom__ __bottom_end__";
    // A UTF-8 byte order mark before the template is accepted and the run goes through.
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf") + GroupedTemplate << false << QString();
    QTest::newRow("no group marker") << withoutLoop << false
                                     << QStringLiteral("Šablona poškozena, položka nebyla nalezena.");
    QTest::newRow("group after rows") << swapped << false
                                      << QStringLiteral("Šablona poškozena, nesouhlasí pořadí položek.");
    QTest::newRow("blank file") << QByteArray(" ") << false
                                << QStringLiteral("Šablona poškozena, položka nebyla nalezena.");
    // QByteArray("") is empty but not null, so this row writes a zero-byte file, while the rows
    // with QByteArray() write none.
    QTest::newRow("empty file") << QByteArray("") << false
                                << QStringLiteral("Šablona poškozena, položka nebyla nalezena.");
    QTest::newRow("Windows-1250") << QByteArray("__top__ \x9a\xe8 ") + GroupedTemplate << false
                                  << QStringLiteral("path");
    QTest::newRow("missing") << QByteArray() << false << QStringLiteral("path");
    // The whole templates folder is removed, the output file with it.
    QTest::newRow("folder missing") << QByteArray() << true << QStringLiteral("path");
}

// A template that cannot serve stops the run with a message and leaves the old output alone.
void TestDocumentDialogs::dogListBadTemplates()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, removeFolder);
    QFETCH(QString, message);
    const QString templates = m_fixture->paths().templatesDir();
    const QString templatePath = templates + QStringLiteral("/Seznam psů.html");
    const QString outputPath = templates + QStringLiteral("/Výstup.html");
    // Removed first so that the rows without content have no template at all.
    QFile::remove(templatePath);
    // Null content means "no file"; an empty but not null array still writes one.
    if (!content.isNull())
        writeBytes(templatePath, content);
    writeBytes(outputPath, "earlier output");
    if (removeFolder)
        QVERIFY(QDir(templates).removeRecursively());
    const DocumentRun run = runDogList(*m_fixture, *m_seams);
    QVERIFY(run.closed);
    if (message.isEmpty()) {
        QVERIFY(m_seams->messages.isEmpty());
        QVERIFY(readText(outputPath).startsWith(QStringLiteral("<top>[Afgánský chrt:")));
        return;
    }
    QCOMPARE(m_seams->messages.size(), 1);
    // For these rows only the template's file name must appear in the message; the rest of it is
    // not fixed.
    if (message == QStringLiteral("path"))
        QVERIFY2(m_seams->messages.at(0).text.contains(QStringLiteral("Seznam psů.html")),
                 qPrintable(m_seams->messages.at(0).text));
    else
        QCOMPARE(m_seams->messages.at(0).text, message);
    // No captions: the template is rejected before any record is processed.
    QVERIFY(run.captions.isEmpty());
    QCOMPARE(readText(outputPath), removeFolder ? QStringLiteral("<none>") : QStringLiteral("earlier output"));
    QVERIFY(m_seams->openedUrls.isEmpty());
}

void TestDocumentDialogs::outputThatIsAFolder()
{
    const QString outputPath = m_fixture->paths().templatesDir() + QStringLiteral("/Výstup.html");
    // A folder stands where the output file should be written.
    QVERIFY(QDir().mkpath(outputPath));
    runDogList(*m_fixture, *m_seams);
    QCOMPARE(m_seams->messages.size(), 1);
    QVERIFY(m_seams->messages.at(0).text.contains(QStringLiteral("Výstup.html")));
    // The write is refused and the folder is left in place.
    QVERIFY(QFileInfo(outputPath).isDir());
    QVERIFY(m_seams->openedUrls.isEmpty());
}

// Shipped templates are copied once; an organiser's edit survives the next start.
void TestDocumentDialogs::templatesInstalledOnlyWhenMissing()
{
    const QString path = m_fixture->paths().templatesDir() + QStringLiteral("/Seznam psů.html");
    const QString shipped = readText(path);
    QVERIFY(shipped.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    // Stands in for an organiser's edit of the installed template.
    writeBytes(path, "edited");
    // A second install leaves the existing, edited file alone.
    installTemplates(m_fixture->paths());
    QCOMPARE(readText(path), QStringLiteral("edited"));
    QVERIFY(QFile::remove(path));
    // With the file removed, the install copies the shipped one back.
    installTemplates(m_fixture->paths());
    QCOMPARE(readText(path), shipped);
    // The copied template is writable, so it can be edited again.
    QVERIFY(QFileInfo(path).isWritable());
}

TAMLO_TEST_MAIN(TestDocumentDialogs)
#include "tst_documentdialogs.moc"
