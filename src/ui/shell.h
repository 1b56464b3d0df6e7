#pragma once

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QWidget;

namespace tamlo::ui {

// Hands files and URLs to the desktop's opener (`xdg-open`), which starts the
// browser, mail program or viewer. The opener runs beside the program: its
// result arrives later and never holds up the window.
class Shell
{
public:
    // What the user is told when nothing opens the file; no text, nothing told.
    struct Failure
    {
        QString title; // empty: the program's title
        QString text;
    };
    // Test hook: answers at once, true when the desktop opened the URL.
    using Handler = std::function<bool(const QUrl &)>;

    // An opener still running this long after its start has handed the file
    // to the viewer, which it may then wait for: its end says nothing of the
    // opening, whatever its status.
    static constexpr std::chrono::milliseconds HandOverTime{10'000};

    // When the opener cannot start or ends with a failure before HandOverTime,
    // `failure` is shown over `parent`; once `parent` is closed, over the
    // active window or, with none (the user is in another program), over the
    // main window.
    static void open(const QUrl &url, QWidget *parent = nullptr, const Failure &failure = {});
    // Opens a local file; a missing file fails at once.
    static void openFile(const QString &path, QWidget *parent, const Failure &failure);

    static void setHandler(Handler handler);                     // test hook
    static void setHandOverTime(std::chrono::milliseconds time); // test hook
    static void reset();
};

} // namespace tamlo::ui
