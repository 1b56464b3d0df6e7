#include "application.h"

#include <QFileInfo>

#include "database.h"
#include "messages.h"
#include "onelinebox.h"
#include "wholefile.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tamlo::ui {

namespace {

// Set before Qt starts, whose start-up may already write files (caches).
int &prepareProcess(int &argc)
{
    refuseWritesPastFileSizeLimit();
    return argc;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(prepareProcess(argc), argv)
{
    setOrganizationName(QStringLiteral("Pelionix"));
    setApplicationName(QStringLiteral("Tamlo"));
    // With TZ unset the C library reads the zone file again for every local
    // time it converts, and the lists convert thousands; naming the same file
    // the library would use lets it read it once.
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    keepBoxesOneLine(*this);
}

namespace {
bool lastResortCatch = true;
}

void Application::setLastResortCatch(bool on)
{
    lastResortCatch = on;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (!lastResortCatch)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &error) {
        reportDbError(activeWindow(), error);
    } catch (const std::exception &error) {
        Messages::error(activeWindow(), QString(), QStringLiteral("Chyba programu:\n%1").arg(error.what()));
    }
    return false;
}

void setCzechLocale(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}

// The cause in Czech, where it is a common one, before SQLite's own words.
void reportDbError(QWidget *parent, const DbError &error)
{
    const QString cause = error.cause();
    Messages::error(parent, QString(),
                    QStringLiteral("Při práci s databází došlo k chybě:\n") +
                        (cause.isEmpty() ? QString() : cause + u'\n') + error.text());
}

} // namespace tamlo::ui
