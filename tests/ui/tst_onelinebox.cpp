// One-line boxes keep to one line whichever way a text with line breaks gets
// in; a text the program puts in stays as it is until the user edits it.
#include "numberedit.h"
#include "testmain.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

enum class Way { CtrlV, ShiftInsert, MenuPaste, Drop, InputMethod };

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

private:
    QLineEdit *addBox(const std::function<void(QLineEdit *)> &setUp = {});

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

void TestOneLineBox::everyWayIn_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // the box held "xy", the caret after "x"
    const QString text = QStringLiteral("a\r\nb\nc\rd");
    QTest::newRow("Ctrl+V") << int(Way::CtrlV) << text << "xa b c d!y";
    QTest::newRow("Shift+Insert") << int(Way::ShiftInsert) << text << "xa b c d!y";
    QTest::newRow("the context menu's paste") << int(Way::MenuPaste) << text << "xa b c d!y";
    QTest::newRow("CR LF, LF at the edges") << int(Way::CtrlV) << QStringLiteral("\r\nab\n") << "x ab !y";
    QTest::newRow("input method") << int(Way::InputMethod) << text << "xa b c d!y";
    QTest::newRow("dropped at the end") << int(Way::Drop) << text << "xya b c d";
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
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(box, &event);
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
                                              << "";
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

TAMLO_TEST_MAIN(TestOneLineBox)

#include "tst_onelinebox.moc"
