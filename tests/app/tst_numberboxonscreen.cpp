// A whole-number box's refusal on a real X screen framed by openbox and icewm,
// with the real pointer: the window that says why stays wherever the pointer
// rests, never covers the box, never takes a click meant for another control,
// and a paste refused from the box's own menu is told as Ctrl+V tells it. A
// middle click pastes the primary selection as every other paste does.
#include "database.h"
#include "dragsourcebox.h"
#include "datebox.h"
#include "frmplatba.h"
#include "frmvystava.h"
#include "pastetext.h"
#include "sharedstate.h"
#include "testmain.h"
#include "windowbed.h"
#include "xscreen.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <optional>
#include <string_view>

using namespace tamlo;
using namespace std::string_view_literals;

namespace {

constexpr int ScreenTimeoutMs = 10000;
constexpr int RestMs = 1000; // the pointer rests after a refusal
const QString NotWhole = QStringLiteral("Sem lze zadat jen celé číslo.");

// xdotool: the real pointer and keyboard, whose input goes to whatever lies
// on top there, as the user's does.
bool xdotool(const QStringList &arguments)
{
    return test::runXTool(QStringLiteral("xdotool"), arguments).has_value();
}

bool pointerTo(QPoint global)
{
    // No --sync: it would wait for ever when the pointer is there already.
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

bool pointerClick(QPoint global, int button = 1)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                    QStringLiteral("click"), QString::number(button)});
}

bool pressKeys(const QStringList &keys)
{
    return xdotool(QStringList{QStringLiteral("key")} + keys);
}

// Where a control is on the screen as the X server has it: Qt's idea of where
// its window is may be off under some window managers.
QRect onServer(const QWidget *widget)
{
    return test::serverRect(widget);
}

QPoint centreOf(const QWidget *widget)
{
    return onServer(widget).center();
}

// The box's refusal, once the X server has put it on the screen; null when none shows.
const QLabel *refusalOnScreen(const QLineEdit *box)
{
    const QLabel *tip = test::shownRefusal(box);
    return tip && QTest::qWaitForWindowExposed(tip->windowHandle(), ScreenTimeoutMs) ? tip : nullptr;
}

// The window's frame moved by `dy` on the X server, as icewm moves a frame at
// times without telling the window inside: Qt's idea of where the window is
// stays where it was.
void moveFrameUnseen(QWidget *window, int dy)
{
    const auto frame = test::outermostWindowId(window);
    QVERIFY(frame);
    const auto place = test::serverGeometry(*frame);
    const auto inside = test::serverGeometry(window);
    QVERIFY(place && inside);
    QVERIFY(
        xdotool({QStringLiteral("windowmove"), *frame, QString::number(place->x()), QString::number(place->y() + dy)}));
    QTRY_COMPARE(test::serverGeometry(window).value_or(QRect()).topLeft(), inside->topLeft() + QPoint(0, dy));
}

// Another program with a window of its own, to switch to: xmessage, which
// comes with the X tools that measure windows.
class OtherProgram
{
public:
    ~OtherProgram()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Started, once its window shows; false when it did not.
    bool start()
    {
        m_process.start(QStringLiteral("xmessage"), {QStringLiteral("-name"), Name, QStringLiteral("Jiný program")});
        const auto found = test::runXTool(QStringLiteral("xdotool"),
                                          {QStringLiteral("search"), QStringLiteral("--sync"),
                                           QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), Name});
        m_window = found ? found->section(u'\n', 0, 0).trimmed() : QString();
        return !m_window.isEmpty();
    }

    // Given the focus as the window manager gives it to a window clicked.
    bool activate() const
    {
        return test::runXTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), m_window}).has_value();
    }

private:
    static inline const QString Name = QStringLiteral("tamloOtherProgram");
    QProcess m_process;
    QString m_window;
};

// The box of another window whose text is dragged onto the program's boxes;
// the same in another program is dragsource.cpp, its window named DragSourceName.
using DragSource = DragSourceBox;

const QString DragSourceName = QStringLiteral("tamloDragSource");

// The popup open now, as the X server shows it.
QWidget *openPopup()
{
    QWidget *popup = nullptr;
    if (!QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }, ScreenTimeoutMs))
        return nullptr;
    return QTest::qWaitForWindowExposed(popup, ScreenTimeoutMs) ? popup : nullptr;
}

