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

// The outer top-left corner of the window's outermost ancestor below the
// root, as the X server has it: the frame a reparenting window manager drew,
// or the window itself, border and all, where none did.
std::optional<QPoint> outermostCorner(const QWindow *window);

} // namespace tamlo::ui::x11
