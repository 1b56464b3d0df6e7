/*
 * Generates one show per requested size and measures each in its own child process, then prints
 * one report. For each size, benchSize makes a temporary folder holding two copies of the supplied
 * database, fills one with generate and times that step. It then starts this same executable with
 * --child on that folder and reads the figures from the single marked JSON line the child prints.
 * runParent samples the load average first, handles the sizes one after another in the given
 * order, and only then calls report. Any exception ends the whole run with exit code 2, and no
 * partial report is printed.
 */
#include "parentbench.h"

#include "benchreport.h"
#include "database.h"
#include "showgenerator.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

namespace tamlo::bench {

namespace {

// One size's outcome: the dog count, the wall time spent generating the show, and the figures
// parsed from the child's output.
struct SizeResult
{
    int dogs = 0;
    double generationSeconds = 0;
    QList<Figure> figures;
};

void say(const QString &text)
{
    // Flushed at once so the report lines are not held in a buffer when stdout is a pipe.
    std::fprintf(stdout, "%s\n", qPrintable(text));
    std::fflush(stdout);
}

// The first line of /proc/<file> that starts with `key`, after its colon.
QString procValue(const QString &file, const QString &key)
{
    QFile source(QStringLiteral("/proc/") + file);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    // section(':', 1) keeps everything after the first colon, later colons included. A missing
    // file or a key that no line starts with both give "unknown".
    for (const QString &line : QString::fromUtf8(source.readAll()).split(u'\n'))
        if (line.startsWith(key))
            return line.section(u':', 1).trimmed();
    return QStringLiteral("unknown");
}

QString machine()
{
    const double ramGb =
        procValue(QStringLiteral("meminfo"), QStringLiteral("MemTotal")).section(u' ', 0, 0).toDouble() / 1024 / 1024;
    return QStringLiteral("%1, %2 logical cores, %3 GB RAM; build type %4; Qt %5; SQLite %6; %7")
        .arg(procValue(QStringLiteral("cpuinfo"), QStringLiteral("model name")))
        .arg(QThread::idealThreadCount())
        .arg(ramGb, 0, 'f', 1)
        .arg(QStringLiteral(TAMLO_BUILD_TYPE), QString::fromLatin1(qVersion()),
             QString::fromLatin1(sqlite3_libversion()), QStringLiteral("g++ " __VERSION__));
}

void copySupplied(const QString &target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy refuses to overwrite an existing file, so each target must be a fresh path.
    // benchSize ensures this with a new temporary folder per size.
    if (!QFile::copy(QStringLiteral(TAMLO_SHIPPED_DB), target))
        throw std::runtime_error(("cannot copy the supplied database " TAMLO_SHIPPED_DB " to " + target).toStdString());
    // Makes the copy readable and writable by its owner, whatever mode the supplied file had.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

// Opened as the program opens it, so the generator writes through the same connection settings.
double generate(const QString &path, int dogs, quint32 seed)
{
    QString error;
    // If opening fails, the message from Database::open becomes a DbError.
    const std::unique_ptr<Database> db = Database::open(path, &error);
    if (!db)
        throw DbError(error);
    QElapsedTimer clock;
    // The clock starts after the open, so only the generation is timed.
    clock.start();
    tools::generateShow(*db, tools::ShowSize::forDogs(dogs), seed);
    // Converts milliseconds to seconds: 12345 ms gives 12.345 s. The Database is destroyed on
    // return, before the child opens the same file.
    return double(clock.elapsed()) / 1000;
}

QList<Figure> resultOf(const QByteArray &output)
{
    // All other child output is skipped, and the first line that starts with ResultMark wins.
    // Malformed JSON after the mark produces an empty array for figuresFromJson.
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith(ResultMark))
            return figuresFromJson(QJsonDocument::fromJson(line.mid(qstrlen(ResultMark))).array());
    throw std::runtime_error("the measuring process gave no result");
}

// The same program, measuring one show; its settings go to a folder of its own.
QList<Figure> measureInChild(const QTemporaryDir &dir, const ParentOptions &options)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Always pointed at the temporary config folder, so the child's settings never reach the
    // user's own.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    // The runtime folder and the offscreen platform are set only when the caller has not set them.
    if (!environment.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // The child's stderr goes straight to ours, while its stdout is captured for resultOf.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // These paths must match the files that benchSize prepared in the same folder.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QStringLiteral("--runs"), QString::number(options.runs),
                 QStringLiteral("--db"), dir.filePath(QStringLiteral("program/data.db")), QStringLiteral("--empty"),
                 dir.filePath(QStringLiteral("empty/data.db"))});
    // Waits with no timeout. A crash, a non-zero exit or a failure to finish all throw.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error(
            QStringLiteral("the measuring process failed (exit code %1)").arg(child.exitCode()).toStdString());
    return resultOf(child.readAllStandardOutput());
}

