/*
 * Prints diplomas as a word-processor document with one page per dog. Each page holds only the
 * dog's sex, name and kennel, owner and class, placed to fall on pre-printed forms. The
 * alternative is an HTML export that fills the dog-page placeholders. Both paths read the dogs
 * through readDogValues, but the print sorts them by name and the HTML export by catalogue number.
 */
#include "fmdiplom.h"

#include "dogvalues.h"
#include "odtdocument.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

// Only the variable part: the form holds the rest, below the 24 blank lines at its top.
void typeDiploma(OdtDocument &document, const DogValues &dog)
{
    // font is the document's current character format, held by reference, so each change applies
    // to the text typed after it. The sex prefix goes out at 12 pt and the name and kennel at 16
    // pt on the same line.
    CharFormat &font = document.font();
    font.fontName = QStringLiteral("Arial");
    font.bold = true;
    font.sizePt = 12;
    document.paragraphFormat().alignment = Alignment::Center;
    document.typeText(QStringLiteral("\r\n").repeated(24));
    document.typeText(dog.male ? QStringLiteral("pes ") : QStringLiteral("fena "));
    font.sizePt = 16;
    document.typeText(dog.nameAndKennel + QStringLiteral("\r\n"));
    font.sizePt = 12;
    document.typeText(QStringLiteral("\r\n"));
    font.bold = false;
    // With no owner the majitel line is left out, so the class line sits one line higher on the
    // form.
    if (dog.hasOwner)
        document.typeText(QStringLiteral("majitel: ") + dog.ownerName + QStringLiteral("\r\n"));
    document.typeText(QStringLiteral("\r\n"));
    document.typeText(QStringLiteral("Třída ") + dog.className + QStringLiteral("\r\n"));
}

} // namespace

fmDiplom::fmDiplom(Database &db, const AppPaths &paths, QWidget *parent)
    : DocumentDialog(db, paths,
                     {.objectName = QStringLiteral("fmDiplom"),
                      .caption = QStringLiteral("Tisk diplomů"),
                      .startCaption = QStringLiteral("Tisk"),
                      .closeCaption = QStringLiteral("Storno"),
                      .progressText = QStringLiteral("Export katalogu"),
                      .afterRun = DocumentDialogSetup::AfterRun::Closes},
                     parent)
{
    auto *explanation = new QLabel(
        QStringLiteral("Vygeneruje seznam všech psů. Sestava je určena pro tisk na předtištěné diplomy."), this);
    explanation->setWordWrap(true);
    setDescription(explanation);
    setNoOptions();
}

// By name, a page each.
void fmDiplom::PrintDiplomas()
{
    const QList<DogValues> dogs = readDogValues(db(), DogValuesOrder::ByName);
    OdtDocument document;
    forEachPage(document, dogs.size(), [&](qint64 i) { typeDiploma(document, dogs.at(i)); });
    saveAndOpen(document, QStringLiteral("Diplomy"));
}

void fmDiplom::ExportDiplomasHtml()
{
    QList<Placeholders> records;
    for (const DogValues &dog : readDogValues(db(), DogValuesOrder::ByNumber))
        records.append(dogPagePlaceholders(dog, ReportLines));
    exportHtmlRecords(QStringLiteral("Diplomy.html"), htmlOutputPath(), records);
}
