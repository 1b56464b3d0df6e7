// The .odt writer, checked through an independent reader of the files it makes.
#include "odtdocument.h"
#include "odtreader.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tamlo;
using tamlo::test::OdtFile;
using tamlo::test::OdtParagraph;

// Registering these value types lets QTest::addColumn and QFETCH carry them as columns of the
// data-driven tests below.
Q_DECLARE_METATYPE(tamlo::CharFormat)
Q_DECLARE_METATYPE(tamlo::ParagraphFormat)
Q_DECLARE_METATYPE(tamlo::PageSetup)

namespace {

OdtFile written(const OdtDocument &document)
{
    QString error;
    const QByteArray bytes = document.toOdt(&error);
    if (bytes.isEmpty()) {
        OdtFile failed;
        failed.error = error;
        return failed;
    }
    return test::readOdtBytes(bytes);
}

// '|' inserts a page break, '¶' ends the paragraph, the rest is typed.
void type(OdtDocument &document, const QString &script)
{
    // Plain characters collect in text, and each marker first sends what has collected, so text
    // typed before a break lands in the paragraph that break ends; "A|B" types "A", inserts a page
    // break, then types "B".
    QString text;
    for (const QChar c : script) {
        if (c != QLatin1Char('|') && c != QChar(0x00B6)) {
            text += c;
            continue;
        }
        // std::exchange hands over the pending text and empties the buffer in one step, so nothing
        // is typed twice; two markers in a row send an empty string between them.
        document.typeText(std::exchange(text, QString()));
        if (c == QLatin1Char('|'))
            document.insertPageBreak();
        else
            document.typeParagraph();
    }
    // Whatever follows the last marker, possibly nothing, is typed last and stays in the open
    // paragraph that the document's end closes.
    document.typeText(text);
}

QString number(double value)
{
    // QString::number ignores the default locale, so values read with a decimal point even under
    // the Czech locale set in initTestCase. Two fixed decimals hide float noise: 0.494 reads
    // "0.49".
    return QString::number(value, 'f', 2);
}

QStringList runs(const OdtFile &file)
{
    // Flattens the runs of all paragraphs, in order, to one line each, "text|font|size", with "
    // bold", " italic" and " underline" appended when set; an 11 pt italic underlined Arial run
    // "a" reads "a|Arial|11.00 italic underline".
    QStringList runs;
    for (const OdtParagraph &paragraph : file.paragraphs)
        for (const test::OdtRun &run : paragraph.runs)
            runs << QStringLiteral("%1|%2|%3%4%5%6")
                        .arg(run.text, run.fontName, number(run.sizePt), run.bold ? QStringLiteral(" bold") : QString(),
                             run.italic ? QStringLiteral(" italic") : QString(),
                             run.underline ? QStringLiteral(" underline") : QString());
    return runs;
}

QString layout(const OdtParagraph &paragraph)
{
    // Gives "alignment indent L first F space before/after" plus any keep flags, e.g. "start
    // indent 2.00 first -1.50 space 0.00/0.00" for a hanging indent; alignment keeps the reader's
    // spelling (start, center, end).
    return QStringLiteral("%1 indent %2 first %3 space %4/%5%6%7")
        .arg(paragraph.alignment, number(paragraph.leftIndentCm), number(paragraph.firstLineIndentCm),
             number(paragraph.marginTopCm), number(paragraph.marginBottomCm),
             paragraph.keepWithNext ? QStringLiteral(" keep-with-next") : QString(),
             paragraph.keepTogether ? QStringLiteral(" keep-together") : QString());
}

QString tabStops(const OdtParagraph &paragraph)
{
    // Each stop reads as its position, then "R" for a right stop and "." for a dot leader, joined
    // by blanks in the reader's order; a left stop at 15 cm beside a right dotted one at 16.5 cm
    // gives "15.00 16.50R.".
    QStringList stops;
    for (const test::OdtTabStop &stop : paragraph.tabStops)
        stops << number(stop.positionCm) + (stop.right ? QStringLiteral("R") : QString()) +
                     (stop.dotLeader ? QStringLiteral(".") : QString());
    return stops.join(QLatin1Char(' '));
}

CharFormat format(double sizePt, bool bold, const QString &font = QStringLiteral("Times New Roman"))
{
    // Only font, size and bold are set; italic and underline keep CharFormat's defaults, so richer
    // formats start from this one and are changed afterwards.
    CharFormat format;
    format.fontName = font;
    format.sizePt = sizePt;
    format.bold = bold;
    return format;
}

} // namespace

