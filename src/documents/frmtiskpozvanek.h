#pragma once

#include "documentdialog.h"

// "Export pozvánek": an entry sheet for every dog, confirming the entry to
// its owner, with the eleven texts edited in the dialog.
class frmTiskPozvanek : public tamlo::DocumentDialog
{
public:
    frmTiskPozvanek(tamlo::Database &db, const tamlo::AppPaths &paths, QWidget *parent = nullptr);

    void PrintInvitations();
    void ExportInvitationsHtml();

protected:
    void runWordProcessor() override { PrintInvitations(); }
    void runHtml() override { ExportInvitationsHtml(); }
};
