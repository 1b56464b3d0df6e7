#pragma once

#include "documentdialog.h"
#include "seams.h"

#include <QCheckBox>
#include <QPushButton>

#include <functional>

namespace tamlo::test {

// What one run of a document dialog showed and did.
struct DocumentRun
{
    QStringList captions; // at each yield
    bool closed = false;  // the dialog closed itself
    QStringList opened;   // the files handed to the desktop
};

// Starts a run as a user would, in the form chosen, and records the caption
// at every yield; `atYield` may act then (stop, close).
inline DocumentRun runDocument(DocumentDialog &dialog, bool html, const SeamRecorder &seams,
                               const std::function<void(DocumentDialog &, qint64)> &atYield = nullptr)
{
    DocumentRun run;
    DocumentDialog::setYieldHook([&](DocumentDialog &running, qint64 n) {
        run.captions << running.windowTitle();
        if (atYield)
            atYield(running, n);
    });
    dialog.show();
    auto *htmlBox = dialog.findChild<QCheckBox *>(QStringLiteral("chkHTML"));
    if (htmlBox->isEnabled() && htmlBox->isChecked() != html)
        htmlBox->click();
    const qsizetype openedBefore = seams.openedUrls.size();
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    DocumentDialog::resetYieldHook();
    run.closed = !dialog.isVisible();
    for (qsizetype i = openedBefore; i < seams.openedUrls.size(); ++i)
        run.opened << seams.openedUrls.at(i).toLocalFile();
    return run;
}

// Clicks the start button, which stops the run in progress.
inline void clickStop(DocumentDialog &dialog)
{
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
}

} // namespace tamlo::test
