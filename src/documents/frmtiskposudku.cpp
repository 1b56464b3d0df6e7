/*
 * Writes critique sheets, one A4 page per dog in catalogue-number order, with 1.5 cm margins on
 * every side. Each sheet has a title, the dog's particulars, ruled spaces for the critique and the
 * award, and a line for the judge's signature. SheetWriter types one sheet at a time into a shared
 * document, so each sheet sets again the font and alignment it uses. The title is the dialog's
 * first text line. The HTML export fills a template's placeholders with the same values.
 */
#include "frmtiskposudku.h"

#include "dogvalues.h"
#include "odtdocument.h"

using namespace tamlo;

namespace {

class SheetWriter
{
public:
    SheetWriter(OdtDocument &document, const QString &title) : m_doc(document), m_title(title) {}

    // The document's formats carry over from the previous sheet, so the font name, size, bold and
    // alignment are all set again at the start.
    void type(const DogValues &dog)
    {
        CharFormat &font = m_doc.font();
        font.fontName = QStringLiteral("Arial");
        font.sizePt = 16;
        font.bold = true;
        align(Alignment::Center);
        line(m_title);
        line(QString(86, u'-'));
        align(Alignment::Left);
        font.sizePt = 11;
        // Values in the particulars line up at this 6.5 cm stop, after the bold label and its tab.
        m_doc.paragraphFormat().addTabStop({6.5});
        particulars(dog);
        line(QString());
        align(Alignment::Center);
        line(QString(138, u'-'));
        align(Alignment::Left);
        font.bold = true;
        line(QString());
        line(QStringLiteral("POSUDEK:"));
        font.sizePt = 11;
        // These 28 paragraph marks leave the space the judge writes the critique in; the six after
        // OCENĚNÍ leave room for the award.
        m_doc.typeParagraph(28);
        align(Alignment::Center);
        line(QString(138, u'-'));
        align(Alignment::Left);
        line(QStringLiteral("OCENĚNÍ:"));
        align(Alignment::Center);
        m_doc.typeParagraph(6);
        line(QString(138, u'-'));
        align(Alignment::Right);
        m_doc.typeParagraph(3);
        line(QString(18, u'_'));
        m_doc.typeText(QStringLiteral("podpis rozhodčího"));
    }

private:
    void align(Alignment alignment) { m_doc.paragraphFormat().alignment = alignment; }

    void line(const QString &text)
    {
        m_doc.typeText(text);
        m_doc.typeParagraph();
    }

    // Only the label is bold. The value after the tab is typed regular, and the font is left
    // non-bold for the lines that follow.
    void row(const QString &label, const QString &value)
    {
        m_doc.font().bold = true;
        m_doc.typeText(label + u'\t');
        m_doc.font().bold = false;
        line(value);
    }

    void particulars(const DogValues &dog)
    {
        row(QStringLiteral("Katalogové číslo:"), dog.number);
        row(QStringLiteral("Plemeno:"), dog.breed);
        row(QStringLiteral("Jméno psa a chov. stanice:"), dog.nameAndKennel);
        row(QStringLiteral("Pohlaví:"), dog.sex);
        row(QStringLiteral("Datum narození:"), dog.birthDate);
        row(QStringLiteral("PK a číslo zápisu:"), dog.pedigree);
        row(QStringLiteral("Majitel:"), dog.ownerName);
        row(QStringLiteral("Třída:"), dog.className);
    }

    OdtDocument &m_doc;
    const QString m_title;
};

} // namespace

frmTiskPosudku::frmTiskPosudku(Database &db, const AppPaths &paths, QWidget *parent)
    : DocumentDialog(db, paths,
                     {.objectName = QStringLiteral("frmTiskPosudku"),
                      .caption = QStringLiteral("Export posudků"),
                      .afterRun = DocumentDialogSetup::AfterRun::ClosesAfterHtml},
                     parent)
{
    hideOptionFrame();
    addTextLine(0, QStringLiteral("Nadpis"),
                QStringLiteral("Oblastní výstava společenských plemen, Kolín 21. 5. 2005"));
}

// A4 portrait, one sheet per dog by catalogue number.
void frmTiskPosudku::PrintCritiqueSheets()
{
    const QList<DogValues> dogs = readDogValues(db(), DogValuesOrder::ByNumber);
    OdtDocument document;
    PageSetup &page = document.pageSetup();
    page.topCm = page.bottomCm = page.leftCm = page.rightCm = 1.5;
    // The title is taken once from the first text line, so every sheet of a run carries the same
    // heading.
    SheetWriter writer(document, ReportLines.at(0));
    forEachPage(document, dogs.size(), [&](qint64 i) { writer.type(dogs.at(i)); });
    saveAndOpen(document, QStringLiteral("Posudkové listy"));
}

void frmTiskPosudku::ExportCritiqueSheetsHtml()
{
    QList<Placeholders> records;
    // _jmenopsa_ gets the name alone here, while the printed sheet shows the name and the kennel.
    for (const DogValues &dog : readDogValues(db(), DogValuesOrder::ByNumber))
        records.append({{QStringLiteral("_nadpis_"), ReportLines.at(0)},
                        {QStringLiteral("_katcislo_"), dog.number},
                        {QStringLiteral("_jmenopsa_"), dog.name},
                        {QStringLiteral("_pohlavi_"), dog.sex},
                        {QStringLiteral("_PK_"), dog.pedigree},
                        {QStringLiteral("_trida_"), dog.className},
                        {QStringLiteral("_dnarozeni_"), dog.birthDate},
                        {QStringLiteral("_plemeno_"), dog.breed},
                        {QStringLiteral("_majitel_"), dog.ownerName}});
    exportHtmlRecords(QStringLiteral("Posudkové listy.html"), htmlOutputPath(), records);
}
