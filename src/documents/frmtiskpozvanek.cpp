/*
 * Prints entry sheets confirming a dog's entry, one page per dog in catalogue-number order, or
 * exports them as HTML. The dialog's eleven text lines, seeded from TextLines, give the title, the
 * introduction, seven paragraphs and the signer's name and title. SheetWriter reads these lines
 * from ReportLines by index while typing each sheet below the owner's address block. The HTML
 * export starts from dogPagePlaceholders and adds the remaining lines.
 */
#include "frmtiskpozvanek.h"

#include "apppaths.h"
#include "dogvalues.h"
#include "odtdocument.h"

using namespace tamlo;

namespace {

struct TextLine
{
    const char *label;
    const char *defaultText;
};

// An entry's position is its text-line index: 0 the title, 1 the introduction, 2 to 8 the
// paragraphs, 9 the name and 10 the title under it. SheetWriter and the HTML export both rely on
// this order.
constexpr TextLine TextLines[] = {
    {"Nadpis", "VSTUPNÍ LIST - potvrzení přihlášky"},
    {"Úvod", "Na Krajskou výstavu psů ve městě xxx, která se koná dne 14. května 2005 ve Sportovní hale."},
    {"Odstavec 1",
     "Tento list opravňuje ke vstupu do areálu výstavy jednu osobu. Za další doprovod platíte zvlášť. Nezapomeňte "
     "průkaz původu psa, očkovací průkaz nebo veterinární pas. Případné nesrovnalosti v údajích nebo zařazení Vašeho "
     "psa hlaste ihned při přejímce ve výstavní kanceláři, nejpozději do zahájení posuzování."},
    {"Odstavec 2", "Přejímka psů probíhá od 7,00 do 9,00 hodin"},
    {"Odstavec 3", "Zahájení posuzování v kruzích začíná v 9,15 hodin"},
    {"Odstavec 4",
     "U vchodu Vás čeká veterinární přejímka, kde na tento list obdržíte katalog a katalogové číslo. Po skončení "
     "posuzování v kruzích následují závěrečné soutěže: pes sympatií diváků, dítě a pes, nejkrásnější veterán a "
     "nejkrásnější pár. Závěrečná přehlídka vítězů krajských výstav a vítězů speciálních a klubových výstav vybere "
     "vítěze výstavy města pro rok 2005."},
    {"Odstavec 5", "Pro vítěze v soutěžích jsou připraveny hodnotné ceny."},
    {"Odstavec 6", "Žádáme vystavovatele o udržování čistoty a dodržení zákazu kouření v areálu celé výstavy."},
    {"Odstavec 7", "Na Vaši účast se těší a hezký zážitek z výstavy přeje"},
    {"Jméno", "Jana Malá"},
    {"Titul", "Vedoucí výstavní kanceláře"},
};

// The blank lines are nine tenths of their font's size tall, whatever font stands in for Tahoma:
// with the tallest common one (Noto Sans, lines a third taller than its size) a sheet still fits
// its page with room for one more line, such as a dog's name and kennel of two lines.
constexpr double EmptyLineHeight = 0.9;

class SheetWriter
{
public:
    // Holds ReportLines by reference, so the writer sees the dialog's texts as they stand when
    // each sheet is typed and must not outlive them.
    SheetWriter(OdtDocument &document, const QStringList &lines) : m_doc(document), m_lines(lines) {}

    void type(const DogValues &dog)
    {
        m_doc.font().fontName = QStringLiteral("Tahoma");
        m_doc.typeParagraph(3);
        address(dog);
        m_doc.typeParagraph(5);
        indent(0);
        m_doc.typeParagraph(1);
        title();
        particulars(dog);
        const int marksAfter[] = {2, 1, 2, 1, 2, 2, 3}; // after lines 2 to 8
        for (int line = 2; line <= 8; ++line) {
            m_doc.typeText(m_lines.at(line));
            m_doc.typeParagraph(marksAfter[line - 2]);
        }
        // The signer's name and title sit at 8.75 cm, toward the right of the page. The indent
        // goes back to 0 afterwards for the next sheet.
        indent(8.75);
        m_doc.typeText(m_lines.at(9));
        m_doc.typeParagraph(1);
        m_doc.typeText(m_lines.at(10));
        m_doc.typeParagraph(1);
        indent(0);
    }

private:
    // Also switches off automatic spacing before and after, so a paragraph's height depends only
    // on its lines. The first-line indent is left as it is.
    void indent(double leftCm)
    {
        ParagraphFormat &format = m_doc.paragraphFormat();
        format.leftIndentCm = leftCm;
        format.spaceBeforeAuto = false;
        format.spaceAfterAuto = false;
    }

