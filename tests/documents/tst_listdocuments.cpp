/*
 * Drives four list dialogs over a fixture database, lets each write its document, and checks the
 * result: ODT files are read back with readOdt, and HTML output is read from Výstup.html in the
 * templates folder. init builds a fresh fixture holding the Payments rows before every test, and
 * cleanup stops it. runDocument runs a dialog in ODT or HTML mode and returns a DocumentRun with
 * the files opened, the captions shown and whether the dialog closed; its optional callback can
 * press Stop at a chosen count. m_seams records message boxes, queued answers and opened URLs, so
 * questions and launches are checked without real windows.
 */
#include "apppaths.h"
#include "documentrun.h"
#include "fixture.h"
#include "frmprehledplemen.h"
#include "frmtiskplateb.h"
#include "frmtiskseznamupsu.h"
#include "frmtiskseznamvystavovatelu.h"
#include "odtreader.h"
#include "seams.h"
#include "tabfields.h"
#include "sharedstate.h"
#include "templates.h"
#include "testmain.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

using namespace tamlo;
using namespace tamlo::test;

namespace {

// 500 Kč in cash for Alan, 20 EUR at 25 by transfer for Cyril, and one for a dog deleted since.
const char *const Payments = R"sql(
INSERT INTO Uhrady (ID, ID_Psa, Datum, Castka, Mena, Kurs, Kc, Uhrada, Ucet) VALUES
  (1, 1, '2026-05-01T00:00:00', 5000000, 1, 10000, 5000000, 1, NULL),
  (2, 3, '2026-05-02T14:05:09', 200000, 2, 250000, 5000000, 0, '123/0100'),
  (3, 99, '2026-05-03T09:00:00', 1000000, 1, 10000, 1000000, 1, NULL);
INSERT INTO Uhrady (ID, ID_Psa, Datum, Castka, Mena, Kurs, Kc, Uhrada, Ucet) VALUES
  (4, 2, '2026-05-04T00:00:00', 3000000, 1, 10000, 3000000, 2, NULL);
)sql";

// The IDs come back in ascending order so they can be compared with the expected list element by
// element.
QList<int> printedPayments(Database &db)
{
    QList<int> ids;
    for (const DbRow &row : db.select(QStringLiteral("SELECT ID FROM Uhrady WHERE Printed = 1 ORDER BY ID")))
        ids << row.integer("ID");
    return ids;
}

} // namespace

class TestListDocuments : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paymentList();
    void paymentListHtml();
    void paymentColumnsHoldLongValues_data();
    void paymentColumnsHoldLongValues();
    void markPrinted_data();
    void markPrinted();
    void paymentOddValues();

    void dogList_data();
    void dogList();
    void dogListStopKeepsTypedPart();
    void dogListHeadingsKeepWithTheirDogs_data();
    void dogListHeadingsKeepWithTheirDogs();
    void dogListOddValues();

    void exhibitorList();
    void exhibitorListHtml();

    void breedOverview_data();
    void breedOverview();
    void breedOverviewStorno();

private:
    // Only usable after makeFixture has run, because m_fixture is null until then.
    QString templatePath(const QString &name) const { return m_fixture->paths().templatesDir() + u'/' + name; }
    void makeFixture(const QString &extraSql);
    static void checkPaymentColumns(const OdtFile &file, int overlong);

    // m_bed holds the fixture and the seam recorder; the two pointers below borrow from it and are
    // refreshed on every start.
    DocumentTestBed m_bed;
    Fixture *m_fixture = nullptr;
    SeamRecorder *m_seams = nullptr;
};

void TestListDocuments::init()
{
    // Every test therefore begins with the four Uhrady rows, including payment 3 for dog 99, which
    // no dog row matches.
    makeFixture(QString::fromUtf8(Payments));
}

// breedOverview calls this again with its own SQL, so the borrowed pointers must be re-read after
// each start.
void TestListDocuments::makeFixture(const QString &extraSql)
{
    m_bed.start(extraSql);
    m_fixture = m_bed.fixture.get();
    m_seams = m_bed.seams.get();
}

void TestListDocuments::cleanup()
{
    m_bed.stop();
}

