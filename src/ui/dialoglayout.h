#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tamlo::ui {

// Gives a fixed dialog its designed client size, given in 1/1440 inch.
void setFixedClientSize(QWidget *dialog, int widthTwips, int heightTwips);

// The column beside a dialog's content: "OK" (cmdOK, the default button)
// above "Storno" (cmdCancel, which rejects the dialog, as Esc does).
struct OkCancelColumn
{
    QPushButton *ok;
    QPushButton *cancel;
    QVBoxLayout *layout;
};
OkCancelColumn okCancelColumn(QDialog *dialog);

// The row below a dialog's content: "Storno" (cmdCancel) left of "OK"
// (cmdOK, the default button), both at the right.
struct OkCancelRow
{
    QPushButton *ok;
    QPushButton *cancel;
    QHBoxLayout *layout;
};
OkCancelRow okCancelRow(QDialog *dialog);

} // namespace tamlo::ui
