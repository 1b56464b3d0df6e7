#pragma once

#include <QMargins>
#include <QPoint>

class QWidget;

namespace tamlo::ui {

// The frame the window manager puts around a top-level window, outside its
// size: known once the window is on the screen, until then the style's
// stands in.
QMargins frameMargins(const QWidget *window);

// The top-left corner of the window's frame, as the window manager has it
// once the window is on the screen.
QPoint framePosition(const QWidget *window);

// Opens the window with the top-left corner of its frame at `corner`. A
// window manager frames a window only after it is on the screen, where Qt
// has already put the inside of the window at the corner: the window is
// moved by its frame, first by the frame of the program's other windows,
// then by its own once it is known.
void placeFrame(QWidget *window, QPoint corner);

} // namespace tamlo::ui
