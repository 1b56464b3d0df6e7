/*
 * Supplies Qt Test data rows and a step driver for testing date boxes. Two tables pair a
 * keystroke, click and paste script with the date it should store or the text a refused entry
 * should keep. The add functions turn those tables into data rows for each box name given, so they
 * belong in a test's _data function. typeIntoDate plays one script into a ui::DateBox's line edit,
 * placing clicks with contentsOf and caretPoint, and then checks that a single Tab leaves the box.
 */
#include "datebox.h"
#include "datetyping.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

namespace tamlo::test {

namespace {

// One script that should end in a stored date.
struct Way
{
    const char *name;
    // Steps are separated by '|' and take an argument after ':', as typeIntoDate parses them.
    const char *steps;
    QDate stored;
};

// From the box "15.12.2026".
const Way Ways[] = {
    {"Tab, type", "tab|type:5.3.2025", QDate(2025, 3, 5)},
    {"Tab, nothing typed", "tab", ProposedDate},
    {"click into the day, type", "click:1|type:5.3.2025", QDate(2025, 3, 5)},
    {"click into the month, type", "click:4|type:28.11.2024", QDate(2024, 11, 28)},
    {"click past the year, type", "click:10|type:2.1.2027", QDate(2027, 1, 2)},
    {"click, Ctrl+A, type", "click:5|ctrl+a|type:5.3.2025", QDate(2025, 3, 5)},
    {"click, Ctrl+A, Backspace, type", "click:2|ctrl+a|backspace|type:28.11.2024", QDate(2024, 11, 28)},
    {"Tab, Ctrl+A, type", "tab|ctrl+a|type:13.6.2026", QDate(2026, 6, 13)},
    {"Home, type", "click:6|home|type:13.6.2026", QDate(2026, 6, 13)},
    {"End, type", "tab|end|type:2.1.2027", QDate(2027, 1, 2)},
    {"End, Backspace, the year typed again", "click:10|backspace|backspace|backspace|backspace|type:2027",
     QDate(2027, 12, 15)},
    {"Home, Delete, the day typed again", "tab|home|delete|delete|type:03", QDate(2026, 12, 3)},
    {"typing over a selected day", "click:0|home|shift+right|shift+right|type:4", QDate(2026, 12, 4)},
    {"a typing slip mended", "tab|type:5.3.20255|backspace", QDate(2025, 3, 5)},
    {"leading zeros", "click:3|type:05.03.2025", QDate(2025, 3, 5)},
    {"blanks around the parts", "tab|type: 5. 3. 2025 ", QDate(2025, 3, 5)},
    {"pasted into the day", "click:1|paste:5.3.2025", QDate(2025, 3, 5)},
    {"pasted over everything", "tab|ctrl+a|paste:13.6.2026", QDate(2026, 6, 13)},
    // A copied spreadsheet cell ends in a line break, or a tab.
    {"a cell pasted into the day", "click:1|paste:5.3.2025\r\n", QDate(2025, 3, 5)},
    {"a cell pasted after Tab", "tab|paste:5.3.2025\n", QDate(2025, 3, 5)},
    {"a cell and a tab pasted", "click:10|paste:5.3.2025\t", QDate(2025, 3, 5)},
};

// One script whose text the box should refuse and keep as typed.
struct Refusal
{
    const char *name;
    const char *steps;
    const char *kept;
};

// Deleting at position 0 turns "15.12.2026" into "5.12.2026", so typing "5.3.2025" in front leaves
// "5.3.20255.12.2026".
const Refusal Refusals[] = {
    {"an impossible day", "click:3|type:31.2.2026", "31.2.2026"},
    {"no year", "tab|type:5.3.", "5.3."},
    {"a two-digit year", "click:1|type:7.4.26", "7.4.26"},
    {"a year begun", "tab|type:13.6.1", "13.6.1"},
    {"a month 13", "home|type:5.13.2026", "5.13.2026"},
    {"letters", "tab|type:pondeli", "pondeli"},
    {"pasted letters", "click:4|paste:5. brezna 2026", "5. brezna 2026"},
    {"commas", "tab|type:5,3,2026", "5,3,2026"},
    {"Delete, then a whole date typed", "click:0|delete|type:5.3.2025", "5.3.20255.12.2026"},
};

// The rectangle the style gives the line edit's text area, with the frame width the style reports
// for this line edit.
QRect contentsOf(QLineEdit *line)
{
    QStyleOptionFrame option;
    option.initFrom(line);
    option.lineWidth = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line);
    return line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line);
}

// Clicks at x = contents left + left margin + 2 + width of the text before the position. At or
// past the end of the text it clicks at the right edge minus 2, so the caret lands after the last
// character.
QPoint caretPoint(QLineEdit *line, int position)
{
    const QRect contents = contentsOf(line);
    const int x = contents.left() + line->textMargins().left() + 2 +
                  line->fontMetrics().horizontalAdvance(line->text().left(position));
    return {position >= line->text().size() ? contents.right() - 2 : x, contents.center().y()};
}