// Payments of existing dogs by owner; the date shows its time when not midnight.
void TestListDocuments::paymentList()
{
    // With the surname NULL the owner cell starts with a space: surname, space, full name, comma,
    // town gives " Jan Novák, Praha".
    m_fixture->db().exec(QStringLiteral("UPDATE Majitele SET Prijmeni = NULL WHERE ID = 1"));
    frmTiskPlateb dialog(m_fixture->db(), m_fixture->paths());
    const DocumentRun run = runDocument(dialog, false, *m_seams);
    // The payment dialog stays open after a run, unlike the dog list, which closes.
    QVERIFY(!run.closed);
    QCOMPARE(run.opened.size(), 1);
    const OdtFile file = readOdt(run.opened.first());
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    // Amounts are stored scaled by 10000: Kc 5000000 prints as 500,00 Kč. Methods 1, 2 and 0 read
    // hotově, složenkou and převodem. Payment 3 is missing because its dog is gone, and only
    // payment 2 shows a time because the others fall at midnight.
    QCOMPARE(file.texts(),
             QStringList({QStringLiteral("Majitel\tPes\tDatum\tČástka\tUhrazeno\tÚčet\t"),
                          QStringLiteral(" Jan Novák, Praha\tAlan z Lesa\t1.5.2026\t500,00 Kč\thotově\t\t"),
                          QStringLiteral(" Jan Novák, Praha\tBella od Potoka\t4.5.2026\t300,00 Kč\tsloženkou\t\t"),
                          QStringLiteral("Svobodová Marie Svobodová, Brno\tCyril Hvězdný\t2.5.2026 "
                                         "14:05:09\t500,00 Kč\tpřevodem\t123/0100\t"),
                          QString()}));
    // The header row is bold 9 pt Arial, data rows are not bold, and the page is landscape A4,
    // 29.7 cm wide.
    const OdtParagraph &header = file.paragraphs.first();
    QVERIFY(header.runs.first().bold);
    QCOMPARE(header.runs.first().fontName, QStringLiteral("Arial"));
    QCOMPARE(header.runs.first().sizePt, 9.0);
    QVERIFY(!file.paragraphs.at(1).runs.first().bold);
    QCOMPARE(file.page.orientation, QStringLiteral("landscape"));
    QCOMPARE(file.page.widthCm, 29.7);
    // -1 matches no paragraph, so all three payment rows must line up with the header.
    checkPaymentColumns(file, -1);
}

void TestListDocuments::paymentColumnsHoldLongValues_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("overlong"); // the paragraph of the payment whose value the line cannot hold
    QTest::newRow("long owner and town")
        << "UPDATE Majitele SET Jmeno = 'Marie Svobodová-Nováková', Mesto = 'Horní Počernice u Prahy' WHERE ID = 2"
        << -1;
    QTest::newRow("long account") << "UPDATE Uhrady SET Ucet = '1234567890123456/0800 (spořicí účet)' WHERE ID = 1"
                                  << -1;
    // The three pieces joined with || give Cyril's kennel, too long for one line, so paragraph 3
    // (Marie's payment) is exempt from the column check.
    QTest::newRow("kennel longer than the line")
        << "UPDATE Psi SET ChovnaStanice = 'z Hvězdného údolí pod Sněžkou a nad Labem' || "
           "' a ještě dál za devatero horami' || ' a za devatero řekami' WHERE ID = 3"
        << 3;
}

// A long value widens its column, the others keep theirs; the line never holds more than it can.
void TestListDocuments::paymentColumnsHoldLongValues()
{
    QFETCH(QString, sql);
    QFETCH(int, overlong);
    m_fixture->db().exec(sql);
    frmTiskPlateb dialog(m_fixture->db(), m_fixture->paths());
    const DocumentRun run = runDocument(dialog, false, *m_seams);
    const OdtFile file = readOdt(run.opened.first());
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    checkPaymentColumns(file, overlong);
}

// Every payment's values start where their headings do, and the tab closing each line finds a stop on it.
void TestListDocuments::checkPaymentColumns(const OdtFile &file, int overlong)
{
    // Seven starts: one for each of the six headed fields and one for where the trailing tab
    // lands.
    const QList<double> columns = fieldStartsCm(file.paragraphs.first());
    QCOMPARE(columns.size(), 7);
    QVERIFY(!columns.contains(-1));
    // The last start must lie inside the text width: page width minus left and right margins.
    QVERIFY(columns.last() <= file.page.widthCm - file.page.leftCm - file.page.rightCm);
    // Paragraphs 1 to 3 are the three payment rows; each must share the header's starts unless it
    // is the exempt one.
    for (int i = 1; i <= 3; ++i)
        if (i != overlong)
            QCOMPARE(fieldStartsCm(file.paragraphs.at(i)), columns);
}

