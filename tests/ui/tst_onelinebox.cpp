// One-line boxes keep to one line whichever way a text with line breaks gets
// in; a text the program puts in stays as it is until the user edits it.
#include "inplacerename.h"
#include "numberedit.h"
#include "onelinebox.h"
#include "suggestionbox.h"
#include "testmain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

enum class Way { CtrlV, ShiftInsert, MenuPaste, Drop, InputMethod };

// The boxes a user types a line into: a plain one, the line edit of a box
// with suggestions, and the editor that renames a list's row in place.
enum class Kind { Plain, Suggestions, InPlace, CompleterList };

void commitByInputMethod(QLineEdit *box, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(box, &event);
}

} // namespace

class TestOneLineBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyWayIn_data();
    void everyWayIn();
    void storedTextStaysUntilEdited();
    void digitsOnlyBoxRefusesBreaks_data();
    void digitsOnlyBoxRefusesBreaks();
    void limitedBoxHoldsItsLength_data();
    void limitedBoxHoldsItsLength();
    void limitedBoxCutsStoredText();
    void limitedBoxByInputMethod_data();
    void limitedBoxByInputMethod();
    void undoTakesBackAPaste_data();
    void undoTakesBackAPaste();
    void pasteIsItsOwnUndoStepInEveryBox_data();
    void pasteIsItsOwnUndoStepInEveryBox();
    void refusedEditLeavesNoEditBehind_data();
    void refusedEditLeavesNoEditBehind();

private:
    QLineEdit *addBox(const std::function<void(QLineEdit *)> &setUp = {});
    // A box of that kind with the focus in it: its line edit; keys go to the focus widget.
    QLineEdit *addBoxOfKind(Kind kind);

    std::unique_ptr<QWidget> m_window;
};

void TestOneLineBox::init()
{
    m_window = std::make_unique<QWidget>();
    new QVBoxLayout(m_window.get());
}

void TestOneLineBox::cleanup()
{
    m_window.reset();
}

QLineEdit *TestOneLineBox::addBox(const std::function<void(QLineEdit *)> &setUp)
{
    auto *box = new QLineEdit(m_window.get());
    if (setUp)
        setUp(box);
    m_window->layout()->addWidget(box);
    m_window->show();
    box->setFocus();
    return box;
}

QLineEdit *TestOneLineBox::addBoxOfKind(Kind kind)
{
    if (kind == Kind::Plain)
        return addBox();
    if (kind == Kind::CompleterList) {
        // As the payment's account box: earlier values offered in a list under the box.
        return addBox([](QLineEdit *box) {
            auto *completer = new QCompleter(QStringList{QStringLiteral("Bobik z Hradu")}, box);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            box->setCompleter(completer);
        });
    }
    if (kind == Kind::Suggestions) {
        auto *box = new QComboBox(m_window.get());
        tamlo::ui::offerEarlierValues(box, {QStringLiteral("Alík"), QStringLiteral("Rex")});
        m_window->layout()->addWidget(box);
        m_window->show();
        box->setFocus();
        return box->lineEdit();
    }
    auto *list = new QTreeWidget(m_window.get());
    list->setHeaderHidden(true);
    auto *row = new QTreeWidgetItem(list, {QString()});
    m_window->layout()->addWidget(list);
    m_window->show();
    auto *rename = new tamlo::ui::InPlaceRename(list, 0, {});
    rename->start(row);
    auto *editor = list->findChild<QLineEdit *>();
    if (editor)
        editor->setFocus();
    return editor;
}

