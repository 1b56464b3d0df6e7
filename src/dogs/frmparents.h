#pragma once

#include <QDialog>

class QAction;
class QTreeWidget;
class ShowTree;

namespace tamlo {
class Database;
}

// The sires and dams named in the dogs' pedigrees; a right click on a name
// offers its offspring, and choosing one selects it in the show tree.
class frmParents : public QDialog
{
    Q_OBJECT

public:
    frmParents(tamlo::Database &db, ShowTree &tree, QWidget *parent = nullptr);

    void FilterParentList();
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addParents(const QString &column, const QColor &colour);
    void ShowOffspringMenu();

    tamlo::Database &m_db;
    ShowTree &m_tree;
    QTreeWidget *m_list;
    QAction *m_both;
    QAction *m_sires;
    QAction *m_dams;
};
