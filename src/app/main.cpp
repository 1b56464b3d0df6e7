/*
 * Starts the program: sets up the application, locale and font, resolves paths from the
 * executable's folder, and opens the show database, exiting with 1 if that fails. It then installs
 * templates, builds the main window, registers the dialogs against it and runs the event loop. db
 * is declared before window, so it outlives the window.
 */
#include "application.h"
#include "apppaths.h"
#include "database.h"
#include "dialogregistry.h"
#include "fm_main.h"
#include "formsettings.h"
#include "startup.h"
#include "templates.h"

int main(int argc, char **argv)
{
    tamlo::ui::Application app(argc, argv);
    tamlo::ui::setCzechLocale(app);
    tamlo::ui::applyProgramFont(app);

    const tamlo::AppPaths paths(QCoreApplication::applicationDirPath());
    const std::unique_ptr<tamlo::Database> db = tamlo::openShowDatabase(paths);
    if (!db)
        return 1;
    tamlo::installTemplates(paths);

    fm_main window(*db, paths);
    tamlo::registerDialogs(window, *db);
    window.show();
    return app.exec();
}
