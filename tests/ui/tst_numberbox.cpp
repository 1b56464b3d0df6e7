// Whole-number boxes: what they take, typed or pasted by any route, and the
// window of their own that says why they refuse the rest.
#include "application.h"
#include "datebox.h"
#include "numberedit.h"
#include "pastetext.h"
#include "testmain.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace tamlo;

namespace {

const QString NotWhole = QStringLiteral("Sem lze zadat jen celé číslo.");
const QString NineDigits = QStringLiteral("Sem lze zadat nejvýše 9 číslic.");
constexpr int TipGoesWithinMs = 2000;  // a refusal's tip shows for 4 s
constexpr int PastTheTipsFadeMs = 600; // Qt took its own tooltip away 300 ms after it was told to
constexpr int TipShownForMs = 4000;

// Two boxes one right below the other, as the show's fees stand.
struct BoxPair
{
    explicit BoxPair(int maxDigits = 9, QPoint place = QPoint(100, 200))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setSpacing(1);
        layout->addWidget(box);
        layout->addWidget(below);
        ui::SetNumberStyle(box, maxDigits);
        ui::SetNumberStyle(below, maxDigits);
        window.move(place);
        window.show();
        window.activateWindow();
        ready = QTest::qWaitForWindowActive(&window);
        box->setFocus();
    }

    QWidget window;
    QLineEdit *box = new QLineEdit(&window);
    QLineEdit *below = new QLineEdit(&window);
    bool ready = false;
};

// What the source of a drag learns: while the text is over the box, what a
// drop would do (the last answer, which Qt's own source goes by when the box
// is in another program), then what the drop did.
struct DropOutcome
{
    Qt::DropAction whileOver = Qt::IgnoreAction;
    Qt::DropAction dropped = Qt::IgnoreAction;
};

// A text dragged from another program offering `offered`, and dropped at the
// end of the box's text. With Shift held, a move is proposed where it is
// offered (else a copy, on the offscreen platform).
DropOutcome dropAtEnd(QLineEdit *box, const QString &text, Qt::DropActions offered = Qt::CopyAction,
                      Qt::KeyboardModifiers held = Qt::NoModifier)
{
    QMimeData data;
    data.setText(text);
    const QPoint end(box->width() - 4, box->height() / 2);
    QDragEnterEvent enter(end, offered, &data, Qt::LeftButton, held);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(end, offered, &data, Qt::LeftButton, held);
    QApplication::sendEvent(box, &move);
    QDropEvent drop(end, offered, &data, Qt::LeftButton, held);
    QApplication::sendEvent(box, &drop);
    return {move.isAccepted() ? move.dropAction() : Qt::IgnoreAction,
            drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction};
}

// A box beside a date box and a combo box, as "Částka" stands in "Příjem platby".
struct BoxAmongOthers
{
    BoxAmongOthers()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(date);
        layout->addWidget(choice);
        ui::SetNumberStyle(box);
        date->setDate(QDate(2026, 5, 20));
        choice->addItems({QStringLiteral("převodem"), QStringLiteral("hotově"), QStringLiteral("složenkou")});
        window.show();
        window.activateWindow();
        ready = QTest::qWaitForWindowActive(&window);
        box->setFocus();
    }

    QWidget window;
    QLineEdit *box = new QLineEdit(&window);
    ui::DateBox *date = new ui::DateBox(ui::DateBox::Blank::Refused, QString(), &window);
    QComboBox *choice = new QComboBox(&window);
    bool ready = false;
};

// The popup open now, with its content laid out and shown.
QWidget *openPopup()
{
    QWidget *popup = QApplication::activePopupWidget();
    return popup && QTest::qWaitForWindowExposed(popup) ? popup : nullptr;
}

// A click on a day of the calendar's month.
bool clickDay(const QCalendarWidget *calendar, int day)
{
    auto *days = calendar->findChild<QAbstractItemView *>();
    const QAbstractItemModel *model = days->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data().toString() == QString::number(day) && index.flags() & Qt::ItemIsEnabled) {
                QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(index).center());
                return true;
            }
        }
    }
    return false;
}

QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

