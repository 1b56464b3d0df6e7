#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QStatusBar;
class QTreeWidgetItem;

// The path of the node shown, in the status bar: one panel per node, each
// with the node's icon and text; panels the path does not need are hidden.
class StatusPath : public QObject
{
    Q_OBJECT

public:
    static constexpr int PanelCount = 4;

    explicit StatusPath(QStatusBar *bar);

    void show(const QList<QTreeWidgetItem *> &path);
    // A plain text in the first panel, the others empty, no icons (empty text: all empty).
    void showText(const QString &text);
    QStringList texts() const; // of the visible panels

private:
    struct Panel
    {
        QWidget *box;
        QLabel *icon;
        QLabel *text;
    };
    QList<Panel> m_panels;
};
