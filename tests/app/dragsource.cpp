// Another program for the tests on an X screen: a window named
// "tamloDragSource" with one box whose whole text is dragged away as a text
// editor drags its selection, offered to move or to copy (a move proposed),
// and deleted once the target took it as a move. After each drag it prints
// the action it was told and what it holds then, on a line of its own.
#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

class DragSource : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void mousePressEvent(QMouseEvent *event) override { m_pressedAt = event->position().toPoint(); }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setText(text());
        drag->setMimeData(data);
        const Qt::DropAction told = drag->exec(Qt::MoveAction | Qt::CopyAction);
        if (told == Qt::MoveAction)
            clear();
        const char *name = told == Qt::MoveAction   ? "MoveAction"
                           : told == Qt::CopyAction ? "CopyAction"
                                                    : "IgnoreAction";
        QTextStream(stdout) << name << ' ' << text() << Qt::endl;
    }

private:
    QPoint m_pressedAt;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("tamloDragSource"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new DragSource(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), &window));
    window.resize(220, 60);
    window.show();
    return app.exec();
}
