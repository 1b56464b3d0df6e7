/*
 * Keeps a newest-first list of shown node keys and a position into it. back moves the position to
 * older entries (higher indexes), forward to newer ones, and each step recomputes which directions
 * still reach a non-empty entry.
 */
#include "navigationhistory.h"

QString NavigationHistory::entry(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : QString();
}

void NavigationHistory::updateBack()
{
    // Back needs a non-empty older entry within Size: with Size 1001 the last index is 1000, so
    // back stops there.
    m_backEnabled = m_position < Size - 1 && !entry(m_position + 1).isEmpty();
}

void NavigationHistory::record(const QString &key)
{
    m_entries.prepend(key);
    if (m_entries.size() > Size)
        m_entries.removeLast();
    m_backEnabled = !entry(1).isEmpty() && m_position < Size - 1;
}

QString NavigationHistory::back()
{
    if (!m_backEnabled)
        return {};
    ++m_position;
    updateBack();
    m_forwardEnabled = !entry(m_position - 1).isEmpty();
    return entry(m_position);
}

QString NavigationHistory::forward()
{
    if (!m_forwardEnabled)
        return {};
    --m_position;
    updateBack();
    m_forwardEnabled = m_position >= 1 && !entry(m_position - 1).isEmpty();
    return entry(m_position);
}