void TestListDocuments::paymentListHtml()
{
    writeText(templatePath(QStringLiteral("Platby.html")),
              barTemplate({"_majitel_", "_jmenopsa_", "_datum_", "_kc_", "_uhrada_", "_ucet_"}));
    frmTiskPlateb dialog(m_fixture->db(), m_fixture->paths());
    const DocumentRun run = runDocument(dialog, true, *m_seams);
    QVERIFY(!run.closed);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export plateb"));
    QCOMPARE(run.captions.last(), QStringLiteral("Export plateb - Generuji výpis - 100%"));
    // Here the surname is intact, so the owner reads "Novák Jan Novák, Praha". An empty account
    // leaves the line ending in |.
    QCOMPARE(bodyLines(readText(templatePath(QStringLiteral("Výstup.html")))),
             QStringList({QStringLiteral("Novák Jan Novák, Praha|Alan z Lesa|1.5.2026|500,00 Kč|hotově|"),
                          QStringLiteral("Novák Jan Novák, Praha|Bella od Potoka|4.5.2026|300,00 Kč|složenkou|"),
                          QStringLiteral("Svobodová Marie Svobodová, Brno|Cyril Hvězdný|2.5.2026 14:05:09|500,00 Kč|"
                                         "převodem|123/0100")}));
    // An HTML run writes next to the template and leaves the documents folder empty.
    QVERIFY(QDir(m_fixture->paths().documentsDir()).isEmpty());

    // The shipped template fills every placeholder.
    QFile::remove(templatePath(QStringLiteral("Platby.html")));
    // The custom template is gone, so the run uses the shipped one. The check below fails on any
    // leftover _name_ placeholder or __ marker.
    installTemplates(m_fixture->paths());
    frmTiskPlateb shipped(m_fixture->db(), m_fixture->paths());
    runDocument(shipped, true, *m_seams);
    const QString output = readText(templatePath(QStringLiteral("Výstup.html")));
    QVERIFY(output.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    QVERIFY(output.contains(QStringLiteral("<td>Cyril Hvězdný</td>")));
    QVERIFY(!QRegularExpression(QStringLiteral("_[a-z]+_|__")).match(output).hasMatch());
}

void TestListDocuments::markPrinted_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<int>("stopAt");   // 0: no stop; -1: no run; -2: a run with no payments to list
    QTest::addColumn<bool>("damaged"); // the template refuses the run
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QList<int>>("printed");
    // Payment 3 is never listed, so it is never marked. The full run marks 1, 2 and 4.
    QTest::newRow("yes") << false << 0 << false << QMessageBox::Yes << true << QList<int>{1, 2, 4};
    QTest::newRow("yes, HTML") << true << 0 << false << QMessageBox::Yes << true << QList<int>{1, 2, 4};
    // Rows come out as Alan (1), Bella (4), Cyril (2). Stopping when n reaches 3 keeps the first
    // two, so only 1 and 4 are marked.
    QTest::newRow("stopped at the third") << false << 3 << false << QMessageBox::Yes << true << QList<int>{1, 4};
    QTest::newRow("stopped, HTML") << true << 3 << false << QMessageBox::Yes << true << QList<int>{1, 4};
    QTest::newRow("no") << false << 0 << false << QMessageBox::No << true << QList<int>{};
    // A damaged template refuses the HTML run, so nothing was put out and no question is asked.
    QTest::newRow("damaged template") << true << 0 << true << QMessageBox::Yes << false << QList<int>{};
    QTest::newRow("no run") << false << -1 << false << QMessageBox::Yes << false << QList<int>{};
    // After the delete only the orphaned payment 3 remains; the run lists nothing and closing asks
    // nothing.
    QTest::newRow("no payments") << false << -2 << false << QMessageBox::Yes << false << QList<int>{};
}

