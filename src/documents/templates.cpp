#include "templates.h"

#include "apppaths.h"
#include "helpers.h"
#include "messages.h"
#include "wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

static void initTemplateResources()
{
    Q_INIT_RESOURCE(templates);
}

namespace tamlo {

namespace {

// The shipped template at `path`; false, with the reason, when it cannot be written whole.
bool installTemplate(const QString &shipped, const QString &path, QString *error)
{
    QFile source(shipped);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = fileNotSavedMessage(path, fileFailureCause(source));
        return false;
    }
    return writeWholeFile(path, source.readAll(), error);
}

} // namespace

void installTemplates(const AppPaths &paths)
{
    initTemplateResources();
    const QDir shipped(QStringLiteral(":/templates"));
    const QString target = paths.templatesDir();
    if (!QDir().mkpath(target))
        return; // a run then names the missing template
    QStringList failures;
    for (const QString &name : shipped.entryList(QDir::Files)) {
        const QString path = target + u'/' + name;
        QString error;
        // A template cut short would stay for good: nothing replaces an existing one.
        if (!QFileInfo::exists(path) && !installTemplate(shipped.filePath(name), path, &error))
            failures << error;
    }
    if (!failures.isEmpty())
        ui::Messages::error(nullptr, {}, failures.join(QStringLiteral("\n\n")));
}

} // namespace tamlo
