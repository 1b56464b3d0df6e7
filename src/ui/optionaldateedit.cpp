#include "optionaldateedit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

#include "clock.h"

namespace tamlo::ui {

OptionalDateEdit::OptionalDateEdit(QWidget *parent) : QWidget(parent)
{
    m_set = new QCheckBox(this);
    m_set->setObjectName(QStringLiteral("chkSet"));
    m_set->setToolTip(QStringLiteral("Datum je zadáno"));
    m_date = new QDateEdit(this);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    m_date->setDate(tamlo::Clock::today());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_set);
    layout->addWidget(m_date, 1);
    connect(m_set, &QCheckBox::toggled, m_date, &QWidget::setEnabled);
    setSet(false);
}

void OptionalDateEdit::setDate(QDate date)
{
    if (date.isValid())
        m_date->setDate(date);
    setSet(date.isValid());
}

QDate OptionalDateEdit::date() const
{
    return isSet() ? m_date->date() : QDate();
}

bool OptionalDateEdit::isSet() const
{
    return m_set->isChecked();
}

void OptionalDateEdit::setSet(bool set)
{
    m_set->setChecked(set);
    m_date->setEnabled(set);
}

} // namespace tamlo::ui
