#pragma once

class QApplication;
class QLineEdit;

namespace tamlo::ui {

// Every one-line box (QLineEdit) of the application stores what it shows.
// Line breaks at the start or end of a text the user pastes, drops or types
// in are dropped (they end a copied line); a break inside it (CR, LF or
// CR LF) and a tab become one space, and so do those already in a text the
// user edits. Texts the program puts into a box, such as stored ones, stay as
// they are. The boxes inside spin boxes (and Qt's date-time edits) keep their
// own rules.
void keepBoxesOneLine(QApplication &app);

// Lets `box` hold at most `limit` characters, the length of the column its
// text is stored in: typing stops at the limit, and what is pasted is made one
// line first and then cut in whole characters, in the box where it is seen.
// A longer text the program puts in is cut to the limit too, so the box shows
// what would be stored.
void limitLength(QLineEdit *box, int limit);

// Starts a new step of the box's undo history, so that Ctrl+Z takes back what
// the program inserts next for the user (a paste) and not the typing before it.
void startUndoStep(QLineEdit *box);

} // namespace tamlo::ui