class TestNumberBox : public QObject
{
    Q_OBJECT

private slots:
    void typedKeys_data();
    void typedKeys();
    void pasteGoesInWholeOrNothing_data();
    void pasteGoesInWholeOrNothing();
    void tipGoesOnceAnEditIsAccepted_data();
    void tipGoesOnceAnEditIsAccepted();
    void tipLeavesTheBoxesInSight_data();
    void tipLeavesTheBoxesInSight();
    void tipOnTheScreenOfItsBox();
    void pasteRoutesAgree_data();
    void pasteRoutesAgree();
    void dropTellsItsSourceWhatWasDone_data();
    void dropTellsItsSourceWhatWasDone();
    void tipEndsOnlyWhenTheBoxIsLeft_data();
    void tipEndsOnlyWhenTheBoxIsLeft();
    void tipEndsWhereverTheFocusSettles_data();
    void tipEndsWhereverTheFocusSettles();
    void tipStaysItsFullTime();
    void menuPasteRefusalOutlivesTheMenu();
};

void TestNumberBox::typedKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("maxDigits");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("tip"); // after the last key; empty: none

    QTest::newRow("digits") << "1234" << 9 << "1234" << QString();
    QTest::newRow("letters") << "12ab" << 9 << "12" << NotWhole;
    QTest::newRow("signs") << "-5+" << 9 << "5" << NotWhole;
    QTest::newRow("separators") << "1 000,5." << 9 << "10005" << NotWhole;
    QTest::newRow("nine digits at most") << "1234567890" << 9 << "123456789" << NineDigits;
    QTest::newRow("shorter limit") << "123456" << 4 << "1234" << QStringLiteral("Sem lze zadat nejvýše 4 číslice.");
    QTest::newRow("one digit") << "12" << 1 << "1" << QStringLiteral("Sem lze zadat nejvýše 1 číslici.");
    QTest::newRow("never past an int") << "12345678901" << 12 << "123456789" << NineDigits;
}

// A key that is no digit, or a digit past the box's room, is refused and the
// tooltip says why.
void TestNumberBox::typedKeys()
{
    QFETCH(QString, typed);
    QFETCH(int, maxDigits);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    BoxPair boxes(maxDigits);
    QVERIFY(boxes.ready);
    QTest::keyClicks(boxes.box, typed);
    QCOMPARE(boxes.box->text(), shown);
    QCOMPARE(test::refusalText(boxes.box), tip);
}

void TestNumberBox::pasteGoesInWholeOrNothing_data()
{
    QTest::addColumn<bool>("fromMenu"); // else Ctrl+V
    QTest::addColumn<int>("maxDigits");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("overAll"); // pasted over all that was typed, else at its end
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("tip"); // empty: none
    for (const bool fromMenu : {false, true}) {
        const char *how = fromMenu ? "menu" : "Ctrl+V";
        QTest::addRow("%s: thousands apart", how) << fromMenu << 9 << "100" << true << "1 500"
                                                  << "1500" << QString();
        QTest::addRow("%s: a copied cell", how)
            << fromMenu << 9 << "100" << true << QStringLiteral("1\u00A0500\r\n") << "1500" << QString();
        QTest::addRow("%s: a narrow no-break blank and a tab", how)
            << fromMenu << 9 << "100" << false << QStringLiteral("2\u202F000\t") << "1002000" << QString();
        QTest::addRow("%s: digits at the end", how) << fromMenu << 9 << "100" << false << "5"
                                                    << "1005" << QString();
        QTest::addRow("%s: a decimal comma", how) << fromMenu << 9 << "100" << true << "37,50"
                                                  << "100" << NotWhole;
        QTest::addRow("%s: a point", how) << fromMenu << 9 << "100" << false << "1.5"
                                          << "100" << NotWhole;
        QTest::addRow("%s: a sign", how) << fromMenu << 9 << "100" << true << "-5"
                                         << "100" << NotWhole;
        QTest::addRow("%s: two cells", how) << fromMenu << 9 << "100" << true << "12\t34"
                                            << "100" << NotWhole;
        QTest::addRow("%s: two lines", how) << fromMenu << 9 << "100" << true << "12\n34"
                                            << "100" << NotWhole;
        QTest::addRow("%s: blanks only", how)
            << fromMenu << 9 << "100" << false << QStringLiteral(" \u202F") << "100" << NotWhole;
        QTest::addRow("%s: ten digits", how) << fromMenu << 9 << "100" << true << "1234567890"
                                             << "100" << NineDigits;
        QTest::addRow("%s: past nine at the end", how) << fromMenu << 9 << "100" << false << "1234567"
                                                       << "100" << NineDigits;
        QTest::addRow("%s: past four digits", how) << fromMenu << 4 << "1" << false << "2 345"
                                                   << "1" << QStringLiteral("Sem lze zadat nejvýše 4 číslice.");
    }
    QTest::newRow("past one digit") << false << 1 << "1" << false << "2"
                                    << "1" << QStringLiteral("Sem lze zadat nejvýše 1 číslici.");
}

