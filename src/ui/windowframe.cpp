#include "windowframe.h"

#include "x11window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tamlo::ui {

namespace {

// As wide as the frames of common window managers, title bar included.
constexpr QMargins CommonFrame(8, 40, 8, 8);

QMargins styleFrame(const QWidget *window)
{
    const QStyle *style = window->style();
    const int side = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(side, title + side, side, side);
}

QMargins largerOf(const QMargins &a, const QMargins &b)
{
    return QMargins(std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
                    std::max(a.bottom(), b.bottom()));
}

const QScreen *screenOf(const QWidget *window, QPoint corner)
{
    if (QScreen *screen = QGuiApplication::screenAt(corner))
        return screen;
    return window->screen();
}

// The window's frame, as large as the frame allowed for, moved in from the
// edges of the available area of the screen it opens on, its top left last.
QPoint cornerOnScreen(const QWidget *window, QPoint corner)
{
    const QScreen *screen = screenOf(window, corner);
    if (!screen)
        return corner;
    const QRect area = screen->availableGeometry();
    const QSize outer = window->size().grownBy(frameAllowance(window));
    return QPoint(std::max(area.left(), std::min(corner.x(), area.right() - outer.width() + 1)),
                  std::max(area.top(), std::min(corner.y(), area.bottom() - outer.height() + 1)));
}

// A window that lay on the available area with its frame's corner there lies
// there again, whatever frame the window manager draws; only one that cannot
// (a larger screen's place, a place past an edge) is moved in.
QPoint placeFor(const QWidget *window, QPoint corner)
{
    const QScreen *screen = screenOf(window, corner);
    if (!screen || screen->availableGeometry().contains(QRect(corner, window->size())))
        return corner;
    return cornerOnScreen(window, corner);
}

// Where a window with no place of its own opens: centred on its owner, as Qt
// centres a dialog, its frame taken as large as the owner's; or, with no
// owner on the screen, centred on the available area.
QPoint centredCorner(const QWidget *window)
{
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner && owner->isVisible()) {
        const QWindow *handle = owner->windowHandle();
        const QPoint inside = x11::insidePosition(handle).value_or(owner->geometry().topLeft());
        const QMargins frame = x11::frameExtents(handle).value_or(frameAllowance(window));
        return inside + QPoint((owner->width() - window->width()) / 2 - frame.left(),
                               (owner->height() - window->height()) / 2 - frame.top());
    }
    const QScreen *screen = window->screen();
    if (!screen)
        return window->pos();
    const QRect area = screen->availableGeometry();
    const QSize outer = window->size().grownBy(frameAllowance(window));
    return area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2);
}

bool isMaximizedOrMinimized(const QWidget *window)
{
    return window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

// The corner is asked for as the native window is about to map: the window
// has its final size then (a dialog takes its layout's as it shows), and it
// is the last moment before the window manager places it. Qt asks for a
// frame-inclusive place (NorthWest gravity) only while the window's last
// placement was of its frame, which showing may have undone.
class FramePlacer : public QObject
{
public:
    // With no corner, the window opens where the program moved it, if it
    // did so before it loaded its placement, or else centred. A window
    // without its native window yet gets it as it shows, just before it maps.
    FramePlacer(QWidget *window, std::optional<QPoint> corner)
        : QObject(window), m_window(window), m_corner(corner), m_designed(window->testAttribute(Qt::WA_Moved))
    {
        if (QWindow *handle = window->windowHandle())
            handle->installEventFilter(this);
        else
            window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::Show) {
                m_window->removeEventFilter(this);
                if (QWindow *handle = m_window->windowHandle())
                    handle->installEventFilter(this);
            }
            return false;
        }
        if (event->type() == QEvent::Show) {
            auto *handle = static_cast<QWindow *>(watched);
            handle->removeEventFilter(this);
            if (!isMaximizedOrMinimized(m_window))
                handle->setFramePosition(place());
            deleteLater();
        }
        return false;
    }

private:
    QPoint place() const
    {
        if (m_corner)
            return placeFor(m_window, *m_corner);
        if (m_designed)
            return placeFor(m_window, m_window->pos());
        return cornerOnScreen(m_window, centredCorner(m_window));
    }

    QWidget *m_window;
    std::optional<QPoint> m_corner;
    bool m_designed;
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
                window->windowHandle()->setFramePosition(placeFor(window, *corner));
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

QMargins frameAllowance(const QWidget *window)
{
    if (!x11::isX11())
        return styleFrame(window);
    if (!x11::windowManager())
        return {};
    return largerOf(CommonFrame, styleFrame(window));
}

// Qt's own idea of the place comes from events that some window managers
// send with other coordinates: the X server's is asked for.
QPoint framePosition(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (!handle || !handle->isVisible())
        return window->pos();
    return x11::frameCorner(handle).value_or(handle->framePosition());
}

// A side that fits the available area is kept, frame or not: a window sized
// to fill it keeps its size.
QSize sizeOnScreen(const QWidget *window, QSize size, QPoint corner)
{
    const QScreen *screen = screenOf(window, corner);
    if (!screen)
        return size;
    const QSize area = screen->availableGeometry().size();
    const QSize room = area.shrunkBy(frameAllowance(window));
    return QSize(size.width() <= area.width() ? size.width() : room.width(),
                 size.height() <= area.height() ? size.height() : room.height());
}

void placeFrame(QWidget *window, std::optional<QPoint> corner)
{
    if (corner) {
        window->move(*corner);
        window->winId();
    }
    new FramePlacer(window, corner);
}

void restoreNormalOnce(QWidget *window, std::optional<QPoint> corner, QSize size)
{
    new NormalRestorer(window, corner, size);
}

} // namespace tamlo::ui
