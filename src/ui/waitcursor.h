#pragma once

#include <QApplication>

namespace tamlo::ui {

// The hourglass for as long as it lives, also when a database error ends the work early.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The normal pointer while it lives, over an hourglass that is showing (a
// message box asks for the user while the work behind it waits).
class NormalCursor
{
public:
    NormalCursor() : m_over(QApplication::overrideCursor() != nullptr)
    {
        if (m_over)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor()
    {
        if (m_over)
            QApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor &) = delete;
    NormalCursor &operator=(const NormalCursor &) = delete;

private:
    bool m_over;
};

} // namespace tamlo::ui
