#pragma once

#include "money.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamlo {
class Database;
namespace ui {
class DateBox;
}
} // namespace tamlo

// Records one payment for the dog CurrentDogID: an amount in any currency,
// kept with the rate of the day and the amount in the main currency.
class frmPlatba : public QDialog
{
    Q_OBJECT

public:
    frmPlatba(tamlo::Database &db, QWidget *parent = nullptr);

    void ShowConvertedAmount();
    void SavePayment();
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool loadDog();
    void fillCurrencies();
    void fillAccounts();
    tamlo::Money rateOf(int currency) const;

    tamlo::Database &m_db;
    const int m_dogId;
    bool m_loaded = false;
    QLineEdit *m_amount;
    QComboBox *m_currency;
    QLabel *m_converted;
    tamlo::ui::DateBox *m_received;
    QComboBox *m_method;
    QLineEdit *m_account;
    QPushButton *m_ok;
};
