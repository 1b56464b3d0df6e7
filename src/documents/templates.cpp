#include "templates.h"

#include "apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

static void initTemplateResources()
{
    Q_INIT_RESOURCE(templates);
}

namespace tamlo {

void installTemplates(const AppPaths &paths)
{
    initTemplateResources();
    const QDir shipped(QStringLiteral(":/templates"));
    const QString target = paths.templatesDir();
    if (!QDir().mkpath(target))
        return; // a run then names the missing template
    for (const QString &name : shipped.entryList(QDir::Files)) {
        const QString path = target + u'/' + name;
        if (QFileInfo::exists(path))
            continue;
        if (QFile::copy(shipped.filePath(name), path))
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

} // namespace tamlo
