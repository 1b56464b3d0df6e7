/*
 * Paints a plain-text label cut at the right with an ellipsis when its text is wider than the room
 * inside frame and margins, and shows the whole text as its tooltip. isElided compares the text's
 * advance with textArea, and paintEvent and event both go by it, so the cut and the tooltip appear
 * together. A word-wrapped label is never cut.
 */
#include "elidedlabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace tamlo::ui {

namespace {
const QString Ellipsis = QStringLiteral("…");
}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // Plain text keeps the measured width equal to what is drawn; rich-text markup would be
    // measured as characters.
    setTextFormat(Qt::PlainText);
}

// As narrow as the ellipsis: the text's own width is only a wish.
QSize ElidedLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    const QMargins frame = contentsMargins();
    const int narrowest = fontMetrics().horizontalAdvance(Ellipsis) + frame.left() + frame.right() + 2 * margin();
    hint.setWidth(qMin(hint.width(), narrowest));
    return hint;
}

QRect ElidedLabel::textArea() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

bool ElidedLabel::isElided() const
{
    return !wordWrap() && fontMetrics().horizontalAdvance(text()) > textArea().width();
}

// A tooltip of its own wins; otherwise a cut text offers itself whole.
bool ElidedLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isElided()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    if (!isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = textArea();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    // visualAlignment turns leading and trailing alignment into left and right under a
    // right-to-left layout.
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace tamlo::ui