// Where the calendar shows `day` of its month, as the X server has it.
std::optional<QPoint> dayOnServer(const QCalendarWidget *calendar, int day)
{
    auto *days = calendar->findChild<QAbstractItemView *>();
    const QAbstractItemModel *model = days->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data().toString() == QString::number(day) && index.flags() & Qt::ItemIsEnabled)
                return onServer(days->viewport()).topLeft() + days->visualRect(index).center();
        }
    }
    return std::nullopt;
}

QString describe(QRect rect)
{
    return QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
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
    void amountMenuPasteRefusedSaysWhy_data();
    void amountMenuPasteRefusedSaysWhy();
    void feeRefusalStaysWhereverThePointerRests_data();
    void feeRefusalStaysWhereverThePointerRests();
    void middleClickPastesAsEveryPasteDoes_data();
    void middleClickPastesAsEveryPasteDoes();
    void digitTypedAfterAPasteAddsToIt_data();
    void digitTypedAfterAPasteAddsToIt();
    void dropIsTakenOrRefusedToItsSource_data();
    void dropIsTakenOrRefusedToItsSource();
    void amountRefusalEndsWhereverTheFocusSettles_data();
    void amountRefusalEndsWhereverTheFocusSettles();
    void refusalStandsJustAboveItsBox_data();
    void refusalStandsJustAboveItsBox();

private:
    void useWindowManager(const QByteArray &name);
    void showActive(QWidget *window);
    // "a" typed with the real keyboard after a real click into the box: refused, and the tip says why.
    void refuseInto(QLineEdit *box);
    // The refusal shows, and the X server has it clear of the box.
    void checkRefusalClearOf(const QLineEdit *box);

    test::XSession &m_session;
    test::WindowBed m_bed;
    QByteArray m_windowManager;
};

void TestNumberBoxOnScreen::initTestCase()
{
    if (!m_session.isRunning())
        QSKIP(qPrintable(QStringLiteral("No X server for this test: %1").arg(m_session.error())));
    for (const char *tool : {"xdotool", "xwininfo"}) {
        if (!test::XSession::isInstalled(tool))
            QSKIP(
                qPrintable(QStringLiteral("%1 is not installed: no real pointer to click with, or no window to measure")
                               .arg(QLatin1String(tool))));
    }
}

void TestNumberBoxOnScreen::init()
{
    m_bed.start();
}

void TestNumberBoxOnScreen::cleanup()
{
    m_bed.stop();
}

// Windows shown from now on are framed by that window manager.
void TestNumberBoxOnScreen::useWindowManager(const QByteArray &name)
{
    if (name == m_windowManager)
        return;
    if (!test::XSession::isInstalled(name))
        QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(name))));
    m_windowManager.clear();
    QVERIFY(m_session.startWindowManager(name));
    m_windowManager = name;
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
    QVERIFY(!test::shownRefusal(box));
    const QString before = box->text();
    QVERIFY(pressKeys({QStringLiteral("a")}));
    QTRY_COMPARE(test::refusalText(box), NotWhole);
    QCOMPARE(box->text(), before);
}

