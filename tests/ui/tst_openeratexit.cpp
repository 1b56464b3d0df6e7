// The program ends while the desktop's opener still runs: the opener is let go
// without a word, since no window is left to speak over (a box built then
// would abort the program on its way out).
#include "application.h"
#include "seams.h"
#include "shell.h"
#include "standinopener.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace tamlo;

int main(int argc, char **argv)
{
    test::SeamRecorder seams;
    test::StandInOpener opener(seams, 3, 5);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Výstup.html"));
    {
        ui::Application app(argc, argv);
        QFile file(path);
        if (!opener.isMade() || !file.open(QIODevice::WriteOnly))
            return 2;
        file.close();
        ui::Shell::openFile(path, nullptr, {{}, QStringLiteral("Nelze otevřít.")});
        QCoreApplication::processEvents();
    }
    for (const ui::MessageRequest &message : seams.messages)
        std::fprintf(stderr, "told on the way out: %s\n", qPrintable(message.text));
    return seams.messages.isEmpty() ? 0 : 1;
}
