// Window placement and list column layouts kept between runs.
#include "application.h"
#include "formsettings.h"
#include "settingssandbox.h"
#include "settingsstore.h"
#include "testmain.h"

#include <QDialog>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <numeric>

using namespace tamlo;

namespace {

// Sizes shared by every window the tests build; a result is compared against these wherever a
// stored value must not apply.
constexpr int Columns = 5;
constexpr int DesignedColumnWidth = 60;
// The window's own placement before anything is loaded. Tests expect it back wherever a stored
// position is refused.
const QPoint DesignedPosition(40, 30);
const QSize DesignedSize(300, 200);

// A window as the program builds it: named, with one named list.
std::unique_ptr<QWidget> makeWindow(const QString &name)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(name);
    window->move(DesignedPosition);
    window->resize(DesignedSize);
    auto *list = new QTreeWidget(window.get());
    list->setObjectName(QStringLiteral("lvwList"));
    // A flat list with no root decoration. onlyTheWindowsOwnListsAreKept shows that a tree with
    // root decoration is neither saved nor loaded.
    list->setRootIsDecorated(false);
    list->setColumnCount(Columns);
    // Columns start fixed, so a list found movable after LoadFormSettings shows that loading
    // switched reordering on.
    list->header()->setSectionsMovable(false);
    for (int column = 0; column < Columns; ++column)
        list->setColumnWidth(column, DesignedColumnWidth);
    return window;
}

QTreeWidget *listOf(const QWidget *window, const QString &name = QStringLiteral("lvwList"))
{
    // findChild searches all descendants, so this also finds a tree that sits inside a child
    // dialog. It returns null when no tree has that name.
    return window->findChild<QTreeWidget *>(name);
}

// The logical column at each display position, leftmost first.
QList<int> displayOrder(const QTreeWidget *list)
{
    QList<int> order;
    // logicalIndex maps a display position to a column, so {3,0,1,2,4} means column 3 is shown
    // first.
    for (int position = 0; position < list->columnCount(); ++position)
        order << list->header()->logicalIndex(position);
    return order;
}

QList<int> columnWidths(const QTreeWidget *list)
{
    QList<int> widths;
    for (int column = 0; column < list->columnCount(); ++column)
        widths << list->columnWidth(column);
    return widths;
}

double twips(int pixels)
{
    // An inch is 1440 twips, so at 96 logical dots per inch a pixel is 15 twips: 70 px gives 1050
    // twips, and 1500 twips give 100 px. The horizontal density of the primary screen is used for
    // both axes.
    return pixels * 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX();
}

void storePlacement(const QString &window, const QRect &placement, int state)
{
    // Keys use a backslash between groups, the form the store is given. storedPlacement reads the
    // same keys back.
    const QString key = QStringLiteral("Form Positions\\") + window;
    WriteRegistryNumber(key, QStringLiteral("Top"), twips(placement.top()));
    WriteRegistryNumber(key, QStringLiteral("Left"), twips(placement.left()));
    WriteRegistryNumber(key, QStringLiteral("Height"), twips(placement.height()));
    WriteRegistryNumber(key, QStringLiteral("Width"), twips(placement.width()));
    // The state goes in as text. The tests here store 0 for a normal window, 1 for a minimized one
    // and 2 for a maximized one.
    WriteRegistryValue(key, QStringLiteral("WindowState"), QString::number(state));
}

QStringList storedPlacement(const QString &window)
{
    // Returns the raw stored texts in a fixed order, so two saves can be compared string by string
    // without parsing.
    QStringList texts;
    for (const char *name : {"Top", "Left", "Height", "Width", "WindowState"})
        texts << ReadRegistryValue(QStringLiteral("Form Positions\\") + window, QLatin1String(name));
    return texts;
}

QRect availableArea()
{
    // The available geometry leaves out space the platform reserves, so the edge tests measure
    // against the room a window can really use.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString twipsText(int pixels)
{
    // Rounded to whole twips, so the text carries no decimal separator.
    return QString::number(qRound(twips(pixels)));
}

// Tamlo.ini as a user edits it in a text editor.
void writeByHand(const QString &file, const QString &text)
{
    // Truncate drops whatever the sandbox file held, so the file holds only the text given.
    QFile ini(file);
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QVERIFY(ini.write(text.toUtf8()) > 0);
}

} // namespace

