#include "frmtiskkatalog.h"

#include "catalogue.h"
#include "odtdocument.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

DocumentDialogSetup catalogueSetup()
{
    DocumentDialogSetup setup;
    setup.objectName = QStringLiteral("frmTiskKatalog");
    setup.caption = QStringLiteral("Tisk katalogu");
    setup.startCaption = QStringLiteral("Tisk");
    setup.closeCaption = QStringLiteral("Storno");
    setup.htmlOffered = false;
    return setup;
}

} // namespace

frmTiskKatalog::frmTiskKatalog(Database &db, const AppPaths &paths, QWidget *parent)
    : DocumentDialog(db, paths, catalogueSetup(), parent)
{
    chkEX = new QCheckBox(QStringLiteral("Generovat povýstavní katalog"), optionFrame());
    chkEX->setObjectName(QStringLiteral("chkEX"));
    auto *layout = new QVBoxLayout(optionFrame());
    layout->addWidget(chkEX);
}

// Runs to its end: the catalogue is never cut short.
void frmTiskKatalog::PrintCatalogue()
{
    OdtDocument document;
    typeCatalogue(db(), document, chkEX->isChecked());
    saveAndOpen(document, QStringLiteral("Katalog"));
}
