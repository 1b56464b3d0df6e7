#include "formsettings.h"

#include "reportlist.h"
#include "settingsstore.h"
#include "twips.h"
#include "windowframe.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>

#include <optional>

namespace tamlo::ui {

namespace {

constexpr char GridLinesProperty[] = "tamloGridLines";
constexpr char ShownProperty[] = "tamloShown";
constexpr char LayoutNameProperty[] = "tamloLayoutName";

enum StoredWindowState { StoredNormal = 0, StoredMinimized = 1, StoredMaximized = 2 };

bool isSizable(const QWidget *window)
{
    static const QStringList sizable = {
        QStringLiteral("fm_main"),    QStringLiteral("fm_DogsList"),      QStringLiteral("frmVystavovatele"),
        QStringLiteral("frmUhrady"),  QStringLiteral("frmPrehledPlateb"), QStringLiteral("frmParents"),
        QStringLiteral("fm_Plemena"), QStringLiteral("fm_Souteze"),       QStringLiteral("frmPsiVSoutezi"),
        QStringLiteral("frmVystavy"), QStringLiteral("frmOceneni"),       QStringLiteral("fm_Colors"),
        QStringLiteral("fm_classes"),
    };
    return sizable.contains(window->objectName());
}

std::optional<int> readPositive(const QString &keyPath, const QString &valueName)
{
    const std::optional<int> value = ReadRegistryNumber(keyPath, valueName);
    return value && *value > 0 ? value : std::nullopt;
}

QString placementKey(const QWidget *window)
{
    return QStringLiteral("Form Positions\\") + window->objectName();
}

QString layoutName(const QTreeWidget *list)
{
    const QString name = list->property(LayoutNameProperty).toString();
    return name.isEmpty() ? list->objectName() : name;
}

QString widthsKey(const QWidget *window, const QTreeWidget *list)
{
    return QStringLiteral("ColWidths\\%1\\%2").arg(window->objectName(), layoutName(list));
}

QString positionsKey(const QWidget *window, const QTreeWidget *list)
{
    return QStringLiteral("ColPos\\%1\\%2").arg(window->objectName(), layoutName(list));
}

QString widthName(int column)
{
    return QStringLiteral("ColWidth %1").arg(column + 1);
}

// Marks a width the user gave the column, as against one fitted to its texts.
QString chosenName(int column)
{
    return QStringLiteral("ColWidthChosen %1").arg(column + 1);
}

QString positionName(int column)
{
    return QStringLiteral("ColPosition %1").arg(column + 1);
}

// Trees with root decoration are real trees, not lists; lists of a child
// window belong to that window's own settings.
QList<QTreeWidget *> listsOf(QWidget *window)
{
    QList<QTreeWidget *> lists;
    for (QTreeWidget *tree : window->findChildren<QTreeWidget *>()) {
        if (!tree->objectName().isEmpty() && !tree->rootIsDecorated() && tree->window() == window)
            lists.append(tree);
    }
    return lists;
}

// Notes that the list was on screen. A list never shown has Qt's default
// widths, which nobody chose: they are not kept.
class ShownWatcher : public QObject
{
public:
    explicit ShownWatcher(QTreeWidget *list) : QObject(list) { list->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            watched->setProperty(ShownProperty, true);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

void watchShowing(QTreeWidget *list)
{
    if (list->property(ShownProperty).isValid())
        return;
    list->setProperty(ShownProperty, list->isVisible());
    if (!list->isVisible())
        new ShownWatcher(list);
}

// Applied by ascending target so that earlier moves never displace columns
// already placed; applying them column by column would scramble many orders.
void applyColumnPositions(QHeaderView *header, QList<std::pair<int, int>> targets)
{
    std::stable_sort(targets.begin(), targets.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[position, column] : targets)
        header->moveSection(header->visualIndex(column), position);
}

void loadList(QWidget *window, QTreeWidget *list)
{
    QHeaderView *header = list->header();
    header->setSectionsMovable(true);
    const int count = list->columnCount();
    QList<std::pair<int, int>> targets;
    for (int column = 0; column < count; ++column) {
        // A zero width only comes from a hidden column; restoring it would hide the column for good.
        if (const auto width = readPositive(widthsKey(window, list), widthName(column))) {
            restoreColumnWidth(list, column, twipsToPixels(*width, list->logicalDpiX()),
                               ReadRegistryFlag(widthsKey(window, list), chosenName(column)));
        }
        const auto position = ReadRegistryNumber(positionsKey(window, list), positionName(column));
        if (position && *position >= 0 && *position < count)
            targets.append({*position, column});
    }
    applyColumnPositions(header, targets);
    watchShowing(list);
    if (ReadRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowGrid")))
        setGridLines(list, true);
}

// The widths of a list not shown in this run stay as they were stored.
void saveList(QWidget *window, QTreeWidget *list)
{
    const QHeaderView *header = list->header();
    const bool shown = list->property(ShownProperty).toBool();
    for (int column = 0; column < list->columnCount(); ++column) {
        if (shown) {
            WriteRegistryNumber(widthsKey(window, list), widthName(column),
                                pixelsToTwips(list->columnWidth(column), list->logicalDpiX()));
            WriteRegistryFlag(widthsKey(window, list), chosenName(column), isWidthChosen(list, column));
        }
        WriteRegistryValue(positionsKey(window, list), positionName(column),
                           QString::number(header->visualIndex(column)));
    }
}

// A stored corner on no screen at all (saved with a larger screen, or
// another one) is no place to open at: the window opens where it would
// without it.
std::optional<QPoint> storedPosition(QWidget *window)
{
    // Each is applied on its own: a window stored at the left edge keeps its height on the screen.
    const auto top = readPositive(placementKey(window), QStringLiteral("Top"));
    const auto left = readPositive(placementKey(window), QStringLiteral("Left"));
    if (!top && !left)
        return std::nullopt;
    QPoint position = window->pos();
    if (left)
        position.setX(twipsToPixels(*left, window->logicalDpiX()));
    if (top)
        position.setY(twipsToPixels(*top, window->logicalDpiY()));
    if (!QGuiApplication::screenAt(position))
        return std::nullopt;
    return position;
}

std::optional<QSize> storedSize(const QWidget *window)
{
    const auto height = readPositive(placementKey(window), QStringLiteral("Height"));
    const auto width = readPositive(placementKey(window), QStringLiteral("Width"));
    if (!height && !width)
        return std::nullopt;
    QSize size = window->size();
    if (height)
        size.setHeight(twipsToPixels(*height, window->logicalDpiY()));
    if (width)
        size.setWidth(twipsToPixels(*width, window->logicalDpiX()));
    return size;
}

// Maximizing last makes the placement just applied the one the window
// returns to. A window stored minimized opens normal: a minimized modal
// dialog looks as if the program hung. A window with no stored corner opens
// where it would without one, by the same rule that keeps it on the screen.
void loadPlacement(QWidget *window)
{
    const auto state = readPositive(placementKey(window), QStringLiteral("WindowState"));
    const std::optional<QPoint> corner = storedPosition(window);
    if (const std::optional<QSize> size = isSizable(window) ? storedSize(window) : std::nullopt)
        window->resize(sizeOnScreen(window, *size, corner.value_or(window->pos())));
    placeFrame(window, corner);
    if (state == StoredMaximized) {
        restoreNormalOnce(window, corner, window->size());
        window->setWindowState(Qt::WindowMaximized);
    }
}

int storedState(Qt::WindowStates state)
{
    if (state & Qt::WindowMinimized)
        return StoredMinimized;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return StoredMaximized;
    return StoredNormal;
}

void savePlacement(QWidget *window)
{
    const QString key = placementKey(window);
    const int state = storedState(window->windowState());
    WriteRegistryValue(key, QStringLiteral("WindowState"), QString::number(state));
    if (state != StoredNormal)
        return;
    const int dpiX = window->logicalDpiX();
    const int dpiY = window->logicalDpiY();
    const QPoint corner = framePosition(window);
    WriteRegistryNumber(key, QStringLiteral("Top"), pixelsToTwips(corner.y(), dpiY));
    WriteRegistryNumber(key, QStringLiteral("Left"), pixelsToTwips(corner.x(), dpiX));
    WriteRegistryNumber(key, QStringLiteral("Height"), pixelsToTwips(window->height(), dpiY));
    WriteRegistryNumber(key, QStringLiteral("Width"), pixelsToTwips(window->width(), dpiX));
}

// Styling the items drops the style's own selection colours, so they are
// named again.
QString gridLinesStyle()
{
    return QStringLiteral("QTreeView::item { border-right: 1px solid palette(midlight);"
                          " border-bottom: 1px solid palette(midlight); }"
                          " QTreeView::item:selected { background: palette(highlight);"
                          " color: palette(highlighted-text); }");
}

} // namespace

void LoadFormSettings(QWidget *window)
{
    if (!window || window->objectName().isEmpty())
        return;
    for (QTreeWidget *list : listsOf(window))
        loadList(window, list);
    loadPlacement(window);
}

void SaveFormSettings(QWidget *window)
{
    if (!window || window->objectName().isEmpty())
        return;
    for (QTreeWidget *list : listsOf(window))
        saveList(window, list);
    savePlacement(window);
}

void setLayoutName(QTreeView *list, const QString &name)
{
    list->setProperty(LayoutNameProperty, name);
}

void setGridLines(QTreeView *view, bool on)
{
    if (!view || hasGridLines(view) == on)
        return;
    view->setProperty(GridLinesProperty, on);
    QString sheet = view->styleSheet();
    if (on)
        sheet += gridLinesStyle();
    else
        sheet.remove(gridLinesStyle());
    view->setStyleSheet(sheet);
}

bool hasGridLines(const QTreeView *view)
{
    return view && view->property(GridLinesProperty).toBool();
}

void applyProgramFont(QApplication &app)
{
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        app.setFont(QFont(QStringLiteral("Tahoma"), 9));
    else
        app.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

} // namespace tamlo::ui
