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

// Whether a window manager runs that tells the frame it will draw before the
// window is on the screen (_NET_REQUEST_FRAME_EXTENTS).
bool windowManagerTellsFrames();

// Asks the window manager for the frame it will draw around the window, not
// yet on the screen, and waits at most `timeoutMs` for the answer.
std::optional<QMargins> requestFrameExtents(const QWindow *window, int timeoutMs);

// Where the window's inside is on the screen, as the X server has it.
std::optional<QPoint> insidePosition(const QWindow *window);

} // namespace tamlo::ui::x11
