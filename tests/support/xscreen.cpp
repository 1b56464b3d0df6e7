#include "xscreen.h"

#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWindow>

namespace tamlo::test {

namespace {

constexpr int ToolTimeoutMs = 10000;

} // namespace

std::optional<QString> runXTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(ToolTimeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

QString windowId(const QWidget *window)
{
    return QString::number(window->windowHandle()->winId());
}

std::optional<QRect> serverGeometry(const QString &id)
{
    const auto info = runXTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    if (!info)
        return std::nullopt;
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

std::unique_ptr<QWidget> makeNamedWindow(const QString &name, QWidget *parent)
{
    std::unique_ptr<QWidget> window;
    if (name == u"fm_main") {
        window = std::make_unique<QWidget>();
        window->resize(500, 360);
    } else {
        window = std::make_unique<QDialog>(parent);
        window->setWindowModality(Qt::ApplicationModal);
    }
    window->setObjectName(name);
    window->setWindowTitle(name);
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(new QLineEdit(window.get()));
    layout->addWidget(new QPushButton(QStringLiteral("OK"), window.get()));
    return window;
}

} // namespace tamlo::test
