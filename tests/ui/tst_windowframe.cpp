// Windows open where they were left on a real X screen, under each window
// manager, floating or tiling, framing them or not, and without one, measured
// where the X server has them: placed once, never moved by the program after.
#include "application.h"
#include "formsettings.h"
#include "settingssandbox.h"
#include "settingsstore.h"
#include "testmain.h"
#include "x11window.h"
#include "xscreen.h"
#include "xsession.h"

#include <QElapsedTimer>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <optional>

using namespace tamlo;

namespace {

constexpr int FrameTimeoutMs = 10000;
constexpr int Tolerance = 2; // px
constexpr int WatchMs = 1500;
// After a move by another program: past the three seconds a window manager
// slow to tell its frame was once waited for.
constexpr int WatchAfterMoveMs = 2500;
constexpr int WatchStepMs = 20;
// A start that waits for the window manager takes this much longer than one without.
constexpr qint64 StartNoiseMs = 150;
// The quickest of a few starts: a busy machine only ever makes one slower.
constexpr int StartTries = 3;

const QByteArrayList AllWindowManagers = {"openbox", "fluxbox", "icewm", "metacity", "jwm", "evilwm", "i3", "dwm"};
// Those that tile windows other than dialogs.
const QByteArrayList Tiling = {"i3", "dwm"};

// The window's inside, as the X server has it.
std::optional<QPoint> serverPlace(const QWidget *window)
{
    const auto geometry = test::serverGeometry(window);
    return geometry ? std::optional(geometry->topLeft()) : std::nullopt;
}

// The frame's left and top, as the window manager has published them.
QPoint publishedFrame(const QWidget *window)
{
    const QMargins frame = test::serverFrameExtents(window).value_or(QMargins());
    return QPoint(frame.left(), frame.top());
}

bool near(std::optional<QPoint> place, QPoint expected)
{
    return place && (*place - expected).manhattanLength() <= Tolerance;
}

QString describe(std::optional<QPoint> place)
{
    return place ? QStringLiteral("%1,%2").arg(place->x()).arg(place->y()) : QStringLiteral("nowhere");
}

// Where the X server has the window when it first comes on the screen.
class FirstSight : public QObject
{
public:
    FirstSight(QWidget *window) : QObject(window), m_window(window)
    {
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *handle = static_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && handle->isExposed() && !place)
            place = serverPlace(m_window);
        return false;
    }

    QWidget *m_window;
    std::optional<QPoint> place;
};

QStringList storedPlacement(const QString &window)
{
    const QString key = QStringLiteral("Form Positions\\") + window;
    QStringList values;
    for (const char *name : {"Top", "Left", "Height", "Width"})
        values << ReadRegistryValue(key, QString::fromLatin1(name));
    return values;
}

} // namespace

// CTest runs the window managers apart, in parallel: each run names its own
// in TAMLO_TEST_WINDOW_MANAGERS ("none" for none); a run by hand takes them all.
QByteArrayList windowManagersToTest()
{
    const QByteArray named = qgetenv("TAMLO_TEST_WINDOW_MANAGERS");
    return named.isEmpty() ? AllWindowManagers + QByteArrayList{"none"} : named.split(',');
}

bool isWindowManager(const QByteArray &name)
{
    return name != "none";
}

// Whether the running window manager publishes the frames it draws.
bool publishesFrames()
{
    const QString info =
        test::runXTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTED")})
            .value_or(QString());
    return info.contains(QStringLiteral("_NET_FRAME_EXTENTS"));
}

// Every place the X server gives the window over a while, as the person
// would see it move.
QList<QPoint> watchPlaces(const QWidget *window, int forMs)
{
    QList<QPoint> places;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < forMs) {
        if (const auto place = serverPlace(window); place && (places.isEmpty() || places.last() != *place))
            places << *place;
        QTest::qWait(WatchStepMs);
    }
    return places;
}

