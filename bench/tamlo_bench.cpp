// tamlo-bench: what a large show costs in Tamlo's own windows, against SQLite's floor.
//   QT_QPA_PLATFORM=offscreen tamlo-bench [--dogs 10000,50000] [--runs 5] [--seed 1]
// Each size is generated into a copy of the supplied database and measured in
// a child process of this program (--child), so its peak memory is its own.
#include "application.h"
#include "benchreport.h"
#include "benchseams.h"
#include "childbench.h"
#include "database.h"
#include "formsettings.h"
#include "parentbench.h"

#include <QCommandLineParser>
#include <QJsonDocument>

#include <cstdio>
#include <cstring>
#include <optional>

using namespace tamlo;
using namespace tamlo::bench;

namespace {

// Exit code 1 marks a bad command line, kept apart from 2 for a failed run.
int usage(const QString &text)
{
    std::fprintf(stderr, "tamlo-bench: %s\nusage: tamlo-bench [--dogs 10000,50000] [--runs 5] [--seed 1]\n",
                 qPrintable(text));
    return 1;
}

// Scans raw argv because main must choose the application class before any QCoreApplication
// exists.
bool isChild(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--child") == 0)
            return true;
    return false;
}

void addOptions(QCommandLineParser &parser)
{
    parser.addOptions({{"dogs", "Show sizes, comma separated.", "n,n", "10000,50000"},
                       {"runs", "Measured runs after the warm-up.", "n", "5"},
                       {"seed", "Seed of the generated shows.", "n", "1"},
                       {"child", "Internal: measure one show in this process."},
                       {"db", "Internal: the generated show's data.db.", "path"},
                       {"empty", "Internal: the supplied data.db for the empty start-up.", "path"}});
}

std::optional<QList<int>> sizesOf(const QString &text)
{
    QList<int> sizes;
    // Empty items are skipped, so "10000,,50000" gives two sizes. Items are trimmed, but any
    // non-number or any size of 0 or less rejects the whole list.
    for (const QString &item : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int dogs = item.trimmed().toInt(&ok);
        if (!ok || dogs <= 0)
            return std::nullopt;
        sizes << dogs;
    }
    // A text with no sizes at all is rejected as well.
    return sizes.isEmpty() ? std::nullopt : std::optional(sizes);
}

// The child answers every seam itself; its settings folder comes from the parent.
int runChild(const QCommandLineParser &parser, int runs)
{
    // The parent always sets XDG_CONFIG_HOME and --db, so a bare --child run stops here.
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME") || parser.value("db").isEmpty())
        return usage(QStringLiteral("--child is started by tamlo-bench itself"));
    // Seams are installed before ChildBench is built.
    installSeams();
    QList<Figure> figures;
    try {
        ChildBench bench({runs, parser.value("db"), parser.value("empty")});
        figures = bench.run();
    } catch (const DbError &error) {
        std::fprintf(stderr, "tamlo-bench: database error: %s\n", qPrintable(error.text()));
        return 2;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tamlo-bench: %s\n", error.what());
        return 2;
    }
    // Any seam failure ends the run with 2 and no result line.
    if (!seamFailures().isEmpty())
        return 2;
    // Prints the mark and compact JSON on one line, the form the parent's line scan looks for.
    std::printf("%s%s\n", ResultMark, QJsonDocument(toJson(figures)).toJson(QJsonDocument::Compact).constData());
    return 0;
}

int run(QCoreApplication &app, bool child)
{
    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    addOptions(parser);
    // parse() reports errors back to the caller instead of exiting the process.
    if (!parser.parse(app.arguments()))
        return usage(parser.errorText());
    if (parser.isSet(help)) {
        std::printf("%s", qPrintable(parser.helpText()));
        return 0;
    }
    // A non-number converts to 0 and is rejected by the check below.
    const int runs = parser.value("runs").toInt();
    if (runs < 1)
        return usage(QStringLiteral("--runs needs a whole number of at least 1"));
    // The child returns before --dogs and --seed are checked, so it ignores them.
    if (child)
        return runChild(parser, runs);
    const std::optional<QList<int>> sizes = sizesOf(parser.value("dogs"));
    bool seedOk = false;
    const quint32 seed = parser.value("seed").toUInt(&seedOk);
    if (!sizes || !seedOk)
        return usage(QStringLiteral("--dogs needs sizes such as 10000,50000 and --seed a whole number"));
    return runParent({*sizes, runs, seed});
}

} // namespace

int main(int argc, char **argv)
{
    // The parent needs no widgets. The child sets itself up like the program's main(), with its
    // application class and font, so the measured windows match.
    if (!isChild(argc, argv)) {
        QCoreApplication app(argc, argv);
        ui::setCzechLocale(app);
        return run(app, false);
    }
    // As main() of the program sets itself up.
    ui::Application app(argc, argv);
    ui::setCzechLocale(app);
    ui::applyProgramFont(app);
    return run(app, true);
}
