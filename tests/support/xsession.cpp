#include "xsession.h"

#include "xscreen.h"

#include <QByteArrayList>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <QStandardPaths>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace tamlo::test {

namespace {

constexpr int StartTimeoutMs = 10000;
constexpr int EndTimeoutMs = 5000;

// The child's output goes nowhere, so CTest never waits for a child left
// behind; it dies with the test. `keptFd` stays open in it; `home`, when
// given, is its HOME.
pid_t spawn(QByteArrayList arguments, int keptFd = -1, const QByteArray &home = {})
{
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(1);
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd)
        dup2(null, fd);
    if (keptFd >= 0)
        fcntl(keptFd, F_SETFD, 0);
    if (!home.isEmpty()) {
        setenv("HOME", home.constData(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    execvp(argv[0], argv.data());
    _exit(127);
}

// Asks politely, then firmly; the child is reaped either way.
void end(pid_t &pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (clock.elapsed() > EndTimeoutMs) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        usleep(10000);
    }
    pid = 0;
}

// Xvfb writes the display it chose, then a new line, once it takes clients.
QByteArray readDisplay(int fd)
{
    QByteArray display;
    QElapsedTimer clock;
    clock.start();
    char c = 0;
    while (!display.endsWith('\n') && clock.elapsed() < StartTimeoutMs) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            if (read(fd, &c, 1) != 1)
                break;
            display += c;
        }
    }
    return display.endsWith('\n') ? display.trimmed() : QByteArray();
}

} // namespace

XSession::XSession(QSize screen)
{
    if (!isInstalled("Xvfb")) {
        m_error = QStringLiteral("Xvfb is not installed");
        return;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("no pipe for Xvfb");
        return;
    }
    // -noreset: the server keeps its resources when the tool that set them leaves.
    m_server = spawn({"Xvfb", "-displayfd", QByteArray::number(pipeFds[1]), "-screen", "0",
                      QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height()) + "x24",
                      "-nolisten", "tcp", "-noreset"},
                     pipeFds[1]);
    close(pipeFds[1]);
    const QByteArray display = readDisplay(pipeFds[0]);
    close(pipeFds[0]);
    if (display.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not start");
        end(m_server);
        return;
    }
    qputenv("DISPLAY", ':' + display);
    const int xftDpi = qEnvironmentVariableIntValue("TAMLO_TEST_XFT_DPI");
    if (xftDpi > 0 && !setScale(xftDpi)) {
        m_error = QStringLiteral("the screen could not be scaled");
        end(m_server);
    }
}

// As xrdb -merge leaves it: the server's resources, which Qt reads as it
// connects. Set with xprop, which the tests need anyway.
bool XSession::setScale(int xftDpi)
{
    pid_t tool = spawn({"xprop", "-root", "-format", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                        "Xft.dpi:\t" + QByteArray::number(xftDpi) + '\n'});
    int status = 0;
    return tool > 0 && waitpid(tool, &status, 0) == tool && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

XSession::~XSession()
{
    end(m_windowManager);
    end(m_server);
}

QSize XSession::screenToTest()
{
    const QList<QByteArray> sides = qgetenv("TAMLO_TEST_SCREEN").split('x');
    if (sides.size() == 2 && sides[0].toInt() > 0 && sides[1].toInt() > 0)
        return QSize(sides[0].toInt(), sides[1].toInt());
    return QSize(1280, 1024);
}

bool XSession::isInstalled(const QByteArray &program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

namespace {

// i3's stock configuration, without the programs it starts (a set-up
// wizard, applets), so that only the window manager runs.
QByteArray writeI3Config(const QString &home)
{
    QFile stock(QStringLiteral("/etc/i3/config"));
    QByteArray kept;
    if (stock.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : stock.readAll().split('\n')) {
            if (!line.trimmed().startsWith("exec"))
                kept += line + '\n';
        }
    }
    const QString file = home + QStringLiteral("/i3config");
    QFile config(file);
    if (!config.open(QIODevice::WriteOnly) || config.write(kept) != kept.size())
        return {};
    return QFile::encodeName(file);
}

} // namespace

// icewm reads its preferences from its home; the task bar is at the bottom
// unless they say otherwise.
bool XSession::writePanelPlace(const QByteArray &name, Panel panel)
{
    if (name != "icewm")
        return panel == Panel::AsInstalled;
    const QString folder = m_home.filePath(QStringLiteral(".icewm"));
    QFile preferences(folder + QStringLiteral("/preferences"));
    if (panel == Panel::AsInstalled)
        return !preferences.exists() || preferences.remove();
    const QByteArray text = "TaskBarAtTop=1\n";
    return QDir().mkpath(folder) && preferences.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           preferences.write(text) == text.size();
}

bool XSession::startWindowManager(const QByteArray &name, Panel panel)
{
    end(m_windowManager);
    if (!isInstalled(name) || !m_home.isValid() || !writePanelPlace(name, panel))
        return false;
    QByteArrayList command{name};
    if (name == "openbox" || name == "metacity")
        command << "--sm-disable";
    if (name == "i3") {
        const QByteArray config = writeI3Config(m_home.path());
        if (config.isEmpty())
            return false;
        command << "-c" << config;
    }
    m_windowManager = spawn(command, -1, QFile::encodeName(m_home.path()));
    return m_windowManager > 0 && takesWindowsOver();
}

// Every window manager marks a window it has taken over with ICCCM's WM_STATE.
// One still starting may leave alone a window mapped meanwhile: each try maps
// a new one.
bool XSession::takesWindowsOver() const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < StartTimeoutMs) {
        QWidget probe;
        probe.show();
        const QString id = windowId(&probe);
        if (QTest::qWaitFor(
                [&] {
                    return runXTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("WM_STATE")})
                        .value_or(QString())
                        .contains(QStringLiteral("window state:"));
                },
                1000))
            return true;
    }
    return false;
}

void XSession::stopWindowManager()
{
    end(m_windowManager);
}

} // namespace tamlo::test