void TestNumberBoxOnScreen::checkRefusalClearOf(const QLineEdit *box)
{
    const QLabel *tip = refusalOnScreen(box);
    QVERIFY(tip);
    QCOMPARE(tip->text(), NotWhole);
    const auto tipOnServer = test::serverGeometry(tip);
    const QRect boxOnServer = onServer(box);
    QVERIFY(tipOnServer && boxOnServer.isValid());
    QVERIFY2(!tipOnServer->intersects(boxOnServer),
             qPrintable(QStringLiteral("tip %1, box %2").arg(describe(*tipOnServer), describe(boxOnServer))));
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

// In "Editovat výstavu", a click on another fee box while the refusal shows
// moves the focus there at once, and the next digit goes there, not over the
// refused box's fee.
void TestNumberBoxOnScreen::feeRefusalLetsAClickThrough()
{
    QFETCH(QString, refused);
    QFETCH(QString, clicked);
    QFETCH(bool, onTheTip);
    useWindowManager("openbox");
    sharedState().EditShowID = 1;
    frmVystava dialog(m_bed.fixture().db(), m_bed.fixture().paths());
    showActive(&dialog);
    auto *refusing = dialog.findChild<QLineEdit *>(refused);
    auto *target = dialog.findChild<QLineEdit *>(clicked);
    QVERIFY(refusing && target);
    const QString fee = refusing->text();
    refuseInto(refusing);
    if (onTheTip) {
        const QLabel *shown = refusalOnScreen(refusing);
        QVERIFY(shown);
        const auto tip = test::serverGeometry(shown);
        QVERIFY(tip && tip->contains(centreOf(target)));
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
    useWindowManager("openbox");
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

void TestNumberBoxOnScreen::amountMenuPasteRefusedSaysWhy_data()
{
    QTest::addColumn<QByteArray>("windowManager");
    QTest::newRow("openbox") << QByteArray("openbox");
    QTest::newRow("icewm") << QByteArray("icewm");
}

// "Vložit" from the amount's own menu, picked with the real pointer, refuses
// a decimal as Ctrl+V does: the amount stays and the refusal says why, also
// once the menu has closed and the dialog has the focus back.
void TestNumberBoxOnScreen::amountMenuPasteRefusedSaysWhy()
{
    QFETCH(QByteArray, windowManager);
    useWindowManager(windowManager);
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
    QTest::qWait(RestMs);
    checkRefusalClearOf(amount);
}

void TestNumberBoxOnScreen::feeRefusalStaysWhereverThePointerRests_data()
{
    QTest::addColumn<QByteArray>("windowManager");
    QTest::addColumn<QString>("spot");
    QTest::addColumn<int>("qtOffBy"); // px Qt has the dialog below where the X server has it
    for (const char *windowManager : {"openbox", "icewm"}) {
        for (const char *spot : {"the box's centre", "the box's lower edge", "the box below"})
            QTest::addRow("%s: %s", windowManager, spot)
                << QByteArray(windowManager) << QString::fromLatin1(spot) << (windowManager == "icewm"sv ? 19 : 0);
    }
}

// In "Editovat výstavu", a key refused with the pointer resting on the fee
// box, on its lower edge or on the box below: a second later the refusal
// still shows, clear of the box where the X server has both, also after the
// pointer has crossed it. Under icewm Qt's idea of where the dialog is was
// found 19 px below the X server's: icewm moved the frame without telling
// the window inside, as the test does here.
void TestNumberBoxOnScreen::feeRefusalStaysWhereverThePointerRests()
{
    QFETCH(QByteArray, windowManager);
    QFETCH(QString, spot);
    QFETCH(int, qtOffBy);
    useWindowManager(windowManager);
    sharedState().EditShowID = 1;
    frmVystava dialog(m_bed.fixture().db(), m_bed.fixture().paths());
    showActive(&dialog);
    auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("txtPrice1_0"));
    auto *below = dialog.findChild<QLineEdit *>(QStringLiteral("txtPrice1_1"));
    QVERIFY(box && below);
    if (qtOffBy != 0)
        moveFrameUnseen(&dialog, -qtOffBy);
    QCOMPARE(box->mapToGlobal(QPoint(0, 0)) - onServer(box).topLeft(), QPoint(0, qtOffBy));
    const QRect boxOnServer = onServer(box);
    const QPoint rest = spot == u"the box's centre"       ? boxOnServer.center()
                        : spot == u"the box's lower edge" ? QPoint(boxOnServer.center().x(), boxOnServer.bottom() - 2)
                                                          : centreOf(below);
    QVERIFY(pointerClick(boxOnServer.center()));
    QTRY_VERIFY(box->hasFocus());
    QVERIFY(pointerTo(rest));
    const QString fee = box->text();
    QVERIFY(pressKeys({QStringLiteral("a")}));
    QTRY_COMPARE(test::refusalText(box), NotWhole);

    const QLabel *shown = refusalOnScreen(box);
    QVERIFY(shown);
    const auto tip = test::serverGeometry(shown);
    QVERIFY(tip);
    QVERIFY(pointerTo(tip->center()));
    QVERIFY(pointerTo(rest));
    QTest::qWait(RestMs);
    checkRefusalClearOf(box);
    QCOMPARE(box->text(), fee);
}

void TestNumberBoxOnScreen::middleClickPastesAsEveryPasteDoes_data()
{
    QTest::addColumn<QString>("selected"); // the X primary selection
    QTest::addColumn<QString>("shown");    // pasted at the end of "100"
    QTest::addColumn<QString>("tip");      // empty: none

    QTest::newRow("thousands apart") << "1 500"
                                     << "1001500" << QString();
    QTest::newRow("a copied cell") << "1 500\n"
                                   << "1001500" << QString();
    QTest::newRow("a decimal comma") << "37,50"
                                     << "100" << NotWhole;
    QTest::newRow("letters") << "abc"
                             << "100" << NotWhole;
}

// In "Příjem platby", a middle click at the end of "Částka" pastes the X
// primary selection as Ctrl+V pastes the clipboard (see tst_numberbox).
void TestNumberBoxOnScreen::middleClickPastesAsEveryPasteDoes()
{
    QFETCH(QString, selected);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    useWindowManager("openbox");
    sharedState().CurrentDogID = 2;
    frmPlatba dialog(m_bed.fixture().db());
    showActive(&dialog);
    auto *amount = dialog.findChild<QLineEdit *>(QStringLiteral("txtCastka"));
    QVERIFY(amount);
    QVERIFY(pointerClick(centreOf(amount)));
    QTRY_VERIFY(amount->hasFocus());
    QVERIFY(pressKeys({QStringLiteral("ctrl+a"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}));
    QTRY_COMPARE(amount->text(), QStringLiteral("100"));
    QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    QGuiApplication::clipboard()->setText(selected, QClipboard::Selection);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), selected);

    const QRect box = onServer(amount);
    QVERIFY(pointerClick(QPoint(box.right() - 4, box.center().y()), 2));
    if (tip.isEmpty())
        QTRY_COMPARE(amount->text(), shown);
    else
        QTRY_COMPARE(test::refusalText(amount), tip);
    QCOMPARE(amount->text(), shown);
    QCOMPARE(test::refusalText(amount), tip);
}

void TestNumberBoxOnScreen::digitTypedAfterAPasteAddsToIt_data()
{
    QTest::addColumn<QByteArray>("windowManager");
    QTest::addColumn<QString>("dialog"); // "Editovat výstavu" or "Příjem platby"
    QTest::addColumn<bool>("fromMenu");  // "Vložit" from the box's menu, else Ctrl+V
    for (const char *name : {"openbox", "icewm"}) {
        for (const char *dialog : {"Editovat výstavu", "Příjem platby"}) {
            QTest::addRow("%s: %s, Vložit", name, dialog) << QByteArray(name) << QString::fromUtf8(dialog) << true;
            QTest::addRow("%s: %s, Ctrl+V", name, dialog) << QByteArray(name) << QString::fromUtf8(dialog) << false;
        }
    }
}

// A fee box or "Částka" holding "1", "500" pasted at its end with the real
// pointer and keyboard, then "0" typed: "15000", whether the paste came from
// the box's own menu or from Ctrl+V, and that is what OK stores. The text is
// selected as the box gets the focus, not as the focus comes back from its menu.
void TestNumberBoxOnScreen::digitTypedAfterAPasteAddsToIt()
{
    QFETCH(QByteArray, windowManager);
    QFETCH(QString, dialog);
    QFETCH(bool, fromMenu);
    useWindowManager(windowManager);
    const bool fees = dialog == u"Editovat výstavu";
    sharedState().EditShowID = 1;
    sharedState().CurrentDogID = 2;
    std::unique_ptr<QDialog> window;
    if (fees)
        window = std::make_unique<frmVystava>(m_bed.fixture().db(), m_bed.fixture().paths());
    else
        window = std::make_unique<frmPlatba>(m_bed.fixture().db());
    showActive(window.get());
    auto *box = window->findChild<QLineEdit *>(fees ? QStringLiteral("txtPrice1_0") : QStringLiteral("txtCastka"));
    QVERIFY(box);
    QVERIFY(pointerClick(centreOf(box)));
    QTRY_VERIFY(box->hasFocus());
    QVERIFY(pressKeys({QStringLiteral("ctrl+a"), QStringLiteral("1")}));
    QTRY_COMPARE(box->text(), QStringLiteral("1"));

    QGuiApplication::clipboard()->setText(QStringLiteral("500"));
    if (fromMenu) {
        QVERIFY(pointerClick(centreOf(box), 3));
        auto *menu = qobject_cast<QMenu *>(openPopup());
        QVERIFY(menu);
        QAction *paste = test::pasteItem(menu);
        QVERIFY(paste);
        QVERIFY(pointerClick(onServer(menu).topLeft() + menu->actionGeometry(paste).center()));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTRY_COMPARE(QGuiApplication::focusWindow(), window->windowHandle());
    } else {
        QVERIFY(pressKeys({QStringLiteral("ctrl+v")}));
    }
    QTRY_COMPARE(box->text(), QStringLiteral("1500"));
    QVERIFY(pressKeys({QStringLiteral("0")}));
    QTRY_COMPARE(box->text(), QStringLiteral("15000"));

    window->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    QTRY_VERIFY(!window->isVisible());
    Database &db = m_bed.fixture().db();
    if (fees)
        QCOMPARE(db.scalar(QStringLiteral("SELECT PoplatkyIClass1D1 FROM Vystavy WHERE ID = 1")).toString(),
                 QStringLiteral("15000"));
    else
        QCOMPARE(db.selectFirst(QStringLiteral("SELECT Castka FROM Uhrady ORDER BY ID DESC"))->money("Castka"),
                 Money::fromWhole(15000));
}

void TestNumberBoxOnScreen::dropIsTakenOrRefusedToItsSource_data()
{
    QTest::addColumn<QByteArray>("windowManager");
    QTest::addColumn<QString>("source"); // a box of "another window" of this program, or of "another program"
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("shown");   // dropped at the end of "1"
    QTest::addColumn<QString>("refusal"); // empty: none, the text moved
    for (const char *name : {"openbox", "icewm"}) {
        for (const char *source : {"another window", "another program"}) {
            const QByteArray windowManager(name);
            QTest::addRow("%s, %s: digits", name, source) << windowManager << source << "500"
                                                          << "1500" << QString();
            QTest::addRow("%s, %s: letters", name, source) << windowManager << source << "abc"
                                                           << "1" << NotWhole;
            QTest::addRow("%s, %s: a decimal comma", name, source) << windowManager << source << "37,50"
                                                                   << "1" << NotWhole;
        }
    }
}

// A text dragged with the real pointer from a box that offers to move it, as
// a text editor does, and dropped at the end of "Částka": taken, it is moved;
// refused, its source is never told of a move and keeps it. Qt's own source in
// another program goes by what the box answered while the text was over it.
void TestNumberBoxOnScreen::dropIsTakenOrRefusedToItsSource()
{
    QFETCH(QByteArray, windowManager);
    QFETCH(QString, source);
    QFETCH(QString, dragged);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    useWindowManager(windowManager);
    sharedState().CurrentDogID = 2;
    frmPlatba dialog(m_bed.fixture().db());
    showActive(&dialog);
    auto *amount = dialog.findChild<QLineEdit *>(QStringLiteral("txtCastka"));
    QVERIFY(amount);
    QVERIFY(pointerClick(centreOf(amount)));
    QTRY_VERIFY(amount->hasFocus());
    QVERIFY(pressKeys({QStringLiteral("ctrl+a"), QStringLiteral("1")}));
    QTRY_COMPARE(amount->text(), QStringLiteral("1"));

    QWidget window;
    auto *box = new DragSource(dragged, &window);
    (new QVBoxLayout(&window))->addWidget(box);
    QProcess program;
    std::optional<QRect> sourceOnServer;
    if (source == u"another window") {
        showActive(&window);
        sourceOnServer = onServer(box);
    } else {
        program.start(QStringLiteral(TAMLO_DRAG_SOURCE), {dragged});
        const auto found = test::runXTool(QStringLiteral("xdotool"),
                                          {QStringLiteral("search"), QStringLiteral("--sync"),
                                           QStringLiteral("--onlyvisible"), QStringLiteral("--name"), DragSourceName});
        QVERIFY(found);
        sourceOnServer = test::serverGeometry(found->section(u'\n', 0, 0).trimmed());
    }
    QVERIFY(sourceOnServer);
    const QRect to = onServer(amount);
    const QPoint drop(to.right() - 4, to.center().y());
    // Pressed on the source, moved past the start of a drag, then over the
    // end of the amount and let go: one run of xdotool, which goes on while
    // a drag from this program holds it in a loop of its own.
    QStringList steps;
    const auto moveTo = [&](QPoint point) {
        steps << QStringLiteral("mousemove") << QString::number(point.x()) << QString::number(point.y())
              << QStringLiteral("sleep") << QStringLiteral("0.3");
    };
    moveTo(sourceOnServer->center());
    steps << QStringLiteral("mousedown") << QStringLiteral("1");
    moveTo(sourceOnServer->center() - QPoint(30, 0));
    moveTo(drop - QPoint(10, 0));
    moveTo(drop);
    steps << QStringLiteral("mouseup") << QStringLiteral("1");
    QProcess pointer;
    pointer.start(QStringLiteral("xdotool"), steps);
    QTRY_COMPARE_WITH_TIMEOUT(pointer.state(), QProcess::NotRunning, ScreenTimeoutMs);
    QCOMPARE(pointer.exitCode(), 0);
    // Read at once: the refusal lasts its time from the drop, and the source
    // of another program may be slow to report on a busy machine.
    QTRY_COMPARE(amount->text(), shown);
    QTRY_COMPARE(test::refusalText(amount), refusal);

    // What the source was told, and what it holds then.
    std::pair<Qt::DropAction, QString> told;
    if (source == u"another window") {
        QTRY_VERIFY_WITH_TIMEOUT(box->told.has_value(), ScreenTimeoutMs);
        told = {*box->told, box->text()};
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), ScreenTimeoutMs);
        const QString line = QString::fromLocal8Bit(program.readLine()).chopped(1);
        const QString action = line.section(u' ', 0, 0);
        told = {action == u"MoveAction"   ? Qt::MoveAction
                : action == u"CopyAction" ? Qt::CopyAction
                                          : Qt::IgnoreAction,
                line.section(u' ', 1)};
        program.kill();
        program.waitForFinished();
    }
    QCOMPARE(amount->text(), shown);
    QCOMPARE(told.first == Qt::MoveAction, refusal.isEmpty());
    QCOMPARE(told.second, refusal.isEmpty() ? QString() : dragged);
}

