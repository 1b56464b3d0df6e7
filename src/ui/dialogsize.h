#pragma once

class QWidget;

namespace tamlo::ui {

// Gives a fixed dialog its designed client size, given in 1/1440 inch.
void setFixedClientSize(QWidget *dialog, int widthTwips, int heightTwips);

} // namespace tamlo::ui