void TestOneLineBox::everyWayIn_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // the box held "xy", the caret after "x"
    const QString text = QStringLiteral("a\r\nb\nc\rd");
    QTest::newRow("Ctrl+V") << int(Way::CtrlV) << text << "xa b c d!y";
    QTest::newRow("Shift+Insert") << int(Way::ShiftInsert) << text << "xa b c d!y";
    QTest::newRow("the context menu's paste") << int(Way::MenuPaste) << text << "xa b c d!y";
    QTest::newRow("CR LF, LF at the edges") << int(Way::CtrlV) << QStringLiteral("\r\nab\n") << "xab!y";
    QTest::newRow("input method") << int(Way::InputMethod) << text << "xa b c d!y";
    QTest::newRow("dropped at the end") << int(Way::Drop) << text << "xya b c d";
    const QString tabs = QStringLiteral("\ta\tb\r\n");
    QTest::newRow("tabs, Ctrl+V") << int(Way::CtrlV) << tabs << "x a b!y";
    QTest::newRow("tabs, the context menu's paste") << int(Way::MenuPaste) << tabs << "x a b!y";
    QTest::newRow("tabs, input method") << int(Way::InputMethod) << tabs << "x a b!y";
    QTest::newRow("tabs, dropped") << int(Way::Drop) << tabs << "xy a b";
    QTest::newRow("nothing but breaks") << int(Way::CtrlV) << QStringLiteral("\r\n\n") << "x!y";
    // The edges are those of the text pasted, whatever the text around it.
    QTest::newRow("starting as the text after the caret") << int(Way::CtrlV) << QStringLiteral("y\nz\n") << "xy z!y";
}

void TestOneLineBox::everyWayIn()
{
    QFETCH(int, way);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QLineEdit *box = addBox();
    box->setText(QStringLiteral("xy"));
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Right);
    QGuiApplication::clipboard()->setText(text);
    switch (Way(way)) {
    case Way::CtrlV:
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::ShiftInsert:
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Way::MenuPaste:
        box->paste(); // what the menu's item calls
        break;
    case Way::InputMethod: {
        commitByInputMethod(box, text);
        break;
    }
    case Way::Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint end(box->width() - 2, box->height() / 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &drop);
        QVERIFY(drop.isAccepted());
        break;
    }
    }
    if (Way(way) != Way::Drop) // the caret stands after what came in
        QTest::keyClicks(box, "!");
    QCOMPARE(box->text(), shown);
    QVERIFY(box->isModified());
}

// A stored text keeps its breaks in the box (it shows them as blanks) until
// the user edits it; then the whole box becomes the one line it shows.
void TestOneLineBox::storedTextStaysUntilEdited()
{
    QLineEdit *box = addBox();
    box->setText(QStringLiteral("Alík\r\nDruhý\nřádek"));
    QCOMPARE(box->text(), QStringLiteral("Alík\r\nDruhý\nřádek"));
    QVERIFY(!box->isModified());
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "y");
    QCOMPARE(box->text(), QStringLiteral("Alík Druhý řádey"));
    QVERIFY(box->isModified());
    QCOMPARE(box->cursorPosition(), box->text().size());
}

void TestOneLineBox::digitsOnlyBoxRefusesBreaks_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits") << "1234"
                            << "1234";
    QTest::newRow("digits over two lines") << "12\r\n34"
                                           << "";
    QTest::newRow("a break after the digits") << "1234\n"
                                              << "1234";
    // The box's six places count only what is kept.
    QTest::newRow("a break before six digits") << "\r\n123456"
                                               << "123456";
}

// A box's own rules still hold: a break does not turn into a blank it refuses.
void TestOneLineBox::digitsOnlyBoxRefusesBreaks()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QLineEdit *box = addBox([](QLineEdit *digits) { tamlo::ui::SetNumberStyle(digits, 6); });
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), shown);
}

