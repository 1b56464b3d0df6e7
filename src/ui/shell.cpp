#include "shell.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace tamlo::ui {

namespace {
Shell::Handler &handler()
{
    static Shell::Handler current;
    return current;
}
} // namespace

bool Shell::open(const QUrl &url)
{
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

bool Shell::openFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    return open(QUrl::fromLocalFile(path));
}

void Shell::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

void Shell::reset()
{
    handler() = nullptr;
}

} // namespace tamlo::ui
