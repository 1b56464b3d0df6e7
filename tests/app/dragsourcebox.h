#pragma once

// A box that drags its whole text away as a text editor does: offered to
// move or to copy (a move proposed), and gone from the box once the target
// has taken it as a move. One drag only; `told` is what its target said.
#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

#include <functional>
#include <optional>

class DragSourceBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

    std::optional<Qt::DropAction> told; // once the drag has ended
    std::function<void()> dragEnded;

protected:
    void mousePressEvent(QMouseEvent *event) override { m_pressedAt = event->position().toPoint(); }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || told ||
            (event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setText(text());
        drag->setMimeData(data);
        told = drag->exec(Qt::MoveAction | Qt::CopyAction);
        if (*told == Qt::MoveAction)
            clear();
        if (dragEnded)
            dragEnded();
    }

private:
    QPoint m_pressedAt;
};
