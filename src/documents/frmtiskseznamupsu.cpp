#include "frmtiskseznamupsu.h"

#include "doglist.h"
#include "htmltemplate.h"
#include "odtdocument.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

const QString SortKeys[] = {DogListKey::Breed, DogListKey::Sex, DogListKey::Owner, DogListKey::Class};

} // namespace

frmTiskSeznamuPsu::frmTiskSeznamuPsu(Database &db, const AppPaths &paths, QWidget *parent)
    : DocumentDialog(db, paths,
                     {.objectName = QStringLiteral("frmTiskSeznamuPsu"),
                      .caption = QStringLiteral("Export seznamu psů"),
                      .progressSeparator = QStringLiteral(" - Generuji: "),
                      .afterRun = DocumentDialogSetup::AfterRun::Closes,
                      .restoreCaptionAfterRun = true},
                     parent),
      SortKey(DogListKey::Breed)
{
    optionFrame()->setTitle(QStringLiteral("Seskupit podle "));
    optSortKey = new QButtonGroup(this);
    auto *layout = new QVBoxLayout(optionFrame());
    const QString captions[] = {QStringLiteral("Plemene"), QStringLiteral("Pohlaví"), QStringLiteral("Majitele"),
                                QStringLiteral("Třídy")};
    for (int i = 0; i < 4; ++i) {
        auto *option = new QRadioButton(captions[i], optionFrame());
        option->setObjectName(QStringLiteral("optSortKey_%1").arg(i));
        optSortKey->addButton(option, i);
        layout->addWidget(option);
    }
    optSortKey->button(0)->setChecked(true);
    connect(optSortKey, &QButtonGroup::idClicked, this, [this](int id) {
        if (id >= 0 && id < 4)
            SortKey = SortKeys[id];
    });
}

// Headings in bold, the rest in the document's plain style. In the sex and
// class groupings an empty line stands before each heading; in the others
// one follows each group. A heading over dogs keeps with the first of them,
// so no page ends with it; the dog lines are free. A stopped list keeps what was typed.
void frmTiskSeznamuPsu::PrintDogList()
{
    const QList<DogListGroup> groups = readDogList(db(), SortKey);
    const bool countsGroups = dogListCountsGroups(SortKey);
    const bool withOwner = SortKey == DogListKey::Breed;
    const qint64 total = dogListRecordCount(groups, SortKey);
    OdtDocument document;
    document.pageSetup().setLandscape(true);
    qint64 n = 0;
    const auto typeHeading = [&document](const DogListGroup &group) {
        document.font().bold = true;
        document.typeText(group.heading);
        document.font().bold = false;
        document.typeParagraphKeepingWithNext(!group.dogs.isEmpty());
    };
    // A heading of the sex or class grouping belongs to the dog that opens its group.
    const auto typeGroups = [&] {
        for (const DogListGroup &group : groups) {
            if (countsGroups) {
                if (!proceed(++n, total))
                    return false;
                typeHeading(group);
            }
            for (qsizetype i = 0; i < group.dogs.size(); ++i) {
                if (!countsGroups) {
                    if (!proceed(++n, total))
                        return false;
                    if (i == 0) {
                        document.typeParagraph();
                        typeHeading(group);
                    }
                }
                document.typeText(dogListLine(group.dogs.at(i), withOwner));
                document.typeParagraph();
            }
            if (countsGroups)
                document.typeParagraph();
        }
        return true;
    };
    if (typeGroups() && !countsGroups && !groups.isEmpty())
        document.typeParagraph();
    saveAndOpen(document, QStringLiteral("Seznam psů"));
}

// Two levels: the template's group section once per group, its row section
// once per dog inside it. A stopped run writes nothing.
void frmTiskSeznamuPsu::ExportDogListHtml()
{
    const std::optional<QString> text = readTemplate(QStringLiteral("Seznam psů.html"));
    if (!text)
        return;
    QString error;
    const std::optional<GroupedHtmlTemplate> page = GroupedHtmlTemplate::parse(*text, &error);
    if (!page) {
        reportTemplateError(error);
        return;
    }
    const QList<DogListGroup> groups = readDogList(db(), SortKey);
    const bool countsGroups = dogListCountsGroups(SortKey);
    const qint64 total = dogListRecordCount(groups, SortKey);
    qint64 n = 0;
    QString output = page->top;
    for (const DogListGroup &group : groups) {
        if (countsGroups && !proceed(++n, total))
            return;
        const Placeholders groupValues{{QStringLiteral("_skupina_"), group.heading}};
        QString rows;
        for (const DbRow &dog : group.dogs) {
            if (!countsGroups && !proceed(++n, total))
                return;
            rows +=
                fillPlaceholders(page->row, groupValues + Placeholders{{QStringLiteral("_radek_"), dog.text("Jmeno")}});
        }
        output +=
            fillPlaceholders(page->groupHead, groupValues) + rows + fillPlaceholders(page->groupFoot, groupValues);
    }
    output += page->bottom;
    writeAndOpenHtml(htmlOutputPath(), output);
}
