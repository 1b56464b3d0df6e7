#include "datebox.h"

#include "clock.h"
#include "helpers.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace tamlo::ui {

namespace {

QDate parseDate(QString text)
{
    text.remove(u' ');
    const QDate date = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    return date.isValid() && date.year() >= 1900 ? date : QDate();
}

} // namespace

DateBox::DateBox(QWidget *parent) : QWidget(parent)
{
    m_text = new QLineEdit(this);
    m_text->setPlaceholderText(QStringLiteral("neurčeno"));
    m_text->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9. ]{0,12}")), m_text));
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
    connect(m_text, &QLineEdit::textChanged, this, &DateBox::textEdited);
    connect(m_button, &QToolButton::clicked, this, &DateBox::showCalendar);
}

QDate DateBox::date() const
{
    return m_date;
}

bool DateBox::holdsNonDate() const
{
    return !m_date.isValid() && !m_text->text().trimmed().isEmpty();
}

void DateBox::setDate(QDate date)
{
    m_text->setText(shortDateText(date));
}

void DateBox::textEdited()
{
    const QDate date = parseDate(m_text->text());
    if (date == m_date)
        return;
    m_date = date;
    emit dateChanged(m_date);
}

// Empty, the calendar opens on today's month rather than on some far date.
void DateBox::showCalendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate picked) {
            setDate(picked);
            m_calendar->hide();
            m_text->setFocus();
        });
    }
    const QDate shown = m_date.isValid() ? m_date : tamlo::Clock::today();
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
}

} // namespace tamlo::ui
