#pragma once

#include "documentdialog.h"

// "Tisk diplomů": one page per dog for printing onto pre-printed diploma
// forms, or the diplomas from their HTML template.
class fmDiplom : public tamlo::DocumentDialog
{
public:
    fmDiplom(tamlo::Database &db, const tamlo::AppPaths &paths, QWidget *parent = nullptr);

    void PrintDiplomas();
    void ExportDiplomasHtml();

protected:
    void runWordProcessor() override { PrintDiplomas(); }
    void runHtml() override { ExportDiplomasHtml(); }
};