SizeResult benchSize(int dogs, const ParentOptions &options)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    const QString show = dir.filePath(QStringLiteral("program/data.db"));
    copySupplied(show);
    // The second copy stays as supplied, for the child's empty start-up measurement.
    copySupplied(dir.filePath(QStringLiteral("empty/data.db")));
    QDir().mkpath(dir.filePath(QStringLiteral("config")));
    QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
    // The runtime folder is owner-only (0700), the mode Qt expects for XDG_RUNTIME_DIR.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Progress goes to stderr, so stdout carries only the report.
    std::fprintf(stderr, "tamlo-bench: generating %d dogs\n", dogs);
    SizeResult result;
    result.dogs = dogs;
    result.generationSeconds = generate(show, dogs, options.seed);
    // The temporary folder and both databases are removed when this function returns.
    result.figures = measureInChild(dir, options);
    return result;
}

// Other work on the machine moves the figures: the load is printed with them.
QString loadAverage()
{
    QFile source(QStringLiteral("/proc/loadavg"));
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    // Keeps the first three fields: "0.52 0.58 0.59 1/467 12345" becomes "0.52 0.58 0.59".
    return QString::fromLatin1(source.readAll()).section(u' ', 0, 2);
}

void report(const QList<SizeResult> &results, const ParentOptions &options, const QString &loadBefore)
{
    say(QStringLiteral("# Tamlo benchmark, %1").arg(QDateTime::currentDateTime().toString(Qt::ISODate)));
    say(QStringLiteral("\nMachine: ") + machine());
    // The "after" value is sampled now, once every size has been measured.
    say(QStringLiteral("Load average (1, 5, 15 min) before: %1; after: %2").arg(loadBefore, loadAverage()));
    say(QStringLiteral("Times in ms: \"first\" is the warm-up run, kept apart; \"median\" is of the %1 runs after it; "
                       "\"floor\" is SQLite's own time for the same rows (median, same connection); "
                       "ratio = median / floor.")
            .arg(options.runs));
    for (const SizeResult &result : results) {
        say(QStringLiteral("\n## %1 dogs (seed %2, generated in %3 s)\n")
                .arg(dogCount(result.dogs))
                .arg(options.seed)
                .arg(result.generationSeconds, 0, 'f', 1));
        say(sizeTable(result.figures));
    }
    // The growth table needs at least two sizes. With a single size, the report ends after its
    // table.
    if (results.size() < 2)
        return;
    // The first and last sizes are taken in command-line order, not sorted by size.
    const SizeResult &small = results.first();
    const SizeResult &large = results.last();
    say(QStringLiteral("## Growth from %1 to %2 dogs (medians)\n").arg(dogCount(small.dogs), dogCount(large.dogs)));
    say(growthTable(small.dogs, small.figures, large.dogs, large.figures));
}

} // namespace

int runParent(const ParentOptions &options)
{
    try {
        // Sampled before any generation starts, so it shows the load the benchmark found on
        // arrival.
        const QString load = loadAverage();
        QList<SizeResult> results;
        for (const int dogs : options.sizes)
            results.append(benchSize(dogs, options));
        report(results, options, load);
        return 0;
    } catch (const DbError &error) {
        std::fprintf(stderr, "tamlo-bench: database error: %s\n", qPrintable(error.text()));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tamlo-bench: %s\n", error.what());
    }
    return 2;
}

} // namespace tamlo::bench