class TestFormSettings : public QObject
{
    Q_OBJECT

private slots:
    void columnLayoutSurvivesRestart();
    void everyColumnOrderComesBack();
    void columnValuesThatCannotApplyAreSkipped_data();
    void columnValuesThatCannotApplyAreSkipped();
    void fractionalColumnWidthIsRounded_data();
    void fractionalColumnWidthIsRounded();
    void placementComesBackWithoutGrowing();
    void maximizedWindowReturnsToItsLastNormalSize();
    void fixedDialogKeepsItsSize();
    void minimizedWindowReopensNormal();
    void positionOffEveryScreenIsIgnored_data();
    void positionOffEveryScreenIsIgnored();
    void windowNearAnEdgeOpensWhole_data();
    void windowNearAnEdgeOpensWhole();
    void eachCoordinateAppliesOnItsOwn_data();
    void eachCoordinateAppliesOnItsOwn();
    void restoredSizeFitsTheScreen_data();
    void restoredSizeFitsTheScreen();
    void sizeOfTheWholeAreaIsKept();
    void windowValuesThatCannotApplyKeepTheDesign_data();
    void windowValuesThatCannotApplyKeepTheDesign();
    void showGridSwitchesGridLinesOn_data();
    void showGridSwitchesGridLinesOn();
    void gridLinesKeepTheListsOwnStyle();
    void onlyTheWindowsOwnListsAreKept_data();
    void onlyTheWindowsOwnListsAreKept();
    void savedValuesAreTextForTheNextRun();
    void widthsAreKeptOnlyForAListShown_data();
    void widthsAreKeptOnlyForAListShown();
    void aLayoutNameKeepsALayoutApart();
};

void TestFormSettings::columnLayoutSurvivesRestart()
{
    test::SettingsSandbox sandbox;
    {
        auto window = makeWindow(QStringLiteral("fm_DogsList"));
        ui::LoadFormSettings(window.get());
        window->show();
        QTreeWidget *list = listOf(window.get());
        // moveSection takes visual indices. Moving column 3 from its visual place to the front
        // gives the order {3,0,1,2,4}.
        list->header()->moveSection(list->header()->visualIndex(3), 0);
        // The window is already shown: widths are kept only for a list shown during the run (see
        // widthsAreKeptOnlyForAListShown).
        list->setColumnWidth(1, 150);
        ui::SaveFormSettings(window.get());
    }
    // A restart stands between saving and loading, as a new run of the program would.
    sandbox.restart();

    auto window = makeWindow(QStringLiteral("fm_DogsList"));
    ui::LoadFormSettings(window.get());
    const QTreeWidget *list = listOf(window.get());
    // makeWindow made the sections fixed, so movable sections here show that loading switched
    // reordering on.
    QVERIFY(list->header()->sectionsMovable());
    QCOMPARE(displayOrder(list), QList<int>({3, 0, 1, 2, 4}));
    QCOMPARE(columnWidths(list), QList<int>({60, 150, 60, 60, 60}));
}

void TestFormSettings::everyColumnOrderComesBack()
{
    test::SettingsSandbox sandbox;
    // iota gives 0..4, the lowest order, so next_permutation walks all 5! = 120 orders before it
    // returns false.
    QList<int> order(Columns);
    std::iota(order.begin(), order.end(), 0);
    do {
        auto saved = makeWindow(QStringLiteral("fm_Plemena"));
        QHeaderView *header = listOf(saved.get())->header();
        // Filling positions left to right keeps the earlier ones in place: moving a section to
        // position p only shifts the sections from p on.
        for (int position = 0; position < Columns; ++position)
            header->moveSection(header->visualIndex(order[position]), position);
        // The arrangement is checked before it is saved, so a failure points at the setup and not
        // at the store.
        QCOMPARE(displayOrder(listOf(saved.get())), order);
        ui::SaveFormSettings(saved.get());

        // No restart here: each order is saved and loaded in the same run, overwriting the last.
        auto reopened = makeWindow(QStringLiteral("fm_Plemena"));
        ui::LoadFormSettings(reopened.get());
        QCOMPARE(displayOrder(listOf(reopened.get())), order);
    } while (std::next_permutation(order.begin(), order.end()));
}

void TestFormSettings::columnValuesThatCannotApplyAreSkipped_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("position");

    // A null QString means the key is not written at all, unlike "", which writes an empty value.
    QTest::newRow("missing") << QString() << QString();
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("not numeric") << "abc"
                                 << "abc";
    QTest::newRow("negative") << "-5"
                              << "-5";
    // With five columns, positions run from 0 to 4, so 5 is past the end.
    QTest::newRow("zero width, position past the end") << "0"
                                                       << "5";
}

