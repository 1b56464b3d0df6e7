#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace tamlo {
class Database;
}

// Renames a ring: in the database and on its node of the show tree.
class frmNazevKruhu : public QDialog
{
    Q_OBJECT

public:
    frmNazevKruhu(tamlo::Database &db, QTreeWidgetItem *ringNode, int ringId, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void save();

    tamlo::Database &m_db;
    QTreeWidgetItem *m_node;
    int m_ringId;
    QLineEdit *m_name;
    QPushButton *m_ok;
};