// Closing asks only after a run put payments out, and marks exactly those.
void TestListDocuments::markPrinted()
{
    QFETCH(bool, html);
    QFETCH(int, stopAt);
    QFETCH(bool, damaged);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, asked);
    QFETCH(QList<int>, printed);
    if (damaged)
        writeText(templatePath(QStringLiteral("Platby.html")), QStringLiteral("__top__ nothing else"));
    if (stopAt == -2)
        m_fixture->db().exec(QStringLiteral("DELETE FROM Uhrady WHERE ID_Psa <> 99"));
    frmTiskPlateb dialog(m_fixture->db(), m_fixture->paths());
    // The dialog is shown so the check that Cancel hides it means something.
    dialog.show();
    if (stopAt != -1)
        runDocument(dialog, html, *m_seams, [stopAt](DocumentDialog &running, qint64 n) {
            if (n == stopAt)
                clickStop(running);
        });
    const qsizetype before = m_seams->messages.size();
    // The queued answer is what the recorded message box returns when closing asks its question.
    m_seams->answers << answer;
    dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    QVERIFY(!dialog.isVisible());
    // Counting from before the click isolates the closing question from any messages the run
    // itself raised.
    QCOMPARE(m_seams->messages.size() - before, asked ? 1 : 0);
    if (asked) {
        QCOMPARE(m_seams->messages.last().text,
                 QStringLiteral("Označit všechny vyexportované platby jako 'vytištěné'?"));
        QCOMPARE(m_seams->messages.last().title, dialog.windowTitle());
    }
    QCOMPARE(printedPayments(m_fixture->db()), printed);
}

// Markup and quotes stay text; an unknown method is empty; a refund shows its sign.
void TestListDocuments::paymentOddValues()
{
    m_fixture->db().exec(QStringLiteral("UPDATE Majitele SET Prijmeni = 'A&B <x>', Mesto = '\"Brno\"' WHERE ID = 2"));
    // Method 3 has no name, so its cell is empty; Kc -500000 scales to -50,00 Kč.
    m_fixture->db().exec(QStringLiteral("UPDATE Uhrady SET Uhrada = 3, Kc = -500000, Ucet = '1<2&3' WHERE ID = 2"));
    writeText(templatePath(QStringLiteral("Platby.html")), barTemplate({"_majitel_", "_kc_", "_uhrada_", "_ucet_"}));
    frmTiskPlateb html(m_fixture->db(), m_fixture->paths());
    runDocument(html, true, *m_seams);
    // HTML output escapes &, <, > and double quotes in every value, owner and account alike.
    QCOMPARE(bodyLines(readText(templatePath(QStringLiteral("Výstup.html")))).last(),
             QStringLiteral("A&amp;B &lt;x&gt; Marie Svobodová, &quot;Brno&quot;|-50,00 Kč||1&lt;2&amp;3"));
    frmTiskPlateb document(m_fixture->db(), m_fixture->paths());
    const DocumentRun run = runDocument(document, false, *m_seams);
    // The ODT holds the same values as raw text; paragraph 3 is Marie's payment.
    QCOMPARE(
        readOdt(run.opened.first()).texts().at(3),
        QStringLiteral("A&B <x> Marie Svobodová, \"Brno\"\tCyril Hvězdný\t2.5.2026 14:05:09\t-50,00 Kč\t\t1<2&3\t"));
}

void TestListDocuments::dogList_data()
{
    // The option is the index in the optSortKey_N radio button names.
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QStringList>("bold");
    const QString alan = QStringLiteral("Alan z Lesa - třída dospívajících - datum narození 10.1.2024");
    const QString bella = QStringLiteral("Bella od Potoka - třída mezitřída - datum narození 2.5.2023");
    const QString cyril = QStringLiteral("Cyril Hvězdný - třída otevřená - datum narození 15.3.2021");
    const QString pk = QStringLiteral(" - číslo PK ");
    // By breed there is no leading empty paragraph. Each group is a heading, its dogs and an empty
    // line, and the document ends with one more empty paragraph.
    QTest::newRow("breed") << 0 << QStringList{"Afgánský chrt",
                                               cyril + " - majitel Marie Svobodová",
                                               "",
                                               "Bígl",
                                               bella + " - majitel Jan Novák",
                                               "",
                                               "Německý ovčák",
                                               alan + " - majitel Jan Novák",
                                               "",
                                               ""}
                           << QStringList{"Afgánský chrt", "Bígl", "Německý ovčák"};
    // By sex, a leading empty paragraph comes before the Pes group, and each dog line ends with
    // the PK number suffix.
    QTest::newRow("sex") << 1 << QStringList{"", "Pes", alan + pk, cyril + pk, "", "Fena", bella + pk, "", ""}
                         << QStringList{"Pes", "Fena"};
    QTest::newRow("owner") << 2
                           << QStringList{"Jan Novák", alan + pk, bella + pk, "", "Marie Svobodová", cyril + pk, "", ""}
                           << QStringList{"Jan Novák", "Marie Svobodová"};
    // The class grouping heads its groups with the class number, and females such as Bella are
    // included.
    QTest::newRow("class, females too") << 3 << QStringList{"", "3", alan + pk,  "", "4", bella + pk,
                                                            "", "5", cyril + pk, "", ""}
                                        << QStringList{"3", "4", "5"};
}

