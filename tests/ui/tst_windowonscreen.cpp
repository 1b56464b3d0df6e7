// A window opens wholly on the screen's available area, frame and all,
// wherever it was stored: near an edge, on a larger screen of another day,
// larger than the screen; and, with nothing stored, its title bar on it.
// Measured on a real X screen of the size each run names, under window
// managers that frame windows and keep a panel.
#include "application.h"
#include "formsettings.h"
#include "settingssandbox.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "windowbed.h"
#include "xscreen.h"
#include "xsession.h"

#include <QScopeGuard>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace tamlo;

namespace {

constexpr int FrameTimeoutMs = 10000;

double twips(int pixels)
{
    return pixels * 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX();
}

void storePlacement(const QString &window, QPoint corner, QSize size)
{
    const QString key = QStringLiteral("Form Positions\\") + window;
    WriteRegistryNumber(key, QStringLiteral("Top"), twips(corner.y()));
    WriteRegistryNumber(key, QStringLiteral("Left"), twips(corner.x()));
    WriteRegistryNumber(key, QStringLiteral("Height"), twips(size.height()));
    WriteRegistryNumber(key, QStringLiteral("Width"), twips(size.width()));
    WriteRegistryValue(key, QStringLiteral("WindowState"), QStringLiteral("0"));
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

class TestWindowOnScreen : public QObject
{
    Q_OBJECT

public:
    explicit TestWindowOnScreen(test::XSession &session) : m_session(session) {}

private slots:
    void initTestCase();
    void wholeFrameOnTheScreen_data();
    void wholeFrameOnTheScreen();
    void firstOpeningHasItsTitleBarOnTheScreen_data();
    void firstOpeningHasItsTitleBarOnTheScreen();

private:
    void useWindowManager(const QByteArray &name, test::XSession::Panel panel = test::XSession::Panel::AsInstalled);

    test::XSession &m_session;
    QByteArray m_windowManager;
    test::XSession::Panel m_panel = test::XSession::Panel::AsInstalled;
};

void TestWindowOnScreen::initTestCase()
{
    if (!m_session.isRunning())
        QSKIP(qPrintable(QStringLiteral("No X server for this test: %1").arg(m_session.error())));
    if (!test::XSession::isInstalled("xwininfo"))
        QSKIP("xwininfo is not installed");
}

// The program learns of the work area the window manager publishes as it
// goes; a window opened before that would be placed on the whole screen.
void TestWindowOnScreen::useWindowManager(const QByteArray &name, test::XSession::Panel panel)
{
    if (name == m_windowManager && panel == m_panel)
        return;
    m_windowManager.clear();
    if (!test::XSession::isInstalled(name))
        QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(name))));
    QVERIFY(m_session.startWindowManager(name, panel));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::primaryScreen()->availableGeometry(),
                              test::serverWorkArea().value_or(QRect()), FrameTimeoutMs);
    m_windowManager = name;
    m_panel = panel;
}

// Corners and sizes as fractions of the screen, so that every screen size
// meets each: near each edge, past it (stored on a larger screen), larger
// than the whole screen.
void TestWindowOnScreen::wholeFrameOnTheScreen_data()
{
    QTest::addColumn<QByteArray>("windowManager");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPointF>("corner"); // of the screen's size
    QTest::addColumn<QSizeF>("size");    // of the screen's size

    const QList<std::tuple<const char *, QPointF, QSizeF>> placements = {
        {"middle", {0.3, 0.3}, {0.3, 0.3}},
        {"near the lower right", {0.9, 0.9}, {0.3, 0.3}},
        {"past the right edge", {0.99, 0.2}, {0.5, 0.3}},
        {"past the lower edge", {0.2, 0.99}, {0.3, 0.5}},
        {"at the top left", {0.001, 0.001}, {0.3, 0.3}},
        {"as large as a larger screen", {0.05, 0.05}, {1.4, 1.3}},
        {"a lower resolution's worth past", {0.7, 0.6}, {0.9, 0.8}},
    };
    for (const char *manager : {"openbox", "icewm"}) {
        for (const char *window : {"fm_DogsList", "fm_Settings"}) {
            for (const auto &[name, corner, size] : placements)
                QTest::addRow("%s, %s, %s", manager, window, name)
                    << QByteArray(manager) << QString::fromLatin1(window) << corner << size;
        }
    }
}

