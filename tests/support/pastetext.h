#pragma once

#include "refusaltip.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include <algorithm>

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

// Qt's own paste item ("Vložit") of a box's menu; null when it has none.
inline QAction *pasteItem(const QMenu *menu)
{
    const QList<QAction *> items = menu->actions();
    const auto paste = std::find_if(items.cbegin(), items.cend(), [](const QAction *item) {
        return item->text().startsWith(QLineEdit::tr("&Paste"));
    });
    return paste == items.cend() ? nullptr : *paste;
}

// "Vložit" picked with the mouse from the menu the box opens on a right click.
inline void pasteFromMenu(QLineEdit *box)
{
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), box->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(box, &click);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction *paste = pasteItem(menu);
    QVERIFY(paste);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// The clipboard's text pasted into the box by "Vložit" from its menu, or by Ctrl+V.
inline void pasteClipboard(QLineEdit *box, bool fromMenu)
{
    if (fromMenu)
        pasteFromMenu(box);
    else
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// The window in which a box says why it refused a key or a paste, while it is
// on the screen; null when none shows.
inline const QLabel *shownRefusal(const QWidget *box)
{
    const auto *tip = box->findChild<QLabel *>(QLatin1String(ui::RefusalTipName), Qt::FindDirectChildrenOnly);
    return tip && tip->isVisible() ? tip : nullptr;
}

// What that window says; empty when none shows.
inline QString refusalText(const QWidget *box)
{
    const QLabel *tip = shownRefusal(box);
    return tip ? tip->text() : QString();
}

} // namespace tamlo::test