// QtTest runs each slot that has a matching _data slot once per row added there, calls
// initTestCase before all the slots and cleanupTestCase after them.
class TestOdtDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedText_data();
    void typedText();
    void forbiddenCharacters_data();
    void forbiddenCharacters();
    void runFormats_data();
    void runFormats();
    void paragraphFormat_data();
    void paragraphFormat();
    void tabStops();
    void emptyLinesKeepTheFont();
    void emptyLineHeight_data();
    void emptyLineHeight();
    void paragraphsKeptWithNext_data();
    void paragraphsKeptWithNext();
    void pageBreaks_data();
    void pageBreaks();
    void pageLayout_data();
    void pageLayout();
    void landscape_data();
    void landscape();
    void defaults();
    void package();
    void save();
    void failedSave_data();
    void failedSave();
};

// Numbers in the file must not follow the program's Czech decimal comma.
void TestOdtDocument::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("cs_CZ")));
}

void TestOdtDocument::cleanupTestCase()
{
    // Restores the C locale so nothing else running later in the process inherits the Czech one.
    QLocale::setDefault(QLocale::c());
}

void TestOdtDocument::typedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("paragraphs");
    // An empty document still reads back as one empty paragraph, because there is always an open
    // paragraph for the document's end to close.
    QTest::newRow("empty document") << "" << QStringList{""};
    // ODF readers collapse leading, trailing and repeated blanks unless the writer marks them, so
    // every row in this group must come back exactly as typed, tabs beside blanks included.
    QTest::newRow("leading blanks") << "   Pes - třída" << QStringList{"   Pes - třída"};
    QTest::newRow("blanks around tab and at end") << "  nar. : 15.3.2021\t  " << QStringList{"  nar. : 15.3.2021\t  "};
    QTest::newRow("double blanks mid-text") << "Ben  z   Hvězdné" << QStringList{"Ben  z   Hvězdné"};
    QTest::newRow("blank before and after tab") << "a \t b" << QStringList{"a \t b"};
    QTest::newRow("tab then blank at start") << "\t x" << QStringList{"\t x"};
    QTest::newRow("only blanks") << "   " << QStringList{"   "};
    QTest::newRow("one blank") << " " << QStringList{" "};
    QTest::newRow("one trailing blank") << "konec " << QStringList{"konec "};
    QTest::newRow("markup characters") << "<a href=\"x\"> & 'y'" << QStringList{"<a href=\"x\"> & 'y'"};
    // CR LF counts as one line end, and a lone CR or a lone LF each end a paragraph as well.
    QTest::newRow("CR LF") << "A\r\nB" << QStringList{"A", "B"};
    QTest::newRow("lone CR") << "A\rB" << QStringList{"A", "B"};
    QTest::newRow("lone LF") << "A\nB" << QStringList{"A", "B"};
    // LF followed by CR is not a pair. It makes two line ends, leaving an empty paragraph between
    // A and B.
    QTest::newRow("LF CR is two ends") << "A\n\rB" << QStringList{"A", "", "B"};
    QTest::newRow("CR LF twice") << "A\r\n\r\nB" << QStringList{"A", "", "B"};
    // A line end as the last character leaves a final empty paragraph rather than vanishing.
    QTest::newRow("line end last") << "A\r\n" << QStringList{"A", ""};
    QTest::newRow("blanks around a line end") << "A  \r\n  B" << QStringList{"A  ", "  B"};
}

