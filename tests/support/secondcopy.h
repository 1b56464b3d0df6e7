#pragma once

#include "application.h"

#include <QProcess>
#include <QtTest>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

#include <sys/resource.h>

namespace tamlo {
class AppPaths;
}

namespace tamlo::test {

// The ring a second copy adds for each "write".
extern const QString SecondCopyRing;

// The program started in another process on a program folder, through the
// same start-up function: it answers "ready" or "refused" and the message,
// then adds a ring for each line "write" and ends when its input closes. The
// test program's main() runs it through runAsSecondCopy().
class SecondCopy
{
public:
    // `fileSizeLimit`: the copy runs under that limit (ulimit -f), 0 for none.
    explicit SecondCopy(const AppPaths &paths, rlim_t fileSizeLimit = 0);
    // `inChild` runs in the new process before the program does (it may lower a limit or drop to another user).
    SecondCopy(const AppPaths &paths, const std::function<void()> &inChild);
    ~SecondCopy() { kill(); }
    SecondCopy(const SecondCopy &) = delete;
    SecondCopy &operator=(const SecondCopy &) = delete;

    // The next line it prints; empty when none comes within `wait`.
    QString readLine(std::chrono::milliseconds wait = std::chrono::seconds(30));
    // Whether the process came up within `wait` and is about to start, so
    // that the start alone can be given a time to answer in.
    bool waitForStart(std::chrono::milliseconds wait = std::chrono::seconds(30));
    bool write();
    // Closes its input and waits for its end: its exit code, -1 when it did not end by itself.
    int finish();
    // Ends as the program ends when its window closes.
    bool quit() { return finish() == 0; }
    // SIGKILL: no destructor runs, the lock file stays behind.
    void kill();

private:
    QProcess m_process;
};

// In a test program's main(), once the application is made: when this process
// was started as a SecondCopy, runs it and returns its exit code.
std::optional<int> runAsSecondCopy(int argc, char **argv);

} // namespace tamlo::test

// The main() of a test program that starts second copies of itself: as
// TAMLO_TEST_MAIN, or the copy when it was started as one.
#define TAMLO_TEST_MAIN_WITH_SECOND_COPY(TestClass)                                                                    \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        tamlo::ui::Application app(argc, argv);                                                                        \
        tamlo::ui::setCzechLocale(app);                                                                                \
        if (const std::optional<int> exitCode = tamlo::test::runAsSecondCopy(argc, argv))                              \
            return *exitCode;                                                                                          \
        tamlo::ui::Application::setLastResortCatch(false);                                                             \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
