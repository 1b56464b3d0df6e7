/*
 * Runs the program a second time in a child process started from this same test binary with
 * "--second-copy" and a program folder, and talks to it line by line. The child prints "starting",
 * opens the database through the start-up function, then "ready" or "refused" with the messages
 * shown, and answers each "write" with "written" until its input closes. On the parent side
 * waitForStart consumes the "starting" line and readLine skips it.
 */
#include "secondcopy.h"

#include "apppaths.h"
#include "database.h"
#include "filesizelimit.h"
#include "seams.h"
#include "startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <iostream>
#include <string>

namespace tamlo::test {

namespace {

constexpr char SecondCopyArgument[] = "--second-copy";
// Printed once the process is up, just before the start itself.
constexpr char StartingLine[] = "starting";

int runSecondCopy(const QString &programDir)
{
    // Catches the message boxes the start-up raises, so their text can be printed instead of
    // shown.
    SeamRecorder seams;
    // endl flushes, so the parent reading the pipe gets each line at once.
    std::cout << StartingLine << std::endl;
    const std::unique_ptr<Database> db = openShowDatabase(AppPaths(programDir));
    if (!db) {
        std::cout << "refused" << std::endl;
        for (const ui::MessageRequest &message : seams.messages)
            std::cout << message.text.toStdString() << std::endl;
        return 1;
    }
    std::cout << "ready" << std::endl;
    // Ends at end of input, which finish() causes by closing the write channel.
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "write") {
            db->insert(QStringLiteral("Kruhy"), {{QStringLiteral("Nazev"), SecondCopyRing}});
            std::cout << "written" << std::endl;
        }
    }
    return 0;
}

} // namespace

const QString SecondCopyRing = QStringLiteral("Kruh druhé kopie");

// A limit of 0 gives an empty function, so no child modifier is set.
SecondCopy::SecondCopy(const AppPaths &paths, rlim_t fileSizeLimit)
    : SecondCopy(paths, fileSizeLimit > 0 ? std::function<void()>([fileSizeLimit] { limitFileSize(fileSizeLimit); })
                                          : std::function<void()>())
{}

SecondCopy::SecondCopy(const AppPaths &paths, const std::function<void()> &inChild)
{
    // Only standard output is read as lines; the child's errors go straight to the test's own
    // error output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (inChild)
        m_process.setChildProcessModifier(inChild);
    m_process.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(SecondCopyArgument), paths.programDir()});
}

QString SecondCopy::readLine(std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    for (;;) {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(int(deadline.remainingTime()))) {
        }
        // When the deadline passes with no full line, readLine gives an empty string, which is
        // returned.
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        if (line != QLatin1String(StartingLine))
            return line;
    }
}

bool SecondCopy::waitForStart(std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    while (!m_process.canReadLine() && m_process.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    // Also false when some other line comes first.
    return QString::fromUtf8(m_process.readLine()).trimmed() == QLatin1String(StartingLine);
}

bool SecondCopy::write()
{
    m_process.write("write\n");
    return readLine() == u"written";
}

int SecondCopy::finish()
{
    m_process.closeWriteChannel();
    // A crash or 30 s without an end both give -1.
    const bool ended = m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::NormalExit;
    return ended ? m_process.exitCode() : -1;
}

void SecondCopy::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(30000);
}

std::optional<int> runAsSecondCopy(int argc, char **argv)
{
    // Exactly two arguments, as the constructor passes them.
    if (argc == 3 && qstrcmp(argv[1], SecondCopyArgument) == 0)
        return runSecondCopy(QString::fromLocal8Bit(argv[2]));
    return std::nullopt;
}

} // namespace tamlo::test
