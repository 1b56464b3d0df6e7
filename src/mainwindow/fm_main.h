#pragma once

#include <QMainWindow>

namespace tamlo {
class AppPaths;
class Database;
}

// The main window of the program.
class fm_main : public QMainWindow
{
    Q_OBJECT

public:
    fm_main(tamlo::Database &db, const tamlo::AppPaths &paths, QWidget *parent = nullptr);

private:
    tamlo::Database &m_db;
    const tamlo::AppPaths &m_paths;
};