// A paste goes in whole, the blanks between thousands dropped, as one step
// that Ctrl+Z takes back apart from the typing before it, or it is refused
// whole with a tooltip that says why.
void TestNumberBox::pasteGoesInWholeOrNothing()
{
    QFETCH(bool, fromMenu);
    QFETCH(int, maxDigits);
    QFETCH(QString, typed);
    QFETCH(bool, overAll);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    BoxPair boxes(maxDigits);
    QVERIFY(boxes.ready);
    QLineEdit *box = boxes.box;
    QTest::keyClicks(box, typed);
    if (overAll)
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(pasted);
    test::pasteClipboard(box, fromMenu);
    QCOMPARE(box->text(), shown);
    QCOMPARE(test::refusalText(box), tip);
    if (!tip.isEmpty())
        return;
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), typed);
}

void TestNumberBox::tipGoesOnceAnEditIsAccepted_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown"); // after "12", then "a" refused, then the key
    QTest::addColumn<bool>("tipGoes");

    QTest::newRow("a digit typed") << int(Qt::Key_5) << int(Qt::NoModifier) << QString() << "125" << true;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << QString() << "1" << true;
    QTest::newRow("a paste taken") << int(Qt::Key_V) << int(Qt::ControlModifier) << "3 400"
                                   << "123400" << true;
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << QString() << "" << true;
    QTest::newRow("another key refused") << int(Qt::Key_B) << int(Qt::NoModifier) << QString() << "12" << false;
    QTest::newRow("a paste refused") << int(Qt::Key_V) << int(Qt::ControlModifier) << "3,4"
                                     << "12" << false;
    QTest::newRow("the cursor moved") << int(Qt::Key_Home) << int(Qt::NoModifier) << QString() << "12" << false;
}

// The refusal's tooltip goes as soon as an edit of the box is taken; until
// then it stays, whatever else is refused.
void TestNumberBox::tipGoesOnceAnEditIsAccepted()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(bool, tipGoes);
    BoxPair boxes;
    QVERIFY(boxes.ready);
    QLineEdit *box = boxes.box;
    QTest::keyClicks(box, "12a");
    QVERIFY(test::shownRefusal(box));
    if (!clipboard.isNull())
        QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box->text(), shown);
    if (tipGoes) {
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownRefusal(box), TipGoesWithinMs);
        return;
    }
    QTest::qWait(PastTheTipsFadeMs);
    QVERIFY(test::shownRefusal(box));
}

void TestNumberBox::tipLeavesTheBoxesInSight_data()
{
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<bool>("above"); // the tip is above the box, else below it

    QTest::newRow("room above") << QPoint(100, 200) << true;
    QTest::newRow("at the top of the screen") << QPoint(100, 0) << false;
}

// The tip lies above the box, so that neither the box nor the one below is
// hidden; where the screen has no room above, below the box.
void TestNumberBox::tipLeavesTheBoxesInSight()
{
    QFETCH(QPoint, place);
    QFETCH(bool, above);
    BoxPair boxes(9, place);
    QVERIFY(boxes.ready);
    QTest::keyClicks(boxes.box, "a");
    const QWidget *tip = test::shownRefusal(boxes.box);
    QVERIFY(tip);
    const QRect box = onScreen(boxes.box);
    QVERIFY(!tip->frameGeometry().intersects(box));
    if (above) {
        QCOMPARE(tip->frameGeometry().bottom() + 1, box.top());
        QVERIFY(!tip->frameGeometry().intersects(onScreen(boxes.below)));
    } else {
        QCOMPARE(tip->frameGeometry().top(), box.bottom() + 1);
    }
    QCOMPARE(tip->frameGeometry().left(), box.left());
}

