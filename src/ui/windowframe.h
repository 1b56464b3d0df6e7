#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>

#include <optional>

class QWidget;

namespace tamlo::ui {

// Room to leave for the frame a window manager may draw around a top-level
// window, used to keep the whole window on the screen. Known only once the
// window is on the screen, so before that it is an allowance as large as
// common window managers draw; none where no window manager runs.
QMargins frameAllowance(const QWidget *window);

// A size beyond the available area of the screen under `corner` (a
// hand-edited file, a larger monitor of another day) is cut to what it holds,
// frame and all; one within it is kept.
QSize sizeOnScreen(const QWidget *window, QSize size, QPoint corner);

// The top-left corner of the window's frame, as the X server and the window
// manager have it once the window is on the screen.
QPoint framePosition(const QWidget *window);

// Asks for the window's frame to stand with its top-left corner at `corner`
// when it first shows: as given where the window lies on the available area
// there, else moved in from the edges as far as the whole window needs, its
// title bar below the area's top. With no corner, the window opens where it
// was designed to, or centred on its owner, moved in the same way. The
// request carries the corner as the frame's (ICCCM's NorthWest gravity),
// which the window manager honours whatever frame it draws. Nothing moves the
// window after it shows.
void placeFrame(QWidget *window, std::optional<QPoint> corner);

// A window opened maximized goes back to its normal size and, where known,
// the frame corner when it is first restored: some window managers know no
// other place for it than the whole screen.
void restoreNormalOnce(QWidget *window, std::optional<QPoint> corner, QSize size);

} // namespace tamlo::ui
