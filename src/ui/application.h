#pragma once

#include <QApplication>

class QWidget;

namespace tamlo {
class DbError;
}

namespace tamlo::ui {

// The application object: a database failure inside any event handler is
// reported to the user instead of ending the program.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Czech locale for numbers and dates, and Czech texts on Qt's own buttons.
void setCzechLocale(QCoreApplication &app);

void reportDbError(QWidget *parent, const DbError &error);

} // namespace tamlo::ui
