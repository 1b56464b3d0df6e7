#pragma once

#include "documentdialog.h"

// "Export posudků": a critique sheet for every dog, on which the judge
// writes the critique and the award in the ring.
class frmTiskPosudku : public tamlo::DocumentDialog
{
public:
    frmTiskPosudku(tamlo::Database &db, const tamlo::AppPaths &paths, QWidget *parent = nullptr);

    void PrintCritiqueSheets();
    void ExportCritiqueSheetsHtml();

protected:
    void runWordProcessor() override { PrintCritiqueSheets(); }
    void runHtml() override { ExportCritiqueSheetsHtml(); }
};
