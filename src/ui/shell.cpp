#include "shell.h"

#include "messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>

#include <algorithm>

namespace tamlo::ui {

namespace {
Shell::Handler &handler()
{
    static Shell::Handler current;
    return current;
}

std::chrono::milliseconds &handOverTime()
{
    static std::chrono::milliseconds current = Shell::HandOverTime;
    return current;
}

// Known by its name: the main window's library builds on this one.
QWidget *mainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.cbegin(), windows.cend(),
                                    [](const QWidget *window) { return window->objectName() == u"fm_main"; });
    return found == windows.cend() ? nullptr : *found;
}

// A failure told late may find the asking window closed and the user in
// another program (the viewer): the main window still holds the message.
QWidget *speakerFor(QWidget *asker)
{
    if (asker)
        return asker;
    QWidget *active = QApplication::activeWindow();
    return active ? active : mainWindow();
}

void tell(QWidget *parent, const Shell::Failure &failure)
{
    if (!failure.text.isEmpty())
        Messages::warning(speakerFor(parent), failure.title, failure.text);
}

// The opener belongs to the application, not to the window that asked: a
// dialog that closes right after its run still hears how the opening ended.
void runOpener(const QUrl &url, QWidget *parent, const Shell::Failure &failure)
{
    auto *opener = new QProcess(QCoreApplication::instance());
    // The viewer inherits these and may outlive the program: no pipe that closes with it.
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    const QPointer<QWidget> owner(parent);
    QElapsedTimer running;
    running.start();
    // Nothing when ended with the program, nor once the opener has handed the
    // file on: without a desktop, xdg-open waits for the viewer and passes on
    // its status.
    const auto fail = [owner, failure, running] {
        if (!QCoreApplication::closingDown() && std::chrono::milliseconds(running.elapsed()) < handOverTime())
            tell(owner.data(), failure);
    };
    QObject::connect(opener, &QProcess::finished, opener, [opener, fail](int code, QProcess::ExitStatus status) {
        opener->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            fail();
    });
    // Queued: an opener missing from PATH fails inside start(), but is told
    // as late as any other failure, never in the middle of the caller's work.
    QObject::connect(
        opener, &QProcess::errorOccurred, opener,
        [opener, fail](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return; // a crash also ends in finished()
            opener->deleteLater();
            fail();
        },
        Qt::QueuedConnection);
    opener->start(QStringLiteral("xdg-open"),
                  {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
}
} // namespace

void Shell::open(const QUrl &url, QWidget *parent, const Failure &failure)
{
    if (!handler())
        runOpener(url, parent, failure);
    else if (!handler()(url))
        tell(parent, failure);
}

void Shell::openFile(const QString &path, QWidget *parent, const Failure &failure)
{
    if (QFileInfo(path).isFile())
        open(QUrl::fromLocalFile(path), parent, failure);
    else
        tell(parent, failure);
}

void Shell::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

void Shell::setHandOverTime(std::chrono::milliseconds time)
{
    handOverTime() = time;
}

void Shell::reset()
{
    handler() = nullptr;
    handOverTime() = HandOverTime;
}

} // namespace tamlo::ui