void TestOneLineBox::limitedBoxHoldsItsLength_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selected"); // characters selected to the left of the caret
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the box holds 10 characters
    QTest::newRow("typing stops at the limit") << "abcdefgh" << 8 << 0 << ""
                                               << "xyz"
                                               << "abcdefghxy";
    QTest::newRow("typing inside a full box") << "abcdefghij" << 2 << 0 << ""
                                              << "x"
                                              << "abcdefghij";
    QTest::newRow("a paste cut to the room left") << "abcdefgh" << 8 << 0 << "123456"
                                                  << ""
                                                  << "abcdefgh12";
    QTest::newRow("breaks at its edges take no room") << "abcdefgh" << 8 << 0 << "\r\n12\r\n"
                                                      << ""
                                                      << "abcdefgh12";
    QTest::newRow("CR LF inside takes one") << "abcdefg" << 7 << 0 << "1\r\n2"
                                            << ""
                                            << "abcdefg1 2";
    QTest::newRow("over a selection") << "abcdefghij" << 4 << 2 << "XYZ"
                                      << ""
                                      << "abXYefghij";
    QTest::newRow("a paste that fills the box, typing on") << "abcdefg" << 3 << 0 << "123"
                                                           << "!"
                                                           << "abc123defg";
    QTest::newRow("an emoji that does not fit whole") << "abcdefghi" << 9 << 0 << "\U0001F436"
                                                      << ""
                                                      << "abcdefghi";
    QTest::newRow("an emoji that fits") << "abcdefgh" << 8 << 0 << "\U0001F436!"
                                        << ""
                                        << "abcdefgh\U0001F436";
    QTest::newRow("a letter whose accent does not fit") << "abcdefghi" << 9 << 0 << "e\u0301"
                                                        << ""
                                                        << "abcdefghi";
}

// A box that holds 10 characters: what comes in is made one line first and
// then cut to the room left, in whole characters; the rest of the text stays.
void TestOneLineBox::limitedBoxHoldsItsLength()
{
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(int, selected);
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QLineEdit *box = addBox([](QLineEdit *line) { tamlo::ui::limitLength(line, 10); });
    QTest::keyClicks(box, qPrintable(start));
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < caret; ++i)
        QTest::keyClick(box, Qt::Key_Right);
    for (int i = 0; i < selected; ++i)
        QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    if (!pasted.isEmpty()) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    QTest::keyClicks(box, qPrintable(typed));
    QCOMPARE(box->text(), shown);
}

// A text the program puts in is cut to what the box holds, so the box shows what would be stored.
void TestOneLineBox::limitedBoxCutsStoredText()
{
    QLineEdit *box = addBox([](QLineEdit *line) { line->setText(QStringLiteral("123456789012")); });
    tamlo::ui::limitLength(box, 10);
    QCOMPARE(box->text(), QStringLiteral("1234567890"));
    box->setText(QStringLiteral("abcdefghi\U0001F436"));
    QCOMPARE(box->text(), QStringLiteral("abcdefghi"));
    QVERIFY(!box->isModified());
}

void TestOneLineBox::limitedBoxByInputMethod_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("shown"); // the box held "abcdefgh" and holds 10 characters
    QTest::newRow("at the start") << 0 << "abc"
                                  << "ababcdefgh";
    QTest::newRow("as the text after the caret") << 5 << "fgh"
                                                 << "abcdefgfgh";
    QTest::newRow("a break after it") << 8 << "xy\n"
                                      << "abcdefghxy";
}

// An input method moves the caret before Qt checks what it brought: the text
// it brings is still told from the text the user had.
void TestOneLineBox::limitedBoxByInputMethod()
{
    QFETCH(int, caret);
    QFETCH(QString, committed);
    QFETCH(QString, shown);
    QLineEdit *box = addBox([](QLineEdit *line) { tamlo::ui::limitLength(line, 10); });
    QTest::keyClicks(box, "abcdefgh");
    box->setCursorPosition(caret);
    commitByInputMethod(box, committed);
    QCOMPARE(box->text(), shown);
    QCOMPARE(box->cursorPosition(), caret + 2);
}

void TestOneLineBox::undoTakesBackAPaste_data()
{
    QTest::addColumn<bool>("overAll"); // Ctrl+A first, else at the end of what was typed
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown"); // after "Bobik " was typed into a box of 12
    QTest::newRow("a copied line over all") << true << "Rex\r\n"
                                            << "Rex";
    QTest::newRow("a tab over all") << true << "Rex\tII"
                                    << "Rex II";
    QTest::newRow("longer than the box, over all") << true << "Rexovský z Lesa a Hor"
                                                   << "Rexovský z L";
    QTest::newRow("a copied line after typing") << false << "z Lesa\n"
                                                << "Bobik z Lesa";
    QTest::newRow("longer than the room, after typing") << false << "z Lesa a Hor"
                                                        << "Bobik z Lesa";
}

