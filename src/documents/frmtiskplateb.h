#pragma once

#include "documentdialog.h"

#include <QSet>

// "Platby": every payment, owner by owner; on closing, the payments a run
// listed can be marked as printed.
class frmTiskPlateb : public tamlo::DocumentDialog
{
public:
    frmTiskPlateb(tamlo::Database &db, const tamlo::AppPaths &paths, QWidget *parent = nullptr);

    bool PaymentsExported = false;

    void PrintPayments();
    void ExportPaymentsHtml();
    void MarkPaymentsPrinted();

protected:
    void runWordProcessor() override { PrintPayments(); }
    void runHtml() override { ExportPaymentsHtml(); }
    void closing() override { MarkPaymentsPrinted(); }

private:
    QSet<int> m_exportedPayments; // Uhrady.ID of every payment a run put out
};
