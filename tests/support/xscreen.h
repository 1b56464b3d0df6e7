#pragma once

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

// A window named as the program names one, with a box and a button: the main
// window ("fm_main", sizable, 500×360) or else an application-modal dialog
// over `parent`, as the program runs its dialogs.
std::unique_ptr<QWidget> makeNamedWindow(const QString &name, QWidget *parent = nullptr);

} // namespace tamlo::test