// What is typed comes back exactly under ODF white-space rules.
void TestOdtDocument::typedText()
{
    // forbiddenCharacters calls this as well, and its data has the same column names and types.
    // Each expected string is compared with the matching paragraph's text, in order.
    QFETCH(QString, typed);
    QFETCH(QStringList, paragraphs);
    OdtDocument document;
    document.typeText(typed);
    const OdtFile file = written(document);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.texts(), paragraphs);
}

void TestOdtDocument::forbiddenCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("paragraphs");
    const QString hvezd = QStringLiteral("Hvězd");
    // Characters that XML cannot hold are removed, not replaced, so the word reads as if they had
    // never been typed.
    QTest::newRow("vertical tab") << hvezd + "\vný" << QStringList{"Hvězdný"};
    QTest::newRow("U+0001") << hvezd + QChar(0x01) + "ný" << QStringList{"Hvězdný"};
    // A surrogate without its partner, or a pair in the wrong order, is dropped like a forbidden
    // character, while a proper pair passes through whole.
    QTest::newRow("lone high surrogate") << hvezd + QChar(0xD83D) + "ný" << QStringList{"Hvězdný"};
    QTest::newRow("lone low surrogate") << hvezd + QChar(0xDC15) + "ný" << QStringList{"Hvězdný"};
    QTest::newRow("surrogates reversed") << hvezd + QChar(0xDC15) + QChar(0xD83D) + "ný" << QStringList{"Hvězdný"};
    QTest::newRow("U+FFFE and U+FFFF") << hvezd + QChar(0xFFFE) + QChar(0xFFFF) + "ný" << QStringList{"Hvězdný"};
    QTest::newRow("surrogate pair kept") << QStringLiteral("Pes 🐕") << QStringList{QStringLiteral("Pes 🐕")};
    // The vertical tab goes first, so the two blanks around it become a run of two, and the writer
    // must keep both.
    QTest::newRow("dropped before blanks are counted") << "a \v b" << QStringList{"a  b"};
    // Once the vertical tab is gone, CR and LF meet and make one line end, not two.
    QTest::newRow("dropped before line ends are") << "A\r\v\nB" << QStringList{"A", "B"};
    // When every character is dropped, one empty paragraph remains, as for an empty document.
    QTest::newRow("nothing left") << "\x01\x02" << QStringList{""};
}

// The same round trip as typed text, with characters XML cannot hold.
void TestOdtDocument::forbiddenCharacters()
{
    // QFETCH inside typedText reads this test's current row, since both data tables declare the
    // same columns.
    typedText();
}

void TestOdtDocument::runFormats_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<CharFormat>>("formats");
    QTest::addColumn<QStringList>("runs"); // of every paragraph in turn
    // Arial 11 pt with italic and underline also set, so one row checks all three attributes and a
    // font other than the default.
    CharFormat fancy = format(11, false, QStringLiteral("Arial"));
    fancy.italic = fancy.underline = true;
    QTest::newRow("bold 10 pt then 9 pt")
        << QStringList{"Vítěz: ", "Ben z Hvězdné"} << QList<CharFormat>{format(10, true), format(9, false)}
        << QStringList{"Vítěz: |Times New Roman|10.00 bold", "Ben z Hvězdné|Times New Roman|9.00"};
    // CharFormat{} reads back as Times New Roman 12 pt with no attribute set.
    QTest::newRow("italic underlined other font")
        << QStringList{"a", "b"} << QList<CharFormat>{fancy, CharFormat{}}
        << QStringList{"a|Arial|11.00 italic underline", "b|Times New Roman|12.00"};
    // The trailing blank of one run meets the leading blank of the next across a format change,
    // and the last run holds only blanks; each run must keep its own blanks.
    QTest::newRow("blanks across a format change")
        << QStringList{"a ", " b", "  "} << QList<CharFormat>{CharFormat{}, format(12, true), CharFormat{}}
        << QStringList{"a |Times New Roman|12.00", " b|Times New Roman|12.00 bold", "  |Times New Roman|12.00"};
    // The line end closes the paragraph, but the next paragraph goes on in the same character
    // format.
    QTest::newRow("format kept over a line end")
        << QStringList{"a\nb"} << QList<CharFormat>{format(14, true)}
        << QStringList{"a|Times New Roman|14.00 bold", "b|Times New Roman|14.00 bold"};
}