void TestNumberBoxOnScreen::amountRefusalEndsWhereverTheFocusSettles_data()
{
    QTest::addColumn<QByteArray>("windowManager");
    QTest::addColumn<QString>("popup");  // "calendar" of "Přijato", or the amount's own "menu"
    QTest::addColumn<QString>("ending"); // how the popup closes: a day "picked", "Esc", or another program "away"
    QTest::addColumn<bool>("thenAway");  // then another program takes the focus
    QTest::addColumn<bool>("tipGoes");
    for (const char *name : {"openbox", "icewm"}) {
        const QByteArray windowManager(name);
        QTest::addRow("%s: a day picked from the calendar of Přijato", name) << windowManager << "calendar"
                                                                             << "picked" << false << true;
        QTest::addRow("%s: another program while the calendar is open", name) << windowManager << "calendar"
                                                                              << "away" << false << true;
        QTest::addRow("%s: the calendar closed, then another program", name) << windowManager << "calendar"
                                                                             << "Esc" << true << true;
        QTest::addRow("%s: another program while the amount's own menu is open", name) << windowManager << "menu"
                                                                                       << "away" << false << true;
        QTest::addRow("%s: the amount's own menu closed, then another program", name) << windowManager << "menu"
                                                                                      << "Esc" << true << true;
        QTest::addRow("%s: the amount's own menu closed", name) << windowManager << "menu"
                                                                << "Esc" << false << false;
    }
}

