/*
 * Offers the show catalogue only as a word-processor document, since the dialog is set up without
 * HTML. Its one option decides whether typeCatalogue writes the post-show form.
 */
#include "frmtiskkatalog.h"

#include "catalogue.h"
#include "odtdocument.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace tamlo;

frmTiskKatalog::frmTiskKatalog(Database &db, const AppPaths &paths, QWidget *parent)
    : DocumentDialog(db, paths,
                     {.objectName = QStringLiteral("frmTiskKatalog"),
                      .caption = QStringLiteral("Tisk katalogu"),
                      .startCaption = QStringLiteral("Tisk"),
                      .closeCaption = QStringLiteral("Storno"),
                      .htmlOffered = false},
                     parent)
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
    // The checkbox state goes straight through as typeCatalogue's third argument; the dialog keeps
    // no other copy of it.
    typeCatalogue(db(), document, chkEX->isChecked());
    saveAndOpen(document, QStringLiteral("Katalog"));
}