// Text takes the format in force when it is typed.
void TestOdtDocument::runFormats()
{
    QFETCH(QStringList, typed);
    QFETCH(QList<CharFormat>, formats);
    QFETCH(QStringList, runs);
    OdtDocument document;
    // typed and formats are parallel lists. Each piece is typed right after its own format is set,
    // with no paragraph end in between, so only line ends inside a piece split paragraphs.
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // font() returns a reference, so assigning through it sets the format for text typed from
        // here on and leaves text already typed unchanged.
        document.font() = formats[i];
        document.typeText(typed[i]);
    }
    const OdtFile file = written(document);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(::runs(file), runs);
}

void TestOdtDocument::paragraphFormat_data()
{
    QTest::addColumn<ParagraphFormat>("format");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("layout");
    ParagraphFormat centred;
    centred.alignment = Alignment::Center;
    ParagraphFormat right;
    right.alignment = Alignment::Right;
    ParagraphFormat hanging;
    hanging.leftIndentCm = 2;
    hanging.firstLineIndentCm = -1.5;
    ParagraphFormat spaced;
    spaced.spaceBeforeAuto = spaced.spaceAfterAuto = true;
    ParagraphFormat spacedBefore;
    spacedBefore.spaceBeforeAuto = true;
    ParagraphFormat kept;
    kept.keepWithNext = kept.keepTogether = true;
    ParagraphFormat keptWhole;
    keptWhole.keepTogether = true;
    // Each row pairs a format with a different way to end the paragraph, sent through type(): '¶'
    // calls typeParagraph, '|' inserts a page break, "\r\n" and "\n" are line ends, and an empty
    // ending leaves the paragraph for the document's end to close.
    QTest::newRow("centred, typeParagraph") << centred << "¶"
                                            << "center indent 0.00 first 0.00 space 0.00/0.00";
    QTest::newRow("right, line end") << right << "\r\n"
                                     << "end indent 0.00 first 0.00 space 0.00/0.00";
    QTest::newRow("hanging indent, page break") << hanging << "|"
                                                << "start indent 2.00 first -1.50 space 0.00/0.00";
    // Automatic spacing reads back as 0.49 cm on each side where it is set and 0 where it is not.
    QTest::newRow("auto spacing, document end") << spaced << ""
                                                << "start indent 0.00 first 0.00 space 0.49/0.49";
    QTest::newRow("space before only, typeParagraph") << spacedBefore << "¶"
                                                      << "start indent 0.00 first 0.00 space 0.49/0.00";
    QTest::newRow("kept with the next, typeParagraph")
        << kept << "¶"
        << "start indent 0.00 first 0.00 space 0.00/0.00 keep-with-next keep-together";
    QTest::newRow("kept whole, line end") << keptWhole << "\n"
                                          << "start indent 0.00 first 0.00 space 0.00/0.00 keep-together";
}

// A paragraph takes the format in force when it ends, however it ends.
void TestOdtDocument::paragraphFormat()
{
    QFETCH(ParagraphFormat, format);
    QFETCH(QString, ending);
    QFETCH(QString, layout);
    OdtDocument document;
    document.typeText(QStringLiteral("první"));
    // The format is set after "první" is typed but before its paragraph ends, so the test tells
    // the format in force at the end from the one in force while typing.
    document.paragraphFormat() = format;
    type(document, ending);
    // After a real ending, a second paragraph is typed under the default format; its default
    // layout shows the first paragraph's format did not carry over.
    if (!ending.isEmpty()) {
        document.paragraphFormat() = ParagraphFormat{};
        document.typeText(QStringLiteral("druhý"));
    }
    const OdtFile file = written(document);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.texts().first(), QStringLiteral("první"));
    QCOMPARE(::layout(file.paragraphs.first()), layout);
    if (!ending.isEmpty())
        QCOMPARE(::layout(file.paragraphs.last()), QStringLiteral("start indent 0.00 first 0.00 space 0.00/0.00"));
}

