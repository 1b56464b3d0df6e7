#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;

namespace tamlo::ui {

// A date that may be unset: a check box in front of a date box with a
// calendar. Unticked, the date box is disabled and date() is invalid.
class OptionalDateEdit : public QWidget
{
    Q_OBJECT

public:
    explicit OptionalDateEdit(QWidget *parent = nullptr);

    void setDate(QDate date); // an invalid date unticks the box
    QDate date() const;       // invalid when unset
    bool isSet() const;
    void setSet(bool set);

    QCheckBox *checkBox() const { return m_set; }
    QDateEdit *dateEdit() const { return m_date; }

private:
    QCheckBox *m_set;
    QDateEdit *m_date;
};

} // namespace tamlo::ui