// A value that cannot apply to column 2 leaves it as designed; column 5's
// good values still apply.
void TestFormSettings::columnValuesThatCannotApplyAreSkipped()
{
    QFETCH(QString, width);
    QFETCH(QString, position);

    test::SettingsSandbox sandbox;
    // Key numbers count columns from 1: "ColWidth 2" is column index 1.
    const QString widths = QStringLiteral("ColWidths\\fm_Souteze\\lvwList");
    const QString positions = QStringLiteral("ColPos\\fm_Souteze\\lvwList");
    if (!width.isNull())
        WriteRegistryValue(widths, QStringLiteral("ColWidth 2"), width);
    if (!position.isNull())
        WriteRegistryValue(positions, QStringLiteral("ColPosition 2"), position);
    WriteRegistryNumber(widths, QStringLiteral("ColWidth 5"), twips(90));
    // ColPosition is a zero-based display position. Column 5 (index 4) at position 0 gives the
    // order {4,0,1,2,3} once the bad column-2 position is skipped.
    WriteRegistryValue(positions, QStringLiteral("ColPosition 5"), QStringLiteral("0"));

    auto window = makeWindow(QStringLiteral("fm_Souteze"));
    ui::LoadFormSettings(window.get());
    const QTreeWidget *list = listOf(window.get());
    QCOMPARE(displayOrder(list), QList<int>({4, 0, 1, 2, 3}));
    // Only column index 4 gets a stored width, 90 px back from twips(90). Column index 1 keeps
    // DesignedColumnWidth like the rest.
    QCOMPARE(columnWidths(list), QList<int>({60, 60, 60, 60, 90}));
}

void TestFormSettings::fractionalColumnWidthIsRounded_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("pixels");

    QTest::newRow("half twip to even, down") << "1234,5" << 82; // 1234 twips = 82.3 px
    QTest::newRow("half twip to even, up") << "1237,5" << 83;   // 1238 twips = 82.5 px
    // At 15 twips per pixel, 1500 twips are exactly 100 px.
    QTest::newRow("whole") << "1500" << 100;
}

void TestFormSettings::fractionalColumnWidthIsRounded()
{
    QFETCH(QString, stored);
    QFETCH(int, pixels);

    auto window = makeWindow(QStringLiteral("fm_DogsList"));
    // Twips convert to pixels by dots per inch, and the expected pixels assume 15 twips per pixel.
    if (window->logicalDpiX() != 96)
        QSKIP("the expected widths are for 96 dots per inch");
    test::SettingsSandbox sandbox;
    // "ColWidth 1" is column index 0. The comma is the decimal separator in the stored text, the
    // same form savedValuesAreTextForTheNextRun reads back for a fraction.
    WriteRegistryValue(QStringLiteral("ColWidths\\fm_DogsList\\lvwList"), QStringLiteral("ColWidth 1"), stored);
    ui::LoadFormSettings(window.get());
    QCOMPARE(listOf(window.get())->columnWidth(0), pixels);
}

// Position is the frame's, size the client's: a window reopened and closed
// again stores exactly what it did before.
void TestFormSettings::placementComesBackWithoutGrowing()
{
    test::SettingsSandbox sandbox;
    {
        auto window = makeWindow(QStringLiteral("frmVystavy"));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // For a shown top-level window, move sets the frame's position and resize sets the
        // client's size. These are the two parts the comment above says are stored.
        window->move(70, 90);
        window->resize(450, 330);
        ui::SaveFormSettings(window.get());
    }
    const QStringList stored = storedPlacement(QStringLiteral("frmVystavy"));
    sandbox.restart();

    auto window = makeWindow(QStringLiteral("frmVystavy"));
    ui::LoadFormSettings(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->pos(), QPoint(70, 90));
    QCOMPARE(window->size(), QSize(450, 330));
    // Saving again and comparing the raw texts catches any drift between runs, such as frame size
    // added to the size on each round.
    ui::SaveFormSettings(window.get());
    QCOMPARE(storedPlacement(QStringLiteral("frmVystavy")), stored);
}

