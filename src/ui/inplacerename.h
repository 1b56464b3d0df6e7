#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace tamlo::ui {

// Renaming a list's row in place. The editor writes nothing into the row by
// itself: the window's hooks decide whether an edit may start, which text it
// starts with and what becomes of the text typed. The end of an edit is
// reported once the editor is gone, so a hook may show a message box or
// start the edit again. Which user actions start an edit is the list's own
// edit triggers; rows need Qt::ItemIsEditable for them, start() sets it for
// its own edit only.
class InPlaceRename : public QStyledItemDelegate
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<bool(QTreeWidgetItem *)> mayStart;                  // null: every row; may tell the user why not
        std::function<QString(QTreeWidgetItem *)> startText;              // null: the row's text
        std::function<void(QTreeWidgetItem *, const QString &)> finished; // Enter, a click elsewhere, another row
        std::function<void(QTreeWidgetItem *)> cancelled;                 // Esc; may be null
        bool caretAtEnd = false; // typing extends the name instead of replacing it
    };

    InPlaceRename(QTreeWidget *list, int column, Hooks hooks);

    // Starts an edit on the row, as after adding it.
    void start(QTreeWidgetItem *item);
    // Starts it again once the event at hand is handled (after a refused name).
    void restart(QTreeWidgetItem *item);
    bool isEditing() const { return m_editing.isValid() || m_closing; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // Every editor ends here, however the list closes it.
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

private:
    QTreeWidgetItem *itemAt(const QModelIndex &index) const;
    void editorClosed(QTreeWidgetItem *item, bool committed, const QString &text);

    QTreeWidget *m_list;
    int m_column;
    Hooks m_hooks;
    mutable QPersistentModelIndex m_editing;
    mutable QTreeWidgetItem *m_item = nullptr;
    mutable bool m_committed = false;
    mutable QString m_text;
    // Between the end of an edit and its hook: no new edit may start yet.
    mutable bool m_closing = false;
    // The row start() made editable, to be made read-only again when the edit ends.
    QTreeWidgetItem *m_madeEditable = nullptr;
};

} // namespace tamlo::ui