// A sizable window keeps its stored size where it fits and is cut to the
// screen where not; a fixed one keeps its own. Either opens whole on the
// screen, its title bar below the screen's top.
void TestWindowOnScreen::wholeFrameOnTheScreen()
{
    QFETCH(QByteArray, windowManager);
    QFETCH(QString, window);
    QFETCH(QPointF, corner);
    QFETCH(QSizeF, size);

    useWindowManager(windowManager);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize whole = screen->geometry().size();
    const QRect area = screen->availableGeometry();
    test::SettingsSandbox sandbox;
    storePlacement(window, QPoint(qRound(corner.x() * whole.width()), qRound(corner.y() * whole.height())),
                   QSize(qRound(size.width() * whole.width()), qRound(size.height() * whole.height())));
    sandbox.restart();

    const auto shown = test::makeNamedWindow(window);
    ui::LoadFormSettings(shown.get());
    shown->show();
    QTRY_VERIFY_WITH_TIMEOUT(test::serverFrameExtents(shown.get()), FrameTimeoutMs);
    QTest::qWait(300);
    const QRect frame = test::serverFrame(shown.get()).value_or(QRect());
    QVERIFY2(area.contains(frame),
             qPrintable(QStringLiteral("frame %1 on the available area %2").arg(describe(frame), describe(area))));
    const QSize stored(qRound(size.width() * whole.width()), qRound(size.height() * whole.height()));
    if (window == u"fm_DogsList" && stored.width() < area.width() / 2 && stored.height() < area.height() / 2)
        QCOMPARE(shown->size(), stored);
}

void TestWindowOnScreen::firstOpeningHasItsTitleBarOnTheScreen_data()
{
    QTest::addColumn<QByteArray>("windowManager");
    QTest::addColumn<test::XSession::Panel>("panel");
    QTest::addColumn<QString>("window");

    const QList<std::tuple<const char *, const char *, test::XSession::Panel>> managers = {
        {"icewm", "icewm, task bar at the bottom", test::XSession::Panel::AsInstalled},
        {"icewm", "icewm, task bar at the top", test::XSession::Panel::AtTop},
        {"fluxbox", "fluxbox", test::XSession::Panel::AsInstalled},
    };
    for (const auto &[manager, name, panel] : managers) {
        for (const char *window : {"fm_Dog", "fm_DogsList", "frmVystavovatele"})
            QTest::addRow("%s, %s", name, window) << QByteArray(manager) << panel << QString::fromLatin1(window);
    }
}

// With nothing stored, the dog dialog ("Přidat psa"), the dog list and the
// exhibitor list open over the main window with their frame's top and left
// on the work area (below a panel at the top), and wholly on it where they
// fit: a window taller than the work area keeps its title bar on the screen.
void TestWindowOnScreen::firstOpeningHasItsTitleBarOnTheScreen()
{
    QFETCH(QByteArray, windowManager);
    QFETCH(test::XSession::Panel, panel);
    QFETCH(QString, window);

    useWindowManager(windowManager, panel);
    test::WindowBed bed;
    bed.start();
    auto stop = qScopeGuard([&] { bed.stop(); });
    fm_main &main = bed.window();
    main.show();
    QTRY_VERIFY_WITH_TIMEOUT(test::serverFrameExtents(&main), FrameTimeoutMs);
    sharedState().DogFormMode = true;
    sharedState().DogFormBreedID = 2;
    std::optional<QRect> frame;
    bed.seams().dialogScripts[window] = [&](QDialog *dialog) {
        dialog->show();
        if (QTest::qWaitFor([&] { return test::serverFrameExtents(dialog).has_value(); }, FrameTimeoutMs)) {
            QTest::qWait(300);
            frame = test::serverFrame(dialog);
        }
        return QDialog::Rejected;
    };
    ui::Dialogs::run(window, &main);

    const auto area = test::serverWorkArea();
    QVERIFY(frame && area);
    const QString where = QStringLiteral("frame %1 on the work area %2").arg(describe(*frame), describe(*area));
    QVERIFY2(frame->top() >= area->top() && frame->left() >= area->left(), qPrintable(where));
    if (frame->height() <= area->height())
        QVERIFY2(frame->bottom() <= area->bottom(), qPrintable(where));
    if (frame->width() <= area->width())
        QVERIFY2(frame->right() <= area->right(), qPrintable(where));
}

int main(int argc, char **argv)
{
    test::XSession session;
    qputenv("QT_QPA_PLATFORM", session.isRunning() ? "xcb" : "offscreen");
    ui::Application app(argc, argv);
    ui::setCzechLocale(app);
    ui::Application::setLastResortCatch(false);
    TestWindowOnScreen test(session);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowonscreen.moc"