// A dialog across two screens, most of it on the left one, its box on the
// right one: the tip shows over the box, on the right screen.
void TestNumberBox::tipOnTheScreenOfItsBox()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("Needs two screens side by side: run with the offscreen platform, as CTest does");
    const QRect left = screens[0]->geometry();
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    layout->addStretch();
    auto *box = new QLineEdit(&window);
    box->setFixedWidth(100);
    layout->addWidget(box);
    ui::SetNumberStyle(box);
    window.setGeometry(left.right() - 450, left.top() + 200, 600, 60);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QRect boxOnScreen = onScreen(box);
    QScreen *boxScreen = QGuiApplication::screenAt(boxOnScreen.center());
    QCOMPARE(window.screen(), screens[0]);
    QVERIFY(boxScreen && boxScreen != screens[0]);

    box->setFocus();
    QTest::keyClicks(box, "a");
    const QLabel *tip = test::shownRefusal(box);
    QVERIFY(tip);
    QCOMPARE(tip->frameGeometry().topLeft(), QPoint(boxOnScreen.left(), boxOnScreen.top() - tip->height()));
    QVERIFY(boxScreen->availableGeometry().contains(tip->frameGeometry()));
}

void TestNumberBox::pasteRoutesAgree_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown"); // pasted at the end of "100"
    QTest::addColumn<QString>("tip");   // empty: none
    // A middle click of the primary selection needs a platform that has one: see tst_numberboxonscreen.
    for (const char *route : {"Ctrl+V", "Shift+Insert", "menu", "drop"}) {
        QTest::addRow("%s: thousands apart", route) << route << "1 500"
                                                    << "1001500" << QString();
        QTest::addRow("%s: a copied cell", route) << route << "1 500\n"
                                                  << "1001500" << QString();
        QTest::addRow("%s: a decimal comma", route) << route << "37,50"
                                                    << "100" << NotWhole;
        QTest::addRow("%s: letters", route) << route << "abc"
                                            << "100" << NotWhole;
    }
}

// Every way of pasting takes a text alike: the keys, the box's menu and a
// text dropped from another program, as one step that Ctrl+Z takes back.
void TestNumberBox::pasteRoutesAgree()
{
    QFETCH(QString, route);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    BoxPair boxes;
    QVERIFY(boxes.ready);
    QLineEdit *box = boxes.box;
    QTest::keyClicks(box, "100");
    QGuiApplication::clipboard()->setText(pasted);
    if (route == u"drop")
        dropAtEnd(box, pasted);
    else if (route == u"Shift+Insert")
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    else
        test::pasteClipboard(box, route == u"menu");
    QCOMPARE(box->text(), shown);
    QCOMPARE(test::refusalText(box), tip);
    if (!tip.isEmpty())
        return;
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("100"));
}

void TestNumberBox::dropTellsItsSourceWhatWasDone_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<int>("offered");   // Qt::DropActions; negative: a move proposed (Shift held)
    QTest::addColumn<QString>("shown"); // dropped at the end of "100"
    QTest::addColumn<int>("whileOver"); // the action a drop is to take, as the source is told while dragging
    QTest::addColumn<int>("told");      // the action the drop took, as the source is told; IgnoreAction: refused
    QTest::addColumn<QString>("tip");   // empty: none
    QTest::addColumn<bool>("focused");  // the box has the focus as the text is dropped

    const int move = Qt::MoveAction;
    const int copy = Qt::CopyAction;
    const int moving = -(Qt::MoveAction | Qt::CopyAction); // a move proposed, as a text editor drags its selection
    const int none = Qt::IgnoreAction;
    const QString noTip;
    QTest::newRow("digits offered to move") << "5" << move << "1005" << move << move << noTip << false;
    QTest::newRow("digits offered to copy") << "5" << copy << "1005" << copy << copy << noTip << false;
    QTest::newRow("digits moving") << "5" << moving << "1005" << move << move << noTip << false;
    QTest::newRow("thousands apart, into the box in use")
        << "2 000" << move << "1002000" << move << move << noTip << true;
    QTest::newRow("letters moving") << "abc" << moving << "100" << copy << none << NotWhole << false;
    QTest::newRow("letters offered to copy") << "abc" << copy << "100" << copy << none << NotWhole << false;
    QTest::newRow("letters moving, into the box in use")
        << "abc" << moving << "100" << copy << none << NotWhole << true;
    QTest::newRow("a decimal comma moving") << "37,50" << moving << "100" << copy << none << NotWhole << false;
    QTest::newRow("past nine digits moving") << "1234567" << moving << "100" << copy << none << NineDigits << false;
    // Refused while it is over the box, a text that cannot be copied is never dropped there.
    QTest::newRow("letters offered to move only") << "abc" << move << "100" << none << none << noTip << false;
    QTest::newRow("blanks only offered to move only") << " " << move << "100" << none << none << noTip << false;
}

