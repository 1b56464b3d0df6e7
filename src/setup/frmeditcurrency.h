/*
 * Declares the currency editor dialog: its load, save and OK-state helpers, and the child widgets
 * they read and write, all created in the constructor.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamlo {
class Database;
}

// Adds a currency (EditCurrencyID 0) or changes the currency EditCurrencyID.
class frmEditCurrency : public QDialog
{
    Q_OBJECT

public:
    explicit frmEditCurrency(tamlo::Database &db, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void LoadCurrency();
    void SaveCurrency();
    void UpdateCurrencyOkState();
    void applyMainBoxRule(bool main);
    void refuse(const QString &text);

    tamlo::Database &m_db;
    QLineEdit *m_name;
    QLineEdit *m_abbreviation;
    QLineEdit *m_rate;
    QLabel *m_rateLabel;
    QCheckBox *m_main;
    QPushButton *m_ok;
};
