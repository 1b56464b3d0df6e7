#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>

#include <optional>

class QWidget;

namespace tamlo::ui {

// The frame the window manager puts around a top-level window, outside its
// size. Asked of the window manager before the window is on the screen; where
// none answers, the style's frame stands in (none where no window manager runs).
QMargins expectedFrame(QWidget *window);

// The top-left corner of the window's frame, as the X server and the window
// manager have it once the window is on the screen.
QPoint framePosition(const QWidget *window);

// Opens the window, not yet shown, with the top-left corner of its frame at
// `corner`, its inside placed by `frame`, the frame expected. Should the window
// manager draw another frame, the window is moved once as it first comes up.
void placeFrame(QWidget *window, QPoint corner, const QMargins &frame);

// A window opened maximized goes back to its normal size and, where known,
// the frame corner when it is first restored: some window managers know no
// other place for it than the whole screen.
void restoreNormalOnce(QWidget *window, std::optional<QPoint> corner, QSize size);

} // namespace tamlo::ui
