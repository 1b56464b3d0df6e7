#pragma once

#include "documentdialog.h"

class QButtonGroup;

// "Export seznamu psů": the entered dogs grouped by breed, sex, owner or
// class. Every run ends with the dialog closed.
class frmTiskSeznamuPsu : public tamlo::DocumentDialog
{
public:
    frmTiskSeznamuPsu(tamlo::Database &db, const tamlo::AppPaths &paths, QWidget *parent = nullptr);

    QString SortKey;

    void PrintDogList();
    void ExportDogListHtml();

protected:
    void runWordProcessor() override { PrintDogList(); }
    void runHtml() override { ExportDogListHtml(); }

private:
    QButtonGroup *optSortKey;
};