    // A blank on each of the three lines when the owner is unknown, so the sheet keeps its shape.
    void address(const DogValues &dog)
    {
        indent(7);
        // This first-line indent stays in the format after the address, since indent() leaves it
        // alone.
        m_doc.paragraphFormat().firstLineIndentCm = 1.25;
        const QString blank = QStringLiteral(" ");
        m_doc.typeText(dog.hasOwner ? dog.ownerName : blank);
        m_doc.typeParagraph(1);
        m_doc.typeText(dog.hasOwner ? dog.ownerStreet : blank);
        m_doc.typeParagraph(1);
        // The last address line ends without a paragraph mark; the marks typed after address()
        // close it.
        m_doc.typeText(dog.hasOwner ? dog.ownerPostalCode + u' ' + dog.ownerTown : blank);
    }

    void title()
    {
        m_doc.font().sizePt = 18;
        m_doc.font().bold = true;
        m_doc.paragraphFormat().alignment = Alignment::Center;
        m_doc.typeText(m_lines.at(0));
        m_doc.typeParagraph(2);
        m_doc.font().sizePt = 12;
        m_doc.font().bold = false;
        ParagraphFormat &format = m_doc.paragraphFormat();
        format.firstLineIndentCm = 1.25;
        format.alignment = Alignment::Left;
        indent(0);
        m_doc.typeText(m_lines.at(1));
        m_doc.typeParagraph(2);
    }

    void particulars(const DogValues &dog)
    {
        m_doc.typeText(QStringLiteral("Katalogové číslo"));
        // The 5 cm stop is added only for the particulars and cleared after them. The values line
        // up at it, and the paragraphs below have no such stop.
        m_doc.paragraphFormat().addTabStop({5.0});
        m_doc.typeText(QStringLiteral(":\t"));
        m_doc.font().sizePt = 16;
        m_doc.font().bold = true;
        m_doc.typeText(dog.number);
        m_doc.font().bold = false;
        m_doc.font().sizePt = 12;
        m_doc.typeParagraph(1);
        m_doc.typeText(QStringLiteral("Jméno psa:\t") + dog.nameAndKennel);
        m_doc.typeParagraph(1);
        m_doc.typeText(QStringLiteral("Plemeno:\t") + dog.breed);
        m_doc.typeParagraph(1);
        m_doc.typeText(QStringLiteral("Třída:\t") + dog.className);
        m_doc.typeParagraph(2);
        m_doc.paragraphFormat().clearTabStop(5.0);
    }

    OdtDocument &m_doc;
    const QStringList &m_lines;
};

} // namespace

frmTiskPozvanek::frmTiskPozvanek(Database &db, const AppPaths &paths, QWidget *parent)
    : DocumentDialog(db, paths,
                     {.objectName = QStringLiteral("frmTiskPozvanek"),
                      .caption = QStringLiteral("Export pozvánek"),
                      .afterRun = DocumentDialogSetup::AfterRun::Closes,
                      .restoreCaptionAfterRun = true},
                     parent)
{
    hideOptionFrame();
    // The labels and defaults are UTF-8 char literals, hence fromUtf8. The loop index becomes each
    // line's index in ReportLines.
    for (int i = 0; i < int(std::size(TextLines)); ++i)
        addTextLine(i, QString::fromUtf8(TextLines[i].label), QString::fromUtf8(TextLines[i].defaultText));
}

// A page per dog by catalogue number.
void frmTiskPozvanek::PrintInvitations()
{
    const QList<DogValues> dogs = readDogValues(db(), DogValuesOrder::ByNumber);
    OdtDocument document;
    // Set before the first sheet, so every blank line of every sheet uses the reduced height.
    document.paragraphFormat().emptyLineHeight = EmptyLineHeight;
    SheetWriter writer(document, ReportLines);
    forEachPage(document, dogs.size(), [&](qint64 i) { writer.type(dogs.at(i)); });
    saveAndOpen(document, QStringLiteral("Vstupní listy"));
}

// The labels are one place ahead of the placeholders: the title fills _uvod_, the introduction _odstavec1_.
void frmTiskPozvanek::ExportInvitationsHtml()
{
    QList<Placeholders> records;
    for (const DogValues &dog : readDogValues(db(), DogValuesOrder::ByNumber)) {
        Placeholders values = dogPagePlaceholders(dog, ReportLines);
        values.append(
            {{QStringLiteral("_jmeno_"), ReportLines.at(9)}, {QStringLiteral("_titul_"), ReportLines.at(10)}});
        for (int line = 2; line <= 8; ++line)
            values.append({QStringLiteral("_odstavec%1_").arg(line), ReportLines.at(line)});
        records.append(values);
    }
    // The second path here is a file in the program directory, where the diploma, payment and
    // critique exports pass htmlOutputPath().
    exportHtmlRecords(QStringLiteral("Pozvánky.html"), paths().programDir() + QStringLiteral("/HTMLVýstup.html"),
                      records);
}