// Every grouping typed as the list reads: bold headings, one line per dog.
void TestListDocuments::dogList()
{
    QFETCH(int, option);
    QFETCH(QStringList, paragraphs);
    QFETCH(QStringList, bold);
    frmTiskSeznamuPsu dialog(m_fixture->db(), m_fixture->paths());
    // The radio button is found by object name and clicked, which picks the grouping before the
    // run.
    dialog.findChild<QRadioButton *>(QStringLiteral("optSortKey_%1").arg(option))->click();
    const DocumentRun run = runDocument(dialog, false, *m_seams);
    // The dog list dialog closes itself after a finished run.
    QVERIFY(run.closed);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export seznamu psů"));
    QCOMPARE(run.captions.last(), QStringLiteral("Export seznamu psů - Generuji: 100%"));
    QCOMPARE(run.opened.size(), 1);
    const OdtFile file = readOdt(run.opened.first());
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.texts(), paragraphs);
    QStringList boldTexts;
    // A paragraph counts as bold when its first run is bold; paragraphs with no runs are skipped.
    for (const OdtParagraph &paragraph : file.paragraphs)
        if (!paragraph.runs.isEmpty() && paragraph.runs.first().bold)
            boldTexts << paragraph.text;
    QCOMPARE(boldTexts, bold);
    QCOMPARE(file.page.widthCm, 29.7);
    // Dog lines use Times New Roman, unlike the Arial payment list.
    QCOMPARE(file.paragraphs.at(1).runs.first().fontName, QStringLiteral("Times New Roman"));
}

// A stop keeps the groups typed so far, without the end of the one cut short.
void TestListDocuments::dogListStopKeepsTypedPart()
{
    frmTiskSeznamuPsu dialog(m_fixture->db(), m_fixture->paths());
    // Grouping by sex puts Alan and Cyril under Pes and Bella under Fena.
    dialog.findChild<QRadioButton *>(QStringLiteral("optSortKey_1"))->click();
    // The callback fires when n reaches 3, Bella's turn, so the output keeps the Pes group and
    // nothing of Fena.
    const DocumentRun run = runDocument(dialog, false, *m_seams, [](DocumentDialog &running, qint64 n) {
        if (n == 3)
            clickStop(running);
    });
    QVERIFY(run.closed);
    QCOMPARE(readOdt(run.opened.first()).texts(),
             QStringList({"", "Pes", "Alan z Lesa - třída dospívajících - datum narození 10.1.2024 - číslo PK ",
                          "Cyril Hvězdný - třída otevřená - datum narození 15.3.2021 - číslo PK ", ""}));
}

void TestListDocuments::dogListHeadingsKeepWithTheirDogs_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("kept");
    // Dan (male, class 3) and Ema (female, class 4) go to breed 2 and owner 1, so that owner ends
    // up with four dogs.
    const QString moreDogs =
        QStringLiteral("INSERT INTO Psi (ID, Jmeno, ChovnaStanice, PlemenoID, PohlaviPes, Trida, MajitelID) VALUES "
                       "(4, 'Dan', '', 2, 1, 3, 1), (5, 'Ema', '', 2, 0, 4, 1)");
    // Akita has no dogs, so its heading must not appear among the kept paragraphs.
    QTest::newRow("breed, one without dogs") << 0 << "INSERT INTO Plemena (ID, Nazev, Pouzivat) VALUES (5, 'Akita', 1)"
                                             << QStringList{"Afgánský chrt", "Bígl", "Německý ovčák"};
    QTest::newRow("breed, a group of three dogs")
        << 0 << moreDogs << QStringList{"Afgánský chrt", "Bígl", "Německý ovčák"};
    // Petr Malý owns no dogs, so his heading, if present, must not be kept with the next
    // paragraph.
    QTest::newRow("owner, one without dogs") << 2 << "INSERT INTO Majitele (ID, Jmeno) VALUES (3, 'Petr Malý')"
                                             << QStringList{"Jan Novák", "Marie Svobodová"};
    QTest::newRow("owner, a group of four dogs") << 2 << moreDogs << QStringList{"Jan Novák", "Marie Svobodová"};
    QTest::newRow("sex") << 1 << moreDogs << QStringList{"Pes", "Fena"};
    QTest::newRow("class") << 3 << moreDogs << QStringList{"3", "4", "5"};
}

