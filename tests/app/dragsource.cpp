// Another program for the tests on an X screen: a window named
// "tamloDragSource" with one box whose whole text is dragged away. After the
// drag it prints the action it was told and what it holds then, on a line of
// its own.
#include "dragsourcebox.h"

#include <QApplication>
#include <QTextStream>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("tamloDragSource"));
    auto *layout = new QVBoxLayout(&window);
    auto *box = new DragSourceBox(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), &window);
    box->dragEnded = [box] {
        const char *name = box->told == Qt::MoveAction   ? "MoveAction"
                           : box->told == Qt::CopyAction ? "CopyAction"
                                                         : "IgnoreAction";
        QTextStream(stdout) << name << ' ' << box->text() << Qt::endl;
    };
    layout->addWidget(box);
    window.resize(220, 60);
    window.show();
    return app.exec();
}