void TestOdtDocument::paragraphsKeptWithNext_data()
{
    QTest::addColumn<bool>("inForce");
    QTest::addColumn<bool>("keep");
    // In each row the keep asked for and the keep in force are opposite, so the test can tell
    // which one each paragraph took.
    QTest::newRow("kept, none in force") << false << true;
    QTest::newRow("free, one in force") << true << false;
}

// The paragraphs ended so take the keep asked for; what is typed after them takes the format in force.
void TestOdtDocument::paragraphsKeptWithNext()
{
    QFETCH(bool, inForce);
    QFETCH(bool, keep);
    OdtDocument document;
    document.paragraphFormat().keepWithNext = inForce;
    document.paragraphFormat().keepTogether = true;
    document.typeText(QStringLiteral("nadpis"));
    // Ends two paragraphs, the open "nadpis" and an empty one, with keepWithNext set to keep
    // whatever the format says; keepTogether still comes from the format in force.
    document.typeParagraphKeepingWithNext(keep, 2);
    document.typeText(QStringLiteral("text"));
    const OdtFile file = written(document);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.texts(), QStringList({"nadpis", "", "text"}));
    for (const OdtParagraph &paragraph : file.paragraphs) {
        // "text" is the last paragraph and takes inForce; the two paragraphs ended by
        // typeParagraphKeepingWithNext take keep.
        QCOMPARE(paragraph.keepWithNext, paragraph.text == QStringLiteral("text") ? inForce : keep);
        QVERIFY(paragraph.keepTogether);
    }
}

// An empty line is as tall as the font in force when it was typed, not the default style's.
void TestOdtDocument::emptyLinesKeepTheFont()
{
    OdtDocument document;
    document.font() = format(11, true, QStringLiteral("Arial"));
    // This empty paragraph ends while 11 pt bold Arial is in force, so its paragraph mark keeps
    // that font.
    document.typeParagraph();
    document.typeText(QStringLiteral("text"));
    // The font changes after "text" is typed, while its paragraph is still open. The run stays
    // Arial, but the mark of the paragraph that the document's end closes takes Tahoma.
    document.font() = format(16, false, QStringLiteral("Tahoma"));
    const OdtFile file = written(document);
    QCOMPARE(file.paragraphs.size(), 2);
    QCOMPARE(file.paragraphs.at(0).mark.fontName, QStringLiteral("Arial"));
    QCOMPARE(file.paragraphs.at(0).mark.sizePt, 11.0);
    QVERIFY(file.paragraphs.at(0).mark.bold);
    QCOMPARE(file.paragraphs.at(1).mark.fontName, QStringLiteral("Tahoma")); // the last one ends with the document
    QCOMPARE(file.paragraphs.at(1).runs.first().fontName, QStringLiteral("Arial"));
}

void TestOdtDocument::emptyLineHeight_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<QStringList>("heights"); // of the paragraphs in order
    // A share of 0 turns the fixed height off, so every paragraph stays at 100%.
    QTest::newRow("the font's own") << 0.0 << QStringList({"100%", "100%", "100%", "100%", "100%"});
    // With 0.9, an empty 12 pt paragraph gets 0.9 × 12 = 10.8 pt and an empty 18 pt one 0.9 × 18 =
    // 16.2 pt. Paragraphs holding any character, even one blank, stay at 100%.
    QTest::newRow("nine tenths") << 0.9 << QStringList({"100%", "10.8pt", "16.2pt", "100%", "10.8pt"});
}

// Only a paragraph without a character takes the fixed height, from its own font's size;
// a page starting with one keeps it.
void TestOdtDocument::emptyLineHeight()
{
    QFETCH(double, share);
    QFETCH(QStringList, heights);
    OdtDocument document;
    document.paragraphFormat().emptyLineHeight = share;
    // Gives "text" and one empty paragraph, both ended at 12 pt.
    type(document, QStringLiteral("text¶¶"));
    document.font().sizePt = 18;
    // Gives an empty 18 pt paragraph, a paragraph holding one blank, and, after the page break, an
    // empty last paragraph.
    type(document, QStringLiteral("¶ ¶|"));
    // The last paragraph ends with the document, so it takes this 12 pt and gets 10.8 pt, not 16.2
    // pt, although 18 pt was in force when its page began.
    document.font().sizePt = 12;
    const OdtFile file = written(document);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.texts(), QStringList({"text", "", "", " ", ""}));
    // The empty paragraph that begins the new page still gets the fixed height.
    QVERIFY(file.paragraphs.last().pageBreakBefore);
    QStringList lineHeights;
    for (const OdtParagraph &paragraph : file.paragraphs)
        lineHeights << paragraph.lineHeight;
    QCOMPARE(lineHeights, heights);
}

