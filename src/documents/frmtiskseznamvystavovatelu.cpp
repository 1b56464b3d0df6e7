/*
 * Builds the list of exhibitors in two forms, an ODT document and an HTML page, both from the same
 * readExhibitors result. readExhibitors joins each owner to the catalogue numbers of the owner's
 * dogs by owner ID. The dialog's three text lines, read back through ReportLines 0 to 2, supply a
 * heading, an introduction and a paragraph. The document leaves out the lines that are empty; the
 * HTML export passes all three to exportHtmlRecords as page-wide placeholders, next to one
 * placeholder set per owner.
 */
#include "frmtiskseznamvystavovatelu.h"

#include "database.h"
#include "odtdocument.h"
#include "postalcode.h"

#include <QHash>

using namespace tamlo;

namespace {

// One owner as it is printed: every field is already text, so both outputs use the values
// unchanged.
struct Exhibitor
{
    QString name;
    QString street;
    QString town;
    QString postalCode; // "000 00"
    QString numbers;    // the dogs' catalogue numbers, ascending: "2,3"
};

// Owners by name, also those without dogs.
QList<Exhibitor> readExhibitors(const Database &db)
{
    // Owner ID to that owner's catalogue numbers. The query's order makes each list ascending:
    // dogs numbered 3 and 2 for owner 7 give {"2","3"}. Two dogs with the same number both appear.
    QHash<int, QStringList> numbers;
    for (const DbRow &dog : db.select(QStringLiteral("SELECT MajitelID, Cislo FROM Psi ORDER BY MajitelID, Cislo, ID")))
        numbers[dog.integer("MajitelID")] << QString::number(dog.integer("Cislo"));
    QList<Exhibitor> exhibitors;
    // Sorted by name under the CZ collation, with ID breaking ties so equal names keep a fixed
    // order. An owner with no dogs gets an empty list from value(), and join turns it into "".
    for (const DbRow &owner :
         db.select(QStringLiteral("SELECT ID, Jmeno, Ulice, Mesto, PSC FROM Majitele ORDER BY Jmeno COLLATE CZ, ID")))
        exhibitors.append({owner.text("Jmeno"), owner.text("Ulice"), owner.text("Mesto"),
                           formatPostalCode(owner.integer("PSC")), numbers.value(owner.integer("ID")).join(u',')});
    return exhibitors;
}

} // namespace

frmTiskSeznamVystavovatelu::frmTiskSeznamVystavovatelu(Database &db, const AppPaths &paths, QWidget *parent)
    : DocumentDialog(db, paths,
                     {.objectName = QStringLiteral("frmTiskSeznamVystavovatelu"),
                      .caption = QStringLiteral("Export seznamu vystavovatelů"),
                      .afterRun = DocumentDialogSetup::AfterRun::ClosesAfterHtml,
                      .restoreCaptionAfterRun = true},
                     parent)
{
    setNoOptions();
    // Only the heading has a default text; the introduction and the paragraph start empty.
    addTextLine(0, QStringLiteral("Nadpis"),
                QStringLiteral("Oblastní výstava psů společenských plemen, Kolín 21. května 2005"));
    addTextLine(1, QStringLiteral("Úvod"), QString());
    addTextLine(2, QStringLiteral("Odstavec 1"), QString());
}

// Landscape; the numbers stand right at 23 cm behind a row of dots. Runs to its end.
void frmTiskSeznamVystavovatelu::PrintExhibitorList()
{
    OdtDocument document;
    document.pageSetup().setLandscape(true);
    document.font() = CharFormat::arial(14, true, true, true);
    document.typeText(QStringLiteral("Seznam vystavovatelů"));
    // Two paragraph ends: one closes the title and one leaves an empty line under it.
    document.typeParagraph(2);
    document.font() = CharFormat::arial(11, false);
    bool anyLine = false;
    // Empty lines are skipped. The empty line after the block is added only if at least one line
    // was typed, so three empty lines leave no gap.
    for (int line = 0; line <= 2; ++line) {
        if (ReportLines.at(line).isEmpty())
            continue;
        document.typeText(ReportLines.at(line));
        document.typeParagraph();
        anyLine = true;
    }
    if (anyLine)
        document.typeParagraph();
    // The stop is set before the column header and stays in the paragraph format, so the header
    // and every owner line share it. "Katalog.č." and the numbers stand right-aligned at 23 cm,
    // with dots leading up to them.
    document.paragraphFormat().addTabStop({23.0, TabStop::Kind::Right, true});
    document.font() = CharFormat::arial(10, true);
    document.typeText(QStringLiteral("Vystavovatel\tKatalog.č."));
    document.font().bold = false;
    // Bold is switched off before the paragraph ends because a paragraph's style takes the font in
    // force at its end. This keeps the header's mark and the empty line after it plain.
    document.typeParagraph(2);
    for (const Exhibitor &exhibitor : readExhibitors(db())) {
        // Reset on each pass, because the previous owner's numbers left the font bold.
        document.font().bold = false;
        document.typeText(exhibitor.name + u' ' + exhibitor.street + u' ' + exhibitor.town + u' ' +
                          exhibitor.postalCode + u' ');
        // Owners without dogs get no tab, so no row of dots runs to an empty number column.
        if (!exhibitor.numbers.isEmpty()) {
            document.typeText(QStringLiteral("\t"));
            document.font().bold = true;
            document.typeText(exhibitor.numbers);
        }
        document.typeParagraph();
    }
    saveAndOpen(document, QStringLiteral("Seznam vystavovatelů"));
}

// The three lines fill the head and the foot of the template; a stop writes the owners done.
void frmTiskSeznamVystavovatelu::ExportExhibitorListHtml()
{
    // One placeholder set per owner, in the same name order as the document.
    QList<Placeholders> records;
    for (const Exhibitor &exhibitor : readExhibitors(db()))
        records.append({{QStringLiteral("_majjmeno_"), exhibitor.name},
                        {QStringLiteral("_majulice_"), exhibitor.street},
                        {QStringLiteral("_majmesto_"), exhibitor.town},
                        {QStringLiteral("_majpsc_"), exhibitor.postalCode},
                        {QStringLiteral("_cislapsu_"), exhibitor.numbers}});
    exportHtmlRecords(QStringLiteral("Seznam vystavovatelů.html"), htmlOutputPath(), records,
                      {{QStringLiteral("_nadpis_"), ReportLines.at(0)},
                       {QStringLiteral("_uvod_"), ReportLines.at(1)},
                       {QStringLiteral("_odstavec1_"), ReportLines.at(2)}});
}
