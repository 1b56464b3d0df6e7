#pragma once

class QApplication;

namespace tamlo::ui {

// Every one-line box (QLineEdit) of the application stores what it shows: a
// line break (CR, LF or CR LF) the user pastes, drops or types into a box
// becomes one space, and so does any break already in a text the user edits.
// Texts the program puts into a box, such as stored ones, stay as they are.
// The boxes inside spin boxes (and Qt's date-time edits) keep their own rules.
void keepBoxesOneLine(QApplication &app);

} // namespace tamlo::ui
