/*
 * Gives one column of a list an in-place editor whose text goes to the window's hooks instead of
 * into the row. createEditor asks mayStart and records the row, setEditorData fills the editor,
 * and setModelData only keeps the typed text. destroyEditor clears that state and reports finished
 * or cancelled on a zero-delay timer. Until the report, m_closing keeps isEditing true, so no
 * second edit starts. A row that start() made editable is made read-only again in that same
 * deferred step.
 */
#include "inplacerename.h"

#include "errorguard.h"

#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

namespace tamlo::ui {

InPlaceRename::InPlaceRename(QTreeWidget *list, int column, Hooks hooks)
    : QStyledItemDelegate(list), m_list(list), m_column(column), m_hooks(std::move(hooks))
{
    // The delegate serves only this column; the list's other columns keep their own delegate.
    list->setItemDelegateForColumn(column, this);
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
        // Blocks the list's signals so that this temporary flag change does not reach the window's
        // handlers.
        const QSignalBlocker quiet(m_list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        m_madeEditable = item;
    }
    m_list->setCurrentItem(item, m_column);
    m_list->scrollToItem(item);
    m_list->editItem(item, m_column);
}

void InPlaceRename::restart(QTreeWidgetItem *item)
{
    const QPersistentModelIndex index = m_list->indexFromItem(item, m_column);
    // The persistent index becomes invalid if the row is removed before the timer fires, so a
    // deleted item is never started.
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
    // From here on isEditing is true, and the other overrides use this index to tell this editor
    // from any other.
    m_editing = index;
    m_item = item;
    m_committed = false;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void InPlaceRename::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    // Other editor kinds, or another index, get the default filling.
    if (!line || index != m_editing) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    line->setText(m_hooks.startText ? m_hooks.startText(m_item) : m_item->text(m_column));
    // The view selects a line editor's text once it is open: the caret goes after that.
    if (m_hooks.caretAtEnd)
        QTimer::singleShot(0, line, [line] { line->end(false); });
    else
        line->selectAll();
}

// The typed text is kept for the hook; the row's text stays the hook's business.
void InPlaceRename::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    if (index != m_editing)
        return;
    // Only a line editor records a commit; otherwise the close counts as cancelled.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        m_text = line->text();
        m_committed = true;
    }
}

void InPlaceRename::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    QStyledItemDelegate::destroyEditor(editor, index);
    if (index != m_editing || !m_item)
        return;
    // The hook runs once the view is done with the editor: it may show a
    // message box, and the view must not find the editor half gone.
    const QPersistentModelIndex row = m_editing;
    // The edit's state is copied and cleared before the deferred call, so a hook that calls
    // restart finds no edit open.
    QTreeWidgetItem *item = m_item;
    const bool committed = m_committed;
    const QString text = m_text;
    m_editing = QPersistentModelIndex();
    m_item = nullptr;
    m_committed = false;
    m_closing = true;
    auto *self = const_cast<InPlaceRename *>(this);
    QTimer::singleShot(0, self, [self, row, item, committed, text] {
        self->m_closing = false;
        // Makes read-only again only the row start() made editable, and only while that row still
        // exists.
        if (row.isValid() && self->m_madeEditable == item) {
            const QSignalBlocker quiet(self->m_list);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
        self->m_madeEditable = nullptr;
        if (row.isValid())
            self->editorClosed(item, committed, text);
    });
}

void InPlaceRename::editorClosed(QTreeWidgetItem *item, bool committed, const QString &text)
{
    guarded(m_list->window(), [&] {
        // Enter or a click elsewhere passes through setModelData and reaches finished; Esc skips
        // setModelData and reaches cancelled.
        if (committed && m_hooks.finished)
            m_hooks.finished(item, text);
        else if (!committed && m_hooks.cancelled)
            m_hooks.cancelled(item);
    });
}

} // namespace tamlo::ui
