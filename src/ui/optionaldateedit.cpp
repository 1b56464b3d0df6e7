/*
 * Pairs a check box with a date box whose lowest date, UnsetMarker, doubles as the unset state.
 * Toggling the check box runs showState, which swaps the minimum date, the special text and the
 * enabled state, parks the box on the marker when unticked and restores m_lastDate when ticked, so
 * date() reads the box only while ticked.
 */
#include "optionaldateedit.h"

#include "clock.h"
#include "dateedit.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace tamlo::ui {

namespace {
// The box's lowest date stands for "not set" and shows the special text.
const QDate UnsetMarker(1900, 1, 1);
} // namespace

OptionalDateEdit::OptionalDateEdit(QWidget *parent) : QWidget(parent), m_lastDate(tamlo::Clock::today())
{
    m_set = new QCheckBox(this);
    m_set->setObjectName(QStringLiteral("chkSet"));
    m_set->setToolTip(QStringLiteral("Zaškrtnutím datum určíte, bez zaškrtnutí zůstane neurčeno"));
    m_set->setAccessibleName(QStringLiteral("Určit datum"));
    m_date = new DateEdit(this);
    m_date->setMinimumDate(UnsetMarker);
    m_date->setSpecialValueText(UnsetText);
    m_date->setDate(UnsetMarker);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_set);
    layout->addWidget(m_date, 1);
    connect(m_set, &QCheckBox::toggled, this, &OptionalDateEdit::showState);
    // Called directly as well as through toggled: the box starts unticked, so setChecked(false)
    // emits nothing and showState would not run otherwise.
    setSet(false);
}

void OptionalDateEdit::setDate(QDate date)
{
    // The marker itself or any earlier date counts as unset; such a date leaves m_lastDate alone,
    // so ticking again shows the date held before.
    const bool valid = date.isValid() && date > UnsetMarker;
    if (valid) {
        m_lastDate = date;
        m_date->setDate(date);
    }
    setSet(valid);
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
    showState(set);
}

void OptionalDateEdit::showState(bool set)
{
    // Checked before the minimum changes below, since raising it would move the box off the
    // marker.
    const bool showsDate = m_date->date() > UnsetMarker;
    if (!set && showsDate)
        m_lastDate = m_date->date();
    // Ticked, the marker is no longer reachable: it would read "neurčeno" yet be stored.
    m_date->setMinimumDate(set ? UnsetMarker.addDays(1) : UnsetMarker);
    m_date->setSpecialValueText(set ? QString() : UnsetText);
    if (set && !showsDate)
        m_date->setDate(m_lastDate);
    if (!set)
        m_date->setDate(UnsetMarker);
    m_date->setEnabled(set);
}

} // namespace tamlo::ui
