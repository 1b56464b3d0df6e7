#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace tamlo::test {

// For tests on an X screen of their own (see XSession), which reach it
// through DISPLAY.

// Runs an X tool (xwininfo, xprop, xdotool) and returns what it printed;
// empty when it failed or did not end in time.
std::optional<QString> runXTool(const QString &program, const QStringList &arguments);

// The X window id of a top-level window, as the X tools take it.
QString windowId(const QWidget *window);

// A window's inside, place and size, as the X server has it: xwininfo asks
// the server itself, where Qt's idea may be off under some window managers.
std::optional<QRect> serverGeometry(const QString &id);
std::optional<QRect> serverGeometry(const QWidget *window);

// Figures from the X server are in its device pixels, which a scaled screen
// (Xft.dpi, QT_SCALE_FACTOR) makes larger than Qt's logical ones.

// The frame the window manager published for a window (_NET_FRAME_EXTENTS).
std::optional<QMargins> serverFrameExtents(const QWidget *window);

// A top-level window's ancestor that is a child of the root: the frame a
// reparenting window manager drew, or the window itself where none did.
std::optional<QString> outermostWindowId(const QWidget *window);

// A top-level window's frame as the X server has it: its inside grown by the
// frame the window manager published, or, where it published none, its
// outermost ancestor below the root, border and all.
std::optional<QRect> serverFrame(const QWidget *window);

// The work area the window manager published (_NET_WORKAREA), or the whole
// screen where none did.
std::optional<QRect> serverWorkArea();

// A control's place and size as the X server has them: its window's inside
// there, and the control's place in it scaled as the window is.
QRect serverRect(const QWidget *widget);

// A window named as the program names one, with a box and a button: the main
// window ("fm_main", sizable, 500×360) or else an application-modal dialog
// over `parent`, as the program runs its dialogs ("fm_Dog" as large as the
// dog dialog).
std::unique_ptr<QWidget> makeNamedWindow(const QString &name, QWidget *parent = nullptr);

} // namespace tamlo::test
