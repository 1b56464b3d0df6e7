#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace tamlo::ui {
class DateBox;
}

namespace tamlo::test {

// Every date box in a test holds this date before the user types.
inline const QDate ProposedDate(2026, 12, 15);

// The ways a user types a date into a box holding ProposedDate, one row per
// way, for each box named: columns "box" (its objectName), "steps" and
// "stored" (the date OK must store; invalid: none).
void addDateTypingRows(const QStringList &boxes, bool blankAllowed);
// Texts that are no date, typed in several ways: columns "box", "steps" and
// "kept" (the text the box must still hold after the refusal).
void addDateRefusalRows(const QStringList &boxes, bool blankAllowed);

// Plays `steps` on the box as a user would, then leaves it with Tab:
// "tab" comes in from the box before it, "click:N" clicks at caret position N,
// "ctrl+a", "home", "end", "backspace", "delete", "shift+right", "enter" press keys,
// "type:TEXT" types, "paste:TEXT" pastes with Ctrl+V; steps are separated by "|".
void typeIntoDate(ui::DateBox *box, const QString &steps);

// The width a line edit shows its text in, as laid out now.
int textRoom(QLineEdit *line);

} // namespace tamlo::test
