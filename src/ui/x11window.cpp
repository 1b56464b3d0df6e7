#include "x11window.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace tamlo::ui::x11 {

namespace {

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The reply to a request, empty where the server refused it. The refusal is
// taken with the reply and dropped: a window that has gone is no fault here.
template <typename Cookie, typename Reply>
ReplyPtr<Reply> answer(xcb_connection_t *c, Cookie cookie,
                       Reply *(*read)(xcb_connection_t *, Cookie, xcb_generic_error_t **))
{
    xcb_generic_error_t *error = nullptr;
    Reply *reply = read(c, cookie, &error);
    std::free(error);
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_connection_t *connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The native window of a top-level window that has one.
std::optional<xcb_window_t> nativeOf(const QWindow *window)
{
    if (!window || !window->handle())
        return std::nullopt;
    return static_cast<xcb_window_t>(window->winId());
}

// An atom stays the same for as long as the server runs: each is asked once.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    static QHash<QByteArray, xcb_atom_t> known;
    const QByteArray key(name);
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    const auto reply =
        answer(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(key.size()), name), &xcb_intern_atom_reply);
    if (!reply)
        return XCB_ATOM_NONE;
    known.insert(key, reply->atom);
    return reply->atom;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

std::optional<xcb_window_t> windowProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name)
{
    const auto reply = answer(c, xcb_get_property(c, 0, window, name, XCB_ATOM_WINDOW, 0, 1), &xcb_get_property_reply);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

// Device pixels, as the X server counts them, from here to toLogical().

std::optional<QMargins> publishedFrame(xcb_connection_t *c, xcb_window_t window)
{
    const auto reply =
        answer(c, xcb_get_property(c, 0, window, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
               &xcb_get_property_reply);
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *sides = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // Left, right, top, bottom.
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

std::optional<QPoint> insideOnServer(xcb_connection_t *c, xcb_window_t window)
{
    const auto geometry = answer(c, xcb_get_geometry(c, window), &xcb_get_geometry_reply);
    if (!geometry)
        return std::nullopt;
    const auto place =
        answer(c, xcb_translate_coordinates(c, window, geometry->root, 0, 0), &xcb_translate_coordinates_reply);
    if (!place)
        return std::nullopt;
    return QPoint(place->dst_x, place->dst_y);
}

// A window manager that frames a window reparents it into its frame, a child
// of the root; one that does not leaves the window itself there, its border
// (if any) part of it. Either way that child of the root is what was placed.
std::optional<QPoint> outermostOnServer(xcb_connection_t *c, xcb_window_t window)
{
    xcb_window_t current = window;
    for (;;) {
        const auto tree = answer(c, xcb_query_tree(c, current), &xcb_query_tree_reply);
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        current = tree->parent;
    }
    const auto geometry = answer(c, xcb_get_geometry(c, current), &xcb_get_geometry_reply);
    if (!geometry)
        return std::nullopt;
    return QPoint(geometry->x, geometry->y);
}

// The screen that holds a point the X server gives; each keeps its top-left
// corner in both counts.
const QScreen *screenOnServer(QPoint device, const QWindow *window)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        if (QRect(logical.topLeft(), logical.size() * screen->devicePixelRatio()).contains(device))
            return screen;
    }
    return window->screen();
}

// Qt measures from the corner of the screen a point lies on, its device
// pixels divided by the screen's ratio.
QPoint toLogical(QPoint device, const QWindow *window)
{
    const QScreen *screen = screenOnServer(device, window);
    if (!screen)
        return device;
    const QPoint origin = screen->geometry().topLeft();
    return origin + (QPointF(device - origin) / screen->devicePixelRatio()).toPoint();
}

QMargins toLogical(QMargins device, const QWindow *window)
{
    const qreal ratio = window->devicePixelRatio();
    return QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio), qRound(device.right() / ratio),
                    qRound(device.bottom() / ratio));
}

} // namespace

bool isX11()
{
    return connection() != nullptr;
}

std::optional<quint32> windowManager()
{
    xcb_connection_t *c = connection();
    if (!c)
        return std::nullopt;
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const auto marker = windowProperty(c, rootWindow(c), check);
    if (!marker || windowProperty(c, *marker, check) != marker)
        return std::nullopt;
    return *marker;
}

std::optional<QMargins> frameExtents(const QWindow *window)
{
    xcb_connection_t *c = connection();
    const auto native = nativeOf(window);
    if (!c || !native)
        return std::nullopt;
    const auto frame = publishedFrame(c, *native);
    return frame ? std::optional(toLogical(*frame, window)) : std::nullopt;
}

std::optional<QPoint> insidePosition(const QWindow *window)
{
    xcb_connection_t *c = connection();
    const auto native = nativeOf(window);
    if (!c || !native)
        return std::nullopt;
    const auto inside = insideOnServer(c, *native);
    return inside ? std::optional(toLogical(*inside, window)) : std::nullopt;
}

// Converted once, as a corner: each part converted on its own could be a
// pixel off, and the window would creep by it from one opening to the next.
std::optional<QPoint> frameCorner(const QWindow *window)
{
    xcb_connection_t *c = connection();
    const auto native = nativeOf(window);
    if (!c || !native)
        return std::nullopt;
    std::optional<QPoint> corner;
    if (const auto frame = publishedFrame(c, *native)) {
        if (const auto inside = insideOnServer(c, *native))
            corner = *inside - QPoint(frame->left(), frame->top());
    }
    if (!corner)
        corner = outermostOnServer(c, *native);
    return corner ? std::optional(toLogical(*corner, window)) : std::nullopt;
}

} // namespace tamlo::ui::x11
