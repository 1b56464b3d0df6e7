/*
 * Builds the shared pieces of the list windows: a read-only report list with whole-row focus,
 * whose columns fitColumns sizes from the initial widths given, a sizable window with minimize and
 * maximize buttons, a hidden cancel button that rejects its dialog, and the list's top-level rows.
 */
#include "reportlist.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace tamlo::ui {

QTreeWidget *reportList(QWidget *parent, const QString &name, const QStringList &headers,
                        const QList<int> &initialTwips, const QList<int> &fillColumns)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(false);
    list->setHeaderLabels(headers);
    // Turned off before fitColumns, so the last column keeps its fitted width instead of
    // stretching to the view.
    list->header()->setStretchLastSection(false);
    fitColumns(list, initialTwips, fillColumns);
    return list;
}

void makeSizable(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->setSizeGripEnabled(true);
    window->setWindowFlags(window->windowFlags() | Qt::WindowMinMaxButtonsHint);
}

void addEscapeButton(QDialog *window)
{
    auto *cancel = new QPushButton(window);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // It stays hidden yet belongs to the dialog, and a click on it rejects the dialog.
    cancel->hide();
    QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
}

QList<QTreeWidgetItem *> topLevelItems(const QTreeWidget *list)
{
    QList<QTreeWidgetItem *> rows;
    rows.reserve(list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.append(list->topLevelItem(i));
    return rows;
}

} // namespace tamlo::ui