// A heading over dogs keeps with the first of them, so that no page ends with it; a heading
// without dogs, the dog lines and the empty lines bind nothing, so a long group still breaks.
void TestListDocuments::dogListHeadingsKeepWithTheirDogs()
{
    QFETCH(int, option);
    QFETCH(QString, sql);
    QFETCH(QStringList, kept);
    m_fixture->db().exec(sql);
    frmTiskSeznamuPsu dialog(m_fixture->db(), m_fixture->paths());
    dialog.findChild<QRadioButton *>(QStringLiteral("optSortKey_%1").arg(option))->click();
    const OdtFile file = readOdt(runDocument(dialog, false, *m_seams).opened.first());
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QStringList keptWithNext;
    for (qsizetype i = 0; i < file.paragraphs.size(); ++i) {
        const OdtParagraph &paragraph = file.paragraphs.at(i);
        // No paragraph may keep itself together, so a long group can still break across pages.
        QVERIFY(!paragraph.keepTogether);
        if (paragraph.keepWithNext) {
            keptWithNext << paragraph.text;
            // A dog line is recognised by " - třída "; a kept heading followed by anything else
            // fails with its text.
            QVERIFY2(file.paragraphs.value(i + 1).text.contains(QStringLiteral(" - třída ")),
                     qPrintable(paragraph.text + QStringLiteral(": not above a dog")));
        }
    }
    QCOMPARE(keptWithNext, kept);
}

// Markup stays text; a class number outside the table heads its group with an empty class name.
void TestListDocuments::dogListOddValues()
{
    // With a NULL kennel, class 0 and owner 9, the dog line has an empty class name and birth
    // date, which gives the double spaces below.
    m_fixture->db().exec(QStringLiteral("INSERT INTO Psi (ID, Jmeno, ChovnaStanice, PlemenoID, PohlaviPes, Trida, "
                                        "MajitelID) VALUES (4, 'Rex <b>&\"', NULL, 2, 1, 0, 9)"));
    frmTiskSeznamuPsu dialog(m_fixture->db(), m_fixture->paths());
    dialog.findChild<QRadioButton *>(QStringLiteral("optSortKey_3"))->click();
    const DocumentRun run = runDocument(dialog, false, *m_seams);
    // Class 0 sorts first, so its group opens the list right after the leading empty paragraph.
    QCOMPARE(readOdt(run.opened.first()).texts().mid(0, 3),
             QStringList({"", "0", "Rex <b>&\"  - třída  - datum narození  - číslo PK "}));
    // Left at its default option, this second dialog writes HTML, where the name appears escaped
    // inside its list item.
    frmTiskSeznamuPsu byBreed(m_fixture->db(), m_fixture->paths());
    const DocumentRun html = runDocument(byBreed, true, *m_seams);
    QVERIFY(readText(html.opened.first()).contains(QStringLiteral("<li>Rex &lt;b&gt;&amp;&quot;</li>")));
}

