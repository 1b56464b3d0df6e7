#pragma once

#include <QDialog>

class QLineEdit;

namespace tamlo {
class Database;
}

// Renames an own breed record: its Czech and its original name. The record
// is the one in EditBreedID; the caller relabels its row after OK.
class frmNovePlemeno : public QDialog
{
    Q_OBJECT

public:
    frmNovePlemeno(tamlo::Database &db, QWidget *parent = nullptr);

private:
    void save();
    void refuse(const QString &text);

    tamlo::Database &m_db;
    int m_breedId;
    QLineEdit *m_name;
    QLineEdit *m_originalName;
};
