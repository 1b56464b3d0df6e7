// The date box: how it reads a text, what typing does to the date it holds,
// and the room it keeps for a date.
#include "datebox.h"
#include "datetyping.h"
#include "helpers.h"
#include "testmain.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace tamlo;

// Drives ui::DateBox three ways: through its static reader, through its accessors, and through
// real key events in a shown window. The typing rows come from the shared test helpers.
class TestDateBox : public QObject
{
    Q_OBJECT

private slots:
    void readsTheTextWhole_data();
    void readsTheTextWhole();
    void typingAsTheBoxShows_data();
    void typingAsTheBoxShows();
    void typingGoesOnAfterAnotherWindow();
    void blankOnlyWhereAllowed();
    void keyOpensTheCalendar();
    void roomForADate_data();
    void roomForADate();

private:
    // A window with a box before the date box and one after it.
    struct Bed
    {
        // Owns the three boxes as Qt children, so they are deleted with the Bed. The pointers stay
        // null until build fills them.
        QWidget window;
        QLineEdit *before = nullptr;
        ui::DateBox *date = nullptr;
        QLineEdit *after = nullptr;
    };
    // Fills a Bed in place, because a Bed holds a QWidget, which cannot be copied or moved.
    void build(Bed &bed, ui::DateBox::Blank blank);
};

void TestDateBox::build(Bed &bed, ui::DateBox::Blank blank)
{
    auto *layout = new QVBoxLayout(&bed.window);
    bed.before = new QLineEdit(&bed.window);
    bed.before->setObjectName(QStringLiteral("before"));
    bed.date = new ui::DateBox(blank, ui::DateBox::notADate(QStringLiteral("Datum")), &bed.window);
    bed.date->setObjectName(QStringLiteral("date"));
    bed.after = new QLineEdit(&bed.window);
    bed.after->setObjectName(QStringLiteral("after"));
    layout->addWidget(bed.before);
    layout->addWidget(bed.date);
    layout->addWidget(bed.after);
    // Every Bed starts with test::ProposedDate held, so typing and the calendar begin from a date
    // already shown rather than from an empty box.
    bed.date->setDate(test::ProposedDate);
    bed.window.show();
    bed.window.activateWindow();
    // The key clicks and hasFocus checks in the tests need an active window; without this wait,
    // focus may not have arrived yet.
    QVERIFY(QTest::qWaitForWindowActive(&bed.window));
}

void TestDateBox::readsTheTextWhole_data()
{
    QTest::addColumn<QString>("text");
    // A row with an invalid QDate is a text the box must refuse.
    QTest::addColumn<QDate>("date"); // invalid: no date
    // The rows fix the format: day and month of one or two digits, dots between the parts, blanks
    // allowed around the parts but not inside the year, and a year of exactly four digits from
    // 1900 on. Days are checked against the month and leap years, so 29.2.2028 is taken and
    // 29.2.2027 refused.
    QTest::newRow("as shown") << "5.3.2026" << QDate(2026, 3, 5);
    QTest::newRow("leading zeros") << "05.03.2026" << QDate(2026, 3, 5);
    QTest::newRow("blanks around the parts") << "  5 . 3 .  2026 " << QDate(2026, 3, 5);
    QTest::newRow("the last day of February in a leap year") << "29.2.2028" << QDate(2028, 2, 29);
    QTest::newRow("the first year taken") << "1.1.1900" << QDate(1900, 1, 1);
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("an impossible day") << "31.2.2026" << QDate();
    QTest::newRow("29 February of a common year") << "29.2.2027" << QDate();
    QTest::newRow("a month 13") << "1.13.2026" << QDate();
    QTest::newRow("a day 0") << "0.3.2026" << QDate();
    QTest::newRow("no year") << "5.3." << QDate();
    QTest::newRow("a two-digit year") << "7.4.26" << QDate();
    QTest::newRow("a five-digit year") << "7.4.20266" << QDate();
    QTest::newRow("a blank inside the year") << "7.4.20 26" << QDate();
    QTest::newRow("a trailing dot") << "7.4.2026." << QDate();
    QTest::newRow("a three-digit day") << "007.4.2026" << QDate();
    QTest::newRow("before 1900") << "31.12.1899" << QDate();
    QTest::newRow("letters") << "5.III.2026" << QDate();
    QTest::newRow("slashes") << "5/3/2026" << QDate();
}

void TestDateBox::readsTheTextWhole()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // The static reader and a box holding the same text must agree, so each row checks both paths.
    QCOMPARE(ui::DateBox::readDate(text), date);
    // Blank::Refused makes an empty text unacceptable, so isAcceptable equals date.isValid() on
    // every row, the empty row included.
    ui::DateBox box(ui::DateBox::Blank::Refused, QString());
    box.lineEdit()->setText(text);
    QCOMPARE(box.date(), date);
    QCOMPARE(box.isAcceptable(), date.isValid());
    // A text of blanks only counts as blank, not as a non-date, hence the trimmed() check.
    QCOMPARE(box.holdsNonDate(), !date.isValid() && !text.trimmed().isEmpty());
}

void TestDateBox::typingAsTheBoxShows_data()
{
    // The rows are shared with other date tests; the steps and stored columns fetched below come
    // from them.
    test::addDateTypingRows({QStringLiteral("date")}, true);
}

