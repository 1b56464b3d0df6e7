#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;
class ShowTree;

namespace tamlo {
class Database;
class DbRow;
} // namespace tamlo

// Every exhibitor with the address, the number of dogs and the money, and
// the show's totals: editing, deleting an exhibitor without dogs, the
// payments of all the exhibitor's dogs, and a jump to one of the dogs.
class frmVystavovatele : public QDialog
{
    Q_OBJECT

public:
    frmVystavovatele(tamlo::Database &db, ShowTree &tree, QWidget *parent = nullptr);

    void LoadExhibitorList();
    void EditExhibitor();
    void DeleteExhibitor();
    void ShowExhibitorMenu(QTreeWidgetItem *row);
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAddress(QTreeWidgetItem *row, const tamlo::DbRow &owner);
    void showPayments(QTreeWidgetItem *row);

    tamlo::Database &m_db;
    ShowTree &m_tree;
    QTreeWidget *m_list;
    QLabel *m_count;
    QLabel *m_totals;
    QLabel *m_working;
    QProgressBar *m_progress;
};
