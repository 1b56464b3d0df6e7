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

// Ctrl+V or Shift+Insert with a text that is not one line, or does not fit:
// the line that fits goes in as one paste, its own step of the undo history
// as Qt's paste is (the validator's own rewrite would clear the history), and
// a box's maximum length counts only what is kept. False when the text goes
// in as it is, so that Qt's own paste takes it.
bool pasteOneLine(QLineEdit *box);

// For a box whose keyboard paste follows a rule of its own: the box calls
// pasteOneLine() itself, once its rule has run.
void pasteOwnWay(QLineEdit *box);

// Ends the step of the box's undo history under way, so that Ctrl+Z takes back
// what the program inserts next for the user (a paste) and nothing else.
void endUndoStep(QLineEdit *box);

} // namespace tamlo::ui
