#include "dateedit.h"

#include <QKeyEvent>

namespace tamlo::ui {

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("d.M.yyyy"));
}

// Tab goes to the next box at once; QDateEdit would take it (and a typed
// separator, which must still move within the date) to its next part.
bool DateEdit::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool back =
            key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier);
        if (plain && (back || key->key() == Qt::Key_Tab))
            return QWidget::focusNextPrevChild(!back);
    }
    return QDateEdit::event(event);
}

// A part that a digit filled moves on by itself; the separator typed after it
// is then no move to the part after, where the month would go into the year.
void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool separator = typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isDigit();
    if (separator && m_movedOn) {
        m_movedOn = false;
        event->accept();
        return;
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    m_movedOn = typed.size() == 1 && typed.at(0).isDigit() && currentSection() != before;
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    m_movedOn = false;
    QDateEdit::focusInEvent(event);
}

} // namespace tamlo::ui
