/*
 * Makes an eliding label act as a link. Hovering toggles an underline. A press records m_pressed
 * and emits pressed. A release emits released only inside the label, and emits clicked only for
 * the left button after a press. Enabling or disabling the label switches its blue colour on or
 * off.
 */
#include "linklabel.h"

#include <QMouseEvent>

namespace tamlo::ui {

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : ElidedLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("color: rgb(0, 0, 255)"));
}

void LinkLabel::setUnderlined(bool on)
{
    QFont shown = font();
    // No change means no setFont, so the label is not relaid out.
    if (shown.underline() == on)
        return;
    shown.setUnderline(on);
    setFont(shown);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    // A disabled label stays plain under the mouse.
    setUnderlined(isEnabled());
    ElidedLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    setUnderlined(false);
    ElidedLabel::leaveEvent(event);
}

// A link that acts loses its underline: a dialog may open over it.
void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    setUnderlined(false);
    emit pressed(event->button());
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // A release outside the label emits nothing and leaves the event unaccepted.
    if (!inside)
        return;
    emit released(event->button());
    if (wasPressed && event->button() == Qt::LeftButton)
        emit clicked();
    event->accept();
}

// Disabled, it reads grey like any disabled control and acts on nothing.
void LinkLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        setStyleSheet(isEnabled() ? QStringLiteral("color: rgb(0, 0, 255)") : QString());
    ElidedLabel::changeEvent(event);
}

} // namespace tamlo::ui
