// Windows open where they were left on a real X screen, with and without a
// window manager that frames them with title bars.
#include "application.h"
#include "formsettings.h"
#include "settingssandbox.h"
#include "settingsstore.h"
#include "testmain.h"
#include "xsession.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <optional>

using namespace tamlo;

namespace {

constexpr int FrameTimeoutMs = 10000;

// A fixed-border dialog or a sizable main window, named as the program names them.
std::unique_ptr<QWidget> makeWindow(const QString &name, QWidget *parent)
{
    std::unique_ptr<QWidget> window;
    if (name == u"fm_main") {
        window = std::make_unique<QWidget>();
        window->resize(500, 360);
    } else {
        window = std::make_unique<QDialog>(parent);
    }
    window->setObjectName(name);
    window->setWindowTitle(name);
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(new QLineEdit(window.get()));
    layout->addWidget(new QPushButton(QStringLiteral("OK"), window.get()));
    return window;
}

// Where the window's frame is when the window first comes on the screen.
class FirstSight : public QObject
{
public:
    explicit FirstSight(QWindow *window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *window = static_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window->isExposed() && !corner)
            corner = window->framePosition();
        return false;
    }

    std::optional<QPoint> corner;
};

QPoint framePosition(const QWidget *window)
{
    return window->windowHandle()->framePosition();
}

QPoint insideOffset(const QWidget *window)
{
    const QMargins frame = window->windowHandle()->frameMargins();
    return QPoint(frame.left(), frame.top());
}

QStringList storedPosition(const QString &window)
{
    const QString key = QStringLiteral("Form Positions\\") + window;
    return {ReadRegistryValue(key, QStringLiteral("Top")), ReadRegistryValue(key, QStringLiteral("Left"))};
}

} // namespace

class TestWindowFrame : public QObject
{
    Q_OBJECT

public:
    explicit TestWindowFrame(test::XSession &session) : m_session(session) {}

private slots:
    void initTestCase();
    void windowOpensWhereItWasLeft_data();
    void windowOpensWhereItWasLeft();
    void maximizedWindowIsRestoredWhereItWasLeft();
    void dialogOverAFramedWindowComesUpInPlace();

private:
    void useWindowManager(bool on);
    std::unique_ptr<QWidget> open(const QString &name, QWidget *parent = nullptr);

    test::XSession &m_session;
    bool m_framed = false;
    std::optional<QPoint> m_firstSight; // of the window opened last
};

void TestWindowFrame::initTestCase()
{
    if (!m_session.isRunning())
        QSKIP(qPrintable(QStringLiteral("No X server for this test: %1").arg(m_session.error())));
}

// The window manager frames windows shown from now on, or nothing does.
void TestWindowFrame::useWindowManager(bool on)
{
    m_framed = on;
    if (!on) {
        m_session.stopWindowManager();
        return;
    }
    QVERIFY(m_session.startWindowManager());
    QWidget probe;
    probe.show();
    QTRY_VERIFY_WITH_TIMEOUT(!probe.windowHandle()->frameMargins().isNull(), FrameTimeoutMs);
}

// Opened as the program opens a window; null when it does not come on the
// screen, framed where a window manager runs.
std::unique_ptr<QWidget> TestWindowFrame::open(const QString &name, QWidget *parent)
{
    auto window = makeWindow(name, parent);
    ui::LoadFormSettings(window.get());
    window->show();
    QWindow *handle = window->windowHandle();
    const auto *sight = new FirstSight(handle);
    const bool shown = QTest::qWaitFor(
        [&] { return handle->isExposed() && (!m_framed || !handle->frameMargins().isNull()); }, FrameTimeoutMs);
    m_firstSight = sight->corner;
    return shown ? std::move(window) : nullptr;
}

void TestWindowFrame::windowOpensWhereItWasLeft_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("windowManager");

    QTest::newRow("dialog, openbox") << "frmPlatba" << true;
    QTest::newRow("main window, openbox") << "fm_main" << true;
    QTest::newRow("dialog, no window manager") << "frmPlatba" << false;
    QTest::newRow("main window, no window manager") << "fm_main" << false;
}

// Opened where it first came up four times, then after a restart; moved by
// the user, it opens where it was moved. The stored place never changes on
// its own.
void TestWindowFrame::windowOpensWhereItWasLeft()
{
    QFETCH(QString, window);
    QFETCH(bool, windowManager);

    useWindowManager(windowManager);
    test::SettingsSandbox sandbox;
    QPoint expected;
    QStringList stored;
    for (int opening = 0; opening < 8; ++opening) {
        if (opening == 5)
            sandbox.restart();
        const auto shown = open(window);
        QVERIFY(shown);
        if (opening == 0)
            expected = framePosition(shown.get());
        QTRY_COMPARE_WITH_TIMEOUT(framePosition(shown.get()), expected, FrameTimeoutMs);
        if (opening == 5) {
            expected += QPoint(70, 50);
            shown->windowHandle()->setPosition(expected + insideOffset(shown.get()));
            QTRY_COMPARE_WITH_TIMEOUT(framePosition(shown.get()), expected, FrameTimeoutMs);
        }
        ui::SaveFormSettings(shown.get());
        if (opening == 0 || opening == 5)
            stored = storedPosition(window);
        QCOMPARE(storedPosition(window), stored);
    }
}

// Restored from maximized, the main window stands where it stood before.
void TestWindowFrame::maximizedWindowIsRestoredWhereItWasLeft()
{
    useWindowManager(true);
    test::SettingsSandbox sandbox;
    QPoint normal;
    {
        const auto shown = open(QStringLiteral("fm_main"));
        QVERIFY(shown);
        normal = framePosition(shown.get()) + QPoint(60, 40);
        shown->windowHandle()->setPosition(normal + insideOffset(shown.get()));
        QTRY_COMPARE_WITH_TIMEOUT(framePosition(shown.get()), normal, FrameTimeoutMs);
        ui::SaveFormSettings(shown.get());
        shown->showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(shown->isMaximized() && framePosition(shown.get()) != normal, FrameTimeoutMs);
        ui::SaveFormSettings(shown.get());
    }
    sandbox.restart();

    const auto shown = open(QStringLiteral("fm_main"));
    QVERIFY(shown);
    QVERIFY(shown->isMaximized());
    shown->showNormal();
    QTRY_COMPARE_WITH_TIMEOUT(framePosition(shown.get()), normal, FrameTimeoutMs);
}

// Framed like the window it opens over, as in the program, a dialog comes on
// the screen where it was left, with no jump a moment later.
void TestWindowFrame::dialogOverAFramedWindowComesUpInPlace()
{
    useWindowManager(true);
    test::SettingsSandbox sandbox;
    const auto main = open(QStringLiteral("fm_main"));
    QVERIFY(main);
    QPoint expected;
    for (int opening = 0; opening < 3; ++opening) {
        const auto shown = open(QStringLiteral("frmPlatba"), main.get());
        QVERIFY(shown);
        if (opening == 0)
            expected = framePosition(shown.get());
        else
            QCOMPARE(m_firstSight.value_or(QPoint(-1, -1)), expected);
        QTRY_COMPARE_WITH_TIMEOUT(framePosition(shown.get()), expected, FrameTimeoutMs);
        ui::SaveFormSettings(shown.get());
    }
}

TAMLO_X_TEST_MAIN(TestWindowFrame)

#include "tst_windowframe.moc"