void TestFormSettings::maximizedWindowReturnsToItsLastNormalSize()
{
    test::SettingsSandbox sandbox;
    const QRect normal(60, 50, 420, 310);
    {
        auto window = makeWindow(QStringLiteral("fm_main"));
        window->setGeometry(normal);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // setGeometry placed the client area. Moving after show puts the frame's corner at
        // normal.topLeft(), the position checked at the end.
        window->move(normal.topLeft());
        ui::SaveFormSettings(window.get());
    }
    {
        auto window = makeWindow(QStringLiteral("fm_main"));
        ui::LoadFormSettings(window.get());
        window->showMaximized();
        // Maximizing can take effect later than the call, so QTRY waits until the window has grown
        // before it is saved.
        QTRY_VERIFY(window->width() > normal.width());
        // Saved while maximized: the normal size stored by the first run must survive this save.
        ui::SaveFormSettings(window.get());
    }
    sandbox.restart();

    auto window = makeWindow(QStringLiteral("fm_main"));
    ui::LoadFormSettings(window.get());
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    // Loaded before show, the window is marked maximized, while normalGeometry holds the stored
    // normal size.
    QCOMPARE(window->normalGeometry().size(), normal.size());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->showNormal();
    // showNormal can also take effect late, hence QTRY.
    QTRY_COMPARE(window->size(), normal.size());
    QCOMPARE(window->pos(), normal.topLeft());
}

void TestFormSettings::fixedDialogKeepsItsSize()
{
    test::SettingsSandbox sandbox;
    // The window is built like every other one and differs only in its name, frmPlatba. The
    // position applies but the stored 500x400 does not, so that choice turns on the name.
    storePlacement(QStringLiteral("frmPlatba"), QRect(120, 110, 500, 400), 0);
    auto window = makeWindow(QStringLiteral("frmPlatba"));
    ui::LoadFormSettings(window.get());
    QCOMPARE(window->pos(), QPoint(120, 110));
    QCOMPARE(window->size(), DesignedSize);
}

void TestFormSettings::minimizedWindowReopensNormal()
{
    test::SettingsSandbox sandbox;
    // WindowState 1 is stored, yet the window reopens in no state, while the stored position and
    // size still apply.
    storePlacement(QStringLiteral("frmUhrady"), QRect(120, 110, 500, 400), 1);
    auto window = makeWindow(QStringLiteral("frmUhrady"));
    ui::LoadFormSettings(window.get());
    QCOMPARE(window->windowState(), Qt::WindowNoState);
    QCOMPARE(window->pos(), QPoint(120, 110));
    QCOMPARE(window->size(), QSize(500, 400));
}

void TestFormSettings::positionOffEveryScreenIsIgnored_data()
{
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<bool>("applied");

    // Rows are built from the primary screen when the test runs, so every point is an offset from
    // its available area.
    const QRect area = availableArea();
    QTest::newRow("on the screen") << area.topLeft() + QPoint(100, 100) << true;
    QTest::newRow("right of every screen") << QPoint(area.right() + 200, area.top() + 100) << false;
    QTest::newRow("below every screen") << QPoint(area.left() + 100, area.bottom() + 50) << false;
}

void TestFormSettings::positionOffEveryScreenIsIgnored()
{
    QFETCH(QPoint, stored);
    QFETCH(bool, applied);

    test::SettingsSandbox sandbox;
    storePlacement(QStringLiteral("fm_main"), QRect(stored, QSize(400, 300)), 0);
    auto window = makeWindow(QStringLiteral("fm_main"));
    ui::LoadFormSettings(window.get());
    // A refused position falls back to DesignedPosition while the stored size still applies:
    // position and size are judged apart.
    QCOMPARE(window->pos(), applied ? stored : DesignedPosition);
    QCOMPARE(window->size(), QSize(400, 300));
}

// A corner stored near an edge opens the window whole on the screen, moved
// in from the edge, its size kept.
void TestFormSettings::windowNearAnEdgeOpensWhole_data()
{
    QTest::addColumn<QPoint>("stored");

    const QRect area = availableArea();
    // A corner 20 px left of the right edge leaves only a sliver of a 400 px wide window on the
    // screen.
    QTest::newRow("only a sliver on the screen") << QPoint(area.right() - 20, area.top() + 100);
    QTest::newRow("near the lower right") << area.bottomRight() - QPoint(100, 60);
    QTest::newRow("at the top left") << area.topLeft() + QPoint(1, 1);
}

void TestFormSettings::windowNearAnEdgeOpensWhole()
{
    QFETCH(QPoint, stored);

    test::SettingsSandbox sandbox;
    storePlacement(QStringLiteral("fm_main"), QRect(stored, QSize(400, 300)), 0);
    auto window = makeWindow(QStringLiteral("fm_main"));
    ui::LoadFormSettings(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->size(), QSize(400, 300));
    // frameGeometry includes the frame, so the whole window, not just its client area, must lie
    // inside the area.
    QVERIFY2(availableArea().contains(window->frameGeometry()), qPrintable(QDebug::toString(window->frameGeometry())));
}

