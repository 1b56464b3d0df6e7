#pragma once

#include <QApplication>

class QWidget;

namespace tamlo {
class DbError;
}

namespace tamlo::ui {

// The application object. Handlers catch their own database failures (see
// errorguard.h); one that still reaches the event loop is reported here as a
// last resort rather than ending the program. Every one-line box of the
// program keeps to one line (onelinebox.h). A write past the process's file
// size limit is refused like any failed write (wholefile.h).
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Off: an exception reaching the event loop is thrown on, so a test run
    // fails when some handler lacks its own guard.
    static void setLastResortCatch(bool on);
};

// Czech locale for numbers and dates, and Czech texts on Qt's own buttons.
void setCzechLocale(QCoreApplication &app);

void reportDbError(QWidget *parent, const DbError &error);

} // namespace tamlo::ui
