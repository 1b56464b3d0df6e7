#include "catalogue.h"

#include "database.h"
#include "helpers.h"
#include "odtdocument.h"
#include "sharedstate.h"
#include "showlayout.h"

#include <QHash>
#include <QStringList>

namespace tamlo {

namespace {

const QString DogSelect = QStringLiteral(
    "SELECT Psi.ID, Psi.Cislo, Psi.Jmeno, Psi.ChovnaStanice, Psi.PohlaviPes, Psi.Trida, Psi.DatumNar, Psi.PK, "
    "Psi.Otec, Psi.Matka, Psi.Chovatel, Psi.PlemenoID, Majitele.Jmeno AS OwnerName "
    "FROM Psi LEFT JOIN Majitele ON Majitele.ID = Psi.MajitelID");

QHash<int, QStringList> readAwards(const Database &db)
{
    QHash<int, QStringList> awards;
    for (const DbRow &row : db.select(QStringLiteral("SELECT PsiOceneni.IDPsa, Oceneni.Nazev FROM PsiOceneni "
                                                     "JOIN Oceneni ON Oceneni.ID = PsiOceneni.IDOceneni "
                                                     "ORDER BY Oceneni.Nazev COLLATE CZ, Oceneni.ID")))
        awards[row.integer("IDPsa")] << row.text("Nazev");
    return awards;
}

// A breed as the catalogue prints it: with its dogs in the order of the show tree.
struct PrintedBreed
{
    DbRow breed;
    QList<DbRow> dogs;
};

// Only a heading directly above a dog keeps with what follows it: one above a breed without dogs
// may end a column, so that runs of such breeds fill the columns rather than move on whole.
class CatalogueWriter
{
public:
    CatalogueWriter(OdtDocument &document, const QHash<int, QStringList> *awards) : m_doc(document), m_awards(awards) {}

    void ring(const QString &name, const QList<PrintedBreed> &breeds)
    {
        m_doc.font() = CharFormat::arial(12, true, false, true);
        typeHeading(name + u' ', !breeds.isEmpty() && !breeds.first().dogs.isEmpty());
        for (const PrintedBreed &breed : breeds)
            typeBreed(breed);
    }

    void finish()
    {
        PageSetup &page = m_doc.pageSetup();
        page.columns = 2;
        page.columnGapCm = 1.25;
        m_doc.addTabStopEverywhere({1.0});
        m_doc.addTabStopEverywhere({6.0});
        page.setLandscape(true);
        page.leftCm = 1.5;
        page.rightCm = 1.5;
    }

private:
    void typeBreed(const PrintedBreed &breed)
    {
        m_doc.font() = CharFormat::arial(14, true);
        typeHeading(ShowLayout::breedTitle(breed.breed) + u' ', !breed.dogs.isEmpty());
        m_lastClass = -1;
        m_lastMale = false;
        for (const DbRow &dog : breed.dogs)
            dogBlock(dog, breed.breed.integer("ID"));
        m_doc.typeParagraph(1);
    }

    // A heading above a dog and the blank line under it go to the column of what follows them.
    void typeHeading(const QString &text, bool aboveDog)
    {
        m_doc.typeText(text);
        m_doc.typeParagraphKeepingWithNext(aboveDog, 2);
    }

    // A dog's lines stand in one column; the blank line after them ends the block.
    void dogBlock(const DbRow &dog, int breedId)
    {
        m_doc.font() = CharFormat::arial(10, true);
        heading(dog, breedId);
        ParagraphFormat &format = m_doc.paragraphFormat();
        format.keepWithNext = true;
        format.keepTogether = true;
        m_doc.typeText(QString::number(dog.integer("Cislo")) + u' ');
        m_doc.font() = CharFormat::arial(9, false);
        m_doc.typeText(dog.text("Jmeno") + u' ' + dog.text("ChovnaStanice"));
        m_doc.typeParagraph(1);
        m_doc.typeText(QStringLiteral("  nar. : ") + shortDateText(dog.date("DatumNar")) + QStringLiteral("\t  ") +
                       dog.text("PK"));
        if (m_awards) {
            m_doc.typeParagraph(1);
            m_doc.typeText(QStringLiteral("Ocenění :\t") +
                           m_awards->value(dog.integer("ID")).join(QStringLiteral(", ")));
        }
        m_doc.typeParagraph(1);
        m_doc.typeText(QStringLiteral("  o. :\t") + dog.text("Otec") + QStringLiteral("\tm. : ") + dog.text("Matka"));
        m_doc.typeParagraph(1);
        m_doc.typeText(QStringLiteral("  ch. : \t") + dog.text("Chovatel") + QStringLiteral("\tmaj. : ") +
                       dog.text("OwnerName"));
        m_doc.typeParagraph(1);
        format.keepWithNext = false;
        format.keepTogether = false;
        m_doc.typeParagraph(1);
    }

    // A heading whenever the class or the sex changes; the first dog of a breed always gets one.
    void heading(const DbRow &dog, int breedId)
    {
        const int classNumber = dog.integer("Trida");
        const bool male = dog.flag("PohlaviPes");
        if (classNumber == m_lastClass && male == m_lastMale)
            return;
        const bool interclass = classNumber == 4 && breedId != SpecialBreedID;
        const QString sex = male ? QStringLiteral("   Pes - ") : QStringLiteral("   Fena - ");
        typeHeading(sex + (interclass ? QStringLiteral("mezitřída ")
                                      : QStringLiteral("třída ") + sharedState().className(classNumber, breedId)),
                    true);
        m_lastClass = classNumber;
        m_lastMale = male;
    }

    OdtDocument &m_doc;
    const QHash<int, QStringList> *m_awards;
    int m_lastClass = -1;
    bool m_lastMale = false;
};

// A breed is in the catalogue when it is used at the show or holds dogs.
bool printable(const DbRow &breed, const ShowLayout &layout)
{
    return breed.flag("Pouzivat") || layout.dogsByBreed.contains(breed.integer("ID"));
}

QList<PrintedBreed> printedBreeds(const QList<DbRow> &breeds, const ShowLayout &layout)
{
    const bool classNodes = sharedState().ShowClassesFlag;
    QList<PrintedBreed> printed;
    for (const DbRow &breed : breeds)
        if (printable(breed, layout))
            printed.append({breed, layout.dogsInTreeOrder(breed.integer("ID"), classNodes)});
    return printed;
}

} // namespace

void typeCatalogue(const Database &db, OdtDocument &document, bool withAwards)
{
    const ShowLayout layout = readShowLayout(db, DogSelect);
    const QHash<int, QStringList> awards = withAwards ? readAwards(db) : QHash<int, QStringList>();
    document.pageSetup().setLandscape(true);
    CatalogueWriter writer(document, withAwards ? &awards : nullptr);
    if (!layout.breedsWithoutRing.isEmpty())
        writer.ring(QStringLiteral("Nezařazeno v kruhu"), printedBreeds(layout.breedsWithoutRing, layout));
    for (const auto &[ring, breeds] : layout.rings)
        writer.ring(ring.text("Nazev"), printedBreeds(breeds, layout));
    writer.finish();
}

} // namespace tamlo