// A window at the left edge (Left 0) still gets its Top back, and the other way round.
void TestFormSettings::eachCoordinateAppliesOnItsOwn_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QPoint>("expected");
    const QRect area = availableArea();
    // One valid Top inside the area, reused by both Left rows.
    const QString inside = QString::number(twips(area.top() + 300));
    // A Left of "0" is not applied, so x stays at 40 while the stored y applies.
    QTest::newRow("left 0") << "0" << inside << QPoint(DesignedPosition.x(), area.top() + 300);
    QTest::newRow("left not a number") << "vlevo" << inside << QPoint(DesignedPosition.x(), area.top() + 300);
    QTest::newRow("top 0") << QString::number(twips(area.left() + 250)) << "0"
                           << QPoint(area.left() + 250, DesignedPosition.y());
}

void TestFormSettings::eachCoordinateAppliesOnItsOwn()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QPoint, expected);
    test::SettingsSandbox sandbox;
    // Only Left and Top are written; the size stays as designed.
    WriteRegistryValue(QStringLiteral("Form Positions\\fm_main"), QStringLiteral("Left"), left);
    WriteRegistryValue(QStringLiteral("Form Positions\\fm_main"), QStringLiteral("Top"), top);
    auto window = makeWindow(QStringLiteral("fm_main"));
    ui::LoadFormSettings(window.get());
    QCOMPARE(window->pos(), expected);
}

// 600000 twips is a window 40,000 pixels wide. The user meets the window on
// the screen whole, frame and all, as large as it allows where the stored
// size is too large, and as stored where it fits.
void TestFormSettings::restoredSizeFitsTheScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("state");
    QTest::addColumn<QSize>("kept"); // -1: beyond the screen

    // 600000 twips are 40,000 px at 96 dots per inch, far beyond any screen.
    const QString huge = QStringLiteral("600000");
    QTest::newRow("a size that fits") << "fm_main" << twipsText(500) << twipsText(400) << 0 << QSize(500, 400);

    // A side of -1 marks one larger than the screen. Its exact size is not compared; it only has
    // to stay above three quarters of the area.
    QTest::newRow("600000 wide") << "fm_main" << huge << twipsText(400) << 0 << QSize(-1, 400);
    QTest::newRow("highest height the store reads")
        << "fm_DogsList" << twipsText(500) << "1999999999" << 0 << QSize(500, -1);
    QTest::newRow("both") << "frmUhrady" << huge << huge << 0 << QSize(-1, -1);
    QTest::newRow("both, stored maximized") << "fm_main" << huge << huge << 2 << QSize(-1, -1);
}

void TestFormSettings::restoredSizeFitsTheScreen()
{
    QFETCH(QString, window);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(int, state);
    QFETCH(QSize, kept);

    test::SettingsSandbox sandbox;
    const QRect area = availableArea();
    const QPoint stored = area.topLeft() + QPoint(50, 40);
    // Keys as QSettings writes INI files: a backslash separates subkeys, and the section name
    // carries %20 for its space. So fm_main\Top in [Form%20Positions] reads as Form
    // Positions/fm_main/Top.
    const QString values =
        QStringLiteral("%1\\Top=%2\n%1\\Left=%3\n%1\\Height=%4\n%1\\Width=%5\n%1\\WindowState=%6\n")
            .arg(window, twipsText(stored.y()), twipsText(stored.x()), height, width, QString::number(state));
    // Written by hand, so the file holds values no save could produce from a real window, such as
    // a height of 1999999999 twips.
    writeByHand(sandbox.file(), QStringLiteral("[Form%20Positions]\n") + values);
    // The restart comes after the file is written, as a new run would start.
    sandbox.restart();

    auto restored = makeWindow(window);
    ui::LoadFormSettings(restored.get());
    QCOMPARE(restored->isMaximized(), state == 2);
    // A maximized window's size() is the maximized size; the stored size lives in normalGeometry.
    const QSize normal = state == 2 ? restored->normalGeometry().size() : restored->size();
    // A QSize with a -1 side is invalid, so the exact rectangle is compared only for rows that
    // fit.
    if (kept.isValid())
        QCOMPARE(QRect(restored->pos(), normal), QRect(stored, kept));
    // A side that is too large must shrink but stay above three quarters of the area, so a window
    // shrunk to a token size fails.
    QVERIFY(kept.width() >= 0 ? normal.width() == kept.width() : normal.width() > area.width() * 3 / 4);
    QVERIFY(kept.height() >= 0 ? normal.height() == kept.height() : normal.height() > area.height() * 3 / 4);

    restored->show();
    QVERIFY(QTest::qWaitForWindowExposed(restored.get()));
    if (state == 2) {
        restored->showNormal();
        QTRY_COMPARE(restored->size(), normal);
    }
    // Checked after showing and, for the maximized row, after returning to normal: the frame must
    // lie within the area.
    QVERIFY2(area.contains(restored->frameGeometry()), qPrintable(QDebug::toString(restored->frameGeometry())));
}

