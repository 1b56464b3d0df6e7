#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace tamlo::ui {

class DateLine;

// The program's one box for a date: typed as d.M.yyyy (leading zeros and
// blanks allowed, the year in four digits) or picked from a calendar, and
// left by Tab in one step. The text is read whole: the first key typed or
// text pasted after the box takes the focus replaces all of it, wherever the
// caret stands, unless the user selected a part, and so does the first after
// Enter; once Backspace, Delete or a key has changed the text, it is edited in
// place. A text that is no date is
// kept as typed for OK to refuse, never replaced by another date. Where a
// date may be left out, the empty box reads "neurčeno".
class DateBox : public QWidget
{
    Q_OBJECT

public:
    enum class Blank { Allowed, Refused };

    // `refusal` is what OK says when the box holds no date it takes.
    DateBox(Blank blank, const QString &refusal, QWidget *parent = nullptr);

    // The usual refusal: "<name> není platné datum. Zadejte datum ve tvaru d.m.rrrr."
    static QString notADate(const QString &name);
    // The text read as a date; an invalid date when it is none.
    static QDate readDate(const QString &text);

    QDate date() const;        // invalid when empty or not a date
    void setDate(QDate date);  // an invalid date empties the box
    bool isBlank() const;      // nothing but blanks typed
    bool holdsNonDate() const; // something typed that is not a date (31.2.2020)
    bool isAcceptable() const; // a date, or blank where that is allowed
    QString refusal() const { return m_refusal; }
    QLineEdit *lineEdit() const;

    // For OK: false when the box holds no date it takes, after the refusal
    // and with the focus back in the box, its text kept and selected.
    bool confirm(QWidget *window, const QString &title);
    // Brings the box's tab forward and puts the focus in it, the text selected.
    void focusWhole();

signals:
    // Whenever the text turns into another date or into none.
    void dateChanged(QDate date);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showCalendar();
    void textChanged();
    void fitWidth();

    const Blank m_blank;
    const QString m_refusal;
    DateLine *m_text;
    QToolButton *m_button;
    QCalendarWidget *m_calendar = nullptr;
    QDate m_date;
};

} // namespace tamlo::ui
