#include "reportlist.h"

#include "twips.h"

#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace tamlo::ui {

namespace {

constexpr char RestoredProperty[] = "tamloRestoredWidths";

// Fits the columns once the list is on screen, after the window has filled
// it; a list still empty then is fitted again when its first rows arrive.
class ColumnFitter : public QObject
{
public:
    ColumnFitter(QTreeView *list, const QList<int> &initialTwips, int fillColumn)
        : QObject(list), m_list(list), m_initialTwips(initialTwips), m_fillColumn(fillColumn)
    {
        // Only the rows on screen are measured, as a person sees them first.
        list->header()->setResizeContentsPrecision(0);
        list->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list && event->type() == QEvent::Show)
            schedule();
        return false;
    }

private:
    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] { fit(); });
    }

    void fit()
    {
        m_pending = false;
        if (!m_list->isVisible())
            return;
        const QVariantList restored = m_list->property(RestoredProperty).toList();
        QHeaderView *header = m_list->header();
        for (int column = 0; column < header->count(); ++column) {
            if (!header->isSectionHidden(column) && !restored.contains(column))
                m_list->setColumnWidth(column, std::max({initialWidth(column), header->sectionSizeHint(column),
                                                         sizeHintForColumn(column)}));
        }
        if (m_fillColumn >= 0 && !restored.contains(m_fillColumn))
            giveWayToOthers();
        if (m_list->model()->rowCount() > 0) {
            deleteLater();
        } else if (!m_waitingForRows) {
            m_waitingForRows = true;
            connect(m_list->model(), &QAbstractItemModel::rowsInserted, this, [this] { schedule(); });
        }
    }

    int initialWidth(int column) const
    {
        return column < m_initialTwips.size() ? twipsToPixels(m_initialTwips[column], m_list->logicalDpiX()) : 0;
    }

    int sizeHintForColumn(int column) const
    {
        const QAbstractItemView *view = m_list; // the tree's own hint, reached as the view's
        return view->sizeHintForColumn(column);
    }

    void giveWayToOthers()
    {
        const int others = m_list->header()->length() - m_list->columnWidth(m_fillColumn);
        const int room = m_list->viewport()->width() - others;
        if (room < m_list->columnWidth(m_fillColumn))
            m_list->setColumnWidth(m_fillColumn, qMax(initialWidth(m_fillColumn), room));
    }

    QTreeView *m_list;
    QList<int> m_initialTwips;
    int m_fillColumn;
    bool m_pending = false;
    bool m_waitingForRows = false;
};

} // namespace

void fitColumnsWhenShown(QTreeView *list, const QList<int> &initialTwips, int fillColumn)
{
    new ColumnFitter(list, initialTwips, fillColumn);
}

void markWidthRestored(QTreeView *list, int column)
{
    QVariantList restored = list->property(RestoredProperty).toList();
    restored.append(column);
    list->setProperty(RestoredProperty, restored);
}

QTreeWidget *reportList(QWidget *parent, const QString &name, const QStringList &headers,
                        const QList<int> &initialTwips)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(false);
    list->setHeaderLabels(headers);
    fitColumnsWhenShown(list, initialTwips);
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
