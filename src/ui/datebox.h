#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace tamlo::ui {

// A date typed as d.M.yyyy or picked from a calendar, which may also be
// empty: then it reads "neurčeno" and date() is invalid. Unlike a QDateEdit
// it takes typing while empty.
class DateBox : public QWidget
{
    Q_OBJECT

public:
    explicit DateBox(QWidget *parent = nullptr);

    QDate date() const; // invalid when empty or not a date
    bool holdsNonDate() const; // something typed that is not a date (31.2.2020)
    void setDate(QDate date);
    QLineEdit *lineEdit() const { return m_text; }

signals:
    // Whenever the text turns into another date or into none.
    void dateChanged(QDate date);

private:
    void showCalendar();
    void textEdited();

    QLineEdit *m_text;
    QToolButton *m_button;
    QCalendarWidget *m_calendar = nullptr;
    QDate m_date;
};

} // namespace tamlo::ui
