#include "inplacerename.h"

#include "errorguard.h"

#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

namespace tamlo::ui {

InPlaceRename::InPlaceRename(QTreeWidget *list, int column, Hooks hooks)
    : QStyledItemDelegate(list), m_list(list), m_column(column), m_hooks(std::move(hooks))
{
    list->setItemDelegateForColumn(column, this);
    list->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    connect(this, &QAbstractItemDelegate::closeEditor, this, &InPlaceRename::editorClosed, Qt::QueuedConnection);
}

QTreeWidgetItem *InPlaceRename::itemAt(const QModelIndex &index) const
{
    return m_list->itemFromIndex(index);
}

void InPlaceRename::start(QTreeWidgetItem *item)
{
    if (!item || isEditing())
        return;
    if (!(item->flags() & Qt::ItemIsEditable)) {
        const QSignalBlocker quiet(m_list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_list->setCurrentItem(item, m_column);
    m_list->scrollToItem(item);
    m_list->editItem(item, m_column);
}

void InPlaceRename::restart(QTreeWidgetItem *item)
{
    const QPersistentModelIndex index = m_list->indexFromItem(item, m_column);
    QTimer::singleShot(0, this, [this, index, item] {
        if (index.isValid())
            start(item);
    });
}

QWidget *InPlaceRename::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    QTreeWidgetItem *item = itemAt(index);
    if (!item || isEditing())
        return nullptr;
    bool allowed = true;
    if (m_hooks.mayStart)
        allowed = guarded(m_list->window(), [&] { allowed = m_hooks.mayStart(item); }) && allowed;
    if (!allowed)
        return nullptr;
    m_editing = index;
    m_item = item;
    m_committed = false;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void InPlaceRename::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || index != m_editing) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    line->setText(m_hooks.startText ? m_hooks.startText(m_item) : m_item->text(m_column));
    line->selectAll();
}

// The typed text is kept for the hook; the row's text stays the hook's business.
void InPlaceRename::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    if (index != m_editing)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        m_text = line->text();
        m_committed = true;
    }
}

void InPlaceRename::editorClosed()
{
    if (!m_editing.isValid() && !m_item)
        return;
    const bool rowExists = m_editing.isValid();
    QTreeWidgetItem *item = m_item;
    const bool committed = m_committed;
    m_editing = QPersistentModelIndex();
    m_item = nullptr;
    m_committed = false;
    if (!rowExists)
        return;
    guarded(m_list->window(), [&] {
        if (committed && m_hooks.finished)
            m_hooks.finished(item, m_text);
        else if (!committed && m_hooks.cancelled)
            m_hooks.cancelled(item);
    });
}

} // namespace tamlo::ui