// In "Příjem platby", a refusal in "Částka" ends once the focus settles
// elsewhere: in "Přijato" after a day picked from its calendar, in another
// program, whether a popup was open or not. The amount's own menu, closed,
// gives the focus back and leaves the refusal as it was.
void TestNumberBoxOnScreen::amountRefusalEndsWhereverTheFocusSettles()
{
    QFETCH(QByteArray, windowManager);
    QFETCH(QString, popup);
    QFETCH(QString, ending);
    QFETCH(bool, thenAway);
    QFETCH(bool, tipGoes);
    useWindowManager(windowManager);
    OtherProgram other;
    if (thenAway || ending == u"away")
        QVERIFY(other.start());
    sharedState().CurrentDogID = 2;
    frmPlatba dialog(m_bed.fixture().db());
    showActive(&dialog);
    auto *amount = dialog.findChild<QLineEdit *>(QStringLiteral("txtCastka"));
    auto *received = dialog.findChild<ui::DateBox *>(QStringLiteral("dtPrijata"));
    QVERIFY(amount && received);
    refuseInto(amount);

    const bool calendar = popup == u"calendar";
    QVERIFY(calendar ? pointerClick(centreOf(received->findChild<QToolButton *>()))
                     : pointerClick(centreOf(amount), 3));
    QWidget *open = openPopup();
    QVERIFY(open);
    if (ending == u"picked") {
        const auto day = dayOnServer(qobject_cast<QCalendarWidget *>(open), 15);
        QVERIFY(day);
        QVERIFY(pointerClick(*day));
        QTRY_COMPARE(received->date().day(), 15);
    } else if (ending == u"Esc") {
        QVERIFY(pressKeys({QStringLiteral("Escape")}));
    } else {
        QVERIFY(other.activate());
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    if (ending != u"away")
        QTRY_COMPARE(QGuiApplication::focusWindow(), dialog.windowHandle());
    if (thenAway)
        QVERIFY(other.activate());
    if (thenAway || ending == u"away")
        QTRY_VERIFY(!QGuiApplication::focusWindow());
    if (tipGoes) {
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownRefusal(amount), 2000);
        return;
    }
    QTest::qWait(RestMs);
    QCOMPARE(test::refusalText(amount), NotWhole);
    QVERIFY(amount->hasFocus());
}