void TestListDocuments::exhibitorList()
{
    // Cyril gets catalogue number 1, Bella 2, Alan 3, so Jan Novák (Alan, Bella) shows 2,3 in
    // ascending order and Marie shows 1.
    m_fixture->db().exec(QStringLiteral("UPDATE Psi SET Cislo = CASE ID WHEN 3 THEN 1 WHEN 2 THEN 2 ELSE 3 END"));
    // Petr Malý has no dogs and no address; his line keeps its spaces, a 000 00 postcode and no
    // tab or numbers.
    m_fixture->db().exec(QStringLiteral("INSERT INTO Majitele (ID, Jmeno, Prijmeni) VALUES (3, 'Petr Malý', 'Malý')"));
    frmTiskSeznamVystavovatelu dialog(m_fixture->db(), m_fixture->paths());
    dialog.findChild<QLineEdit *>(QStringLiteral("txtLine_0"))->clear();
    // The line is typed into the ODT as given, ampersand and tag included.
    dialog.findChild<QLineEdit *>(QStringLiteral("txtLine_1"))->setText(QStringLiteral("Úvod & <p>"));
    const DocumentRun run = runDocument(dialog, false, *m_seams);
    QVERIFY(!run.closed);
    QVERIFY(run.captions.isEmpty()); // runs to its end without yielding
    const OdtFile file = readOdt(run.opened.first());
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.texts(), QStringList({"Seznam vystavovatelů", "", "Úvod & <p>", "", "Vystavovatel\tKatalog.č.", "",
                                        "Jan Novák Dlouhá 5 Praha 110 00 \t2,3",
                                        "Marie Svobodová Krátká 1 Brno 602 00 \t1", "Petr Malý   000 00 ", ""}));
    // The title run is bold, italic and underlined, 14 pt Arial.
    const OdtRun &title = file.paragraphs.first().runs.first();
    QVERIFY(title.bold && title.italic && title.underline);
    QCOMPARE(title.sizePt, 14.0);
    QCOMPARE(title.fontName, QStringLiteral("Arial"));
    // Paragraph 6 is Jan's row. Its single right-aligned tab stop at 23 cm with a dot leader ends
    // the bold numbers flush, while the name stays plain.
    const OdtParagraph &jan = file.paragraphs.at(6);
    QCOMPARE(jan.tabStops.size(), 1);
    QCOMPARE(jan.tabStops.first().positionCm, 23.0);
    QVERIFY(jan.tabStops.first().right && jan.tabStops.first().dotLeader);
    QCOMPARE(jan.runs.last().text, QStringLiteral("2,3"));
    QVERIFY(jan.runs.last().bold);
    QVERIFY(!jan.runs.first().bold);
    QCOMPARE(file.page.widthCm, 29.7);
}

