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

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

using namespace tamlo;
using namespace std::string_view_literals;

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

QString describe(std::optional<QRect> frame)
{
    return frame ? QStringLiteral("%1,%2 %3x%4").arg(frame->x()).arg(frame->y()).arg(frame->width()).arg(frame->height())
                 : QStringLiteral("nowhere");
}

bool near(std::optional<QRect> frame, const QRect &expected)
{
    return frame && near(frame->topLeft(), expected.topLeft()) &&
           qAbs(frame->width() - expected.width()) <= Tolerance && qAbs(frame->height() - expected.height()) <= Tolerance;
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

// Asks the window manager as another program does, then again, corrected by
// what is still missing, until the frame is as wanted: window managers take
// the place asked for as the frame's or as the inside's. `ask` gives
// xdotool's command from the frame and the inside as they are and the last
// request (none the first time); false when the frame does not get there.
template <typename Request>
bool askUntil(QWidget *window, const std::function<bool(const QRect &)> &reached,
              const std::function<QStringList(const QRect &, const QRect &, std::optional<Request> &)> &ask)
{
    std::optional<Request> request;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const auto frame = test::serverFrame(window);
        const auto inside = test::serverGeometry(window);
        if (!frame || !inside)
            return false;
        if (reached(*frame))
            return true;
        test::runXTool(QStringLiteral("xdotool"), ask(*frame, *inside, request));
        if (QTest::qWaitFor([&] { return test::serverFrame(window) != frame; }, 2000))
            QTest::qWait(300); // the window manager's last step
    }
    qWarning() << "the frame went to" << describe(test::serverFrame(window));
    return false;
}

bool frameTo(QWidget *window, QPoint corner)
{
    return askUntil<QPoint>(
        window, [&](const QRect &frame) { return frame.topLeft() == corner; },
        [&](const QRect &frame, const QRect &, std::optional<QPoint> &request) {
            request = request ? *request + corner - frame.topLeft() : corner;
            return QStringList{QStringLiteral("windowmove"), test::windowId(window), QString::number(request->x()),
                               QString::number(request->y())};
        });
}

bool frameSized(QWidget *window, QSize size)
{
    return askUntil<QSize>(
        // On a scaled screen Qt gives the inside a whole number of its own pixels.
        window,
        [&](const QRect &frame) {
            return qAbs(frame.width() - size.width()) <= 1 && qAbs(frame.height() - size.height()) <= 1;
        },
        [&](const QRect &frame, const QRect &inside, std::optional<QSize> &request) {
            request = request.value_or(inside.size()) + size - frame.size();
            return QStringList{QStringLiteral("windowsize"), test::windowId(window),
                               QString::number(request->width()), QString::number(request->height())};
        });
}

// Where the person leaves the window; false when the window manager does not let it go there.
bool leave(QWidget *window, const QString &placement)
{
    const auto area = test::serverWorkArea();
    const auto frame = test::serverFrame(window);
    if (!area || !frame)
        return false;
    if (placement == u"away from the edges")
        return frameTo(window, area->topLeft() + QPoint(area->width() / 4, area->height() / 5));
    if (placement == u"against the lower right edge")
        return frameTo(window, area->bottomRight() - frame->bottomRight() + frame->topLeft() - QPoint(3, 3));
    return frameSized(window, area->size()) && frameTo(window, area->topLeft());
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
    void windowKeepsItsPlaceOverRestarts_data();
    void windowKeepsItsPlaceOverRestarts();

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

void TestWindowFrame::windowKeepsItsPlaceOverRestarts_data()
{
    QTest::addColumn<QByteArray>("windowManager");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("placement");
    QTest::addColumn<QPoint>("snapped"); // by the window manager as it maps the window

    for (const QByteArray &manager : windowManagersToTest()) {
        for (const char *window : {"fm_Settings", "fm_Dog", "fm_main"}) {
            // A tiling window manager keeps a main window in its tile.
            if (window == "fm_main"sv && Tiling.contains(manager))
                continue;
            QTest::addRow("%s, away from the edges, %s", window, manager.constData())
                << manager << QString::fromLatin1(window) << QStringLiteral("away from the edges") << QPoint();
            // jwm puts a window that comes within 5 px of an edge against it,
            // as it maps it as when it is dragged there.
            QTest::addRow("%s, against the lower right edge, %s", window, manager.constData())
                << manager << QString::fromLatin1(window) << QStringLiteral("against the lower right edge")
                << (manager == "jwm" ? QPoint(3, 3) : QPoint());
            if (window == "fm_main"sv)
                QTest::addRow("%s, filling the work area, %s", window, manager.constData())
                    << manager << QString::fromLatin1(window) << QStringLiteral("filling the work area") << QPoint();
        }
    }
}

// Left by the person where a window manager lets them leave it (moved by
// another program, as a pager or an edge snap moves it), a window comes back
// there over three restarts, frame and size within 2 px, and what is stored
// does not change: also against the edges, where a frame larger than the
// one drawn would not fit, on a scaled screen, and filling the work area.
void TestWindowFrame::windowKeepsItsPlaceOverRestarts()
{
    QFETCH(QByteArray, windowManager);
    QFETCH(QString, window);
    QFETCH(QString, placement);
    QFETCH(QPoint, snapped);

    useWindowManager(windowManager);
    test::SettingsSandbox sandbox;
    std::unique_ptr<QWidget> main;
    if (window != u"fm_main") {
        main = open(QStringLiteral("fm_main"));
        QVERIFY(main);
    }
    QRect left;
    QStringList stored;
    {
        const auto shown = open(window, main.get());
        QVERIFY(shown);
        QVERIFY(leave(shown.get(), placement));
        left = test::serverFrame(shown.get()).value_or(QRect());
        ui::SaveFormSettings(shown.get());
        stored = storedPlacement(window);
    }
    for (int start = 1; start <= 3; ++start) {
        sandbox.restart();
        const auto shown = open(window, main.get());
        QVERIFY(shown);
        QTest::qWait(300); // a window manager's second thoughts
        const auto frame = test::serverFrame(shown.get());
        const QRect expected = left.translated(snapped);
        QVERIFY2(near(frame, expected), qPrintable(QStringLiteral("start %1 opened at %2, not at %3")
                                                       .arg(start)
                                                       .arg(describe(frame), describe(std::optional(expected)))));
        ui::SaveFormSettings(shown.get());
        if (start == 1 && !snapped.isNull())
            stored = storedPlacement(window);
        QCOMPARE(storedPlacement(window), stored);
    }
}

TAMLO_X_TEST_MAIN(TestWindowFrame)

#include "tst_windowframe.moc"
