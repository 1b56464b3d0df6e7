#pragma once

#include <QMargins>
#include <QPoint>

#include <optional>

class QWindow;

namespace tamlo::ui::x11 {

// What the X server and the window manager say of a top-level window. Each is
// empty when the program does not run on X11 or the window has no native
// window yet. Qt's own idea of a window's place comes from the events it has
// read, which some window managers send with other coordinates.
//
// The X server counts device pixels; every figure here is in Qt's logical
// pixels of the screen it lies on, as Qt's own are, so that it can be mixed
// with them on a scaled screen (Xft.dpi, QT_SCALE_FACTOR) too.

// Whether the program talks to an X server.
bool isX11();

// The window manager that runs and says it does (_NET_SUPPORTING_WM_CHECK),
// by the window it names itself with; empty where none runs. A window manager
// that has ended leaves its other marks behind.
std::optional<quint32> windowManager();

// The frame the window manager has drawn around the window (_NET_FRAME_EXTENTS).
std::optional<QMargins> frameExtents(const QWindow *window);

// Where the window's inside is on the screen, as the X server has it.
std::optional<QPoint> insidePosition(const QWindow *window);

// The top-left corner of the window's frame, as the X server has it: its
// inside less the frame the window manager published, or, where it published
// none, the outer corner of the window's outermost ancestor below the root
// (the frame a reparenting window manager drew, or the window itself, border
// and all, where none did).
std::optional<QPoint> frameCorner(const QWindow *window);

} // namespace tamlo::ui::x11
