#pragma once

#include <QDialog>

class QTreeWidget;

namespace tamlo {
class Database;
}

// Every payment received, for all dogs and owners, sortable, with the mark
// of whether it has gone out on a printed payment list.
class frmPrehledPlateb : public QDialog
{
    Q_OBJECT

public:
    frmPrehledPlateb(tamlo::Database &db, QWidget *parent = nullptr);

    void LoadAllPayments();
    void MarkSelectedPayments(bool printed);
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    tamlo::Database &m_db;
    QTreeWidget *m_list;
};
