#include "windowframe.h"

#include "x11window.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tamlo::ui {

namespace {

// A window manager answers at once; one that does not within this is not waited for.
constexpr int FrameAnswerMs = 250;
// Some window managers tell the frame only after the window first shows.
constexpr int FrameWaitMs = 3000;
constexpr int FramePollMs = 10;

QPoint topLeftOf(const QMargins &margins)
{
    return QPoint(margins.left(), margins.top());
}

QMargins styleFrame(const QWidget *window)
{
    const QStyle *style = window->style();
    const int side = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(side, title + side, side, side);
}

// Qt moves a window on the screen by its frame as Qt knows it, which lags
// behind some window managers; its native window is moved by its inside.
void moveInside(QWidget *window, QPoint inside)
{
    if (QWindow *handle = window->windowHandle(); handle && handle->isVisible())
        handle->setPosition(inside);
    else
        window->move(inside);
}

bool isMaximizedOrMinimized(const QWidget *window)
{
    return window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

QMargins drawnFrame(const QWindow *handle)
{
    return x11::frameExtents(handle).value_or(QMargins());
}

// What the running window manager has shown of its frames: some never tell
// a frame before they draw it, and are not asked again.
struct FrameKnowledge
{
    quint32 windowManager = 0;
    bool silent = false;
    std::optional<QMargins> lastDrawn;
};

FrameKnowledge &knowledgeOf(quint32 windowManager)
{
    static FrameKnowledge known;
    if (known.windowManager != windowManager)
        known = FrameKnowledge{windowManager, false, std::nullopt};
    return known;
}

// A frame drawn around another window of the program on the screen: most
// likely the frame the next one gets.
std::optional<QMargins> frameOfAnotherWindow(const QWidget *window)
{
    for (const QWindow *other : QGuiApplication::topLevelWindows()) {
        if (other == window->windowHandle() || !other->isExposed())
            continue;
        if (const auto drawn = x11::frameExtents(other))
            return drawn;
    }
    return std::nullopt;
}

// Once the window is on the screen, the window manager tells its frame, some
// only a moment after the window first shows: a window not where it was asked
// to be is moved once, before anyone could have moved it. Goes once it has
// looked, whatever the window's state.
class FrameCorrector : public QObject
{
public:
    FrameCorrector(QWidget *window, QPoint corner)
        : QObject(window), m_window(window), m_handle(window->windowHandle()), m_corner(corner)
    {
        m_handle->installEventFilter(this);
        m_poll.setInterval(FramePollMs);
        connect(&m_poll, &QTimer::timeout, this, &FrameCorrector::tryCorrect);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed()) {
            m_handle->removeEventFilter(this);
            m_manager = x11::windowManager();
            m_clock.start();
            m_poll.start();
            tryCorrect();
        }
        return false;
    }

private:
    void tryCorrect()
    {
        if (!m_handle) {
            deleteLater();
            return;
        }
        const std::optional<QMargins> drawn = x11::frameExtents(m_handle);
        if (!drawn && m_manager && m_clock.elapsed() < FrameWaitMs)
            return;
        m_poll.stop();
        if (m_manager && drawn)
            knowledgeOf(*m_manager).lastDrawn = drawn;
        const QPoint wanted = m_corner + topLeftOf(drawn.value_or(QMargins()));
        if (!isMaximizedOrMinimized(m_window) && x11::insidePosition(m_handle).value_or(wanted) != wanted)
            moveInside(m_window, wanted);
        deleteLater();
    }

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    QPoint m_corner;
    std::optional<quint32> m_manager; // the window manager that frames it, if any
    QElapsedTimer m_clock;
    QTimer m_poll;
};

// Restores the stored normal placement at the window's first return from
// maximized, after the window manager has put it where it thinks fit.
class NormalRestorer : public QObject
{
public:
    NormalRestorer(QWidget *window, std::optional<QPoint> corner, QSize size)
        : QObject(window), m_window(window), m_corner(corner), m_size(size)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::WindowStateChange || isMaximizedOrMinimized(m_window))
            return false;
        m_window->removeEventFilter(this);
        QTimer::singleShot(0, m_window, [window = m_window, corner = m_corner, size = m_size] {
            window->resize(size);
            if (corner)
                moveInside(window, *corner + topLeftOf(expectedFrame(window)));
        });
        deleteLater();
        return false;
    }

private:
    QWidget *m_window;
    std::optional<QPoint> m_corner;
    QSize m_size;
};

} // namespace

QMargins expectedFrame(QWidget *window)
{
    if (const QWindow *handle = window->windowHandle(); handle && handle->isVisible())
        return x11::frameExtents(handle).value_or(x11::isX11() ? QMargins() : handle->frameMargins());
    if (!x11::isX11())
        return styleFrame(window);
    const auto manager = x11::windowManager();
    if (!manager)
        return {};
    FrameKnowledge &known = knowledgeOf(*manager);
    if (!known.silent && x11::windowManagerTellsFrames()) {
        window->winId(); // the window manager answers of a native window
        if (const auto answered = x11::requestFrameExtents(window->windowHandle(), FrameAnswerMs))
            return *answered;
    }
    known.silent = true;
    if (const auto drawn = frameOfAnotherWindow(window))
        return *drawn;
    return known.lastDrawn.value_or(styleFrame(window));
}

// The X server knows where the window's inside is; Qt's idea of it comes from
// events that some window managers send with other coordinates.
QPoint framePosition(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (!handle || !handle->isVisible())
        return window->pos();
    if (const auto inside = x11::insidePosition(handle))
        return *inside - topLeftOf(drawnFrame(handle));
    return handle->framePosition();
}

// Every window manager puts a window's inside where it was asked to, while a
// frame corner asked for before the frame exists is read differently by each:
// the inside is placed, by the frame expected. A native window is placed by its
// inside; before it exists, Qt places it by its frame.
void placeFrame(QWidget *window, QPoint corner, const QMargins &frame)
{
    if (!x11::isX11()) {
        window->move(corner);
        return;
    }
    window->winId();
    window->move(corner + topLeftOf(frame));
    new FrameCorrector(window, corner);
}

void restoreNormalOnce(QWidget *window, std::optional<QPoint> corner, QSize size)
{
    new NormalRestorer(window, corner, size);
}

} // namespace tamlo::ui