void TestNumberBoxOnScreen::refusalStandsJustAboveItsBox_data()
{
    QTest::addColumn<QByteArray>("windowManager");
    QTest::addColumn<QString>("box");
    for (const char *windowManager : {"openbox", "icewm"}) {
        QTest::addRow("%s, Editovat výstavu", windowManager) << QByteArray(windowManager) << "txtPrice1_0";
        QTest::addRow("%s, Příjem platby", windowManager) << QByteArray(windowManager) << "txtCastka";
    }
}

// A refused key's refusal stands just above its box, its left edge at the
// box's, where the X server has both: also on a scaled screen (the runs with
// Xft.dpi 144 and 192 and QT_SCALE_FACTOR=2), where the server counts more
// pixels than the program.
void TestNumberBoxOnScreen::refusalStandsJustAboveItsBox()
{
    QFETCH(QByteArray, windowManager);
    QFETCH(QString, box);
    useWindowManager(windowManager);
    sharedState().EditShowID = 1;
    sharedState().CurrentDogID = 2;
    std::unique_ptr<QDialog> dialog;
    if (box == u"txtCastka")
        dialog = std::make_unique<frmPlatba>(m_bed.fixture().db());
    else
        dialog = std::make_unique<frmVystava>(m_bed.fixture().db(), m_bed.fixture().paths());
    showActive(dialog.get());
    auto *refusing = dialog->findChild<QLineEdit *>(box);
    QVERIFY(refusing);
    refuseInto(refusing);

    const QLabel *shown = refusalOnScreen(refusing);
    QVERIFY(shown);
    const auto tip = test::serverGeometry(shown);
    const QRect boxOnServer = onServer(refusing);
    QVERIFY(tip && boxOnServer.isValid());
    QVERIFY2(qAbs(tip->left() - boxOnServer.left()) <= 2 && qAbs(tip->bottom() + 1 - boxOnServer.top()) <= 2,
             qPrintable(QStringLiteral("tip %1, box %2").arg(describe(*tip), describe(boxOnServer))));
}

TAMLO_X_TEST_MAIN(TestNumberBoxOnScreen)

#include "tst_numberboxonscreen.moc"