QString describe(const QList<QPoint> &places)
{
    QStringList texts;
    for (const QPoint &place : places)
        texts << describe(std::optional(place));
    return texts.join(QStringLiteral(" → "));
}

class TestWindowFrame : public QObject
{
    Q_OBJECT

public:
    explicit TestWindowFrame(test::XSession &session) : m_session(session) {}

private slots:
    void initTestCase();
    void windowOpensWhereItWasLeft_data();
    void windowOpensWhereItWasLeft();
    void maximizedWindowIsRestoredWhereItWasLeft_data();
    void maximizedWindowIsRestoredWhereItWasLeft();
    void startWaitsForNoWindowManager_data();
    void startWaitsForNoWindowManager();

private:
    void useWindowManager(const QByteArray &name);
    std::unique_ptr<QWidget> open(const QString &name, QWidget *parent = nullptr);
    std::optional<QPoint> dragByTitleBar(QWidget *window, QPoint by);
    std::optional<QPoint> moveByWindowManager(QWidget *window, QPoint by);
    qint64 startTime();
    qint64 quickestStart();

    test::XSession &m_session;
    QByteArray m_windowManager = "none";
    std::optional<QPoint> m_firstSight; // of the window opened last
    qint64 m_startWithoutWindowManager = 0;
};

void TestWindowFrame::initTestCase()
{
    if (!m_session.isRunning())
        QSKIP(qPrintable(QStringLiteral("No X server for this test: %1").arg(m_session.error())));
    for (const char *tool : {"xwininfo", "xprop", "xdotool"}) {
        if (!test::XSession::isInstalled(tool))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    startTime(); // the first window of a run loads what every later one finds loaded
    m_startWithoutWindowManager = quickestStart();
}

// The window manager manages windows shown from now on, or nothing does.
void TestWindowFrame::useWindowManager(const QByteArray &name)
{
    if (name == m_windowManager)
        return;
    m_windowManager = name;
    if (name == "none") {
        m_session.stopWindowManager();
        QTRY_VERIFY_WITH_TIMEOUT(!ui::x11::windowManager(), FrameTimeoutMs);
        return;
    }
    if (!test::XSession::isInstalled(name))
        QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(name))));
    QVERIFY(m_session.startWindowManager(name));
}

// Opened as the program opens a window; null when it does not come on the
// screen, framed where the window manager publishes its frames.
std::unique_ptr<QWidget> TestWindowFrame::open(const QString &name, QWidget *parent)
{
    auto window = test::makeNamedWindow(name, parent);
    ui::LoadFormSettings(window.get());
    window->winId();
    const auto *sight = new FirstSight(window.get());
    window->show();
    const bool framed = m_windowManager != "none" && publishesFrames();
    const bool shown = QTest::qWaitFor(
        [&] { return window->windowHandle()->isExposed() && (!framed || publishedFrame(window.get()) != QPoint()); },
        FrameTimeoutMs);
    m_firstSight = sight->place;
    return shown ? std::move(window) : nullptr;
}

// As a person moves a window: the real pointer drags its title bar. Returns
// where the window went, empty when it did not move.
std::optional<QPoint> TestWindowFrame::dragByTitleBar(QWidget *window, QPoint by)
{
    const QPoint inside = serverPlace(window).value_or(QPoint());
    const QPoint grip = inside + QPoint(window->width() / 2, -publishedFrame(window).y() / 2);
    const QString pause = QStringLiteral("0.1");
    auto to = [](QPoint point) { return QStringList{QString::number(point.x()), QString::number(point.y())}; };
    QStringList steps = QStringList{QStringLiteral("mousemove")} + to(grip);
    steps << QStringLiteral("sleep") << pause << QStringLiteral("mousedown") << QStringLiteral("1");
    // Some window managers follow a drag only in small steps, and start it
    // with the first (fluxbox moves the window by all but that one).
    constexpr int Steps = 5;
    for (int step = 1; step <= Steps; ++step)
        steps << QStringLiteral("sleep") << pause << QStringLiteral("mousemove") << to(grip + by * step / Steps);
    steps << QStringLiteral("sleep") << pause << QStringLiteral("mouseup") << QStringLiteral("1");
    test::runXTool(QStringLiteral("xdotool"), steps);
    if (!QTest::qWaitFor([&] { return !near(serverPlace(window), inside); }, FrameTimeoutMs))
        return std::nullopt;
    QTest::qWait(300); // the window manager's last step
    return serverPlace(window);
}

