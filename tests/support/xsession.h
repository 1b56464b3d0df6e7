#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace tamlo::test {

// An X server of the test's own (Xvfb on a free display) and, when asked, a
// window manager on it that frames windows with title bars (openbox, fluxbox,
// icewm, metacity, jwm, evilwm, i3 or dwm, each with a home of its own, so no one's settings reach
// it); both end with the session, or with the test process if it dies. Made
// before the application object, which then reaches the server through DISPLAY.
class XSession
{
public:
    explicit XSession(QSize screen = QSize(1280, 1024));
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    bool isRunning() const { return m_server > 0; }
    QString error() const { return m_error; }

    static bool isInstalled(const QByteArray &program);

    // Ends the window manager that runs, if any, first; true once the new one
    // takes windows over. Needs the application object and xprop.
    bool startWindowManager(const QByteArray &name = "openbox");
    void stopWindowManager();

private:
    bool takesWindowsOver() const;

    pid_t m_server = 0;
    pid_t m_windowManager = 0;
    QString m_error;
    QTemporaryDir m_home;
};

} // namespace tamlo::test
