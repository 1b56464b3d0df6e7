#pragma once

class QString;
class QWidget;

namespace tamlo::ui {

// The object name of the window that says why a box refused something; it is
// one of the box's children.
inline constexpr char RefusalTipName[] = "tamloRefusalTip";

// Says `why` in a small window of the program's own above `box` (below it where
// the box's screen has no room above), placed before it shows from where the X
// server has the box, so that it never covers it. It takes neither a click nor
// the focus, and stays 4 s wherever the pointer goes; sooner it ends only with
// endRefusal(), when the focus settles anywhere but the box (in another
// control, window or program; a popup open has yet to say where it goes, and
// the box's own menu gives it back), or when the box hides or its window moves.
void showRefusal(QWidget *box, const QString &why);

// Readies the window for `box` before anything is refused, so that it knows
// from the start where the box's focus has been: showRefusal() readies it
// too, but too late to know of a popup menu the box has just closed.
void readyRefusal(QWidget *box);

// Takes back what showRefusal() said of `box`, if it still shows.
void endRefusal(QWidget *box);

} // namespace tamlo::ui