// A window sized to fill the available area, as a person sizes it instead of
// maximizing, keeps that size: no room is taken off for a frame.
void TestFormSettings::sizeOfTheWholeAreaIsKept()
{
    test::SettingsSandbox sandbox;
    const QRect area = availableArea();
    // The stored client rectangle is the available area itself.
    storePlacement(QStringLiteral("fm_main"), area, 0);
    auto window = makeWindow(QStringLiteral("fm_main"));
    ui::LoadFormSettings(window.get());
    // The full area size comes back, not reduced by the widths of a frame.
    QCOMPARE(window->size(), area.size());
}

void TestFormSettings::windowValuesThatCannotApplyKeepTheDesign_data()
{
    QTest::addColumn<QVariant>("value");

    QTest::newRow("missing") << QVariant();
    QTest::newRow("not numeric") << QVariant(QStringLiteral("abc"));
    QTest::newRow("negative") << QVariant(QStringLiteral("-5"));
    QTest::newRow("zero") << QVariant(QStringLiteral("0"));
    // A list of strings is not text; loading must ignore it as it ignores the other bad values.
    QTest::newRow("a list, not text") << QVariant(QStringList{QStringLiteral("1500"), QStringLiteral("2")});
}

// Written behind the store's back, as a hand-edited file would be.
void TestFormSettings::windowValuesThatCannotApplyKeepTheDesign()
{
    QFETCH(QVariant, value);

    test::SettingsSandbox sandbox;
    if (value.isValid()) {
        // QSettings with '/' separators writes straight into the sandbox file, around the store's
        // own functions, under the same keys the store reads.
        QSettings file(sandbox.file(), QSettings::IniFormat);
        for (const char *name : {"Top", "Left", "Height", "Width", "WindowState"})
            file.setValue(QStringLiteral("Form Positions/fm_main/") + QLatin1String(name), value);
    }
    // The restart comes after the writes, as a new run would start.
    sandbox.restart();

    auto window = makeWindow(QStringLiteral("fm_main"));
    ui::LoadFormSettings(window.get());
    QCOMPARE(window->pos(), DesignedPosition);
    QCOMPARE(window->size(), DesignedSize);
    // WindowState is refused like the rest, so the window opens in no state.
    QCOMPARE(window->windowState(), Qt::WindowNoState);
}

void TestFormSettings::showGridSwitchesGridLinesOn_data()
{
    QTest::addColumn<bool>("designed");
    QTest::addColumn<QString>("showGrid");
    QTest::addColumn<bool>("expected");

    // "1" switches lines on. "0" or a missing value leaves the designed state, so ShowGrid never
    // switches designed lines off.
    QTest::newRow("switched on") << false << "1" << true;
    QTest::newRow("off stays off") << false << "0" << false;
    QTest::newRow("designed lines stay") << true << "0" << true;
    QTest::newRow("missing: designed lines stay") << true << QString() << true;
    QTest::newRow("missing: none") << false << QString() << false;
}

void TestFormSettings::showGridSwitchesGridLinesOn()
{
    QFETCH(bool, designed);
    QFETCH(QString, showGrid);
    QFETCH(bool, expected);

    test::SettingsSandbox sandbox;
    if (!showGrid.isNull())
        WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid"), showGrid);
    auto window = makeWindow(QStringLiteral("fm_DogsList"));
    // setGridLines before loading gives the list its designed state.
    ui::setGridLines(listOf(window.get()), designed);
    ui::LoadFormSettings(window.get());
    QCOMPARE(ui::hasGridLines(listOf(window.get())), expected);
}

