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
// A run names the screen's size in TAMLO_TEST_SCREEN ("1024x600"; 1280×1024
// when it names none) and a scaled screen in TAMLO_TEST_XFT_DPI (144 for
// 150 %, 192 for 200 %): the server's resources give it as a desktop does.
class XSession
{
public:
    explicit XSession(QSize screen = screenToTest());

    static QSize screenToTest();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    bool isRunning() const { return m_server > 0; }
    QString error() const { return m_error; }

    static bool isInstalled(const QByteArray &program);

    // Where a window manager that keeps a panel puts it (icewm's task bar).
    enum class Panel { AsInstalled, AtTop };

    // Ends the window manager that runs, if any, first; true once the new one
    // takes windows over. Needs the application object and xprop.
    bool startWindowManager(const QByteArray &name = "openbox", Panel panel = Panel::AsInstalled);
    void stopWindowManager();

private:
    bool setScale(int xftDpi);
    bool writePanelPlace(const QByteArray &name, Panel panel);
    bool takesWindowsOver() const;

    pid_t m_server = 0;
    pid_t m_windowManager = 0;
    QString m_error;
    QTemporaryDir m_home;
};

} // namespace tamlo::test
