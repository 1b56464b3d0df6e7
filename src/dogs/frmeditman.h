#pragma once

#include <QDialog>

class QLineEdit;

namespace tamlo {
class Database;
}

// Edits the exhibitor CurrentOwnerID. "@" in the e-mail box stands for no address.
class frmEditMan : public QDialog
{
    Q_OBJECT

public:
    frmEditMan(tamlo::Database &db, QWidget *parent = nullptr);

    void LoadOwner();
    void SaveOwner();
    void done(int result) override;

private:
    tamlo::Database &m_db;
    int m_ownerId;
    bool m_loaded = false;
    QLineEdit *m_items[7] = {};
};