// The dialog's lines fill the head and foot, escaped; a row per owner, by name.
void TestListDocuments::exhibitorListHtml()
{
    m_fixture->db().exec(QStringLiteral("UPDATE Psi SET Cislo = CASE ID WHEN 3 THEN 1 WHEN 2 THEN 2 ELSE 3 END"));
    writeText(templatePath(QStringLiteral("Seznam vystavovatelů.html")),
              barTemplate({"_majjmeno_", "_majulice_", "_majmesto_", "_majpsc_", "_cislapsu_"},
                          QStringLiteral("[_nadpis_/_uvod_/_odstavec1_]")));
    frmTiskSeznamVystavovatelu dialog(m_fixture->db(), m_fixture->paths());
    dialog.findChild<QLineEdit *>(QStringLiteral("txtLine_0"))->setText(QStringLiteral("Výstava <2026>"));
    const DocumentRun run = runDocument(dialog, true, *m_seams);
    QVERIFY(run.closed);
    // The HTML run shows a progress caption at 50%, where the ODT run shows none.
    QCOMPARE(run.captions.first(), QStringLiteral("Export seznamu vystavovatelů - Generuji výpis - 50%"));
    // One row per owner with dogs, ordered by name; Petr is not inserted here.
    QCOMPARE(readText(templatePath(QStringLiteral("Výstup.html"))),
             QStringLiteral("<t>[Výstava &lt;2026&gt;//]\nJan Novák|Dlouhá 5|Praha|110 00|2,3\n"
                            "Marie Svobodová|Krátká 1|Brno|602 00|1\n</t>[Výstava &lt;2026&gt;//]"));

    // The shipped template fills every placeholder.
    installTemplates(m_fixture->paths());
    QFile::remove(templatePath(QStringLiteral("Seznam vystavovatelů.html")));
    // After the removal this install puts the shipped exhibitor template back in place.
    installTemplates(m_fixture->paths());
    frmTiskSeznamVystavovatelu shipped(m_fixture->db(), m_fixture->paths());
    runDocument(shipped, true, *m_seams);
    const QString output = readText(templatePath(QStringLiteral("Výstup.html")));
    QVERIFY(output.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    QVERIFY(output.contains(QStringLiteral(">2,3<")));
    // Digits are allowed in the pattern because placeholders such as _odstavec1_ contain one.
    QVERIFY(!QRegularExpression(QStringLiteral("_[a-z0-9]+_|__")).match(output).hasMatch());
}

void TestListDocuments::breedOverview_data()
{
    QTest::addColumn<QString>("extraSql");
    QTest::addColumn<QStringList>("fci2");
    QTest::addColumn<QStringList>("totals");
    // Without extra rows the FCI 2 group counts no breeds and no dogs, and the totals are 3 dogs
    // in 3 breeds.
    QTest::newRow("used breeds") << QString() << QStringList{"FCI 2", "\tPočet plemen:\t\t0", "\tPočet psů:\t\t0", ""}
                                 << QStringList{"Celkem psů:\t\t3", "Celkem plemen:\t\t3"};
    // Dino in breed 3 makes that breed count: FCI 2 shows 1 breed and 1 dog, and the totals rise
    // to 4 and 4.
    QTest::newRow("a dog in an unused breed")
        << QStringLiteral("INSERT INTO Psi (ID, Jmeno, PlemenoID, PohlaviPes, Trida, MajitelID) VALUES "
                          "(4, 'Dino', 3, 1, 0, 1)")
        << QStringList{"FCI 2", "\tPočet plemen:\t\t1", "\tPočet psů:\t\t1", ""}
        << QStringList{"Celkem psů:\t\t4", "Celkem plemen:\t\t4"};
}

void TestListDocuments::breedOverview()
{
    QFETCH(QString, extraSql);
    QFETCH(QStringList, fci2);
    QFETCH(QStringList, totals);
    // Starts the bed again with the extra SQL, so both pointers are re-read.
    makeFixture(extraSql);
    frmPrehledPlemen dialog(m_fixture->db(), m_fixture->paths());
    dialog.show();
    dialog.findChild<QLineEdit *>(QStringLiteral("txtTitle"))->setText(QStringLiteral("Krajská výstava Kolín"));
    // OK writes the overview, hides the dialog and opens the file through the recorded URL seam.
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_seams->openedUrls.size(), 1);
    const OdtFile file = readOdt(m_seams->openedUrls.first().toLocalFile());
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    const QStringList texts = file.texts();
    // Title, empty line, the bold italic heading and another empty line come before the groups.
    QCOMPARE(texts.mid(0, 4), QStringList({"Krajská výstava Kolín", "", "Přehled plemen :", ""}));
    const OdtRun &heading = file.paragraphs.at(2).runs.first();
    QVERIFY(heading.bold && heading.italic && !heading.underline);
    QCOMPARE(file.paragraphs.first().alignment, QStringLiteral("center"));
    // Each group takes four paragraphs: name, breed count, dog count, empty line.
    QCOMPARE(texts.mid(4, 4), QStringList({"FCI 1", "\tPočet plemen:\t\t1", "\tPočet psů:\t\t1", ""}));
    QCOMPARE(texts.mid(8, 4), fci2);
    // Index 4 + 10 * 4 = 44 is where the eleventh group starts, after ten numbered ones.
    QCOMPARE(texts.at(4 + 10 * 4), QStringLiteral("FCI nezařazeno"));
    QCOMPARE(texts.mid(texts.size() - 2), totals);
    QVERIFY(!file.paragraphs.at(4).runs.first().bold);
    QCOMPARE(file.paragraphs.at(4).runs.first().sizePt, 10.0);

    // Every count stands in one column, the group lines' labels at one indent.
    QList<double> numbers, groupLabels;
    for (const OdtParagraph &paragraph : file.paragraphs)
        if (paragraph.text.contains(u'\t')) {
            const QList<double> starts = fieldStartsCm(paragraph);
            numbers << starts.last();
            if (paragraph.text.startsWith(u'\t'))
                groupLabels << starts.at(1);
        }
    // Two tabbed lines for each of the 11 groups plus the two totals make 24.
    QCOMPARE(numbers.size(), 2 * 11 + 2);
    QVERIFY(numbers.first() > 0);
    QCOMPARE(numbers, QList<double>(numbers.size(), numbers.first()));
    // The 22 group lines start with a tab, so field 1 is their label, and all of them share one
    // indent.
    QCOMPARE(groupLabels, QList<double>(2 * 11, groupLabels.first()));
}

void TestListDocuments::breedOverviewStorno()
{
    frmPrehledPlemen dialog(m_fixture->db(), m_fixture->paths());
    dialog.show();
    // Cancel must create nothing, not even the documents folder.
    dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(m_seams->openedUrls.isEmpty());
    QVERIFY(!QFileInfo::exists(m_fixture->paths().documentsDir()));
}

TAMLO_TEST_MAIN(TestListDocuments)
#include "tst_listdocuments.moc"