// A stop added everywhere reaches paragraphs already ended and those to come,
// replacing a stop at its position.
void TestOdtDocument::tabStops()
{
    OdtDocument document;
    // The first two paragraphs end under a single left stop at 3 cm.
    document.paragraphFormat().tabStops = {{3, TabStop::Kind::Left, false}};
    document.typeText(QStringLiteral("a\t1\n"));
    document.typeText(QStringLiteral("a\t2\n"));
    // Replaces the stops of the format in force only; the paragraphs already ended keep their 3 cm
    // stop.
    document.paragraphFormat().tabStops = {{15, TabStop::Kind::Right, true}};
    document.typeText(QStringLiteral("b\t2\n"));
    // "c" is left open, so the stops added next must also reach a paragraph that has not ended
    // yet.
    document.typeText(QStringLiteral("c"));
    // Adds a right stop with a dot leader at 16.5 cm to every paragraph, ended or open, and to the
    // format in force.
    document.addTabStopEverywhere({16.5, TabStop::Kind::Right, true});
    // A left stop at 15 cm replaces the right dotted one in paragraphs three and four and in the
    // format in force, and joins the first two beside their 3 cm stop. "15.00" without "R." shows
    // the replacement.
    document.addTabStopEverywhere({15, TabStop::Kind::Left, false});
    // "d" begins under the format in force, which now holds both added stops, so it reads like the
    // paragraphs before it.
    document.typeText(QStringLiteral("\nd"));

    const OdtFile file = written(document);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.texts(), (QStringList{"a\t1", "a\t2", "b\t2", "c", "d"}));
    QStringList stops;
    for (const OdtParagraph &paragraph : file.paragraphs)
        stops << ::tabStops(paragraph);
    QCOMPARE(stops, (QStringList{"3.00 15.00 16.50R.", "3.00 15.00 16.50R.", "15.00 16.50R.", "15.00 16.50R.",
                                 "15.00 16.50R."}));
}

void TestOdtDocument::pageBreaks_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QList<int>>("breaks"); // the paragraphs that start a page
    // Indexes are zero-based positions of paragraphs whose pageBreakBefore is set.
    QTest::newRow("mid-text") << "A|B" << QStringList{"A", "B"} << QList<int>{1};
    // A break right after typeParagraph adds no empty paragraph; the break goes to the paragraph
    // typeParagraph already opened.
    QTest::newRow("after typeParagraph") << "A¶|B" << QStringList{"A", "B"} << QList<int>{1};
    QTest::newRow("after a line end") << "A\n|B" << QStringList{"A", "B"} << QList<int>{1};
    // The first break opens an empty paragraph that the second break ends, so that empty paragraph
    // is a page of its own.
    QTest::newRow("two in a row") << "A||B" << QStringList{"A", "", "B"} << QList<int>{1, 2};
    // A break at the very end leaves an empty paragraph on the new page.
    QTest::newRow("at the end") << "A|" << QStringList{"A", ""} << QList<int>{1};
    // Only the paragraph right after the break starts a page; "C", begun by typeParagraph, does
    // not.
    QTest::newRow("not carried on") << "A|B¶C" << QStringList{"A", "B", "C"} << QList<int>{1};
    QTest::newRow("three pages") << "A|B\n|C" << QStringList{"A", "B", "C"} << QList<int>{1, 2};
}

