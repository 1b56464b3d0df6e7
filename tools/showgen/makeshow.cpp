// Writes a large generated show into a copy of the supplied database:
//   makeshow SUPPLIED_DB OUTPUT_DB [--dogs N] [--seed S]
#include "database.h"
#include "showgenerator.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace tamlo;

namespace {

// Writes the message to standard error with the tool's prefix and returns 1, so callers can return
// its result from main as the exit code.
int fail(const QString &text)
{
    std::fprintf(stderr, "makeshow: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    tools::ShowSize size;
    quint32 seed = 1;
    // Each recognised flag takes the argument after it, and the pair is removed so i stays on the
    // next unread argument. A flag in last place keeps no value, stays in the list and makes the
    // count check below fail.
    for (qsizetype i = 0; i + 1 < args.size();) {
        if (args.at(i) == QStringLiteral("--dogs"))
            size = tools::ShowSize::forDogs(args.at(i + 1).toInt());
        else if (args.at(i) == QStringLiteral("--seed"))
            seed = args.at(i + 1).toUInt();
        else {
            ++i;
            continue;
        }
        args.remove(i, 2);
    }
    // A --dogs value that is not a positive number leaves zero or fewer dogs and ends in the usage
    // message.
    if (args.size() != 2 || size.dogs <= 0)
        return fail(QStringLiteral("usage: makeshow SUPPLIED_DB OUTPUT_DB [--dogs N] [--seed S]"));
    // QFile::copy does not overwrite an existing file, so an old output is removed first.
    QFile::remove(args.at(1));
    if (!QFile::copy(args.at(0), args.at(1)))
        return fail(QStringLiteral("cannot copy %1 to %2").arg(args.at(0), args.at(1)));
    // Gives the owner read and write access to the copy, which the database writes below need.
    QFile::setPermissions(args.at(1), QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    const std::unique_ptr<Database> db = Database::open(args.at(1), &error);
    if (!db)
        return fail(error);
    try {
        tools::generateShow(*db, size, seed);
        const QStringList problems = tools::showProblems(*db);
        for (const QString &problem : problems)
            std::fprintf(stderr, "makeshow: %s\n", qPrintable(problem));
        if (!problems.isEmpty())
            return 1;
    } catch (const DbError &e) {
        return fail(e.text());
    }
    std::printf("%s: %d dogs, %d owners, %d payments\n", qPrintable(args.at(1)), size.dogs, size.owners, size.payments);
    return 0;
}
