#pragma once

#include <QString>

class QWidget;

namespace tamlo {

class AppPaths;
class OdtDocument;

// Writes the document as a new file under "Dokumenty" in the program folder,
// named after the document and the time ("Katalog 2026-06-13 10-15-30.odt",
// " (2)" before a name already taken), and opens it. What fails is told over
// `parent`; false when nothing was saved.
bool saveAndOpenDocument(QWidget *parent, const AppPaths &paths, const OdtDocument &document,
                         const QString &documentName);

// Hands a written file to the desktop; when nothing opens it, the user is
// told where it lies.
void openOrTell(QWidget *parent, const QString &path);

} // namespace tamlo