void TestOdtDocument::pageBreaks()
{
    QFETCH(QString, script);
    QFETCH(QStringList, paragraphs);
    QFETCH(QList<int>, breaks);
    OdtDocument document;
    type(document, script);
    const OdtFile file = written(document);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.texts(), paragraphs);
    QList<int> starting;
    for (qsizetype i = 0; i < file.paragraphs.size(); ++i)
        if (file.paragraphs[i].pageBreakBefore)
            starting << int(i);
    QCOMPARE(starting, breaks);
    // The reader's own count of breaks in the file must match the flags, so no break is written
    // anywhere else.
    QCOMPARE(file.pageBreaks(), breaks.size());
}

void TestOdtDocument::pageLayout_data()
{
    QTest::addColumn<PageSetup>("page");
    QTest::addColumn<QString>("layout");
    PageSetup wide;
    // Landscape swaps the default 21 × 29.7 cm to 29.7 × 21. The margins keep what is set: top and
    // bottom stay at the default 2.5 cm, while left and right read 1.5.
    wide.setLandscape(true);
    wide.leftCm = wide.rightCm = 1.5;
    wide.columns = 2;
    wide.columnGapCm = 1.25;
    QTest::newRow("defaults") << PageSetup{} << "21.00x29.70 portrait 2.50/2.50/2.50/2.50 columns 1 gap 0.00";
    QTest::newRow("landscape, two columns") << wide << "29.70x21.00 landscape 2.50/2.50/1.50/1.50 columns 2 gap 1.25";
}

void TestOdtDocument::pageLayout()
{
    QFETCH(PageSetup, page);
    QFETCH(QString, layout);
    OdtDocument document;
    document.pageSetup() = page;
    document.typeText(QStringLiteral("Katalog"));
    const OdtFile file = written(document);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    const test::OdtPageLayout &read = file.page;
    // Reads back as "WxH orientation top/bottom/left/right columns N gap G", with lengths in
    // centimetres at two decimals.
    QCOMPARE(QStringLiteral("%1x%2 %3 %4/%5/%6/%7 columns %8 gap %9")
                 .arg(number(read.widthCm), number(read.heightCm), read.orientation, number(read.topCm),
                      number(read.bottomCm), number(read.leftCm), number(read.rightCm), QString::number(read.columns),
                      number(read.columnGapCm)),
             layout);
}

void TestOdtDocument::landscape_data()
{
    QTest::addColumn<bool>("wasLandscape");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // Each row sets the orientation twice. Repeating the same orientation must not swap the sides
    // again, so only a real change turns 21 × 29.7 into 29.7 × 21 or back.
    QTest::newRow("to landscape") << false << true << 29.7 << 21.0;
    QTest::newRow("landscape again") << true << true << 29.7 << 21.0;
    QTest::newRow("back to portrait") << true << false << 21.0 << 29.7;
    QTest::newRow("portrait again") << false << false << 21.0 << 29.7;
}

void TestOdtDocument::landscape()
{
    QFETCH(bool, wasLandscape);
    QFETCH(bool, landscape);
    QFETCH(double, width);
    QFETCH(double, height);
    PageSetup page;
    page.setLandscape(wasLandscape);
    page.setLandscape(landscape);
    QCOMPARE(page.widthCm, width);
    QCOMPARE(page.heightCm, height);
    QCOMPARE(page.landscape(), landscape);
}

// Single-spaced Times New Roman 12 pt in Czech, no space around paragraphs.
void TestOdtDocument::defaults()
{
    OdtDocument document;
    // The line end makes two paragraphs, so the defaults are checked on each paragraph and each
    // run rather than on one.
    document.typeText(QStringLiteral("Pes\nFena"));
    const OdtFile file = written(document);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.defaultFontName, QStringLiteral("Times New Roman"));
    QCOMPARE(file.defaultSizePt, 12.0);
    // Language and country come back as separate values.
    QCOMPARE(file.language, QStringLiteral("cs"));
    QCOMPARE(file.country, QStringLiteral("CZ"));
    for (const OdtParagraph &paragraph : file.paragraphs) {
        QCOMPARE(layout(paragraph), QStringLiteral("start indent 0.00 first 0.00 space 0.00/0.00"));
        QCOMPARE(paragraph.lineHeight, QStringLiteral("100%"));
        QVERIFY(paragraph.tabStops.isEmpty());
    }
    QCOMPARE(runs(file), (QStringList{"Pes|Times New Roman|12.00", "Fena|Times New Roman|12.00"}));
}

