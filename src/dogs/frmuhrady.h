#pragma once

#include <QDialog>

class QTreeWidget;

namespace tamlo {
class Database;
class DbRow;
} // namespace tamlo

// The payments of one dog (PaymentsOwnerID 0: CurrentDogID) or of every dog
// of an exhibitor: deleting them and receiving new ones.
class frmUhrady : public QDialog
{
    Q_OBJECT

public:
    frmUhrady(tamlo::Database &db, QWidget *parent = nullptr);

    void LoadPayments();
    void DeletePayment();
    void ReceivePayment();
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addRow(const tamlo::DbRow &payment);

    tamlo::Database &m_db;
    const int m_ownerId; // 0: the dog's payments
    const int m_dogId;
    QTreeWidget *m_list;
};