// A move asked of the window manager by another program, as a pager or a
// script moves a window. Returns where the window went, empty when it did not move.
std::optional<QPoint> TestWindowFrame::moveByWindowManager(QWidget *window, QPoint by)
{
    const QPoint inside = serverPlace(window).value_or(QPoint());
    const QPoint target = inside + by;
    test::runXTool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), test::windowId(window),
                                               QString::number(target.x()), QString::number(target.y())});
    if (!QTest::qWaitFor([&] { return !near(serverPlace(window), inside); }, FrameTimeoutMs))
        return std::nullopt;
    QTest::qWait(300);
    return serverPlace(window);
}

void TestWindowFrame::windowOpensWhereItWasLeft_data()
{
    QTest::addColumn<QByteArray>("windowManager");
    QTest::addColumn<QString>("window");

    for (const QByteArray &manager : windowManagersToTest()) {
        for (const char *window : {"fm_Settings", "frmPlatba", "fm_main"})
            QTest::addRow("%s, %s", window, manager.constData()) << manager << QString::fromLatin1(window);
    }
}

// A dialog opens over the main window, as in the program. Opened where it
// first came up four times, then after a restart, each time from its first
// sight on, and never moved after it: watched for a while after each opening.
// Moved by another program half a second after opening, it stays where it was
// moved and opens there next. The stored place never changes on its own.
void TestWindowFrame::windowOpensWhereItWasLeft()
{
    QFETCH(QByteArray, windowManager);
    QFETCH(QString, window);

    useWindowManager(windowManager);
    test::SettingsSandbox sandbox;
    std::unique_ptr<QWidget> main;
    if (window != u"fm_main") {
        main = open(QStringLiteral("fm_main"));
        QVERIFY(main);
    }
    std::optional<QPoint> first;
    QStringList stored;
    for (int opening = 0; opening < 6; ++opening) {
        if (opening == 4)
            sandbox.restart();
        const auto shown = open(window, main.get());
        QVERIFY(shown);
        QVERIFY(m_firstSight);
        if (!first)
            first = m_firstSight;
        QVERIFY2(near(m_firstSight, *first), qPrintable(QStringLiteral("opening %1 first came up at %2, not at %3")
                                                            .arg(opening)
                                                            .arg(describe(m_firstSight), describe(first))));
        // A tiling window manager keeps a main window in its tile.
        const bool movable = windowManager != "none" && !(window == u"fm_main" && Tiling.contains(windowManager));
        if (opening == 4 && movable) {
            QTest::qWait(500);
            first = moveByWindowManager(shown.get(), QPoint(70, 50));
            QVERIFY2(first, "the window did not move");
        }
        const bool moved = opening == 4 && movable;
        const QList<QPoint> places = watchPlaces(shown.get(), moved ? WatchAfterMoveMs : WatchMs);
        const QPoint settled = moved ? *first : *m_firstSight;
        QVERIFY2(
            places == QList<QPoint>{settled},
            qPrintable(
                QStringLiteral("opening %1 went %2 after %3").arg(opening).arg(describe(places), describe(settled))));
        ui::SaveFormSettings(shown.get());
        if (opening == 0 || opening == 4)
            stored = storedPlacement(window);
        QCOMPARE(storedPlacement(window), stored);
    }
}

