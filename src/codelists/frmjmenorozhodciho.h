#pragma once

#include <QDialog>

class QLineEdit;

namespace tamlo {
class Database;
}

// Keeps the name of a ring's judge.
class frmJmenoRozhodciho : public QDialog
{
    Q_OBJECT

public:
    frmJmenoRozhodciho(tamlo::Database &db, int ringId, QWidget *parent = nullptr);

private:
    void save();

    tamlo::Database &m_db;
    int m_ringId;
    QLineEdit *m_judge;
};
