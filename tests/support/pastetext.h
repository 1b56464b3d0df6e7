#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QtTest>

namespace tamlo::test {

// Pasted as a user does: a click into the box, Ctrl+A, Ctrl+V. Unlike
// QTest::keyClicks it takes any text, Czech letters included.
inline void pasteInto(QLineEdit *box, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Typed key by key into `widget`, Czech letters included (QTest::keyClicks
// aborts on them): each key brings its character, a capital with Shift.
inline void typeInto(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        const auto key = upper.unicode() < 0x7f ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        const Qt::KeyboardModifiers shift = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), shift);
    }
}

} // namespace tamlo::test
