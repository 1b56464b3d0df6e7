#include "fm_main.h"

#include "apppaths.h"
#include "database.h"

fm_main::fm_main(tamlo::Database &db, const tamlo::AppPaths &paths, QWidget *parent)
    : QMainWindow(parent), m_db(db), m_paths(paths)
{
    setObjectName(QStringLiteral("fm_main"));
    setWindowTitle(QStringLiteral("Tamlo"));
    resize(1000, 700);
}