// A text dropped on the box from elsewhere goes in as the action proposed, or
// is refused to its source, which then keeps it: no move is reported, neither
// while it is dragged over the box nor once dropped. The box is drawn after the
// drop as before the drag, without a caret where it has no focus.
void TestNumberBox::dropTellsItsSourceWhatWasDone()
{
    QFETCH(QString, dropped);
    QFETCH(int, offered);
    QFETCH(QString, shown);
    QFETCH(int, whileOver);
    QFETCH(int, told);
    QFETCH(QString, tip);
    QFETCH(bool, focused);
    BoxPair boxes;
    QVERIFY(boxes.ready);
    QLineEdit *box = boxes.box;
    QTest::keyClicks(box, "100");
    if (!focused)
        boxes.below->setFocus();

    const DropOutcome outcome =
        dropAtEnd(box, dropped, Qt::DropActions(qAbs(offered)), offered < 0 ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(box->text(), shown);
    QCOMPARE(outcome.whileOver, Qt::DropAction(whileOver));
    QCOMPARE(outcome.dropped, Qt::DropAction(told));
    QCOMPARE(test::refusalText(box), tip);
    QCOMPARE(box->hasFocus(), focused);
    if (focused)
        return;
    const QImage afterDrop = box->grab().toImage();
    box->setFocus();
    boxes.below->setFocus();
    QCOMPARE(afterDrop, box->grab().toImage());
}

void TestNumberBox::tipEndsOnlyWhenTheBoxIsLeft_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("tipGoes");

    QTest::newRow("the pointer goes over the boxes") << "pointer" << false;
    QTest::newRow("the box's own menu opens and closes") << "menu" << false;
    QTest::newRow("Tab to the box below") << "Tab" << true;
    QTest::newRow("a click into the box below") << "click" << true;
    QTest::newRow("another window takes the focus") << "other window" << true;
    QTest::newRow("the window moves") << "move" << true;
    QTest::newRow("the window closes") << "close" << true;
}

// Where the pointer goes never hides the tip, nor does the box's own menu;
// the focus leaving the box, or its window moving or closing, does at once.
void TestNumberBox::tipEndsOnlyWhenTheBoxIsLeft()
{
    QFETCH(QString, then);
    QFETCH(bool, tipGoes);
    BoxPair boxes;
    QVERIFY(boxes.ready);
    QLineEdit *box = boxes.box;
    QTest::keyClicks(box, "a");
    QVERIFY(test::shownRefusal(box));
    QWidget other;
    if (then == u"pointer") {
        QTest::mouseMove(box, box->rect().center());
        QTest::mouseMove(box, QPoint(box->width() / 2, box->height() - 2));
        QTest::mouseMove(boxes.below, boxes.below->rect().center());
        QTest::mouseMove(&boxes.window, QPoint(1, 1));
    } else if (then == u"menu") {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), box->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(box, &click);
        QWidget *menu = QApplication::activePopupWidget();
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else if (then == u"Tab") {
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(boxes.below->hasFocus());
    } else if (then == u"click") {
        QTest::mouseClick(boxes.below, Qt::LeftButton);
        QVERIFY(boxes.below->hasFocus());
    } else if (then == u"other window") {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else if (then == u"move") {
        boxes.window.move(boxes.window.pos() + QPoint(40, 30));
    } else {
        boxes.window.close();
    }
    if (tipGoes) {
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownRefusal(box), TipGoesWithinMs);
        return;
    }
    QTest::qWait(PastTheTipsFadeMs);
    QCOMPARE(test::refusalText(box), NotWhole);
}

