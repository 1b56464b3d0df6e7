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

class CatalogueWriter
{
public:
    CatalogueWriter(OdtDocument &document, const QHash<int, QStringList> *awards) : m_doc(document), m_awards(awards) {}

    void ringHeading(const QString &name)
    {
        m_doc.font() = CharFormat::arial(12, true, false, true);
        typeHeading(name + u' ');
    }

    void breed(const DbRow &breed, const QList<DbRow> &dogs)
    {
        m_doc.font() = CharFormat::arial(14, true);
        typeHeading(ShowLayout::breedTitle(breed) + u' ');
        m_lastClass = -1;
        m_lastMale = false;
        for (const DbRow &dog : dogs)
            dogBlock(dog, breed.integer("ID"));
        // A breed without dogs is its heading alone, which goes with what follows.
        m_doc.paragraphFormat().keepWithNext = dogs.isEmpty();
        m_doc.typeParagraph(1);
        m_doc.paragraphFormat().keepWithNext = false;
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
    // A heading and the blank line under it go to the column of what follows them.
    void typeHeading(const QString &text)
    {
        m_doc.paragraphFormat().keepWithNext = true;
        m_doc.typeText(text);
        m_doc.typeParagraph(2);
        m_doc.paragraphFormat().keepWithNext = false;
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
        typeHeading((male ? QStringLiteral("   Pes - ") : QStringLiteral("   Fena - ")) +
                    (interclass ? QStringLiteral("mezitřída ")
                                : QStringLiteral("třída ") + sharedState().className(classNumber, breedId)));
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

} // namespace

void typeCatalogue(const Database &db, OdtDocument &document, bool withAwards)
{
    const ShowLayout layout = readShowLayout(db, DogSelect);
    const QHash<int, QStringList> awards = withAwards ? readAwards(db) : QHash<int, QStringList>();
    document.pageSetup().setLandscape(true);
    CatalogueWriter writer(document, withAwards ? &awards : nullptr);
    if (!layout.breedsWithoutRing.isEmpty())
        writer.ringHeading(QStringLiteral("Nezařazeno v kruhu"));
    const bool classNodes = sharedState().ShowClassesFlag;
    for (const DbRow &breed : layout.breedsWithoutRing)
        writer.breed(breed, layout.dogsInTreeOrder(breed.integer("ID"), classNodes));
    for (const auto &[ring, breeds] : layout.rings) {
        writer.ringHeading(ring.text("Nazev"));
        for (const DbRow &breed : breeds)
            if (printable(breed, layout))
                writer.breed(breed, layout.dogsInTreeOrder(breed.integer("ID"), classNodes));
    }
    writer.finish();
}

} // namespace tamlo
