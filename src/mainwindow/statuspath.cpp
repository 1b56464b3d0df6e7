/*
 * Builds a fixed row of status-bar panels, each a box holding an icon label and an eliding text
 * label, and fills them either from a path of tree nodes or from one plain text. The panels are
 * made once, start hidden, and are shown only by show or showText; texts reads back what those
 * calls left visible.
 */
#include "statuspath.h"

#include "elidedlabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTreeWidgetItem>

StatusPath::StatusPath(QStatusBar *bar) : QObject(bar)
{
    for (int i = 0; i < PanelCount; ++i) {
        auto *box = new QWidget(bar);
        box->setObjectName(QStringLiteral("sbPanel%1").arg(i + 1));
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(2, 0, 6, 0);
        auto *icon = new QLabel(box);
        auto *text = new tamlo::ui::ElidedLabel(box); // a long path gives way, the window keeps its width
        layout->addWidget(icon);
        layout->addWidget(text);
        bar->addWidget(box);
        box->hide();
        m_panels.append({box, icon, text});
    }
}

void StatusPath::show(const QList<QTreeWidgetItem *> &path)
{
    for (int i = 0; i < PanelCount; ++i) {
        const Panel &panel = m_panels[i];
        // QList::value gives a null pointer past the end of the path, so a path shorter than
        // PanelCount hides the remaining panels, and nodes beyond PanelCount are not shown at all.
        QTreeWidgetItem *node = path.value(i);
        panel.text->setText(node ? node->text(0) : QString());
        panel.icon->setPixmap(node ? node->icon(0).pixmap(16, 16) : QPixmap());
        panel.box->setVisible(node != nullptr);
    }
}

void StatusPath::showText(const QString &text)
{
    for (int i = 0; i < PanelCount; ++i) {
        const Panel &panel = m_panels[i];
        panel.text->setText(i == 0 ? text : QString());
        panel.icon->clear();
        panel.box->setVisible(i == 0 && !text.isEmpty());
    }
}

QStringList StatusPath::texts() const
{
    QStringList result;
    for (const Panel &panel : m_panels)
        if (!panel.box->isHidden())
            result << panel.text->text();
    return result;
}