// The media type can be told from the file's first bytes.
void TestOdtDocument::package()
{
    OdtDocument document;
    document.typeText(QStringLiteral("Pes"));
    const OdtFile file = written(document);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    // The archive's first entry must be named mimetype and be stored uncompressed.
    QCOMPARE(file.entries.value(0), QStringLiteral("mimetype"));
    QVERIFY(file.mimetypeStored);
    QVERIFY(file.entries.contains(QStringLiteral("META-INF/manifest.xml")));
    // A ZIP local file header has a 30-byte fixed part, so the first entry's name starts at byte
    // 30, and its 8 bytes must spell mimetype.
    QCOMPARE(file.bytes.mid(30, 8), QByteArray("mimetype"));
    // Bytes 28 and 29 hold the extra field's length; zero means the stored content follows the
    // name at once.
    QCOMPARE(file.bytes.mid(28, 2), QByteArray(2, '\0')); // no extra field
    // 30 + 8 = 38, so the stored media type, 39 characters long, starts at byte 38.
    QCOMPARE(file.bytes.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));
}

// Saving again replaces the file as a whole.
void TestOdtDocument::save()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name holds a blank and diacritics; the temporary directory and everything in it go away
    // with dir.
    const QString path = dir.filePath(QStringLiteral("Katalog výstavy.odt"));
    QString error;
    OdtDocument first;
    first.typeText(QStringLiteral("První verze\nse dvěma odstavci"));
    QVERIFY2(first.save(path, &error), qPrintable(error));
    OdtDocument second;
    second.typeText(QStringLiteral("Druhá"));
    // The second save goes over an existing file and must also succeed.
    QVERIFY2(second.save(path, &error), qPrintable(error));
    const OdtFile file = test::readOdt(path);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    // Only the second document's single paragraph remains; nothing of the longer first version is
    // left.
    QCOMPARE(file.texts(), QStringList{QStringLiteral("Druhá")});
}

void TestOdtDocument::failedSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("directory");
    // The target path is made a directory, which a file cannot replace.
    QTest::newRow("path is a directory") << "Katalog.odt" << true;
    // Room for the name but not for the temporary file beside it, even for root.
    QTest::newRow("no temporary file possible") << QString(250, QLatin1Char('k')) + ".odt" << false;
}

// A refused save says which file and leaves what was there byte for byte.
void TestOdtDocument::failedSave()
{
    QFETCH(QString, name);
    QFETCH(bool, directory);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    // The explicit length of 20 keeps the NUL byte and "konec" after it, counting "á" as its two
    // UTF-8 bytes; without it the array would end at the NUL.
    const QByteArray old("stará verze\r\n\0konec", 20);
    if (directory) {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile file(path);
        // If this file system cannot create or fill a file under the long name, there is nothing
        // to protect, and the row is skipped.
        if (!file.open(QIODevice::WriteOnly) || file.write(old) != old.size())
            QSKIP("This file system cannot hold the name.");
    }
    OdtDocument document;
    document.typeText(QStringLiteral("Nová verze"));
    QString error;
    QVERIFY(!document.save(path, &error));
    // The file, then the system's reason.
    QCOMPARE(error.section(u'\n', 0, 0), QStringLiteral("Soubor „%1“ nelze uložit.").arg(path));
    // Everything after the first line, the system's reason, must not be empty.
    QVERIFY(!error.section(u'\n', 1).isEmpty());
    if (directory) {
        // The directory must still be there after the refused save.
        QVERIFY(QFileInfo(path).isDir());
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old bytes, NUL included, must be unchanged.
    QCOMPARE(file.readAll(), old);
    // Hidden files are listed too, so any temporary file left beside the target would show up
    // here; only the original name may remain.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestOdtDocument)
#include "tst_odtdocument.moc"