void TestWindowFrame::maximizedWindowIsRestoredWhereItWasLeft_data()
{
    QTest::addColumn<QByteArray>("windowManager");
    // evilwm does not maximize a window on its request.
    for (const QByteArray &manager : windowManagersToTest()) {
        if (isWindowManager(manager) && !Tiling.contains(manager) && manager != "evilwm")
            QTest::newRow(manager.constData()) << manager;
    }
}

// Closed maximized, the main window opens maximized after a restart, and
// restored it stands where it stood before, as large as it was.
void TestWindowFrame::maximizedWindowIsRestoredWhereItWasLeft()
{
    QFETCH(QByteArray, windowManager);

    useWindowManager(windowManager);
    test::SettingsSandbox sandbox;
    std::optional<QPoint> normal;
    QSize size;
    {
        const auto shown = open(QStringLiteral("fm_main"));
        QVERIFY(shown);
        normal = dragByTitleBar(shown.get(), QPoint(60, 40));
        QVERIFY(normal);
        size = shown->size();
        ui::SaveFormSettings(shown.get());
        shown->showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(shown->isMaximized() && shown->width() > size.width(), FrameTimeoutMs);
        ui::SaveFormSettings(shown.get());
    }
    sandbox.restart();

    const auto shown = open(QStringLiteral("fm_main"));
    QVERIFY(shown);
    QTRY_VERIFY_WITH_TIMEOUT(shown->isMaximized() && shown->width() > size.width(), FrameTimeoutMs);
    shown->showNormal();
    QTRY_VERIFY2_WITH_TIMEOUT(near(serverPlace(shown.get()), *normal) && shown->size() == size,
                              qPrintable(QStringLiteral("restored at %1 %2x%3, not at %4 %5x%6")
                                             .arg(describe(serverPlace(shown.get())))
                                             .arg(shown->width())
                                             .arg(shown->height())
                                             .arg(describe(normal))
                                             .arg(size.width())
                                             .arg(size.height())),
                              FrameTimeoutMs);
}

// How long the program is busy opening its main window where it was left:
// loading the placement and showing, until it can take the next event.
qint64 TestWindowFrame::startTime()
{
    test::SettingsSandbox sandbox;
    {
        const auto shown = open(QStringLiteral("fm_main"));
        if (!shown)
            return -1;
        ui::SaveFormSettings(shown.get());
    }
    sandbox.restart();
    auto window = test::makeNamedWindow(QStringLiteral("fm_main"));
    QElapsedTimer clock;
    clock.start();
    ui::LoadFormSettings(window.get());
    window->show();
    return clock.elapsed();
}

qint64 TestWindowFrame::quickestStart()
{
    qint64 quickest = -1;
    for (int start = 0; start < StartTries; ++start) {
        const qint64 taken = startTime();
        if (taken >= 0 && (quickest < 0 || taken < quickest))
            quickest = taken;
    }
    return quickest;
}

void TestWindowFrame::startWaitsForNoWindowManager_data()
{
    QTest::addColumn<QByteArray>("windowManager");
    for (const QByteArray &manager : windowManagersToTest()) {
        if (isWindowManager(manager))
            QTest::newRow(manager.constData()) << manager;
    }
}

// The program asks nothing of the window manager that it must wait for: a
// start takes as long as with none, within noise.
void TestWindowFrame::startWaitsForNoWindowManager()
{
    QFETCH(QByteArray, windowManager);

    useWindowManager(windowManager);
    const qint64 taken = quickestStart();
    QVERIFY(taken >= 0);
    QVERIFY2(taken <= m_startWithoutWindowManager + StartNoiseMs,
             qPrintable(QStringLiteral("%1 ms, against %2 ms without a window manager")
                            .arg(taken)
                            .arg(m_startWithoutWindowManager)));
}

TAMLO_X_TEST_MAIN(TestWindowFrame)

#include "tst_windowframe.moc"
