#include "refusaltip.h"

#include "x11window.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMoveEvent>
#include <QScreen>
#include <QStyleOption>
#include <QStylePainter>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

namespace tamlo::ui {

namespace {

constexpr int ShownFor = 4000; // ms

// Where the box's top left corner is on the screen as the X server has it:
// Qt's idea of where a window is can be off by a frame under some window
// managers.
QPoint boxCornerOnServer(const QWidget *box)
{
    const QWidget *window = box->window();
    if (const auto inside = x11::insidePosition(window->windowHandle()))
        return *inside + box->mapTo(window, QPoint(0, 0));
    return box->mapToGlobal(QPoint(0, 0));
}

// Above the box, so that neither the box nor the next one down is hidden;
// below it where its screen has no room above.
QPoint placeFor(const QWidget *box, QSize tip)
{
    const QPoint corner = boxCornerOnServer(box);
    // The box's own screen: its window may stand across two.
    const QScreen *screen = QGuiApplication::screenAt(QRect(corner, box->size()).center());
    if (!screen)
        screen = box->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(corner - QPoint(0, tip.height()), tip);
    const int above = corner.y() - tip.height();
    const int y = above >= room.top() ? above : corner.y() + box->height();
    const int x = qBound(room.left(), corner.x(), qMax(room.left(), room.right() + 1 - tip.width()));
    return {x, y};
}

// A window of its own rather than Qt's shared tooltip, which goes wherever the
// pointer leaves it and whenever a window takes the focus.
class RefusalTip : public QLabel
{
public:
    // On top and past the window manager, as X11 has a tooltip anyway: asked
    // for later, Qt would make its window a second time.
    explicit RefusalTip(QWidget *box)
        : QLabel(box, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint |
                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
          m_box(box)
    {
        setObjectName(QLatin1String(RefusalTipName));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
        m_time.setSingleShot(true);
        connect(&m_time, &QTimer::timeout, this, &QWidget::hide);
        box->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &RefusalTip::focusMoved);
    }

    void tell(const QString &why)
    {
        setText(why);
        adjustSize();
        move(placeFor(m_box, size()));
        m_box->window()->installEventFilter(this); // its moves; the box may have changed windows
        show();
        m_time.start(ShownFor);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box)
            noteFocus(event);
        if (isVisible() && endsRefusal(watched, event))
            hide();
        return false;
    }

    void paintEvent(QPaintEvent *event) override
    {
        QStylePainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        painter.drawPrimitive(QStyle::PE_PanelTipLabel, frame);
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    bool endsRefusal(const QObject *watched, const QEvent *event) const
    {
        if (watched == m_box)
            return event->type() == QEvent::Hide || (event->type() == QEvent::FocusOut && focusSettledElsewhere());
        if (watched != m_box->window() || event->type() != QEvent::Move)
            return false;
        const auto *move = static_cast<const QMoveEvent *>(event);
        return move->pos() != move->oldPos();
    }

    // As the box loses the focus. A popup that is open (the box's own menu, a
    // calendar beside it) has yet to say where the focus goes: closing, it
    // gives it back to the box or puts it elsewhere, and the box hears of it.
    // No control of the program having it, it has gone to another program,
    // unless a popup has just given it back (see noteFocus).
    bool focusSettledElsewhere() const
    {
        if (QApplication::activePopupWidget())
            return false;
        return QApplication::focusWidget() || !m_windowRegainsFocus;
    }

    // Whether the box's window is to get the focus back: once a popup has
    // closed, it may have none for a moment before the window system gives it
    // back (never on the offscreen platform). A popup closed as another
    // program took the focus gives it back to a program that has none. A key
    // or a click reaches the box only in a window that has the focus.
    void noteFocus(const QEvent *event)
    {
        if (event->type() == QEvent::FocusIn)
            m_windowRegainsFocus = static_cast<const QFocusEvent *>(event)->reason() == Qt::PopupFocusReason &&
                                   QGuiApplication::focusWindow();
        else if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            m_windowRegainsFocus = false;
    }

    void focusMoved(QWindow *focused)
    {
        if (focused && isFleeting(focused))
            return;
        if (focused && focused == m_box->window()->windowHandle())
            m_windowRegainsFocus = false;
        else if (isVisible() && (focused || !m_windowRegainsFocus))
            hide(); // another of the program's windows, or another program
    }

    // A menu or a tooltip holds the focus only while it is open.
    static bool isFleeting(const QWindow *window)
    {
        return window->type() == Qt::Popup || window->type() == Qt::ToolTip;
    }

    QWidget *m_box;
    QTimer m_time;
    bool m_windowRegainsFocus = false;
};

RefusalTip *tipOf(const QWidget *box)
{
    return box->findChild<RefusalTip *>(QLatin1String(RefusalTipName), Qt::FindDirectChildrenOnly);
}

RefusalTip *readyTip(QWidget *box)
{
    RefusalTip *tip = tipOf(box);
    return tip ? tip : new RefusalTip(box);
}

} // namespace

void readyRefusal(QWidget *box)
{
    readyTip(box);
}

void showRefusal(QWidget *box, const QString &why)
{
    readyTip(box)->tell(why);
}

void endRefusal(QWidget *box)
{
    if (RefusalTip *tip = tipOf(box))
        tip->hide();
}

} // namespace tamlo::ui
