#pragma once

#include "recorduses.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

namespace tamlo {
class Database;
namespace ui {
class InPlaceRename;
}
} // namespace tamlo

// What sets the colours and the awards apart; the windows are otherwise one.
struct CodeListKind
{
    QString window; // object name
    QString caption;
    QString table;
    tamlo::UsesCount uses; // counts the uses of one entry among existing dogs
    QString leftoversSql; // deletes rows of deleted dogs that still point at an entry; empty: none
    QString toolbar;
    QString list;
    QStringList headers;
    QString newName;
    QString duplicate;
    QString deleteQuestion;
    QString usedRefusal; // %1: the number of uses
    QString icon;
    QSize size; // twips, without a saved layout

    static CodeListKind colours();
    static CodeListKind awards();
};

// A code list with its uses: add an entry and name it in place, rename it,
// delete one that nothing uses. Every change is written at once.
class CodeListEditor : public QDialog
{
    Q_OBJECT

public:
    CodeListEditor(tamlo::Database &db, CodeListKind kind, QWidget *parent = nullptr);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    QTreeWidgetItem *addRow(const QString &key, const QString &name, const QString &uses);
    void addEntry();
    void renameEntry();
    void deleteEntry();
    void renamed(QTreeWidgetItem *row, const QString &text);
    void emptied(QTreeWidgetItem *row);

    tamlo::Database &m_db;
    CodeListKind m_kind;
    QTreeWidget *m_list;
    tamlo::ui::InPlaceRename *m_rename;
};
