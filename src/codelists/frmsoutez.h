#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamlo {
class Database;
}

// One competition: its name, price, parameter names and whether it is for
// pairs, added or edited as `EditCompetitionID` says.
class frmSoutez : public QDialog
{
    Q_OBJECT

public:
    explicit frmSoutez(tamlo::Database &db, QWidget *parent = nullptr);

    void accept() override;
    void done(int result) override;

private:
    bool load();
    bool save();

    tamlo::Database &m_db;
    int m_id;
    QLineEdit *m_boxes[4] = {}; // name, parameter 1, parameter 2, price
    QCheckBox *m_pairs;
    QLabel *m_pairsNote;
    QPushButton *m_ok;
};
