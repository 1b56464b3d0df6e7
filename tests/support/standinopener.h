#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace tamlo::test {

class SeamRecorder;

// While it lives, the program's real way of opening files runs (the shell
// calls are no longer recorded) and the desktop's opener `xdg-open` is a
// script of the test's own, first on PATH, that notes what it was handed and
// exits with `exitCode` (below 0: dies of that signal) after `secondsFirst`;
// made without an exit code, no `xdg-open` is on PATH.
class StandInOpener
{
public:
    StandInOpener(SeamRecorder &seams, std::optional<int> exitCode, int secondsFirst = 0);
    ~StandInOpener();
    StandInOpener(const StandInOpener &) = delete;
    StandInOpener &operator=(const StandInOpener &) = delete;

    bool isMade() const { return m_made; }
    // What each start of the stand-in was handed, in order.
    QStringList handed() const;
    // Whether an opener the program started has not reported its end yet.
    static bool anyRunning();

private:
    SeamRecorder &m_seams;
    QTemporaryDir m_dir;
    QByteArray m_savedPath;
    bool m_made = false;
};

} // namespace tamlo::test
