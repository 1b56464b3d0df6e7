#pragma once

#include <QDateEdit>

namespace tamlo::ui {

// A date box with a calendar that Tab leaves in one step (a QDateEdit would
// walk its day, month and year first, and the next key typed would go into
// one of them) and that takes a date typed the way it reads: "5.3.2026".
class DateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // The last digit filled its part and moved on to the next one.
    bool m_movedOn = false;
};

} // namespace tamlo::ui
