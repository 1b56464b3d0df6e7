/*
 * Asks the X server, through the xwininfo and xprop tools, where windows and their frames really
 * are, and builds plain windows named as the program names its own. Each query runs one tool with
 * runXTool and picks its figures out of the printed text with regular expressions. A failed tool
 * or a missing figure gives an empty optional rather than a guess. serverFrame takes the frame
 * extents the window manager published and, where there are none, climbs the window tree with
 * outermostWindowId. serverRect places a control inside its top-level window's server geometry.
 */
#include "xscreen.h"

#include "dialoglayout.h"

#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWindow>

namespace tamlo::test {

namespace {

// Each tool run gets ten seconds, so a tool that hangs fails its one query instead of holding up
// the whole test.
constexpr int ToolTimeoutMs = 10000;

} // namespace

std::optional<QString> runXTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    // A tool that cannot start, runs past the timeout, crashes or exits with a non-zero code
    // counts as failed. Output is kept only after an exit code of 0.
    if (!tool.waitForFinished(ToolTimeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

QString windowId(const QWidget *window)
{
    // windowHandle() is null until the widget has a native window, so the window must have been
    // shown or created first. The id is written in decimal.
    return QString::number(window->windowHandle()->winId());
}

std::optional<QRect> serverGeometry(const QString &id)
{
    const auto info = runXTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    if (!info)
        return std::nullopt;
    // Each of the four labels is matched on its own in xwininfo's text. For example, "Absolute
    // upper-left X:  -12" gives -12; the sign is allowed because a window can sit partly off the
    // screen.
    int values[4];
    const char *names[] = {"Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"};
    for (int i = 0; i < 4; ++i) {
        const auto found =
            QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(names[i]))).match(*info);
        if (!found.hasMatch())
            return std::nullopt;
        values[i] = found.captured(1).toInt();
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

std::optional<QRect> serverGeometry(const QWidget *window)
{
    return serverGeometry(windowId(window));
}

std::optional<QMargins> serverFrameExtents(const QWidget *window)
{
    const auto info = runXTool(QStringLiteral("xprop"),
                               {QStringLiteral("-id"), windowId(window), QStringLiteral("_NET_FRAME_EXTENTS")});
    // xprop prints four numbers in the order left, right, top, bottom, for example "= 1, 1, 24,
    // 4". QMargins takes left, top, right, bottom, hence captures 1, 3, 2, 4. A failed run or
    // unset extents give no match.
    const auto sides = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(info.value_or(QString()));
    if (!sides.hasMatch())
        return std::nullopt;
    // Left, right, top, bottom.
    return QMargins(sides.captured(1).toInt(), sides.captured(3).toInt(), sides.captured(2).toInt(),
                    sides.captured(4).toInt());
}

std::optional<QString> outermostWindowId(const QWidget *window)
{
    QString id = windowId(window);
    // Climbs one parent per xwininfo run and stops at the first window whose parent is the root.
    // That window is the frame a reparenting window manager added, or the window itself.
    for (;;) {
        const auto tree = runXTool(QStringLiteral("xwininfo"), {QStringLiteral("-children"), QStringLiteral("-id"), id});
        if (!tree)
            return std::nullopt;
        const auto root = QRegularExpression(QStringLiteral("Root window id: (\\S+)")).match(*tree);
        const auto parent = QRegularExpression(QStringLiteral("Parent window id: (\\S+)")).match(*tree);
        if (!root.hasMatch() || !parent.hasMatch())
            return std::nullopt;
        if (parent.captured(1) == root.captured(1))
            return id;
        id = parent.captured(1);
    }
}

std::optional<QRect> serverFrame(const QWidget *window)
{
    // With published extents, the frame is the inside grown by them. For example, inside (100,124)
    // 500×360 with margins 1, 1, 24, 4 gives (99,100) 502×388.
    if (const auto frame = serverFrameExtents(window)) {
        const auto inside = serverGeometry(window);
        return inside ? std::optional(inside->marginsAdded(*frame)) : std::nullopt;
    }
    // Without extents, the outermost ancestor below the root is measured instead, together with
    // its X border.
    const auto id = outermostWindowId(window);
    if (!id)
        return std::nullopt;
    const auto info = runXTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), *id});
    const auto border = QRegularExpression(QStringLiteral("Border width:\\s+(\\d+)")).match(info.value_or(QString()));
    const auto outer = serverGeometry(*id);
    if (!outer || !border.hasMatch())
        return std::nullopt;
    // xwininfo gives the corner outside the border, the size inside it.
    const int width = border.captured(1).toInt();
    // For example, corner (0,0), size 502×388 and border 2 give 506×392 with the corner unchanged.
    return QRect(outer->topLeft(), outer->size() + QSize(2 * width, 2 * width));
}

std::optional<QRect> serverWorkArea()
{
    const auto info =
        runXTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}).value_or(QString());
    // Only the first four numbers are matched: x, y, width and height of the first desktop's area.
    const auto area = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(info);
    if (area.hasMatch()) {
        return QRect(area.captured(1).toInt(), area.captured(2).toInt(), area.captured(3).toInt(),
                     area.captured(4).toInt());
    }
    // The fallback is the root window's size at origin (0,0).
    const auto root = runXTool(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
    const auto size = QRegularExpression(QStringLiteral("Width: (\\d+)\\s+Height: (\\d+)")).match(root.value_or(QString()));
    if (!size.hasMatch())
        return std::nullopt;
    return QRect(0, 0, size.captured(1).toInt(), size.captured(2).toInt());
}

QRect serverRect(const QWidget *widget)
{
    const QWidget *window = widget->window();
    const auto inside = serverGeometry(window);
    if (!inside)
        return QRect();
    // For example, at ratio 1.5 a control at (10,20) in its window, 100×30, with the window's
    // inside at (200,150), gives (215,180) 150×45. An empty QRect means the window's geometry
    // could not be read.
    const qreal ratio = window->devicePixelRatioF();
    const QPointF offset = QPointF(widget->mapTo(window, QPoint(0, 0))) * ratio;
    return QRect(inside->topLeft() + offset.toPoint(), (QSizeF(widget->size()) * ratio).toSize());
}

std::unique_ptr<QWidget> makeNamedWindow(const QString &name, QWidget *parent)
{
    std::unique_ptr<QWidget> window;
    // The main window is a plain widget 500×360 with no parent. Every other name becomes an
    // application-modal dialog, so it blocks input to the other windows.
    if (name == u"fm_main") {
        window = std::make_unique<QWidget>();
        window->resize(500, 360);
    } else {
        window = std::make_unique<QDialog>(parent);
        window->setWindowModality(Qt::ApplicationModal);
    }
    window->setObjectName(name);
    window->setWindowTitle(name);
    // The layout, box and button are parented to the window and go with it.
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(new QLineEdit(window.get()));
    layout->addWidget(new QPushButton(QStringLiteral("OK"), window.get()));
    if (name == u"fm_Dog")
        ui::setFixedClientSize(window.get(), 517 * 15, 573 * 15); // as large as the dog dialog
    return window;
}

} // namespace tamlo::test
