// A whole-number box's refusal on a real X screen framed by openbox: the
// tooltip that says why never takes a click meant for another control, and a
// paste refused from the box's own menu is told as Ctrl+V tells it.
#include "frmplatba.h"
#include "frmvystava.h"
#include "pastetext.h"
#include "sharedstate.h"
#include "testmain.h"
#include "windowbed.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QToolTip>
#include <QtTest>

using namespace tamlo;

namespace {

constexpr int ScreenTimeoutMs = 10000;
const QString NotWhole = QStringLiteral("Sem lze zadat jen celé číslo.");

// xdotool on the test's own X server: the real pointer and keyboard, whose
// input goes to whatever lies on top there, as the user's does.
bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(ScreenTimeoutMs) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool pointerClick(QPoint global, int button = 1)
{
    // No --sync: it would wait for ever when the pointer is there already.
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                    QStringLiteral("click"), QString::number(button)});
}

QPoint centreOf(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

bool pressKeys(const QStringList &keys)
{
    return xdotool(QStringList{QStringLiteral("key")} + keys);
}

// Qt's tooltip window, while it is on the screen.
const QWidget *shownTip()
{
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == u"qtooltip_label" && window->isVisible())
            return window;
    return nullptr;
}

} // namespace

class TestNumberBoxOnScreen : public QObject
{
    Q_OBJECT

public:
    explicit TestNumberBoxOnScreen(test::XSession &session) : m_session(session) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void feeRefusalLetsAClickThrough_data();
    void feeRefusalLetsAClickThrough();
    void amountRefusalLetsAClickOpenTheCurrency();
    void amountMenuPasteRefusedSaysWhy();

private:
    void showActive(QWidget *window);
    // "a" typed with the real keyboard after a real click into the box: refused, and the tooltip says why.
    void refuseInto(QLineEdit *box);

    test::XSession &m_session;
    test::WindowBed m_bed;
};

void TestNumberBoxOnScreen::initTestCase()
{
    if (!m_session.isRunning())
        QSKIP(qPrintable(QStringLiteral("No X server for this test: %1").arg(m_session.error())));
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed: no real pointer to click with");
    QVERIFY(m_session.startWindowManager());
    QWidget probe;
    probe.show();
    QTRY_VERIFY_WITH_TIMEOUT(!probe.windowHandle()->frameMargins().isNull(), ScreenTimeoutMs);
}

void TestNumberBoxOnScreen::init()
{
    m_bed.start();
}

void TestNumberBoxOnScreen::cleanup()
{
    m_bed.stop();
}

void TestNumberBoxOnScreen::showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window, ScreenTimeoutMs));
}

void TestNumberBoxOnScreen::refuseInto(QLineEdit *box)
{
    QVERIFY(pointerClick(centreOf(box)));
    QTRY_VERIFY(box->hasFocus());
    QTRY_VERIFY(!QToolTip::isVisible());
    const QString before = box->text();
    QVERIFY(pressKeys({QStringLiteral("a")}));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), NotWhole);
    QCOMPARE(box->text(), before);
}

void TestNumberBoxOnScreen::feeRefusalLetsAClickThrough_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("onTheTip"); // the click lands on the tip itself

    // The puppy class's first and further dog at the first closing date.
    QTest::newRow("the box below") << "txtPrice1_0"
                                   << "txtPrice1_1" << false;
    QTest::newRow("the box above, under the tip") << "txtPrice1_1"
                                                  << "txtPrice1_0" << true;
}

// In "Editovat výstavu", a click on another fee box while the tooltip shows
// moves the focus there at once, and the next digit goes there, not over the
// refused box's fee.
void TestNumberBoxOnScreen::feeRefusalLetsAClickThrough()
{
    QFETCH(QString, refused);
    QFETCH(QString, clicked);
    QFETCH(bool, onTheTip);
    sharedState().EditShowID = 1;
    frmVystava dialog(m_bed.fixture().db(), m_bed.fixture().paths());
    showActive(&dialog);
    auto *refusing = dialog.findChild<QLineEdit *>(refused);
    auto *target = dialog.findChild<QLineEdit *>(clicked);
    QVERIFY(refusing && target);
    const QString fee = refusing->text();
    refuseInto(refusing);
    if (onTheTip) {
        const QWidget *tip = shownTip();
        QVERIFY(tip && tip->frameGeometry().contains(centreOf(target)));
    }

    QVERIFY(pointerClick(centreOf(target)));
    QTRY_VERIFY(target->hasFocus());
    QVERIFY(pressKeys({QStringLiteral("ctrl+a"), QStringLiteral("7")}));
    QTRY_COMPARE(target->text(), QStringLiteral("7"));
    QCOMPARE(refusing->text(), fee);
}

// In "Příjem platby", a click on "Měna" right after a refusal in "Částka" opens its list.
void TestNumberBoxOnScreen::amountRefusalLetsAClickOpenTheCurrency()
{
    sharedState().CurrentDogID = 2;
    frmPlatba dialog(m_bed.fixture().db());
    showActive(&dialog);
    auto *amount = dialog.findChild<QLineEdit *>(QStringLiteral("txtCastka"));
    auto *currency = dialog.findChild<QComboBox *>(QStringLiteral("cmbMena"));
    QVERIFY(amount && currency);
    refuseInto(amount);

    QVERIFY(pointerClick(centreOf(currency)));
    QTRY_VERIFY(currency->view()->isVisible());
    QVERIFY(pressKeys({QStringLiteral("Escape")}));
    QTRY_VERIFY(!currency->view()->isVisible());
    QTRY_VERIFY(currency->hasFocus());
}

// "Vložit" from the amount's own menu, picked with the real pointer, refuses
// a decimal as Ctrl+V does: the amount stays and the tooltip says why, also
// once the menu has closed and the dialog has the focus back.
void TestNumberBoxOnScreen::amountMenuPasteRefusedSaysWhy()
{
    sharedState().CurrentDogID = 2;
    frmPlatba dialog(m_bed.fixture().db());
    showActive(&dialog);
    auto *amount = dialog.findChild<QLineEdit *>(QStringLiteral("txtCastka"));
    QVERIFY(amount);
    const QString before = amount->text();
    QGuiApplication::clipboard()->setText(QStringLiteral("37,50"));
    QVERIFY(pointerClick(centreOf(amount), 3));
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QAction *paste = test::pasteItem(menu);
    QVERIFY(paste);
    QVERIFY(pointerClick(menu->mapToGlobal(menu->actionGeometry(paste).center())));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_COMPARE(QGuiApplication::focusWindow(), dialog.windowHandle());

    QCOMPARE(amount->text(), before);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), NotWhole);
}

TAMLO_X_TEST_MAIN(TestNumberBoxOnScreen)

#include "tst_numberboxonscreen.moc"
