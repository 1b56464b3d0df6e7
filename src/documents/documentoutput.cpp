/*
 * Saves an OdtDocument into the documents folder under a time-stamped name that is not taken yet,
 * then hands it to the desktop, reporting a folder, save or open failure over the parent widget.
 */
#include "documentoutput.h"

#include "apppaths.h"
#include "clock.h"
#include "helpers.h"
#include "messages.h"
#include "odtdocument.h"
#include "shell.h"

#include <QDir>
#include <QFileInfo>

namespace tamlo {

namespace {

QString freeDocumentPath(const QString &dir, const QString &documentName)
{
    const QString base =
        dir + u'/' + documentName + u' ' + Clock::now().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString path = base + QStringLiteral(".odt");
    // Tries " (2)", " (3)" and on until a name is free: with "base.odt" and "base (2).odt" taken,
    // the result is "base (3).odt".
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = base + QStringLiteral(" (%1).odt").arg(copy);
    return path;
}

} // namespace

bool saveAndOpenDocument(QWidget *parent, const AppPaths &paths, const OdtDocument &document,
                         const QString &documentName)
{
    const QString dir = paths.documentsDir();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir)) {
        ui::Messages::error(parent, {}, folderNotMadeText(dir));
        return false;
    }
    const QString path = freeDocumentPath(dir, documentName);
    QString error;
    if (!document.save(path, &error)) {
        ui::Messages::error(parent, {}, error);
        return false;
    }
    openOrTell(parent, path);
    return true;
}

void openOrTell(QWidget *parent, const QString &path)
{
    ui::Shell::openFile(
        path, parent,
        {{}, QStringLiteral("Dokument byl uložen do %1, ale nepodařilo se jej otevřít.").arg(quotedPath(path))});
}

} // namespace tamlo