void TestFormSettings::gridLinesKeepTheListsOwnStyle()
{
    QTreeWidget list;
    const QString own = QStringLiteral("QTreeView { color: navy; }");
    list.setStyleSheet(own);
    ui::setGridLines(&list, true);
    // setGridLines appends its rules after the list's own style sheet, and switching it off
    // removes exactly what it added.
    QVERIFY(list.styleSheet().startsWith(own));
    QVERIFY(list.styleSheet().size() > own.size());
    ui::setGridLines(&list, false);
    QCOMPARE(list.styleSheet(), own);
}

void TestFormSettings::onlyTheWindowsOwnListsAreKept_data()
{
    QTest::addColumn<bool>("inChildWindow");
    QTest::newRow("tree with root decoration") << false;
    QTest::newRow("list of a child window") << true;
}

void TestFormSettings::onlyTheWindowsOwnListsAreKept()
{
    QFETCH(bool, inChildWindow);

    test::SettingsSandbox sandbox;
    // Builds tvwOther either as a tree with root decoration in the window itself or as a flat list
    // in a QDialog child. Either is deleted with the window, its parent.
    const auto addOther = [inChildWindow](QWidget *window) {
        QWidget *owner = inChildWindow ? new QDialog(window) : window;
        auto *tree = new QTreeWidget(owner);
        tree->setObjectName(QStringLiteral("tvwOther"));
        tree->setRootIsDecorated(!inChildWindow);
        tree->setColumnCount(2);
        tree->setColumnWidth(0, 70);
        tree->header()->setSectionsMovable(false);
        return tree;
    };
    const QString widths = QStringLiteral("ColWidths\\fm_main\\tvwOther");
    const QString positions = QStringLiteral("ColPos\\fm_main\\tvwOther");
    {
        auto window = makeWindow(QStringLiteral("fm_main"));
        QTreeWidget *tree = addOther(window.get());
        ui::LoadFormSettings(window.get());
        window->show();
        // The width changes after show, so the tree is not skipped for being unshown; it is left
        // out only for what it is.
        tree->setColumnWidth(0, 140);
        ui::SaveFormSettings(window.get());
    }
    // Nothing is saved for tvwOther, while lvwList of the same window is saved.
    QVERIFY(ReadRegistryValue(widths, QStringLiteral("ColWidth 1")).isEmpty());
    QVERIFY(ReadRegistryValue(positions, QStringLiteral("ColPosition 1")).isEmpty());
    QVERIFY(!ReadRegistryValue(QStringLiteral("ColWidths\\fm_main\\lvwList"), QStringLiteral("ColWidth 1")).isEmpty());

    // Values planted for tvwOther must be ignored on load: the designed width of 70, the order
    // {0,1} and fixed sections remain.
    WriteRegistryNumber(widths, QStringLiteral("ColWidth 1"), twips(140));
    WriteRegistryValue(positions, QStringLiteral("ColPosition 1"), QStringLiteral("1"));
    auto window = makeWindow(QStringLiteral("fm_main"));
    QTreeWidget *tree = addOther(window.get());
    ui::LoadFormSettings(window.get());
    QCOMPARE(tree->columnWidth(0), 70);
    QCOMPARE(displayOrder(tree), QList<int>({0, 1}));
    QVERIFY(!tree->header()->sectionsMovable());
}

void TestFormSettings::widthsAreKeptOnlyForAListShown_data()
{
    QTest::addColumn<QString>("showing");
    QTest::addColumn<bool>("storedBefore");
    QTest::addColumn<QList<int>>("nextWidths"); // in the next run, of a list with designed widths of 60

    QTest::newRow("shown") << "shown" << false << QList<int>{60, 150, 60, 60, 60};
    QTest::newRow("shown, then hidden") << "hidden" << false << QList<int>{60, 150, 60, 60, 60};
    QTest::newRow("never shown") << "never" << false << QList<int>{60, 60, 60, 60, 60};
    // A width stored in an earlier run, 90 px for column index 1, comes back unchanged because a
    // list never shown saves no widths.
    QTest::newRow("never shown, stored before") << "never" << true << QList<int>{60, 90, 60, 60, 60};
}

