#include "windowframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace tamlo::ui {

namespace {

QPoint topLeftOf(const QMargins &margins)
{
    return QPoint(margins.left(), margins.top());
}

// The frame of a window already framed by the window manager, most likely
// the frame the next one gets.
QMargins frameOfAnotherWindow(const QWindow *window)
{
    for (const QWindow *other : QGuiApplication::topLevelWindows()) {
        if (other != window && other->isExposed() && !other->frameMargins().isNull())
            return other->frameMargins();
    }
    return {};
}

// Lives from the window's placement until its frame is where it was asked
// to be, then goes.
class FramePlacer : public QObject
{
public:
    static constexpr char Name[] = "tamloFramePlacer";

    FramePlacer(QWidget *window, QPoint corner) : QObject(window), m_window(window), m_corner(corner)
    {
        setObjectName(QString::fromLatin1(Name));
        window->installEventFilter(this);
        watchHandle();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            watchHandle();
            placeByOtherFrames();
        } else if (watched == m_handle && event->type() == QEvent::Expose) {
            settle();
        }
        return false;
    }

private:
    void watchHandle()
    {
        QWindow *handle = m_window->windowHandle();
        if (!handle || handle == m_handle)
            return;
        if (m_handle)
            m_handle->removeEventFilter(this);
        m_handle = handle;
        handle->installEventFilter(this);
        if (handle->isExposed())
            settle();
    }

    // Shown but not yet framed: the window manager would put the window's
    // inside at the corner, so it goes one frame further.
    void placeByOtherFrames()
    {
        if (!m_handle || !m_handle->frameMargins().isNull() || isMaximizedOrMinimized())
            return;
        const QMargins likely = frameOfAnotherWindow(m_handle);
        if (!likely.isNull())
            m_window->move(m_corner + topLeftOf(likely));
    }

    // A maximized window keeps its place for when it is restored.
    bool isMaximizedOrMinimized() const
    {
        return m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    }

    void settle()
    {
        if (!m_handle->isExposed() || isMaximizedOrMinimized())
            return;
        // Moved by its inside: openbox left a framed window where it was on QWindow::setFramePosition.
        if (m_handle->framePosition() != m_corner)
            m_handle->setPosition(m_corner + topLeftOf(m_handle->frameMargins()));
        m_window->removeEventFilter(this);
        m_handle->removeEventFilter(this);
        deleteLater();
    }

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    QPoint m_corner;
};

} // namespace

QMargins frameMargins(const QWidget *window)
{
    if (const QWindow *handle = window->windowHandle(); handle && handle->isVisible())
        return handle->frameMargins();
    const QStyle *style = window->style();
    const int side = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(side, title + side, side, side);
}

// QWidget keeps its own copy of the frame, which can lag behind the window
// manager's; the window's handle asks the platform.
QPoint framePosition(const QWidget *window)
{
    if (const QWindow *handle = window->windowHandle(); handle && handle->isVisible())
        return handle->framePosition();
    return window->pos();
}

void placeFrame(QWidget *window, QPoint corner)
{
    delete window->findChild<QObject *>(QString::fromLatin1(FramePlacer::Name), Qt::FindDirectChildrenOnly);
    window->move(corner);
    new FramePlacer(window, corner);
}

} // namespace tamlo::ui
