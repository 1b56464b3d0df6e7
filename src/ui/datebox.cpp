#include "datebox.h"

#include "clock.h"
#include "helpers.h"
#include "messages.h"
#include "onelinebox.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace tamlo::ui {

// The text field of the date box: whole dates replace the text, edits edit it.
class DateLine : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

    std::function<void()> openCalendar;
    // Set when the box takes the focus or gets a date from the program; cleared by the first change typed.
    bool fresh = true;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        // Coming back to the window or from a popup continues the typing under way.
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
            fresh = true;
        QLineEdit::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
            return;
        // Leaving the box shows the date as it was read.
        const QDate date = DateBox::readDate(text());
        if (date.isValid() && text() != shortDateText(date))
            setText(shortDateText(date));
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const bool alt = event->modifiers() & Qt::AltModifier;
        if (event->key() == Qt::Key_F4 || (alt && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up))) {
            openCalendar();
            return;
        }
        // Enter hands the date to the window (OK, "Dále >"); a refusal keeps the focus here, and typing anew
        // then replaces the date whole, as after coming into the box.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            fresh = true;
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const QString typed = event->text();
        const bool printable = !command && !typed.isEmpty() && typed.at(0).isPrint();
        const bool paste = event->matches(QKeySequence::Paste);
        if (printable || paste)
            replaceWhenFresh();
        // The paste every one-line box makes, once the rule above chose what it replaces.
        if (paste && pasteOneLine(this))
            return;
        QLineEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent *event) override
    {
        if (!event->commitString().isEmpty())
            replaceWhenFresh();
        QLineEdit::inputMethodEvent(event);
    }

    // The menu's "Vložit" replaces the date as Ctrl+V does.
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        replaceWhenFresh();
        QLineEdit::contextMenuEvent(event);
    }

    // The middle button pastes the X11 selection at the click; into a fresh box it replaces the date.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (event->button() == Qt::MiddleButton && fresh && !isReadOnly() && clipboard->supportsSelection()) {
            selectAll();
            insert(clipboard->text(QClipboard::Selection));
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

private:
    void replaceWhenFresh()
    {
        if (fresh && !hasSelectedText())
            selectAll();
    }
};

DateBox::DateBox(Blank blank, const QString &refusal, QWidget *parent)
    : QWidget(parent), m_blank(blank), m_refusal(refusal)
{
    m_text = new DateLine(this);
    if (blank == Blank::Allowed)
        m_text->setPlaceholderText(QStringLiteral("neurčeno"));
    m_text->setAcceptDrops(false);
    pasteOwnWay(m_text);
    m_text->openCalendar = [this] { showCalendar(); };
    m_button = new QToolButton(this);
    m_button->setArrowType(Qt::DownArrow);
    m_button->setToolTip(QStringLiteral("Vybrat datum v kalendáři"));
    m_button->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_text);
    fitWidth();
    connect(m_text, &QLineEdit::textChanged, this, &DateBox::textChanged);
    connect(m_text, &QLineEdit::textEdited, this, [this] { m_text->fresh = false; });
    connect(m_button, &QToolButton::clicked, this, &DateBox::showCalendar);
}

QString DateBox::notADate(const QString &name)
{
    return name + QStringLiteral(" není platné datum. Zadejte datum ve tvaru d.m.rrrr.");
}

// Day, month and a four-digit year, blanks only around them; the years of the stored dates begin at 1900.
QDate DateBox::readDate(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})\\s*\\.\\s*(\\d{1,2})\\s*\\.\\s*(\\d{4})\\s*$"));
    const QRegularExpressionMatch parts = form.match(text);
    if (!parts.hasMatch())
        return {};
    const QDate date(parts.captured(3).toInt(), parts.captured(2).toInt(), parts.captured(1).toInt());
    return date.isValid() && date.year() >= 1900 ? date : QDate();
}

QDate DateBox::date() const
{
    return m_date;
}

void DateBox::setDate(QDate date)
{
    m_text->setText(shortDateText(date));
    m_text->fresh = true;
}

bool DateBox::isBlank() const
{
    return m_text->text().trimmed().isEmpty();
}

bool DateBox::holdsNonDate() const
{
    return !m_date.isValid() && !isBlank();
}

bool DateBox::isAcceptable() const
{
    return m_date.isValid() || (isBlank() && m_blank == Blank::Allowed);
}

QLineEdit *DateBox::lineEdit() const
{
    return m_text;
}

bool DateBox::confirm(QWidget *window, const QString &title)
{
    if (isAcceptable())
        return true;
    Messages::warning(window, title, m_refusal);
    focusWhole();
    return false;
}

void DateBox::focusWhole()
{
    for (QWidget *above = parentWidget(); above; above = above->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(above))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(this))
                    tabs->setCurrentIndex(i);
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->selectAll();
}

void DateBox::textChanged()
{
    const QDate date = readDate(m_text->text());
    if (date == m_date)
        return;
    m_date = date;
    emit dateChanged(m_date);
}

void DateBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitWidth();
}

// Room for "neurčeno" and for the widest date, whatever the layout around the box offers.
void DateBox::fitWidth()
{
    const QFontMetrics metrics(m_text->font());
    int textWidth = metrics.horizontalAdvance(QStringLiteral("neurčeno"));
    for (const QChar digit : QStringLiteral("0123456789"))
        textWidth = qMax(textWidth, metrics.horizontalAdvance(QStringLiteral("%1%1.%1%1.%1%1%1%1").arg(digit)));
    const QMargins margins = m_text->textMargins();
    QStyleOptionFrame option;
    option.initFrom(m_text);
    option.lineWidth = m_text->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_text);
    // QLineEdit keeps two pixels on either side of its text, and the caret needs one more.
    const QSize content(textWidth + margins.left() + margins.right() + 2 * 2 + 1, metrics.height());
    m_text->setMinimumWidth(m_text->style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, m_text).width());
}

// Empty, the calendar opens on today's month rather than on some far date.
void DateBox::showCalendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setWindowFlags(Qt::Popup);
        const auto pick = [this](QDate picked) {
            setDate(picked);
            m_calendar->hide();
            m_text->setFocus(Qt::PopupFocusReason);
        };
        connect(m_calendar, &QCalendarWidget::clicked, this, pick);
        connect(m_calendar, &QCalendarWidget::activated, this, pick);
    }
    const QDate shown = m_date.isValid() ? m_date : tamlo::Clock::today();
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

} // namespace tamlo::ui
