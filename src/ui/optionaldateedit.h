#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;

namespace tamlo::ui {

// A date that may be unset: a check box in front of a date box with a
// calendar. Unticked, the date box reads "neurčeno", is disabled and date()
// is invalid; ticked again, it shows the last date it held (else today).
class OptionalDateEdit : public QWidget
{
    Q_OBJECT

public:
    static inline const QString UnsetText = QStringLiteral("neurčeno");

    explicit OptionalDateEdit(QWidget *parent = nullptr);

    void setDate(QDate date); // an invalid date unticks the box
    QDate date() const;       // invalid when unset
    bool isSet() const;
    void setSet(bool set);

    QCheckBox *checkBox() const { return m_set; }
    QDateEdit *dateEdit() const { return m_date; }

private:
    void showState(bool set);

    QCheckBox *m_set;
    QDateEdit *m_date;
    QDate m_lastDate;
};

} // namespace tamlo::ui