// A list never shown in a run has widths nobody chose (Qt's default of 100
// pixels, or what its window set): the stored ones stay. Its column order is
// still kept.
void TestFormSettings::widthsAreKeptOnlyForAListShown()
{
    QFETCH(QString, showing);
    QFETCH(bool, storedBefore);
    QFETCH(QList<int>, nextWidths);

    test::SettingsSandbox sandbox;
    if (storedBefore)
        WriteRegistryNumber(QStringLiteral("ColWidths\\fm_main\\lvwList"), QStringLiteral("ColWidth 2"), twips(90));
    {
        auto window = makeWindow(QStringLiteral("fm_main"));
        QTreeWidget *list = listOf(window.get());
        // Hidden before load and show, the list stands for one that stays unopened unless the row
        // shows it.
        list->hide(); // a panel the user has not opened yet
        ui::LoadFormSettings(window.get());
        window->show();
        if (showing != u"never")
            list->show();
        if (showing == u"hidden")
            list->hide();
        list->setColumnWidth(1, 150);
        // In the designed order, visual 4 holds column 4, so it goes to the front. The order is
        // kept whether or not the list was shown.
        list->header()->moveSection(4, 0);
        ui::SaveFormSettings(window.get());
    }
    sandbox.restart();

    auto window = makeWindow(QStringLiteral("fm_main"));
    ui::LoadFormSettings(window.get());
    QCOMPARE(columnWidths(listOf(window.get())), nextWidths);
    QCOMPARE(displayOrder(listOf(window.get())), QList<int>({4, 0, 1, 2, 3}));
}

// Two kinds of the same list keep their widths and orders apart.
void TestFormSettings::aLayoutNameKeepsALayoutApart()
{
    test::SettingsSandbox sandbox;
    for (const int width : {150, 90}) {
        auto window = makeWindow(QStringLiteral("frmUhrady"));
        // The layout name is the only difference between the two passes, set before load and save
        // alike.
        if (width == 90)
            ui::setLayoutName(listOf(window.get()), QStringLiteral("lvwOther"));
        ui::LoadFormSettings(window.get());
        window->show();
        listOf(window.get())->setColumnWidth(1, width);
        ui::SaveFormSettings(window.get());
    }
    sandbox.restart();

    for (const int width : {150, 90}) {
        auto window = makeWindow(QStringLiteral("frmUhrady"));
        if (width == 90)
            ui::setLayoutName(listOf(window.get()), QStringLiteral("lvwOther"));
        ui::LoadFormSettings(window.get());
        // Each layout reads back its own width, 150 for the plain list and 90 for lvwOther.
        QCOMPARE(listOf(window.get())->columnWidth(1), width);
    }
}

// A fresh QSettings on a copy of the file stands in for the next process:
// every value must come back as text, fractions included.
void TestFormSettings::savedValuesAreTextForTheNextRun()
{
    test::SettingsSandbox sandbox;
    {
        auto window = makeWindow(QStringLiteral("fm_DogsList"));
        ui::LoadFormSettings(window.get());
        window->move(70, 90);
        window->show();
        listOf(window.get())->header()->moveSection(4, 0);
        ui::SaveFormSettings(window.get());
    }
    // A fractional 1234.5 twips is written directly, to see how a fraction looks as text.
    WriteRegistryNumber(QStringLiteral("ColWidths\\fm_DogsList\\lvwList"), QStringLiteral("ColWidth 2"), 1234.5);
    // Flushed so the file on disk holds every value before it is copied.
    settings::flush();
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    // The copy is read by a fresh QSettings, not by the store.
    QVERIFY(QFile::copy(sandbox.file(), copy));

    QSettings next(copy, QSettings::IniFormat);
    const QStringList keys = next.allKeys();
    // 3 × 5 + 5 = 20: fifteen column keys for lvwList plus the five placement values.
    QCOMPARE(keys.size(), 3 * Columns + 5); // width, whether the user chose it, position
    for (const QString &key : keys)
        QVERIFY2(next.value(key).typeId() == QMetaType::QString, qPrintable(key));
    QCOMPARE(next.value(QStringLiteral("Form Positions/fm_DogsList/WindowState")), QVariant(u"0"_qs));
    // Column 5, moved to the front, has position "0". Column 1 was pushed one place right, to "1".
    QCOMPARE(next.value(QStringLiteral("ColPos/fm_DogsList/lvwList/ColPosition 5")), QVariant(u"0"_qs));
    QCOMPARE(next.value(QStringLiteral("ColPos/fm_DogsList/lvwList/ColPosition 1")), QVariant(u"1"_qs));
    // The fraction comes back as text with a comma as its decimal separator.
    QCOMPARE(next.value(QStringLiteral("ColWidths/fm_DogsList/lvwList/ColWidth 2")), QVariant(u"1234,5"_qs));
    QCOMPARE(QLocale().toDouble(next.value(QStringLiteral("Form Positions/fm_DogsList/Left")).toString()), twips(70));
}

TAMLO_TEST_MAIN(TestFormSettings)

#include "tst_formsettings.moc"
