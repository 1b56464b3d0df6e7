#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace tamlo::ui {

// Hands files and URLs to the desktop (browser, mail program, viewer).
class Shell
{
public:
    using Handler = std::function<bool(const QUrl &)>;

    static bool open(const QUrl &url);
    // Opens a local file; a missing file opens nothing.
    static bool openFile(const QString &path);

    static void setHandler(Handler handler); // test hook
    static void reset();
};

} // namespace tamlo::ui