// A paste the box had to make one line or cut: Ctrl+Z takes back the paste
// alone, and redo brings it again. The typing after it is a step of its own,
// as after Qt's own paste.
void TestOneLineBox::undoTakesBackAPaste()
{
    QFETCH(bool, overAll);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QLineEdit *box = addBox([](QLineEdit *line) { tamlo::ui::limitLength(line, 12); });
    QTest::keyClicks(box, "Bobik ");
    QGuiApplication::clipboard()->setText(pasted);
    if (overAll)
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), shown);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("Bobik "));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->text(), shown);
}

void TestOneLineBox::pasteIsItsOwnUndoStepInEveryBox_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown"); // after "Bobik " was typed
    const std::pair<const char *, Kind> kinds[] = {{"plain", Kind::Plain},
                                                   {"suggestions", Kind::Suggestions},
                                                   {"in place", Kind::InPlace},
                                                   {"list of suggestions open", Kind::CompleterList}};
    for (const auto &[name, kind] : kinds) {
        QTest::addRow("%s: one line, Qt's own paste", name) << int(kind) << "z Lesa"
                                                            << "Bobik z Lesa";
        QTest::addRow("%s: a copied line", name) << int(kind) << "z Lesa\n"
                                                 << "Bobik z Lesa";
        QTest::addRow("%s: a tab inside", name) << int(kind) << "z\tLesa"
                                                << "Bobik z Lesa";
    }
}

// Typing, a keyboard paste and typing again: each is one step for Ctrl+Z, in
// every kind of box, whether the box had to make the paste one line or not.
void TestOneLineBox::pasteIsItsOwnUndoStepInEveryBox()
{
    QFETCH(int, kind);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QLineEdit *line = addBoxOfKind(Kind(kind));
    QVERIFY(line);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus == line || focus == line->parentWidget());
    // Keys go where the user's keys would: to a list of suggestions while it is open.
    const auto keys = [focus] {
        QWidget *popup = QApplication::activePopupWidget();
        return popup ? popup : focus;
    };
    QTest::keyClicks(keys(), "Bobik ");
    QCOMPARE(QApplication::activePopupWidget() != nullptr, Kind(kind) == Kind::CompleterList);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(keys(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(line->text(), shown);
    QTest::keyClicks(keys(), "XY");
    QTest::keyClick(keys(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(line->text(), shown);
    QTest::keyClick(keys(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(line->text(), QStringLiteral("Bobik "));
    QTest::keyClick(keys(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(line->text(), shown);
}

void TestOneLineBox::refusedEditLeavesNoEditBehind_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("Ctrl+V") << int(Way::CtrlV);
    QTest::newRow("input method") << int(Way::InputMethod);
}

// A text with a break that the box's own rules then refuse changes nothing:
// undoing the typing before it leaves the box as unmodified as the program
// filled it, so a window that stores only edited boxes stores nothing.
void TestOneLineBox::refusedEditLeavesNoEditBehind()
{
    QFETCH(int, way);
    QLineEdit *box = addBox([](QLineEdit *digits) { tamlo::ui::SetNumberStyle(digits, 9); });
    box->setText(QStringLiteral("1111"));
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "5");
    const QString refused = QStringLiteral("1\r\n2");
    if (Way(way) == Way::CtrlV) {
        QGuiApplication::clipboard()->setText(refused);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        commitByInputMethod(box, refused);
    }
    QCOMPARE(box->text(), QStringLiteral("11115"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("1111"));
    QVERIFY(!box->isModified());
}

TAMLO_TEST_MAIN(TestOneLineBox)

#include "tst_onelinebox.moc"
