#pragma once

#include "documentdialog.h"

// "Export seznamu vystavovatelů": every owner with the address and the
// catalogue numbers of the owner's dogs.
class frmTiskSeznamVystavovatelu : public tamlo::DocumentDialog
{
public:
    frmTiskSeznamVystavovatelu(tamlo::Database &db, const tamlo::AppPaths &paths, QWidget *parent = nullptr);

    void PrintExhibitorList();
    void ExportExhibitorListHtml();

protected:
    void runWordProcessor() override { PrintExhibitorList(); }
    void runHtml() override { ExportExhibitorListHtml(); }
};
