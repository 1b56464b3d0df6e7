#pragma once

#include "documentdialog.h"

class QCheckBox;

// "Tisk katalogu": the show catalogue as a word-processor document, after
// the show with the awards.
class frmTiskKatalog : public tamlo::DocumentDialog
{
public:
    frmTiskKatalog(tamlo::Database &db, const tamlo::AppPaths &paths, QWidget *parent = nullptr);

    void PrintCatalogue();

protected:
    void runWordProcessor() override { PrintCatalogue(); }

private:
    QCheckBox *chkEX;
};
