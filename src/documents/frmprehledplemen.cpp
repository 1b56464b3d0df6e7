#include "frmprehledplemen.h"

#include "database.h"
#include "dialoglayout.h"
#include "documentoutput.h"
#include "errorguard.h"
#include "formsettings.h"
#include "odtdocument.h"
#include "textcolumns.h"
#include "waitcursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace tamlo {

namespace {

constexpr int FciGroups = 10;

struct GroupCount
{
    int breeds = 0;
    int dogs = 0;
};

// Slots 1 to 10 for the FCI groups, slot 0 for breeds without one (or with a number outside them).
std::array<GroupCount, FciGroups + 1> countGroups(const Database &db)
{
    std::array<GroupCount, FciGroups + 1> groups{};
    const QList<DbRow> breeds = db.select(QStringLiteral(
        "SELECT Plemena.FCI, COUNT(Psi.ID) AS Dogs FROM Plemena LEFT JOIN Psi ON Psi.PlemenoID = Plemena.ID "
        "GROUP BY Plemena.ID HAVING MAX(Plemena.Pouzivat) <> 0 OR COUNT(Psi.ID) > 0"));
    for (const DbRow &breed : breeds) {
        const int fci = breed.integer("FCI");
        GroupCount &group = groups[fci >= 1 && fci <= FciGroups ? fci : 0];
        ++group.breeds;
        group.dogs += breed.integer("Dogs");
    }
    return groups;
}

const QString BreedsLabel = QStringLiteral("Počet plemen:");
const QString DogsLabel = QStringLiteral("Počet psů:");
const QString TotalDogsLabel = QStringLiteral("Celkem psů:");
const QString TotalBreedsLabel = QStringLiteral("Celkem plemen:");
// Where a group's lines start, as the word processor's first default stop put them.
constexpr double GroupIndentCm = 1.25;

void typeGroup(OdtDocument &document, const QString &heading, const GroupCount &count)
{
    document.typeText(heading);
    document.typeParagraph();
    document.typeText(u'\t' + BreedsLabel + QStringLiteral("\t\t") + QString::number(count.breeds));
    document.typeParagraph();
    document.typeText(u'\t' + DogsLabel + QStringLiteral("\t\t") + QString::number(count.dogs));
    document.typeParagraph(2);
}

// The group lines (a tab, the label, two tabs, the number) and the totals (the label, two tabs, the
// number) put every number at one stop: the first tab indents a group line, the one after a label
// reaches past the longest label, the last one reaches the numbers.
void setCountStops(ParagraphFormat &format, const CharFormat &font)
{
    const TextWidth width(font);
    const double labelEnd = std::max({GroupIndentCm + width.cm(BreedsLabel), GroupIndentCm + width.cm(DogsLabel),
                                      width.cm(TotalDogsLabel), width.cm(TotalBreedsLabel)});
    format.addTabStop({GroupIndentCm});
    format.addTabStop({labelEnd + 0.25});
    format.addTabStop({labelEnd + 1.0});
}

} // namespace

// A breed counts when it is used at the show or holds dogs, so the dog total is every entered dog.
void typeBreedOverview(const Database &db, OdtDocument &document, const QString &title)
{
    const std::array<GroupCount, FciGroups + 1> groups = countGroups(db);
    CharFormat &font = document.font();
    font.fontName = QStringLiteral("Arial");
    font.sizePt = 14;
    font.bold = true;
    font.underline = true;
    document.paragraphFormat().alignment = Alignment::Center;
    document.typeText(title);
    document.typeParagraph(2);
    document.paragraphFormat().alignment = Alignment::Left;
    font.italic = true;
    font.underline = false;
    document.typeText(QStringLiteral("Přehled plemen :"));
    document.typeParagraph(2);
    font.sizePt = 10;
    font.bold = false;
    font.italic = false;
    setCountStops(document.paragraphFormat(), font);
    GroupCount total;
    for (int n = 1; n <= FciGroups + 1; ++n) {
        const GroupCount &group = groups[n <= FciGroups ? n : 0];
        typeGroup(document, n <= FciGroups ? QStringLiteral("FCI %1").arg(n) : QStringLiteral("FCI nezařazeno"), group);
        total.breeds += group.breeds;
        total.dogs += group.dogs;
    }
    document.typeText(TotalDogsLabel + QStringLiteral("\t\t") + QString::number(total.dogs));
    document.typeParagraph();
    document.typeText(TotalBreedsLabel + QStringLiteral("\t\t") + QString::number(total.breeds));
}

} // namespace tamlo

using namespace tamlo;

frmPrehledPlemen::frmPrehledPlemen(Database &db, const AppPaths &paths, QWidget *parent)
    : QDialog(parent), m_db(db), m_paths(paths)
{
    setObjectName(QStringLiteral("frmPrehledPlemen"));
    setWindowTitle(QStringLiteral("Přehled plemen"));
    auto *options = new QGroupBox(QStringLiteral("Volby"), this);
    txtTitle = new QLineEdit(QStringLiteral("Krajská výstava psů společenských plemen v ..."), options);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setMinimumWidth(320);
    auto *optionLayout = new QHBoxLayout(options);
    optionLayout->addWidget(new QLabel(QStringLiteral("Titulek"), options));
    optionLayout->addWidget(txtTitle, 1);

    const ui::OkCancelRow buttons = ui::okCancelRow(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addLayout(buttons.layout);
    ui::connectGuarded(buttons.ok, &QPushButton::clicked, this, [this] { PrintBreedOverview(); });
    ui::LoadFormSettings(this);
}

void frmPrehledPlemen::PrintBreedOverview()
{
    {
        ui::WaitCursor wait;
        OdtDocument document;
        typeBreedOverview(m_db, document, txtTitle->text());
        saveAndOpenDocument(this, m_paths, document, QStringLiteral("Přehled plemen"));
    }
    accept();
}

void frmPrehledPlemen::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}