void key(QLineEdit *line, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(line, key, modifiers);
}

} // namespace

// Width left for text once the margins and the four pixels of padding are taken off.
int textRoom(QLineEdit *line)
{
    // QLineEdit keeps two pixels on either side of its text.
    const QMargins margins = line->textMargins();
    return contentsOf(line).width() - margins.left() - margins.right() - 2 * 2;
}

// Row names read "box: way name", so each script runs once for every box name. When a blank is
// allowed, an extra row empties the box and expects a null QDate.
void addDateTypingRows(const QStringList &boxes, bool blankAllowed)
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QDate>("stored");
    for (const QString &box : boxes) {
        for (const Way &way : Ways)
            QTest::addRow("%s: %s", qPrintable(box), way.name) << box << QString::fromLatin1(way.steps) << way.stored;
        if (blankAllowed)
            QTest::addRow("%s: emptied", qPrintable(box)) << box << QStringLiteral("click:4|ctrl+a|delete") << QDate();
    }
}

// When a blank is not allowed, an emptied box and one holding three spaces are refusals too,
// keeping an empty text and three spaces.
void addDateRefusalRows(const QStringList &boxes, bool blankAllowed)
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("kept");
    for (const QString &box : boxes) {
        for (const Refusal &refusal : Refusals)
            QTest::addRow("%s: %s", qPrintable(box), refusal.name)
                << box << QString::fromLatin1(refusal.steps) << QString::fromLatin1(refusal.kept);
        if (!blankAllowed) {
            QTest::addRow("%s: emptied", qPrintable(box)) << box << QStringLiteral("tab|backspace") << QString();
            QTest::addRow("%s: blanks", qPrintable(box))
                << box << QStringLiteral("tab|type:   ") << QStringLiteral("   ");
        }
    }
}

// A failed check returns from this function at once, so the later steps are not run.
void typeIntoDate(ui::DateBox *box, const QString &steps)
{
    QLineEdit *line = box->lineEdit();
    for (const QString &step : steps.split(u'|', Qt::SkipEmptyParts)) {
        const QString argument = step.section(u':', 1);
        if (step == u"tab") {
            // From the nearest stop before the box, as the Tab chain runs.
            QWidget *before = line->previousInFocusChain();
            // Skips hidden, disabled and non-Tab widgets and the box's own children. If the walk
            // comes all the way round, it stops at the line edit itself.
            while (before != line && !(before->isVisible() && before->isEnabled() &&
                                       (before->focusPolicy() & Qt::TabFocus) && !box->isAncestorOf(before)))
                before = before->previousInFocusChain();
            before->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
            // On failure, the message names the widget that Tab started from.
            QVERIFY2(line->hasFocus(), qPrintable(before->objectName()));
        } else if (step.startsWith(u"click:")) {
            QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, caretPoint(line, argument.toInt()));
            QVERIFY(line->hasFocus());
            // The caret must sit at the clicked position, clamped to the text length. For example,
            // click:10 on "15.12.2026" expects position 10.
            QCOMPARE(line->cursorPosition(), qMin(int(argument.toInt()), int(line->text().size())));
        } else if (step == u"ctrl+a") {
            key(line, Qt::Key_A, Qt::ControlModifier);
        } else if (step == u"home") {
            // Focus is set first because a script may begin with "home" without a click.
            line->setFocus(Qt::OtherFocusReason);
            key(line, Qt::Key_Home);
        } else if (step == u"enter") {
            key(line, Qt::Key_Return);
        } else if (step == u"end") {
            key(line, Qt::Key_End);
        } else if (step == u"backspace") {
            key(line, Qt::Key_Backspace);
        } else if (step == u"delete") {
            key(line, Qt::Key_Delete);
        } else if (step == u"shift+right") {
            key(line, Qt::Key_Right, Qt::ShiftModifier);
        } else if (step.startsWith(u"type:")) {
            // Each character is sent as its Latin-1 key. A blank or a line break is typed like any
            // other character.
            for (const QChar c : argument)
                QTest::keyClick(line, c.toLatin1());
        } else if (step.startsWith(u"paste:")) {
            // The argument goes through the system clipboard, and Ctrl+V pastes it.
            QGuiApplication::clipboard()->setText(argument);
            key(line, Qt::Key_V, Qt::ControlModifier);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
    QVERIFY(line->hasFocus());
    // Tab leaves the box in one step.
    QTest::keyClick(line, Qt::Key_Tab);
    // The new focus widget must lie outside the box, not in another of its children.
    QVERIFY(!box->isAncestorOf(QApplication::focusWidget()));
}

} // namespace tamlo::test
