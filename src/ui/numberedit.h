#pragma once

class QLineEdit;

namespace tamlo::ui {

// Makes a box accept digits only, at most maxDigits of them; more than nine
// are not allowed, so the value always fits an int.
void SetNumberStyle(QLineEdit *box, int maxDigits = 9);

} // namespace tamlo::ui