// Each way of typing gives the date typed, and the box shows it so once left.
void TestDateBox::typingAsTheBoxShows()
{
    QFETCH(QString, steps);
    QFETCH(QDate, stored);
    Bed bed;
    build(bed, ui::DateBox::Blank::Allowed);
    QList<QDate> announced;
    connect(bed.date, &ui::DateBox::dateChanged, this, [&](QDate date) { announced << date; });
    test::typeIntoDate(bed.date, steps);
    // typeIntoDate reports its own failures; returning here stops later comparisons from piling up
    // on a box in an unknown state.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(bed.date->date(), stored);
    // Leaving the box rewrites the text into shortDateText's form, whatever form was typed.
    QCOMPARE(bed.date->lineEdit()->text(), shortDateText(stored));
    QVERIFY(bed.after->hasFocus());
    QVERIFY(bed.date->isAcceptable());
    // A typed date equal to the one build set need not be announced. So announced is checked, and
    // last() called, only when the date changed.
    if (stored != test::ProposedDate)
        QCOMPARE(announced.last(), stored);
}

// Typing begun goes on after a visit to another window: it is not a new date.
void TestDateBox::typingGoesOnAfterAnotherWindow()
{
    Bed bed;
    build(bed, ui::DateBox::Blank::Refused);
    QLineEdit *line = bed.date->lineEdit();
    // Tab from the before box is how a user arrives. Focus must land in the date box's line edit.
    QTest::keyClick(bed.before, Qt::Key_Tab);
    QVERIFY(line->hasFocus());
    for (const char c : QByteArrayLiteral("5.3."))
        QTest::keyClick(line, c);
    // A second top-level window takes activation away. Giving activation back must return focus to
    // the same line edit, with its text intact.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    bed.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&bed.window));
    QVERIFY(line->hasFocus());
    for (const char c : QByteArrayLiteral("2025"))
        QTest::keyClick(line, c);
    // "5.3." typed before the switch and "2025" typed after it must join into one text and read as
    // one date.
    QCOMPARE(line->text(), QStringLiteral("5.3.2025"));
    QCOMPARE(bed.date->date(), QDate(2025, 3, 5));
}

// "neurčeno" only where a date may be left out; there an empty box is taken.
void TestDateBox::blankOnlyWhereAllowed()
{
    ui::DateBox optional(ui::DateBox::Blank::Allowed, QString());
    ui::DateBox required(ui::DateBox::Blank::Refused, QString());
    QCOMPARE(optional.lineEdit()->placeholderText(), QStringLiteral("neurčeno"));
    QVERIFY(required.lineEdit()->placeholderText().isEmpty());
    QVERIFY(optional.isAcceptable());
    QVERIFY(!required.isAcceptable());
    // Both boxes start empty, so both are blank; only the Allowed one accepts being blank.
    QVERIFY(optional.isBlank() && required.isBlank());
    QVERIFY(!optional.holdsNonDate());
}

// Alt+Down opens the calendar on the date held; Enter puts the day picked in the box.
void TestDateBox::keyOpensTheCalendar()
{
    Bed bed;
    build(bed, ui::DateBox::Blank::Refused);
    QLineEdit *line = bed.date->lineEdit();
    line->setFocus();
    QTest::keyClick(line, Qt::Key_Down, Qt::AltModifier);
    // The popup is looked up among the DateBox's own children.
    auto *calendar = bed.date->findChild<QCalendarWidget *>();
    QVERIFY(calendar && calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), test::ProposedDate);
    // The keys go to whatever holds focus in the open popup. Left moves the selection one day
    // back, and Return accepts it and closes the popup.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!calendar->isVisible());
    QCOMPARE(line->text(), QStringLiteral("14.12.2026"));
    QVERIFY(line->hasFocus());
}

void TestDateBox::roomForADate_data()
{
    QTest::addColumn<qreal>("points");
    // 0.0 keeps the window's font; any positive value sets that point size.
    QTest::newRow("the usual font") << 0.0;
    QTest::newRow("a large font") << 16.0;
}

// However narrow the layout makes it, the box shows "neurčeno" and the widest date whole.
void TestDateBox::roomForADate()
{
    QFETCH(qreal, points);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *box = new ui::DateBox(ui::DateBox::Blank::Allowed, QString(), &window);
    layout->addWidget(box);
    if (points > 0) {
        QFont font = window.font();
        font.setPointSizeF(points);
        window.setFont(font);
    }
    // A 10 by 10 window squeezes the layout down to the box's minimum width, so textRoom measures
    // the least room the box keeps.
    window.resize(10, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLineEdit *line = box->lineEdit();
    // Three texts must each fit in the current font: the placeholder, a date with a two-digit day
    // and month, and ten characters in the date's widest form. A failing text is named in the
    // message.
    for (const QString &text : {QStringLiteral("neurčeno"), QStringLiteral("28.12.2028"), QStringLiteral("00.00.0000")})
        QVERIFY2(test::textRoom(line) >= line->fontMetrics().horizontalAdvance(text), qPrintable(text));
}

TAMLO_TEST_MAIN(TestDateBox)

#include "tst_datebox.moc"
