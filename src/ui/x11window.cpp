#include "x11window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tamlo::ui::x11 {

namespace {

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> owned(Reply *reply)
{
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
        owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(key.size()), name), nullptr));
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
    const auto reply =
        owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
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
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, *native, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *sides = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // Left, right, top, bottom.
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

bool windowManagerTellsFrames()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_atom_t wanted = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootWindow(c), atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto *supported = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(supported, supported + count, wanted) != supported + count;
}

std::optional<QMargins> requestFrameExtents(const QWindow *window, int timeoutMs)
{
    xcb_connection_t *c = connection();
    const auto native = nativeOf(window);
    if (!c || !native)
        return std::nullopt;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = *native;
    request.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(c);
    QElapsedTimer clock;
    clock.start();
    do {
        if (const auto extents = frameExtents(window))
            return extents;
        QThread::msleep(2);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

std::optional<QPoint> insidePosition(const QWindow *window)
{
    xcb_connection_t *c = connection();
    const auto native = nativeOf(window);
    if (!c || !native)
        return std::nullopt;
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, *native), nullptr));
    if (!geometry)
        return std::nullopt;
    const auto place =
        owned(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, *native, geometry->root, 0, 0), nullptr));
    if (!place)
        return std::nullopt;
    return QPoint(place->dst_x, place->dst_y);
}

} // namespace tamlo::ui::x11
