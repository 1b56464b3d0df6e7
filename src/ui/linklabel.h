#pragma once

#include "elidedlabel.h"

namespace tamlo::ui {

// A blue label that acts like a link: underlined while the mouse is over it,
// and reporting presses, releases and clicks with their button. A long one
// gives way as any ElidedLabel.
class LinkLabel : public ElidedLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(const QString &text = QString(), QWidget *parent = nullptr);

signals:
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setUnderlined(bool on);
    bool m_pressed = false;
};

} // namespace tamlo::ui