void TestNumberBox::tipEndsWhereverTheFocusSettles_data()
{
    QTest::addColumn<QString>("popup");
    QTest::addColumn<bool>("picked"); // else closed with Esc
    QTest::addColumn<bool>("tipGoes");

    QTest::newRow("a day picked from the calendar beside it") << "calendar" << true << true;
    QTest::newRow("the calendar closed with Esc") << "calendar" << false << false;
    QTest::newRow("an item picked from a combo box's list") << "list" << true << true;
    // Another program taking the focus after a popup: see tst_numberboxonscreen. The offscreen platform
    // takes the focus from a window whose popup has closed.
}

// The focus settling anywhere but the box ends its refusal, also when a
// popup's pick put it there; a popup that gives the focus back to the box
// leaves the refusal as it was.
void TestNumberBox::tipEndsWhereverTheFocusSettles()
{
    QFETCH(QString, popup);
    QFETCH(bool, picked);
    QFETCH(bool, tipGoes);
    BoxAmongOthers bed;
    QVERIFY(bed.ready);
    QTest::keyClicks(bed.box, "a");
    QVERIFY(test::shownRefusal(bed.box));
    const bool calendar = popup == u"calendar";
    QTest::mouseClick(calendar ? bed.date->findChild<QToolButton *>() : static_cast<QWidget *>(bed.choice),
                      Qt::LeftButton);
    QWidget *open = openPopup();
    QVERIFY(open);
    if (!picked) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else if (calendar) {
        QVERIFY(clickDay(qobject_cast<QCalendarWidget *>(open), 15));
    } else {
        QTest::keyClick(bed.choice->view(), Qt::Key_Down);
        QTest::keyClick(bed.choice->view(), Qt::Key_Return);
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    if (picked)
        QVERIFY(calendar ? bed.date->date() == QDate(2026, 5, 15) : bed.choice->currentIndex() == 1);
    if (tipGoes) {
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownRefusal(bed.box), TipGoesWithinMs);
        return;
    }
    QTest::qWait(PastTheTipsFadeMs);
    QCOMPARE(test::refusalText(bed.box), NotWhole);
    QVERIFY(bed.box->hasFocus());
}

// Left alone, the tip stays its full time, then goes.
void TestNumberBox::tipStaysItsFullTime()
{
    BoxPair boxes;
    QVERIFY(boxes.ready);
    QTest::keyClicks(boxes.box, "a");
    QVERIFY(test::shownRefusal(boxes.box));
    QTest::qWait(TipShownForMs - 1000);
    QVERIFY(test::shownRefusal(boxes.box));
    QTRY_VERIFY_WITH_TIMEOUT(!test::shownRefusal(boxes.box), 2000);
}

// A paste refused from the box's own menu is told once the menu has gone,
// and the window it leaves without the focus for a moment does not take the
// refusal away.
void TestNumberBox::menuPasteRefusalOutlivesTheMenu()
{
    BoxPair boxes;
    QVERIFY(boxes.ready);
    QGuiApplication::clipboard()->setText(QStringLiteral("37,50"));
    test::pasteFromMenu(boxes.box);
    QTest::qWait(PastTheTipsFadeMs);
    QCOMPARE(test::refusalText(boxes.box), NotWhole);
    QCOMPARE(boxes.box->text(), QString());
}

// Where the offscreen platform runs the test, two screens side by side, so
// that a window can stand across both.
int main(int argc, char **argv)
{
    QTemporaryFile screens;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open()) {
        screens.write(R"({"screens": [
            {"name": "left", "x": 0, "y": 0, "width": 800, "height": 600,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "right", "x": 800, "y": 0, "width": 800, "height": 600,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    }
    ui::Application app(argc, argv);
    ui::setCzechLocale(app);
    ui::Application::setLastResortCatch(false);
    TestNumberBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_numberbox.moc"
