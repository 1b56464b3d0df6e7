#pragma once

#include <QString>
#include <QStringList>

// The keys of the nodes the details pane has shown, newest first, for the
// pane's back and forward buttons. Keeps 1001 entries; the oldest drop out.
class NavigationHistory
{
public:
    static constexpr int Size = 1001;

    // A node shown; the position stays where the last step left it.
    void record(const QString &key);
    // One step older or newer; the key to show, empty when there is none.
    QString back();
    QString forward();

    bool canGoBack() const { return m_backEnabled; }
    bool canGoForward() const { return m_forwardEnabled; }
    int position() const { return m_position; }
    QString entry(int index) const; // empty outside the list

private:
    void updateBack();

    QStringList m_entries; // index 0: the newest
    int m_position = 0;
    bool m_backEnabled = false;
    bool m_forwardEnabled = false;
};
